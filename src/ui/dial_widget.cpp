#include "ui/dial_widget.h"

#include "platform/clock.h"
#include "ui/modal_overlay.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace hl {

DialWidget::DialWidget(SecondTicker& ticker, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_ticker(ticker)
    , m_clock(clock)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_inputs.tc = Theme::current().palette();
    m_inputs.bands = dialBandLayout(m_inputs.layers, m_inputs.face);
}

DialWidget::~DialWidget() = default;

void DialWidget::setLayers(const Layers& layers)
{
    if (layers == m_inputs.layers) return;
    m_inputs.layers = layers;
    // The band layout depends only on the layers and the ring style, so it is redone only when they change.
    m_inputs.bands = dialBandLayout(m_inputs.layers, m_inputs.face);
    inputsChanged();
}

void DialWidget::setViewDate(const QDateTime& viewDate)
{
    m_viewDate = viewDate;
    inputsChanged();
}

void DialWidget::setFace(const FaceStyle& face)
{
    const bool ringsChanged = face.rings != m_inputs.face.rings;
    m_inputs.face = face;
    if (ringsChanged) m_inputs.bands = dialBandLayout(m_inputs.layers, m_inputs.face);
    inputsChanged();
}

void DialWidget::setVerseOffset(int offset)
{
    m_inputs.verseOffset = offset;
    inputsChanged();
}

void DialWidget::setBgFill(bool on)
{
    m_inputs.bgFill = on;
    inputsChanged();
}

void DialWidget::setArtXform(const ArtTransform& xform)
{
    m_inputs.artXform = xform;
    inputsChanged();
}

void DialWidget::setTranslator(const Translator& translator)
{
    m_inputs.translator = translator;
    inputsChanged();
}

void DialWidget::setCalendar(const CalendarChoices& calendar)
{
    if (calendar == m_inputs.calendar) return;
    m_inputs.calendar = calendar;
    inputsChanged();
}

void DialWidget::setPickable(bool on)
{
    m_pickable = on;
    if (!on) unsetCursor();
}

void DialWidget::setSuspended(bool suspended)
{
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    update();
}

void DialWidget::setDescriber(std::function<QString(const QDateTime&, const QDateTime&)> describer)
{
    m_describer = std::move(describer);
    m_describedMinute = std::numeric_limits<qint64>::min();
    describe(m_clock.now());
}

void DialWidget::describe(const QDateTime& now)
{
    if (!m_describer) return;
    const qint64 minute =
        QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())).toMSecsSinceEpoch();
    if (minute == m_describedMinute) return;
    m_describedMinute = minute;
    setAccessibleName(m_describer(m_viewDate.isValid() ? m_viewDate : now, now));
}

void DialWidget::inputsChanged()
{
    m_stale = true;
    // The shown date or language may have changed what the description says.
    m_describedMinute = std::numeric_limits<qint64>::min();
    describe(m_clock.now());
    update();
}

namespace {

bool sameLocalMinute(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid()) return false;
    const QTime ta = a.time();
    const QTime tb = b.time();
    return a.date() == b.date() && ta.hour() == tb.hour() && ta.minute() == tb.minute();
}

} // namespace

void DialWidget::rebuild(const QDateTime& now)
{
    m_last = buildDial(inputsNow(now), now);
    m_lastBuilt = now;
    m_stillKey = m_last.scene.stillHash();
    m_lastSecond = now.toMSecsSinceEpoch() / 1000;
    m_stale = false;
    m_pickIndex.reset();
}

QRegion DialWidget::movingRegion() const
{
    const QRect r = dialRect();
    const double k = r.width() / m_last.scene.width;
    QRegion region;
    for (const QRectF& b : paintedBounds(m_last.scene, m_last.scene.movingFrom, SIZE_MAX)) {
        const QRectF mapped(r.left() + b.left() * k, r.top() + b.top() * k, b.width() * k, b.height() * k);
        region += mapped.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    return region;
}

QRegion DialWidget::coveredRegion() const
{
    // Siblings later in a parent's list lie above; at each level up, the open overlays among them.
    QRegion covered;
    const QWidget* branch = this;
    for (const QWidget* parent = parentWidget(); parent && !branch->isWindow();
         branch = parent, parent = parent->parentWidget()) {
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(branch) + 1; i < siblings.size(); ++i) {
            const auto* overlay = qobject_cast<const ModalOverlay*>(siblings.at(i));
            if (!overlay || !overlay->isVisible()) continue;
            const QRegion hidden = overlay->opaqueRegion();
            if (!hidden.isEmpty())
                covered += hidden.translated(overlay->mapTo(parent, QPoint()) - mapTo(parent, QPoint()));
        }
    }
    return covered;
}

void DialWidget::tick()
{
    const QDateTime now = m_clock.now();
    describe(now);
    // Scrolled out of sight (a thumbnail in a scrolling list): the first paint once it is back draws the
    // present moment.
    if (visibleRegion().isEmpty()) {
        m_lastTickRegion = QRegion();
        return;
    }
    if (m_stale || m_last.scene.root.children.empty()) {
        update();
        return;
    }
    const QRegion before = movingRegion();
    if (sameLocalMinute(now, m_lastBuilt)) {
        // Nothing but the hands follows the seconds.
        moveHands(m_last, inputsNow(now), now);
        m_lastSecond = now.toMSecsSinceEpoch() / 1000;
        m_pickIndex.reset();
    } else {
        const std::size_t stillKey = m_stillKey;
        rebuild(now);
        if (m_stillKey != stillKey) {
            m_lastTickRegion = rect();
            update();
            return;
        }
    }
    // Only the hands moved: the area they covered and the area they cover now, where anyone can see it.
    m_lastTickRegion = (before | movingRegion()) - coveredRegion();
    if (!m_lastTickRegion.isEmpty()) update(m_lastTickRegion);
}

DialInputs DialWidget::inputsNow(const QDateTime& now) const
{
    DialInputs in = m_inputs;
    in.viewDate = m_viewDate.isValid() ? m_viewDate : now;
    return in;
}

Scene DialWidget::currentScene() const
{
    const QDateTime now = m_clock.now();
    return buildDial(inputsNow(now), now).scene;
}

QRect DialWidget::dialRect() const
{
    const int side = std::min(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void DialWidget::paintEvent(QPaintEvent*)
{
    if (m_suspended) return;
    // A repaint for any other reason (exposed, resized, shown again) draws the present moment.
    const QDateTime now = m_clock.now();
    if (m_stale || now.toMSecsSinceEpoch() / 1000 != m_lastSecond) rebuild(now);
    QPainter p(this);
    m_painter.paint(p, m_last.scene, dialRect(), devicePixelRatioF(), m_stillKey);
}

void DialWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    const ThemePalette& palette = Theme::current().palette();
    if (palette == m_inputs.tc) return;
    m_inputs.tc = palette;
    inputsChanged();
}

void DialWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window that is unmapped or covered whole by the desktop (another workspace) stays "visible" to its
    // widgets; its exposure says whether anyone can see it.
    QWindow* handle = window()->windowHandle();
    if (handle != m_watchedWindow) {
        if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = handle;
        if (handle) handle->installEventFilter(this);
    }
    followVisibility();
    describe(m_clock.now());
}

void DialWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    followVisibility();
    m_painter.release();
    m_last = DialScene();
    m_pickIndex.reset();
    m_stale = true;
}

bool DialWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Expose) followVisibility(true);
    return QWidget::eventFilter(watched, event);
}

void DialWidget::followVisibility(bool exposureKnown)
{
    // Only a dial someone can see costs a redraw a second.
    const bool seen = isVisible() && (!exposureKnown || !m_watchedWindow || m_watchedWindow->isExposed());
    if (seen && !m_tick.isActive()) {
        m_tick = m_ticker.subscribeTick([this] { tick(); });
        // Back from hiding: the first frame shows the time now, not the time it was hidden.
        m_stale = true;
        update();
    } else if (!seen) {
        m_tick.reset();
    }
}

std::optional<PickRecord> DialWidget::pickAtWidgetPoint(QPointF point) const
{
    const QRectF r = dialRect();
    if (r.isEmpty() || !r.contains(point)) return std::nullopt;
    const QPointF scenePoint((point.x() - r.left()) / r.width() * m_last.scene.width,
                             (point.y() - r.top()) / r.height() * m_last.scene.height);
    if (!m_pickIndex) m_pickIndex.emplace(m_last.scene);
    return m_last.pickOf(m_pickIndex->pickAt(scenePoint));
}

void DialWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) m_pressAt = event->position();
    event->accept();
}

void DialWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const std::optional<QPointF> pressAt = std::exchange(m_pressAt, std::nullopt);
    event->accept();
    if (event->button() != Qt::LeftButton || !pressAt || !m_pickable) return;
    if (QLineF(*pressAt, event->position()).length() > kTapSlop) return;
    if (const std::optional<PickRecord> pick = pickAtWidgetPoint(event->position())) emit picked(*pick);
}

void DialWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pickable)
        setCursor(pickAtWidgetPoint(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void DialWidget::keyPressEvent(QKeyEvent* event)
{
    const bool activate =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (activate && m_pickable && !event->isAutoRepeat()) {
        emit picked(PickRecord{PickKind::Face, {}, {}});
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace hl
