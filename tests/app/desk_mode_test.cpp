/*
 * Checks that desk mode moves the one live dial widget from the main window into a desk window of
 * its own and back, keeping its look and state, and that desk mode's on or off, size and place
 * carry over to the next start. The fixture builds a context over in-memory storage, then the main
 * window, then DeskMode on both, and shows whichever window desk mode picks. storedDesk copies
 * only the desk keys out of storage, so calling start with them stands for a restart that
 * remembers desk mode and nothing else. Tests enter by Ctrl+D or the desk button and leave by
 * Escape, double-click or the desk window's actions.
 */
#include "app/desk_mode.h"

#include "app/app_context.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "screens/desk/desk_window.h"
#include "screens/main/main_screen.h"
#include "screens/main/view_zoom.h"
#include "screens/timer/prayer_timer.h"
#include "support/memory_storage.h"
#include "ui/dial_widget.h"
#include "ui/glyph_button.h"
#include "ui/modal_overlay.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace hl {
namespace {

/// What the dial draws from, short of the moment: the same dial, theme, layers, placement and calendar.
bool sameLook(const DialInputs& a, const DialInputs& b)
{
    // Field by field, leaving out whatever moves with the clock, so two reads a tick apart still
    // match.
    return a.tc == b.tc && a.layers == b.layers && a.face == b.face && a.verseOffset == b.verseOffset &&
           a.bgFill == b.bgFill && a.artXform == b.artXform && a.calendar == b.calendar;
}

// The storage keys storedDesk copies for the next start.
constexpr const char* kDeskKeys[] = {"deskMode", "deskSize", "deskPlace", "deskAbove", "deskOpacity"};

class DeskModeTest : public ::testing::Test {
protected:
    /// A run of the program on `stored`, shown as it starts.
    void start(const QHash<QString, QString>& stored = {})
    {
        // DeskMode is built on the context and the window, so it is dropped first, then the
        // window, before a new context replaces the one both were built on.
        desk.reset();
        window.reset();
        context = createAppContext(std::make_unique<test::MemoryStorage>(stored));
        // English is pinned so the run does not follow the machine's language.
        context->language->setLang(QStringLiteral("en"));
        window = createMainWindow(*context);
        desk = std::make_unique<DeskMode>(*context, *window);
        window->placeInitially();
        // Shows either the main window or the desk window, by the stored deskMode; when it picks
        // the desk the tests expect the main window to stay hidden.
        desk->showAtStart();
    }
    void pressCtrlD()
    {
        // Ctrl+D reaches only the active window, so the key is sent only once the window has
        // become active.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    }
    /// A tap on the dial's face, around the hands' hub where no hand lies at this moment (the dial runs on
    /// the wall clock: three hands can cover three points, not twelve).
    static void tapFace(DialWidget* dial)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dial->window()));
        dial->repaint(); // the dial knows its parts once drawn
        // Twelve points at the hour positions on a circle of radius height/5 around the centre.
        // Hour 0 gives angle 0 and offset (0, -h/5), straight up, since y grows downward. Hour 3
        // gives angle π/2 and offset (h/5, 0), to the right. The first point that picks as Face is
        // clicked.
        for (int hour = 0; hour < 12; ++hour) {
            const double angle = hour * M_PI / 6;
            const QPoint at = dial->rect().center() +
                              (QPointF(std::sin(angle), -std::cos(angle)) * (dial->height() / 5.0)).toPoint();
            const std::optional<PickRecord> pick = dial->pickAtWidgetPoint(at);
            if (!pick || pick->kind != PickKind::Face) continue;
            QTest::mouseClick(dial, Qt::LeftButton, {}, at);
            return;
        }
        // All twelve points were covered by the hands or picked as something else.
        FAIL() << "no point of the face around the hub is free of the hands";
    }
    /// What this run stored of desk mode, for the next.
    QHash<QString, QString> storedDesk() const
    {
        QHash<QString, QString> out;
        for (const char* key : kDeskKeys)
            if (const std::optional<QString> v = context->storage->get(QString::fromLatin1(key)))
                out.insert(QString::fromLatin1(key), *v);
        return out;
    }
    // Null whenever the navigator shows a screen other than the main one.
    MainScreen* main() const { return qobject_cast<MainScreen*>(window->navigator()->currentWidget()); }
    DeskWindow* deskWindow() const { return desk->deskWindow(); }
    // The primary screen's available geometry, which leaves out areas such as panels the system
    // reserves.
    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Declared in this order so they are destroyed desk first, then window, then context, the same
    // order start() resets them.
    std::unique_ptr<AppContext> context;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DeskMode> desk;
};

TEST_F(DeskModeTest, EnteringAndLeavingKeepsTheSameLiveDialAndItsState)
{
    struct Way {
        const char* name;
        std::function<void(DeskWindow&)> leave;
    };
    const Way ways[] = {
        {"Escape on the dial",
         [](DeskWindow& d) {
             d.dial()->setFocus();
             QTest::keyClick(d.dial(), Qt::Key_Escape);
         }},
        {"double-click",
         [](DeskWindow& d) { QTest::mouseDClick(d.dial(), Qt::LeftButton, {}, d.dial()->rect().center()); }},
        {"Open Horalume", [](DeskWindow& d) { d.openAction()->trigger(); }},
    };
    start();
    MainScreen* screen = main();
    ASSERT_NE(screen, nullptr);
    DialWidget* dial = screen->dial();
    // A face and a layer other than the defaults are set before the snapshot, so a dial that fell
    // back to defaults on the move would fail sameLook.
    context->store->setFace(QStringLiteral("apostle-peter"));
    context->store->toggleLayer(LayerKey::Week);
    const DialInputs before = dial->inputs();

    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        pressCtrlD();
        ASSERT_TRUE(desk->isActive());
        EXPECT_FALSE(window->isVisible());
        ASSERT_TRUE(deskWindow()->isVisible());
        // Pointer equality shows the widget was reparented into the desk window rather than
        // rebuilt.
        EXPECT_EQ(deskWindow()->dial(), dial) << "the same widget, not a copy";
        EXPECT_EQ(dial->window(), deskWindow());
        EXPECT_TRUE(sameLook(dial->inputs(), before)) << "same dial, theme, layers and placement";
        EXPECT_TRUE(dial->isTicking());
        EXPECT_TRUE(context->store->settings().deskMode);

        way.leave(*deskWindow());
        ASSERT_FALSE(desk->isActive());
        EXPECT_FALSE(deskWindow()->isVisible());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(main(), screen) << "the main screen was kept, with its local state";
        EXPECT_EQ(screen->dial(), dial);
        // On leaving, the dial must sit in the zoom view again, at dialRect rounded out to whole
        // pixels.
        EXPECT_EQ(dial->parentWidget(), screen->zoomView());
        EXPECT_EQ(dial->geometry(), screen->zoomView()->dialRect().toAlignedRect()) << "back at its place";
        EXPECT_TRUE(sameLook(dial->inputs(), before));
        EXPECT_FALSE(context->store->settings().deskMode);
    }
}

TEST_F(DeskModeTest, TheDialFollowsTheSettingsWhileOnTheDesk)
{
    start();
    QTest::mouseClick(main()->deskButton(), Qt::LeftButton);
    ASSERT_TRUE(desk->isActive());
    DialWidget* dial = deskWindow()->dial();
    // The palette before the theme change; the store change must reach the dial while it is on the
    // desk.
    const ThemePalette was = dial->inputs().tc;
    context->store->setTheme(QStringLiteral("ivory"));
    context->store->toggleLayer(LayerKey::Season);
    EXPECT_NE(dial->inputs().tc, was);
    EXPECT_TRUE(dial->inputs().layers.isOn(LayerKey::Season));
}

TEST_F(DeskModeTest, StartsInTheModeItWasLeftInWithItsSizeAndPlace)
{
    start();
    QTest::mouseClick(main()->deskButton(), Qt::LeftButton);
    // The desk window is made 420 pixels square, then moved 30 right and 40 down from the top-left
    // of the usable area.
    deskWindow()->setSide(420);
    deskWindow()->move(screenArea().topLeft() + QPoint(30, 40));
    deskWindow()->setSide(420); // a resize stores the place with the size
    const QRect left = deskWindow()->geometry();

    // A second start fed only the desk keys must reopen in desk mode at exactly the geometry that
    // was left.
    start(storedDesk());
    ASSERT_TRUE(desk->isActive()) << "left in desk mode, started in desk mode";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(deskWindow()->geometry(), left);
    // Even at start in desk mode, the desk dial is the main screen's own dial.
    EXPECT_EQ(deskWindow()->dial(), main()->dial());

    // Leaving by Open Horalume clears deskMode, so the third start opens in the window.
    deskWindow()->openAction()->trigger();
    start(storedDesk());
    EXPECT_FALSE(desk->isActive()) << "left in the window, started in the window";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DeskModeTest, APlaceNoLongerOnAScreenIsNotUsed)
{
    const QRect area = screenArea();
    struct Case {
        const char* name;
        QPoint place;
        bool kept;
    };
    // The third place puts the top of a 300 pixel window 100 pixels above the area's bottom, so
    // about 200 pixels would hang below it.
    const Case cases[] = {
        {"inside", area.topLeft() + QPoint(5, 5), true},
        {"off to the left", QPoint(area.left() - 5000, area.top()), false},
        {"half over the bottom edge", QPoint(area.left(), area.bottom() - 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({{"deskMode", "1"},
               {"deskSize", "300"},
               {"deskPlace", QStringLiteral(R"({"x":%1,"y":%2})").arg(c.place.x()).arg(c.place.y())}});
        ASSERT_TRUE(desk->isActive());
        const QRect shown = deskWindow()->geometry();
        EXPECT_EQ(shown.size(), QSize(300, 300));
        if (c.kept)
            EXPECT_EQ(shown.topLeft(), c.place);
        else
            EXPECT_TRUE(area.contains(shown)) << "put back on the screen";
    }
}

TEST_F(DeskModeTest, PrayerTimerFromTheDeskOpensItInTheWindowAndItsRunShowsOnTheDial)
{
    start();
    QTest::mouseClick(main()->deskButton(), Qt::LeftButton);
    // The desk's timer action leaves desk mode and opens the timer sheet in the main window.
    deskWindow()->timerAction()->trigger();
    ASSERT_FALSE(desk->isActive());
    ASSERT_NE(main()->prayerTimer(), nullptr);
    EXPECT_TRUE(main()->prayerTimer()->sheet()->isOpen());

    QTest::mouseClick(main()->prayerTimer()->sheetView()->presetButtons().front(), Qt::LeftButton);
    // The run is waited for, up to two seconds, rather than read at once after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main()->prayerTimer()->isRunning(); }, 2000));
    main()->prayerTimer()->sheet()->close();
    pressCtrlD();
    ASSERT_TRUE(desk->isActive());
    // Back on the desk, the running timer shows as a badge on the desk window.
    EXPECT_TRUE(deskWindow()->timerBadge()->isVisible());
}

TEST_F(DeskModeTest, ATapOnTheDeskDialOpensItsSheetInAWindowOfItsOwn)
{
    start();
    QTest::mouseClick(main()->deskButton(), Qt::LeftButton);
    DialWidget* dial = deskWindow()->dial();
    tapFace(dial);
    // A tap on the desk dial must open its sheet in a separate window, since the main window is
    // hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deskWindow()->sheetWindow() != nullptr; }, 3000));
    EXPECT_FALSE(main()->sheetHost()->isOpen()) << "not in the hidden window";
    EXPECT_TRUE(deskWindow()->sheetWindow()->isVisible());

    deskWindow()->openAction()->trigger();
    // Deferred deletions are carried out here, so a sheet window closed by deleteLater is gone
    // before the null check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(deskWindow()->sheetWindow(), nullptr) << "closed with desk mode";
    tapFace(dial);
    EXPECT_TRUE(main()->sheetHost()->isOpen()) << "back in the window, sheets open in it again";
}

} // namespace
} // namespace hl
