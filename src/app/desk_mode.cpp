/*
 * Switches the program between the full window and a desk window that holds the main screen's own
 * dial. Entering goes to the main screen, stores and hides the window, places the desk window,
 * borrows the dial and mirrors sheet requests and the prayer timer's end onto it. Leaving cuts
 * those links, gives the dial back to the screen that lent it and raises the window. The store's
 * deskMode flag follows each switch so showAtStart can restore it, and isActive rests on the
 * lender pointer, which QPointer clears if that screen is destroyed.
 */
#include "app/desk_mode.h"

#include "app/app_context.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "screens/desk/desk_window.h"
#include "screens/main/main_screen.h"
#include "screens/timer/prayer_timer.h"
#include "ui/dial_widget.h"
#include "ui/modal_overlay.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace hl {

DeskMode::DeskMode(AppContext& context, MainWindow& window, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_window(window)
{
    auto* keys = new QAction(&window);
    // The shortcut belongs to the full window, so it fires only while that window has focus.
    keys->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    keys->setShortcutContext(Qt::WindowShortcut);
    connect(keys, &QAction::triggered, this, &DeskMode::enter);
    window.addAction(keys);
    connect(window.navigator(), &RootNavigator::screenChanged, this, &DeskMode::followMainScreen);
    // Wires the screen shown now; later screens are wired as the navigator reports them.
    followMainScreen();
}

DeskMode::~DeskMode()
{
    // The dial is the main screen's: it goes back before the desk window goes.
    if (m_desk && m_lender) {
        m_desk->hide();
        m_desk->release();
        m_lender->takeBackDial();
    }
}

void DeskMode::followMainScreen()
{
    if (auto* main = qobject_cast<MainScreen*>(m_window.navigator()->currentWidget()))
        connect(main, &MainScreen::deskRequested, this, &DeskMode::enter, Qt::UniqueConnection);
}

QWidget* DeskMode::shownWindow() const
{
    if (isActive()) return m_desk.get();
    return &m_window;
}

void DeskMode::enter()
{
    if (isActive()) return;
    RootNavigator* navigator = m_window.navigator();
    if (navigator->current() != Screen::Main) navigator->navigate(Screen::Main);
    auto* main = qobject_cast<MainScreen*>(navigator->currentWidget());
    // Without a main screen nothing has changed yet, so entry is simply abandoned.
    if (!main) return;
    // The desk window is made on first entry and reused, so these connections are made once.
    if (!m_desk) {
        m_desk = std::make_unique<DeskWindow>(m_context.services());
        connect(m_desk.get(), &DeskWindow::openRequested, this, &DeskMode::leave);
        connect(m_desk.get(), &DeskWindow::quitRequested, qApp, &QCoreApplication::quit,
                Qt::QueuedConnection);
        connect(m_desk.get(), &DeskWindow::prayerTimerRequested, this, [this] {
            leave();
            if (auto* screen = qobject_cast<MainScreen*>(m_window.navigator()->currentWidget()))
                screen->openPrayerTimer();
        });
    }
    if (m_window.isVisible()) {
        // Stored before hiding so the window comes back, and starts next time, where it was.
        m_window.saveGeometryNow();
        m_window.hide();
    }
    // From here isActive is true.
    m_lender = main;
    placeDesk();
    m_desk->hold(main->lendDial());
    // Only links in m_links are cut on leave; the desk window's own connections above stay.
    m_links << connect(main, &MainScreen::sheetRequested, m_desk.get(), &DeskWindow::requestSheet);
    if (PrayerTimer* timer = main->prayerTimer()) {
        // Passes the timer's end in ms while it runs and none otherwise; run once now, then on
        // each change.
        const auto follow = [this, timer](bool running) {
            m_desk->setTimerEnd(running ? std::optional<qint64>(timer->endMs()) : std::nullopt);
        };
        follow(timer->isRunning());
        m_links << connect(timer, &PrayerTimer::runningChanged, m_desk.get(), follow);
    } else {
        m_desk->setTimerEnd(std::nullopt);
    }
    if (!m_context.store->settings().deskMode) m_context.store->setDeskMode(true);
    m_desk->show();
    m_desk->raise();
    m_desk->activateWindow();
    m_desk->dial()->setFocus(Qt::OtherFocusReason);
}

void DeskMode::placeDesk()
{
    const Settings& s = m_context.store->settings();
    // The desk window is a square deskSize pixels on a side.
    const QSize size(s.deskSize, s.deskSize);
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    // A place on a screen that has since gone would put the dial out of reach.
    if (s.deskPlace && fitsOnAScreen(QRect(*s.deskPlace, size), areas)) {
        m_desk->setGeometry(QRect(*s.deskPlace, size));
        return;
    }
    // Else where the window is, or was to be.
    const QScreen* screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    QPoint centre = m_window.geometry().center();
    if (screen && !screen->availableGeometry().contains(centre))
        centre = screen->availableGeometry().center();
    // With deskSize 200 and a centre of (800,450) the dial lands at (700,350), 200 by 200.
    m_desk->setGeometry(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size));
}

void DeskMode::leave()
{
    if (!isActive()) return;
    // std::exchange leaves m_links empty before disconnecting, so the next entry starts with no
    // old links.
    for (const QMetaObject::Connection& link : std::exchange(m_links, {}))
        disconnect(link);
    if (QWidget* sheet = m_desk->sheetWindow()) sheet->close();
    m_desk->hide();
    DialWidget* dial = m_desk->release();
    if (m_lender) {
        m_lender->takeBackDial();
    } else {
        // The screen that lent it is gone; its successor has a dial of its own.
        delete dial;
    }
    m_lender = nullptr;
    if (m_context.store->settings().deskMode) m_context.store->setDeskMode(false);
    m_window.bringToFront();
}

void DeskMode::showAtStart()
{
    if (m_context.store->settings().deskMode)
        enter();
    else
        m_window.show();
}

void DeskMode::bringToFront()
{
    if (!isActive()) {
        m_window.bringToFront();
        return;
    }
    // Clears only the minimised bit, keeping any other state of the window.
    if (m_desk->isMinimized()) m_desk->setWindowState(m_desk->windowState() & ~Qt::WindowMinimized);
    m_desk->show();
    m_desk->raise();
    m_desk->activateWindow();
}

} // namespace hl
