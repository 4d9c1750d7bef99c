#include "ui/dial_widget.h"

#include "platform/clock.h"
#include "ui/focus_ring.h"
#include "ui/region_painting.h"
#include "ui/metrics.h"
#include "ui/modal_overlay.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace hl {

namespace {

// Dials up to this side (thumbnails) repaint a second's hands in one rectangle.
constexpr int kOnePieceSide = 120;

// To a screen reader the dial is a picture that takes the focus; its parts are told in its description.
QAccessibleInterface* dialAccessibleFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("hl::DialWidget") || !object || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
}

// The order the arrow keys visit the parts in: the centre, where the keyboard arrives, then the rings from
// the outside in, then the single marks.
int partRank(PickKind kind)
{
    switch (kind) {
    case PickKind::Face:
        return 0;
    case PickKind::Season:
        return 1;
    case PickKind::Month:
        return 2;
    case PickKind::Date:
        return 3;
    case PickKind::Week:
        return 4;
    case PickKind::Prayer:
        return 5;
    case PickKind::Fest:
        return 6;
    }
    return 7;
}

QPainterPath ringOutline(const Band& band)
{
    QPainterPath ring;
    ring.addEllipse(QPointF(kCenter, kCenter), band.out, band.out);
    ring.addEllipse(QPointF(kCenter, kCenter), band.in, band.in);
    return ring;
}

QPainterPath circleAround(QPointF centre, double radius)
{
    QPainterPath circle;
    circle.addEllipse(centre, radius, radius);
    return circle;
}

std::vector<DialWidget::Part> partsOf(const DialScene& dial, const BandLayout& layout)
{
    // Every tappable part is one of the root's children (or several of them) carrying its tag.
    std::vector<DialWidget::Part> parts;
    const std::vector<Node>& children = dial.scene.root.children;
    for (std::size_t i = 0; i < dial.scene.movingFrom && i < children.size(); ++i) {
        const Node& node = children[i];
        const std::optional<PickRecord> pick =
            dial.pickOf(node.tag >= 0 ? std::optional(node.tag) : std::nullopt);
        if (!pick || (pick->kind == PickKind::Fest && pick->key.isEmpty())) continue;
        auto part = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.pick == *pick; });
        const bool first = part == parts.end();
        if (first) part = parts.insert(parts.end(), DialWidget::Part{*pick, {}});
        const auto bounds = [&] {
            QRectF r;
            for (const QRectF& b : paintedBounds(dial.scene, i, i + 1))
                r |= b;
            return r;
        };
        const auto ring = [&](Ring which) {
            if (first && layout.band(which)) part->outline = ringOutline(*layout.band(which));
        };
        switch (pick->kind) {
        case PickKind::Face:
            if (first) part->outline = circleAround(QPointF(kCenter, kCenter), layout.faceR - 2);
            break;
        case PickKind::Season:
            // A season is outlined by its own sectors (two, where it returns within the year).
            if (node.kind == NodeKind::Path) part->outline.addPath(cachedSvgPath(node.d));
            break;
        case PickKind::Month:
            ring(Ring::Month);
            break;
        case PickKind::Date:
            ring(Ring::Date);
            break;
        case PickKind::Week:
            ring(Ring::Week);
            break;
        case PickKind::Prayer: {
            const QRectF r = bounds();
            part->outline.addPath(circleAround(r.center(), std::max(0.05 * layout.faceR, r.width() / 2) + 6));
            break;
        }
        case PickKind::Fest: {
            const std::optional<Band>& band = layout.band(Ring::Date);
            const QRectF r = bounds();
            part->outline =
                circleAround(r.center(), band ? (band->out - band->in) / 2 + 2 : r.width() / 2 + 6);
            break;
        }
        }
    }
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return partRank(a.pick.kind) < partRank(b.pick.kind);
    });
    return parts;
}

} // namespace

DialWidget::DialWidget(SecondTicker& ticker, const Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_ticker(ticker)
    , m_clock(clock)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(dialAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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

void DialWidget::setGround(std::optional<ThemeColor> ground)
{
    if (ground == m_ground) return;
    m_ground = ground;
    followOpacity();
    update();
}

void DialWidget::followOpacity()
{
    // Suspended, it draws nothing and lets the picture behind it show.
    setAttribute(Qt::WA_OpaquePaintEvent, m_ground.has_value() && !m_suspended);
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
    followOpacity();
    update();
}

void DialWidget::setDescriber(std::function<QString(const QDateTime&, const QDateTime&)> describer)
{
    m_describer = std::move(describer);
    m_describedMinute = std::numeric_limits<qint64>::min();
    describe(m_clock.now());
}

void DialWidget::setDetailer(
    std::function<QString(const QDateTime&, const std::optional<PickRecord>&)> detailer)
{
    m_detailer = std::move(detailer);
    detail();
}

void DialWidget::describe(const QDateTime& now)
{
    if (!m_describer && !m_detailer) return;
    // The local minute counted from the date and time as shown: turning them back into an instant would ask
    // the system for the time zone's rules again, every second.
    const QTime t = now.time();
    const qint64 minute = now.date().toJulianDay() * 1440 + t.hour() * 60 + t.minute();
    if (minute == m_describedMinute) return;
    m_describedMinute = minute;
    if (m_describer) setAccessibleName(m_describer(m_viewDate.isValid() ? m_viewDate : now, now));
    detail();
}

void DialWidget::detail()
{
    if (!m_detailer) return;
    const QDateTime now = m_clock.now();
    const QString description = m_detailer(m_viewDate.isValid() ? m_viewDate : now, highlightedPart());
    // Qt tells the bus of every set, changed or not; a screen reader should hear only changes.
    if (description != accessibleDescription()) setAccessibleDescription(description);
}

std::vector<DialWidget::Part> DialWidget::keyboardParts() const
{
    const BandLayout layout =
        m_inputs.bands ? *m_inputs.bands : dialBandLayout(m_inputs.layers, m_inputs.face);
    if (m_stale || m_last.scene.root.children.empty()) {
        const QDateTime now = m_clock.now();
        return partsOf(buildDial(inputsNow(now), now), layout);
    }
    return partsOf(m_last, layout);
}

std::optional<PickRecord> DialWidget::highlightedPart() const
{
    if (!hasFocus() || !m_pickable) return std::nullopt;
    return m_highlight;
}

void DialWidget::moveHighlight(int steps)
{
    const std::vector<Part> parts = keyboardParts();
    if (parts.empty()) return;
    const auto at = std::find_if(parts.begin(), parts.end(),
                                 [&](const Part& p) { return m_highlight && p.pick == *m_highlight; });
    const int n = static_cast<int>(parts.size());
    int index = 0;
    if (steps == std::numeric_limits<int>::min())
        index = 0;
    else if (steps == std::numeric_limits<int>::max())
        index = n - 1;
    else if (at != parts.end())
        index = ((static_cast<int>(at - parts.begin()) + steps) % n + n) % n;
    m_highlight = parts[static_cast<std::size_t>(index)].pick;
    update();
    detail();
}

void DialWidget::inputsChanged()
{
    m_stale = true;
    m_handsReach = 0; // another face may have longer hands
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
    ++m_sceneVersion;
    m_lastBuilt = now;
    m_stillKey = m_last.scene.stillHash();
    m_lastSecond = now.toMSecsSinceEpoch() / 1000;
    m_stale = false;
    m_pickIndex.reset();
}

QRegion DialWidget::movingRegion() const
{
    const QRect r = dialRect();
    if (m_movingRegion.sceneVersion == m_sceneVersion && m_movingRegion.square == r)
        return m_movingRegion.region;
    const double k = r.width() / m_last.scene.width;
    // Pieces of a hand some 360 px long: a slanted hand's square, which grows with the square of the zoom,
    // shrinks to a staircase along it; at the window's own size a hand stays whole, as each rectangle is
    // painted on its own and costs a pass of its own (measured: smaller pieces cost more than they save).
    const double slice = std::max(360 / k, m_last.scene.width / 12);
    QRegion region;
    for (const QRectF& b : paintedBounds(m_last.scene, m_last.scene.movingFrom, SIZE_MAX, slice)) {
        const QRectF mapped(r.left() + b.left() * k, r.top() + b.top() * k, b.width() * k, b.height() * k);
        region += mapped.toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    m_movingRegion = {m_sceneVersion, r, region};
    return region;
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
    // Beneath an open overlay's card (the appearance panel over the main dial) no place the hands can reach
    // shows: they are left where they are, and the first paint once the card goes draws the present moment.
    const QRegion covered = regionUnderOpenOverlays(this);
    if (!covered.isEmpty() && m_handsReach > 0) {
        const QPointF centre = QRectF(dialRect()).center();
        const double px = m_handsReach * dialRect().width();
        const QRectF reach(centre.x() - px, centre.y() - px, 2 * px, 2 * px);
        if ((QRegion(reach.toAlignedRect()) - covered).isEmpty()) {
            m_lastTickRegion = QRegion();
            return;
        }
    }
    const QRegion before = movingRegion();
    if (sameLocalMinute(now, m_lastBuilt)) {
        // Nothing but the hands follows the seconds.
        moveHands(m_last, inputsNow(now), now);
        ++m_sceneVersion;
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
    QRegion moved = before | movingRegion();
    // The farthest any hand reaches from the centre, whatever its angle.
    const QPointF centre = QRectF(dialRect()).center();
    double farthest = 0;
    for (const QRect& r : moved)
        for (const QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            farthest = std::max(farthest, QLineF(centre, corner + QPointF(1, 1)).length());
    m_handsReach = farthest / std::max(1, dialRect().width());
    // A small dial (a thumbnail) is repainted in one piece: each piece costs a pass over the scene, which
    // there costs more than the pixels it spares.
    if (dialRect().width() <= kOnePieceSide) moved = moved.boundingRect();
    m_lastTickRegion = moved - covered;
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

void DialWidget::paintEvent(QPaintEvent* event)
{
    if (m_suspended) return;
    // A widget above this one that is not itself opaque (a thumbnail in a card) has Qt repaint this one
    // beneath it, even where an overlay's card hides it whole.
    const QRegion region = event->region() - regionUnderOpenOverlays(this);
    if (region.isEmpty()) return;
    // A repaint for any other reason (exposed, resized, shown again) draws the present moment.
    if (m_stale || m_clock.epochMs() / 1000 != m_lastSecond) rebuild(m_clock.now());
    // The keyboard's ring and highlight are kept in the still picture with the rings they lie on: painted
    // over every second's repaint they cost a fill of the whole part each time, under the hands' clip.
    std::size_t key = m_stillKey;
    std::function<void(QPainter&, const QRectF&)> decorate;
    if (showsFocusRing(this)) {
        const std::optional<PickRecord> highlighted = highlightedPart();
        key = qHashMulti(key, themeColor(ThemeColor::Focus).rgba(), highlighted.has_value(),
                         highlighted ? qHashMulti(0, static_cast<int>(highlighted->kind), highlighted->season,
                                                  highlighted->key)
                                     : 0);
        decorate = [this, highlighted](QPainter& still, const QRectF& area) {
            paintKeyboardHighlight(still, area, highlighted);
        };
    }
    QPainter p(this);
    const QRect square = dialRect();
    const std::optional<QColor> ground = m_ground ? std::optional(themeColor(*m_ground)) : std::nullopt;
    if (ground) {
        // Opaque: the widget's strips beside the dial's square are the ground's too.
        for (const QRect& r : region - square)
            p.fillRect(r, *ground);
    }
    paintRectByRect(p, region & square, [&] {
        m_painter.paint(p, m_last.scene, square, devicePixelRatioF(), key, decorate, ground);
    });
}

void DialWidget::paintKeyboardHighlight(QPainter& p, const QRectF& area,
                                        const std::optional<PickRecord>& highlighted) const
{
    paintFocusRing(p, area, area.width() / 2);
    if (!highlighted || m_last.scene.width <= 0) return;
    const std::vector<Part> parts =
        partsOf(m_last, m_inputs.bands ? *m_inputs.bands : dialBandLayout(m_inputs.layers, m_inputs.face));
    const auto part = std::find_if(parts.begin(), parts.end(),
                                   [&](const Part& candidate) { return candidate.pick == *highlighted; });
    if (part == parts.end()) return;
    // The highlight lies over the part in the focus colour: a veil to show its extent, a line to show its
    // edge.
    const double k = area.width() / m_last.scene.width;
    QTransform toArea;
    toArea.translate(area.left(), area.top());
    toArea.scale(k, k);
    const QPainterPath outline = toArea.map(part->outline);
    QColor veil = themeColor(ThemeColor::Focus);
    veil.setAlphaF(0.16F);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColor(ThemeColor::Focus), metrics::kFocusRingWidth));
    p.setBrush(veil);
    p.drawPath(outline);
    p.restore();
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
    ++m_sceneVersion;
    m_movingRegion.region = QRegion();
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
    if (!m_pickable || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveHighlight(+1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveHighlight(-1);
        break;
    case Qt::Key_Home:
        moveHighlight(std::numeric_limits<int>::min());
        break;
    case Qt::Key_End:
        moveHighlight(std::numeric_limits<int>::max());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) emit picked(m_highlight.value_or(PickRecord{PickKind::Face, {}, {}}));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DialWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The keyboard arrives at the centre, which is what Enter opened before anything was highlighted.
    if (!m_highlight) m_highlight = PickRecord{PickKind::Face, {}, {}};
    update();
    detail();
}

void DialWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
    detail();
}

} // namespace hl
