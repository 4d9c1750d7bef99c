#include "screens/desk/desk_window.h"

#include "build_info.h"

#include "i18n/language_context.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "settings/settings_store.h"
#include "ui/accessible_parts.h"
#include "ui/dial_widget.h"
#include "ui/metrics.h"
#include "ui/text.h"
#include "ui/theme.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#ifdef HORALUME_HAS_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

using namespace metrics;

bool isWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

#ifdef HORALUME_HAS_XCB
// A compositing manager owns the selection _NET_WM_CM_Sn of the screen it composites.
bool x11CompositorRuns()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();
    static constexpr char kName[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    if (!atom) return false;
    bool owned = false;
    if (atom->atom != XCB_ATOM_NONE) {
        if (xcb_get_selection_owner_reply_t* owner =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr)) {
            owned = owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
    }
    std::free(atom);
    return owned;
}
#endif

QString countdownText(int seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

/// The framed window a sheet opens in beside the desk dial: the sheet on the card colour, scrolling when it
/// is taller than the window. Escape closes it, as it closes a sheet in the full window.
class SheetWindow final : public QWidget {
public:
    explicit SheetWindow(QWidget* owner)
        : QWidget(owner, Qt::Window)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromUtf8(build::kProductName));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->viewport()->setAutoFillBackground(false);
        layout->addWidget(m_scroll);
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }

    void setContent(QWidget* content)
    {
        auto* page = new QWidget;
        page->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(20, 18, 20, 20);
        column->addWidget(content);
        column->addStretch(1);
        delete m_scroll->takeWidget();
        m_scroll->setWidget(page);
        content->setFocus(Qt::OtherFocusReason);
        retitle();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // The sheet re-texts itself on the same event, perhaps after this window: read its title after.
        if (event->type() == QEvent::LanguageChange)
            QMetaObject::invokeMethod(this, &SheetWindow::retitle, Qt::QueuedConnection);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), themeColor(ThemeColor::Bg2));
    }

private:
    // Named by its sheet, as the task switcher and a screen reader announce it on opening.
    void retitle()
    {
        const QString product = QString::fromUtf8(build::kProductName);
        const QString title = m_scroll->widget() ? dialogTitleIn(m_scroll->widget()) : QString();
        setWindowTitle(title.isEmpty() ? product : QStringLiteral("%1 \u2013 %2").arg(title, product));
        setAccessibleDescription(m_scroll->widget() ? dialogMessageIn(m_scroll->widget()) : QString());
    }

    QScrollArea* m_scroll = nullptr;
};

constexpr QSize kSheetWindowSize{380, 480};
constexpr int kSheetGap = 12;
constexpr int kBadgeBottom = 14; ///< the badge's distance from the disc's lowest point, in % of the side

} // namespace

/// The running prayer timer on the dial: a pill with the dove and the time left, low on the disc.
class DeskWindow::TimerBadge final : public QWidget {
public:
    explicit TimerBadge(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void setSeconds(int seconds)
    {
        const QString text = QStringLiteral("\U0001F54A ") + countdownText(seconds);
        if (text == m_text) return;
        m_text = text;
        update();
    }
    const QString& text() const { return m_text; }

    QSize sizeFor(int side) const
    {
        QFont f =
            styledFont(textStyle(side < 240 ? kTextCaption : kTextNote, ThemeColor::Ink, kSemiBold), font());
        const QFontMetrics m(f);
        // Sized for the widest count, so counting never moves it.
        const int w = m.horizontalAdvance(QStringLiteral("\U0001F54A 00:00")) + 20;
        return {w, m.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(themeColor(ThemeColor::Gold), 1));
        p.setBrush(themeColor(ThemeColor::Bg));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        p.setFont(styledFont(textStyle(height() < 26 ? kTextCaption : kTextNote, ThemeColor::Ink, kSemiBold),
                             font()));
        p.setPen(themeColor(ThemeColor::Ink));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

DeskWindow::DeskWindow(const ScreenServices& services, std::optional<Shape> shape, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_services(services)
    , m_shape(shape.value_or(shapeForPlatform()))
    , m_sheetDelay(services.clock.createTimer())
{
    setObjectName(QStringLiteral("deskWindow"));
    setWindowTitle(QString::fromUtf8(build::kProductName));
    // Translucency is a property of the native window, so it is chosen before there is one.
    setAttribute(Qt::WA_TranslucentBackground, m_shape == Shape::Translucent);
    setAttribute(Qt::WA_NoSystemBackground, m_shape == Shape::Translucent);
    setFocusPolicy(Qt::StrongFocus);
    m_badge = new TimerBadge(this);
    m_badge->setObjectName(QStringLiteral("deskTimerBadge"));
    buildMenu();

    const int side = services.store.settings().deskSize;
    resize(side, side);
    applySettings();
    retranslate();
    connect(&services.store, &SettingsStore::changed, this, [this](SettingsFields fields) {
        if (fields & (SettingsField::DeskAbove | SettingsField::DeskOpacity | SettingsField::DeskSize))
            applySettings();
    });
}

DeskWindow::~DeskWindow()
{
    // A dial still held goes with its owner, the main screen, not with this window.
    if (m_dial) m_dial->setParent(nullptr);
}

DeskWindow::Shape DeskWindow::shapeForPlatform()
{
    if (QGuiApplication::platformName() == u"xcb") {
#ifdef HORALUME_HAS_XCB
        return x11CompositorRuns() ? Shape::Translucent : Shape::Mask;
#else
        return Shape::Mask;
#endif
    }
    return Shape::Translucent;
}

bool DeskWindow::canKeepAbove()
{
    return !isWayland();
}

void DeskWindow::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("deskMenu"));
    m_open = m_menu->addAction(QString(), this, &DeskWindow::openRequested);
    m_menu->addSeparator();
    m_above = m_menu->addAction(QString());
    m_above->setCheckable(true);
    connect(m_above, &QAction::toggled, this, [this](bool on) {
        if (canKeepAbove() && on != m_services.store.settings().deskAbove) m_services.store.setDeskAbove(on);
    });
    // Wayland leaves the stacking of windows to the desktop: the entry stays off, and the line under it
    // says why.
    m_aboveNote = m_menu->addAction(QString());
    m_aboveNote->setEnabled(false);
    m_aboveNote->setVisible(!canKeepAbove());
    m_above->setEnabled(canKeepAbove());

    m_opacityMenu = m_menu->addMenu(QString());
    auto* opacities = new QActionGroup(this);
    for (const int percent : Settings::kDeskOpacities) {
        QAction* a = m_opacityMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(percent);
        opacities->addAction(a);
        connect(a, &QAction::triggered, this, [this, percent] { m_services.store.setDeskOpacity(percent); });
    }
    m_sizeMenu = m_menu->addMenu(QString());
    auto* sizes = new QActionGroup(this);
    for (const int px : kSizes) {
        QAction* a = m_sizeMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(px);
        sizes->addAction(a);
        connect(a, &QAction::triggered, this, [this, px] { setSide(px); });
    }
    m_timer = m_menu->addAction(QString(), this, &DeskWindow::prayerTimerRequested);
    m_menu->addSeparator();
    m_quit = m_menu->addAction(QString(), this, &DeskWindow::quitRequested);
    connect(m_menu, &QMenu::aboutToShow, this, &DeskWindow::applySettings);
}

QList<QAction*> DeskWindow::opacityActions() const
{
    return m_opacityMenu->actions();
}

QList<QAction*> DeskWindow::sizeActions() const
{
    return m_sizeMenu->actions();
}

void DeskWindow::retranslate()
{
    const Translator& tr = m_services.language.translator();
    const QString name = QString::fromUtf8(build::kProductName);
    m_open->setText(tr.t(u"desk.open", {{QStringLiteral("name"), name}}));
    m_above->setText(tr.t(u"desk.keepAbove"));
    m_aboveNote->setText(tr.t(u"desk.keepAboveWayland"));
    m_above->setToolTip(canKeepAbove() ? QString() : tr.t(u"desk.keepAboveWayland"));
    m_opacityMenu->setTitle(tr.t(u"desk.opacity"));
    for (QAction* a : m_opacityMenu->actions())
        a->setText(tr.t(u"desk.percent", {{QStringLiteral("n"), a->data().toInt()}}));
    m_sizeMenu->setTitle(tr.t(u"desk.size"));
    for (QAction* a : m_sizeMenu->actions())
        a->setText(tr.t(u"desk.pixels", {{QStringLiteral("n"), a->data().toInt()}}));
    m_timer->setText(tr.t(u"timer.title"));
    m_quit->setText(tr.t(u"desktop.quit", {{QStringLiteral("name"), name}}));
    m_menu->setAccessibleName(tr.t(u"desk.menu"));
    if (m_dial) setAccessibleName(m_dial->accessibleName());
    tickBadge();
}

void DeskWindow::applySettings()
{
    const Settings& s = m_services.store.settings();
    for (QAction* a : m_opacityMenu->actions())
        a->setChecked(a->data().toInt() == s.deskOpacity);
    for (QAction* a : m_sizeMenu->actions())
        a->setChecked(a->data().toInt() == s.deskSize);
    setWindowOpacity(s.deskOpacity / 100.0);
    const bool above = canKeepAbove() && s.deskAbove;
    {
        const QSignalBlocker quiet(m_above);
        m_above->setChecked(above);
    }
    applyAbove(above);
    if (s.deskSize != side()) resizeAboutCentre(s.deskSize);
}

void DeskWindow::applyAbove(bool on)
{
    Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == on) return;
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // The native window takes the new flag live; set through the widget it would be made anew and hidden.
    overrideWindowFlags(flags);
    if (QWindow* handle = windowHandle()) handle->setFlags(flags);
}

void DeskWindow::hold(DialWidget* dial)
{
    m_dial = dial;
    dial->setParent(this);
    dial->setGeometry(rect());
    dial->setFocusPolicy(Qt::StrongFocus);
    dial->installEventFilter(this);
    setFocusProxy(dial);
    dial->show();
    m_badge->raise();
    setAccessibleName(dial->accessibleName());
}

DialWidget* DeskWindow::release()
{
    DialWidget* dial = m_dial;
    if (!dial) return nullptr;
    m_sheetDelay->stop();
    dial->removeEventFilter(this);
    setFocusProxy(nullptr);
    dial->setParent(nullptr);
    m_dial = nullptr;
    m_pressGlobal.reset();
    m_dragging = false;
    return dial;
}

void DeskWindow::setSide(int px)
{
    px = std::clamp(px, Settings::kDeskSizeMin, Settings::kDeskSizeMax);
    resizeAboutCentre(px);
    if (px != m_services.store.settings().deskSize) m_services.store.setDeskSize(px);
    if (isVisible()) m_services.store.setDeskPlace(pos());
}

void DeskWindow::resizeAboutCentre(int px)
{
    if (px == side()) return;
    // Twice the centre, to keep it exact: whole-pixel halves would walk the dial off a step at a time.
    const QPoint centre2 = 2 * pos() + QPoint(width(), height());
    setGeometry(QRect((centre2.x() - px) / 2, (centre2.y() - px) / 2, px, px));
}

void DeskWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_dial) m_dial->setGeometry(rect());
    cutToDisc();
    placeBadge();
}

void DeskWindow::cutToDisc()
{
    // With no compositor to blend its edge, the window is cut to the disc. The cut is the native window's
    // alone: a widget's mask would clip every paint to its hundreds of steps, and under such a clip Qt
    // hands each fill to its thread pool, two threads woken every second.
    if (m_shape != Shape::Mask) return;
    if (QWindow* window = windowHandle()) window->setMask(QRegion(rect(), QRegion::Ellipse));
}

void DeskWindow::paintEvent(QPaintEvent* event)
{
    if (m_shape == Shape::Translucent) return;
    // Under the mask's stepped edge the dial's rim blends with what lies below it: its own rim colour, so
    // the edge shows no colour the dial does not have. Each rectangle of a second's repaint is filled on
    // its own: under a clip of several, Qt hands the fill to its thread pool (see paintRectByRect).
    QPainter p(this);
    const QColor rim = themeColor(ThemeColor::Line);
    for (const QRect& r : event->region())
        p.fillRect(r, rim);
}

void DeskWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
    if (event->type() == QEvent::PaletteChange) update();
}

void DeskWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    cutToDisc(); // the native window exists from the first show on
    if (m_dial) setAccessibleName(m_dial->accessibleName());
    followBadge();
}

void DeskWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_sheetDelay->stop();
    followBadge();
}

void DeskWindow::popupMenu(QPoint globalPos)
{
    m_menu->popup(globalPos);
}

bool DeskWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dial && handleDialEvent(event)) return true;
    return QWidget::eventFilter(watched, event);
}

bool DeskWindow::handleDialEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        // On Wayland only the desktop moves windows; it is asked to, and the drag is its own.
        if (isWayland() && windowHandle()) {
            m_pressGlobal.reset();
            return false;
        }
        m_pressGlobal = e->globalPosition().toPoint();
        m_pressWindowPos = pos();
        m_dragging = false;
        return false;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton)) return false;
        if (isWayland() && windowHandle() && !m_dragging) {
            m_dragging = windowHandle()->startSystemMove();
            return m_dragging;
        }
        if (!m_pressGlobal) return false;
        const QPoint delta = e->globalPosition().toPoint() - *m_pressGlobal;
        if (!m_dragging && delta.manhattanLength() < QApplication::startDragDistance()) return false;
        m_dragging = true;
        move(m_pressWindowPos + delta);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        m_pressGlobal.reset();
        if (!std::exchange(m_dragging, false)) return false;
        // A drag is no tap: the dial never sees its end.
        m_services.store.setDeskPlace(pos());
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        m_sheetDelay->stop();
        emit openRequested();
        return true;
    }
    case QEvent::Wheel: {
        auto* e = static_cast<QWheelEvent*>(event);
        if (!(e->modifiers() & Qt::ControlModifier)) return false;
        // A touchpad sends many small turns: they add up to notches.
        m_wheelRest += e->angleDelta().y();
        const int notches = m_wheelRest / 120;
        m_wheelRest -= notches * 120;
        if (notches != 0) setSide(side() + notches * kWheelStep);
        return true;
    }
    case QEvent::NativeGesture: {
        auto* e = static_cast<QNativeGestureEvent*>(event);
        if (e->gestureType() == Qt::BeginNativeGesture) m_pinchSide = side();
        if (e->gestureType() != Qt::ZoomNativeGesture) return false;
        if (m_pinchSide <= 0) m_pinchSide = side();
        m_pinchSide = std::clamp(m_pinchSide * (1 + e->value()), double(Settings::kDeskSizeMin),
                                 double(Settings::kDeskSizeMax));
        setSide(static_cast<int>(std::lround(m_pinchSide)));
        return true;
    }
    case QEvent::ContextMenu: {
        auto* e = static_cast<QContextMenuEvent*>(event);
        popupMenu(e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : mapToGlobal(rect().center()));
        return true;
    }
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            emit openRequested();
            return true;
        }
        // The keyboard's ways to a context menu.
        if ((e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier) ||
            (e->key() == Qt::Key_Menu && e->modifiers() == Qt::NoModifier)) {
            popupMenu(mapToGlobal(rect().center()));
            return true;
        }
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::Paint:
        // The round window speaks with the dial's words, which change once a minute; a repaint of the dial
        // follows every change of them.
        if (accessibleName() != m_dial->accessibleName()) setAccessibleName(m_dial->accessibleName());
        return false;
    default:
        return false;
    }
}

void DeskWindow::requestSheet(const SheetRequest& request)
{
    m_sheetDelay->start(QApplication::doubleClickInterval(), [this, request] { showSheet(request); });
}

void DeskWindow::showSheet(const SheetRequest& request)
{
    auto* window = static_cast<SheetWindow*>(m_sheetWindow.data());
    const bool fresh = !window;
    if (fresh) {
        window = new SheetWindow(this);
        window->setObjectName(QStringLiteral("deskSheetWindow"));
        m_sheetWindow = window;
    }
    window->setContent(createSheet(request, m_services, [this](const Verse& v) {
        showSheet(
            {.kind = SheetKind::Verse, .festKey = {}, .season = {}, .viewDate = {}, .face = {}, .verse = v});
    }));
    if (fresh) {
        // Beside the dial on the side with room, its top level with the dial's, inside the screen.
        const QRect area = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        const QSize size = kSheetWindowSize.boundedTo(area.size());
        const QRect dial = geometry();
        int x = dial.right() + 1 + kSheetGap;
        if (x + size.width() > area.right() + 1) x = dial.left() - kSheetGap - size.width();
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
        const int y =
            std::clamp(dial.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
        window->setGeometry(QRect(QPoint(x, y), size));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* DeskWindow::sheetWindow() const
{
    return m_sheetWindow;
}

void DeskWindow::setTimerEnd(std::optional<qint64> endMs)
{
    m_timerEndMs = endMs;
    followBadge();
}

QWidget* DeskWindow::timerBadge() const
{
    return m_badge;
}

void DeskWindow::placeBadge()
{
    const QSize size = m_badge->sizeFor(side());
    const int bottom = height() - height() * kBadgeBottom / 100;
    m_badge->setGeometry((width() - size.width()) / 2, bottom - size.height(), size.width(), size.height());
}

void DeskWindow::followBadge()
{
    // The badge ticks only while it shows and someone can see the window.
    const bool running = m_timerEndMs.has_value();
    m_badge->setVisible(running);
    if (running && isVisible()) {
        if (!m_badgeTick.isActive()) m_badgeTick = m_services.ticker.subscribeTick([this] { tickBadge(); });
        tickBadge();
    } else {
        m_badgeTick.reset();
    }
}

void DeskWindow::tickBadge()
{
    if (!m_timerEndMs) return;
    const qint64 left = *m_timerEndMs - m_services.clock.epochMs();
    const int seconds = left <= 0 ? 0 : static_cast<int>((left + 500) / 1000);
    m_badge->setSeconds(seconds);
    m_badge->setAccessibleName(
        m_services.language.t(u"desktop.timerIndicator", {{QStringLiteral("time"), countdownText(seconds)}}));
}

} // namespace hl
