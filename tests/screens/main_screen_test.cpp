/*
 * Drives a MainScreen built on a test::ScreenFixture through mouse, key, touch and gesture input,
 * and checks what the screen shows, where its bars sit, where the focus lands, and what the
 * fixture's store and storage hold afterwards. Time moves only through the fixture's fake frames,
 * clock and ticker, which wait steps in frame-sized slices, so timed hiding, settling and
 * throttled writes run the same way on every run. Each test first calls show, which builds a fresh
 * screen sized to the window under test and records every navigation it requests. The tests cover
 * the dock and its layer row, the zoomable view of the dial, the preview banner, adjust mode, the
 * appearance panel, the sheets and the prayer timer's pill. The last test installs an
 * application-wide paint filter to bound what one clock tick may repaint.
 */
#include "screens/main/main_screen.h"

#include "calendar/tables.h"
#include "screens/calendar/calendar_dialog.h"
#include "screens/timer/prayer_timer.h"

#include "screens/main/appearance_panel.h"
#include "screens/main/dock.h"
#include "screens/main/view_zoom.h"
#include "support/screen_fixture.h"
#include "ui/dial_widget.h"
#include "ui/gesture_area.h"
#include "ui/glyph_button.h"
#include "ui/metrics.h"
#include "ui/modal_overlay.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace hl {
namespace {

// Holds the fixture and the screen under test. fx is declared before screen, so it is built first
// and destroyed last, and the screen can use the services it was handed for its whole life.
class MainScreenTest : public ::testing::Test {
protected:
    // Builds a new screen, replacing any earlier one; the verse-offset test relies on a second
    // call starting afresh. The screen is sized before it is shown, so its first layout already
    // has the final size. Being an ASSERT inside a helper, a failed exposure returns only from
    // show, not from the calling test.
    void show(QSize size = {760, 900})
    {
        // The first member of Navigation appends each requested Screen to navigated; the second is
        // left default-constructed.
        screen =
            std::make_unique<MainScreen>(fx.services(), Navigation{[this](Screen s) { navigated << s; }, {}});
        screen->resize(size);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    /// Moves time on in frame-sized steps, so timers and animations both run.
    void wait(qint64 ms)
    {
        // Slices of 20 ms, with a shorter last slice so the total is exactly ms: wait(50) advances
        // 20, 20, then 10.
        for (qint64 t = 0; t < ms; t += 20)
            fx.frames.advance(std::min<qint64>(20, ms - t));
    }
    // The dock counts as in sight once its top is more than 10 pixels above the screen's bottom,
    // so a dock parked below the edge, or still within its last few pixels of sliding, reads as
    // hidden.
    bool dockVisible() const { return screen->dock()->geometry().top() < screen->height() - 10; }

    // Supplies the services, store, storage, clock, frame driver, ticker and language the screen
    // reads. The tests change time and settings only through it.
    test::ScreenFixture fx;
    // Null until show runs.
    std::unique_ptr<MainScreen> screen;
    // Screens requested through the navigation callback, in the order they were requested.
    QList<Screen> navigated;
};

TEST_F(MainScreenTest, TheDockComesFromTheStripAndLeavesFiveSecondsAfterTheLastPress)
{
    show();
    EXPECT_FALSE(dockVisible()) << "out of sight at start";
    // Parked, the dock is offset by its own height plus 8 pixels, so it sits wholly below the
    // window's edge.
    EXPECT_EQ(screen->dock()->offset(), screen->dock()->height() + 8);
    // At 900 pixels high, the strip spans y 868 to 899 across the full 760-pixel width.
    EXPECT_EQ(screen->revealStrip()->geometry(), QRect(0, 900 - 32, 760, 32));

    // A click on the strip is expected to slide the dock up within Dock::kSlideMs and to hide the
    // strip.
    QTest::mouseClick(screen->revealStrip(), Qt::LeftButton);
    wait(Dock::kSlideMs);
    EXPECT_TRUE(dockVisible());
    EXPECT_EQ(screen->dock()->offset(), 0);
    EXPECT_FALSE(screen->revealStrip()->isVisible());

    // At 4000 ms a press on the readout restarts the hide countdown. The dock is still up 8000 ms
    // after it slid in, and goes only 5000 ms after that press, plus the slide-out time.
    wait(4000);
    QTest::mouseClick(screen->dock()->readout(), Qt::LeftButton); // a press keeps it
    wait(4000);
    EXPECT_TRUE(dockVisible());
    wait(1000 + Dock::kSlideMs);
    EXPECT_FALSE(dockVisible()) << "5 s after the last press";
    // The press on the readout also opened the layer row, which must close together with the dock.
    EXPECT_FALSE(screen->dock()->isLayerRowShown()) << "the row goes with the dock";
    EXPECT_TRUE(screen->revealStrip()->isVisible());
}

// With the keyboard on it the dock neither slides away nor closes its switch row; out of sight its readout
// is no Tab stop; Escape puts it away and leaves the focus on the strip that brings it back.
TEST_F(MainScreenTest, TheDockStaysWhileTheKeyboardIsOnItAndEscapePutsItAway)
{
    show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    EXPECT_EQ(screen->dock()->readout()->focusPolicy(), Qt::NoFocus) << "no Tab stop below the window's edge";
    // Return on the focused strip opens the dock as a click does, and the focus is then expected
    // to move onto the readout.
    screen->revealStrip()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->revealStrip(), Qt::Key_Return);
    wait(Dock::kSlideMs);
    ASSERT_TRUE(dockVisible());
    ASSERT_EQ(QApplication::focusWidget(), screen->dock()->readout());
    QTest::keyClick(screen->dock()->readout(), Qt::Key_Return);
    ASSERT_TRUE(screen->dock()->isLayerRowShown());
    QWidget* layer = screen->dock()->layerButton(LayerKey::Prayer);
    layer->setFocus(Qt::TabFocusReason);
    // The wait covers both the row's own close time and the dock's hide time. With the focus on a
    // layer button, neither timer may act.
    wait(Dock::kRowMs + Dock::kHideMs);
    EXPECT_TRUE(dockVisible()) << "the keyboard is still on it";
    EXPECT_TRUE(screen->dock()->isLayerRowShown());
    EXPECT_EQ(QApplication::focusWidget(), layer);

    // Escape from inside the row hides the whole dock. The focus must go to the strip, not stay on
    // a widget that is now out of sight.
    QTest::keyClick(layer, Qt::Key_Escape);
    wait(Dock::kSlideMs);
    EXPECT_FALSE(dockVisible());
    EXPECT_EQ(QApplication::focusWidget(), screen->revealStrip());
    EXPECT_EQ(screen->dock()->readout()->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainScreenTest, TheLayerRowClosesSixSecondsAfterOpeningWhileTogglingAndALongPressOpensNoRow)
{
    show();
    QTest::mouseClick(screen->revealStrip(), Qt::LeftButton);
    QTest::mouseClick(screen->dock()->readout(), Qt::LeftButton);
    ASSERT_TRUE(screen->dock()->isLayerRowShown());
    // Height of the stage while the open row takes room from it, compared after the row closes.
    const int stageWithRow = screen->stage()->height();
    // Five clicks, one second apart. From off, an odd count leaves Week on, and the last click
    // falls 5000 ms after the row opened.
    for (int i = 0; i < 5; ++i) {
        wait(1000);
        QTest::mouseClick(screen->dock()->layerButton(LayerKey::Week), Qt::LeftButton);
    }
    EXPECT_TRUE(fx.store.settings().layers.isOn(LayerKey::Week)) << "five toggles from off";
    EXPECT_TRUE(screen->dock()->isLayerRowShown());
    // The sixth second after opening closes the row, although the last toggle was only 1000 ms
    // earlier. Each press still renewed the dock's own countdown.
    wait(1000);
    EXPECT_FALSE(screen->dock()->isLayerRowShown()) << "6 s after it opened, toggling or not";
    EXPECT_TRUE(dockVisible()) << "the presses kept the dock";
    EXPECT_GT(screen->stage()->height(), stageWithRow) << "the dial gets its room back";

    // Held for 350 ms: the calendar's gesture, not a press.
    QTest::mousePress(screen->dock()->readout(), Qt::LeftButton);
    // Holding for the full ReadoutButton::kLongPressMs counts as a long press: it opens the
    // calendar and leaves the row shut.
    wait(ReadoutButton::kLongPressMs);
    QTest::mouseRelease(screen->dock()->readout(), Qt::LeftButton);
    EXPECT_FALSE(screen->dock()->isLayerRowShown());
    auto* calendar = screen->findChild<CalendarDialog*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isOpen());
    calendar->overlay()->close();

    // The keyboard's long press, Shift+Enter, opens the calendar too, and Enter alone is a press.
    wait(300);
    // The 300 ms wait lets the close take effect before the calendar is checked shut.
    ASSERT_FALSE(calendar->isOpen());
    screen->dock()->readout()->setFocus();
    // With Shift held, Return acts as the long press; the next Return without Shift is checked to
    // open the row instead.
    QTest::keyClick(screen->dock()->readout(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(calendar->isOpen());
    EXPECT_FALSE(screen->dock()->isLayerRowShown());
    calendar->overlay()->close();
    wait(300);
    screen->dock()->readout()->setFocus();
    QTest::keyClick(screen->dock()->readout(), Qt::Key_Return);
    EXPECT_TRUE(screen->dock()->isLayerRowShown());
}

// For each face listed, the Prayer and Verse buttons stay visible, and the other layer buttons
// show only when the face's render style draws rings.
TEST_F(MainScreenTest, RestAndIllustratedDialsOfferOnlyPrayerAndVerse)
{
    show();
    for (const char* id : {"classic", "rest", "animal-lamb", "apostle-peter"}) {
        SCOPED_TRACE(id);
        // The dock's buttons are expected to follow the store's face at once, with no wait.
        fx.store.setFace(QString::fromLatin1(id));
        // The expectation comes from renderStyleOf rather than from a per-face list, so it follows
        // the face tables.
        const bool rings = renderStyleOf(QString::fromLatin1(id)).rings != Rings::Hidden;
        for (LayerKey key : kLayerKeys) {
            const bool always = key == LayerKey::Prayer || key == LayerKey::Verse;
            EXPECT_EQ(!screen->dock()->layerButton(key)->isHidden(), always || rings)
                << enumName(key).toStdString();
        }
    }
}

TEST_F(MainScreenTest, APreviewedDayShowsTheBannerUntilBackToToday)
{
    show();
    EXPECT_FALSE(screen->previewBanner()->isVisible());
    // On today, the weekday text ends with Today; on a previewed day, it is just the weekday's
    // name.
    EXPECT_TRUE(screen->dock()->readout()->weekdayText().endsWith(u"Today"));
    // Moving the view date to a fixed day is expected to show the banner at once.
    fx.store.setViewDate(QDate(2025, 3, 7).startOfDay());
    ASSERT_TRUE(screen->previewBanner()->isVisible());
    const auto* label = screen->previewBanner()->findChild<QLabel*>();
    // The banner writes the date unpadded while the readout pads it: 2025-3-7 against 2025.03.07.
    EXPECT_EQ(label->text(), "Preview: 2025-3-7") << "month and day without leading zeros";
    EXPECT_EQ(screen->dock()->readout()->dateText(), "2025.03.07");
    EXPECT_EQ(screen->dock()->readout()->weekdayText(), "Friday");
    // Back is expected to set the view date to the fixture clock's current instant, not to a start
    // of day.
    QTest::mouseClick(screen->previewBackButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->previewBanner()->isVisible());
    EXPECT_EQ(fx.store.settings().viewDate, fx.clock.now());
}

// The banner and the adjust bar are not measured while hidden: each is placed in full when it first shows,
// also after the window changed size meanwhile.
TEST_F(MainScreenTest, HiddenBarsArePlacedInFullWhenTheyFirstShow)
{
    show();
    // Resizing while both bars are still hidden means their first placement must use this size,
    // not the size at construction.
    screen->resize(640, 820);
    fx.store.setViewDate(QDate(2025, 3, 7).startOfDay());
    const QRect banner = screen->previewBanner()->geometry();
    // The banner is inset 20 pixels on each side: in a window 640 wide, that gives x 20 and width
    // 600.
    EXPECT_EQ(banner.left(), 20);
    EXPECT_EQ(banner.width(), 640 - 40);
    EXPECT_GE(banner.height(), screen->previewBackButton()->sizeHint().height());
    // The back button's geometry is relative to the banner, so it is shifted by the banner's
    // top-left before the containment check.
    EXPECT_TRUE(banner.contains(screen->previewBackButton()->geometry().translated(banner.topLeft())));
    // Returning to today hides the banner again before the adjust bar is tried at a second size.
    fx.store.setViewDate(fx.clock.now());

    screen->resize(700, 860);
    screen->setAdjusting(true);
    const QRect bar = screen->adjustBar()->geometry();
    // QRect::bottom is y + height - 1, so 859 means the bar touches the bottom edge of an 860-high
    // window.
    EXPECT_EQ(bar.bottom(), 860 - 1) << "along the bottom edge";
    EXPECT_EQ(bar.width(), 700);
    // Exactly two buttons are expected. Each must lie inside the bar and be no shorter than its
    // size hint.
    const QList<QAbstractButton*> buttons = screen->adjustBar()->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2) << "Reset and Done";
    for (const QAbstractButton* b : buttons) {
        EXPECT_TRUE(screen->adjustBar()->rect().contains(b->geometry())) << b->text().toStdString();
        EXPECT_GE(b->height(), b->sizeHint().height()) << b->text().toStdString();
    }
}

// The sheet's overlay and the panel's are made at their first opening, in the language then in use.
TEST_F(MainScreenTest, OverlaysMadeAtTheirFirstOpeningSpeakTheLanguageInUse)
{
    show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    // The language becomes German before either overlay has been opened, so both are first built
    // while German is in use.
    fx.language.setLang(QStringLiteral("de"));
    // A separate Translator supplies the expected strings, so the test holds no translated text of
    // its own.
    const Translator de(u"de");

    screen->dial()->setFocus(Qt::TabFocusReason);
    // Return on the focused dial opens a sheet. The window was activated first, since the focus
    // checks need an active window.
    QTest::keyClick(screen->dial(), Qt::Key_Return);
    ModalOverlay* sheet = screen->sheetHost();
    ASSERT_TRUE(sheet->isOpen());
    EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()));
    ASSERT_NE(sheet->closeButton(), nullptr);
    EXPECT_EQ(sheet->closeButton()->accessibleName(), de.t(u"common.close"));
    // Escape from inside the sheet closes it before the panel is opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    QTest::mouseClick(screen->appearanceButton(), Qt::LeftButton);
    ASSERT_TRUE(screen->appearanceOverlay()->isOpen());
    EXPECT_EQ(screen->appearanceOverlay()->accessibleName(), de.t(u"desktop.appearance"));
    EXPECT_TRUE(screen->appearanceOverlay()->isAncestorOf(QApplication::focusWidget()));

    // Switching to French after both overlays exist checks that the close button retranslates
    // rather than keeping its first text.
    fx.language.setLang(QStringLiteral("fr"));
    EXPECT_EQ(sheet->closeButton()->accessibleName(), Translator(u"fr").t(u"common.close"))
        << "and follow it";
}

TEST_F(MainScreenTest, ADragOfTheViewKeepsTapsFromTheDialUntilItHasSettled)
{
    show();
    // The test takes index 1 as the pan and calls its callbacks directly, in start, update, end,
    // finalize order, rather than synthesising touch events.
    GestureList gestures = screen->viewZoom()->gestures();
    const GestureSpec& pan = gestures[1];
    pan.callbacks().start();
    pan.callbacks().update(GestureEvent{.translationX = 40, .translationY = 0, .scale = 1, .focalPoint = {}});
    // A month pick arriving mid-drag must be dropped.
    screen->handlePick({PickKind::Month, {}, {}});
    EXPECT_FALSE(screen->sheetHost()->isOpen()) << "during the drag";
    pan.callbacks().end();
    pan.callbacks().finalize();
    // At 200 ms after finalize, the 220 ms guard still holds; the next 40 ms passes it, and the
    // pick then opens the sheet.
    wait(200);
    screen->handlePick({PickKind::Month, {}, {}});
    EXPECT_FALSE(screen->sheetHost()->isOpen()) << "within 220 ms after it";
    wait(40);
    // A 40-pixel pan at scale 1 is expected to spring back to a zero offset.
    EXPECT_EQ(screen->viewZoom()->offset(), QPointF(0, 0)) << "a drag at scale 1 returns to the centre";
    screen->handlePick({PickKind::Month, {}, {}});
    EXPECT_TRUE(screen->sheetHost()->isOpen());
}

TEST_F(MainScreenTest, APinchSettlesWithinOneToFourAndADoubleTapResets)
{
    show();
    ViewZoom& zoom = *screen->viewZoom();
    GestureList gestures = zoom.gestures();
    // Index 0 is taken as the pinch and, further down, index 2 as the double tap.
    const GestureSpec& pinch = gestures[0];
    const QPointF centre = QRectF(screen->zoomView()->rect()).center();
    // factor is the pinch's raw scale, live is the clamped scale while pinching, and rest is the
    // scale after settling.
    struct Case {
        double factor;
        double live;
        double rest;
    };
    // Each factor multiplies the current scale. From 1, 0.5 clamps live to 0.7 and settles at 1.
    // From 1, 3 stays 3. From that 3, 3 gives 9, which clamps live to 4.6 and settles at 4.
    for (const Case& c : {Case{0.5, 0.7, 1}, Case{3, 3, 3}, Case{3, 4.6, 4}}) {
        SCOPED_TRACE(c.factor);
        pinch.callbacks().start();
        pinch.callbacks().update(
            GestureEvent{.translationX = 0, .translationY = 0, .scale = c.factor, .focalPoint = centre});
        EXPECT_DOUBLE_EQ(zoom.scale(), c.live) << "within 0.7–4.6 while pinching";
        EXPECT_TRUE(screen->zoomView()->isMoving()) << "a picture moves, not the live dial";
        pinch.callbacks().end();
        pinch.callbacks().finalize();
        // The extra 20 ms makes sure the settle animation has finished before the scale is read.
        wait(ViewZoom::kSettleMs + 20);
        EXPECT_DOUBLE_EQ(zoom.scale(), c.rest);
        EXPECT_FALSE(screen->zoomView()->isMoving());
    }
    // The view rests at scale 4 after the last case, so the moving picture's dial is four times
    // the dial's size.
    EXPECT_EQ(screen->zoomView()->dialRect().width(), 4 * screen->dialSize());

    // Ending the third gesture stands for a double tap, which is expected to bring back scale 1
    // and a zero offset within kResetMs.
    gestures[2].callbacks().end(); // the double tap
    wait(ViewZoom::kResetMs + 20);
    EXPECT_DOUBLE_EQ(zoom.scale(), 1);
    EXPECT_EQ(zoom.offset(), QPointF(0, 0));

    // Ctrl+= from scale 1 zooms in by exactly one kKeyStep.
    QTest::keyClick(screen->dial(), Qt::Key_Equal, Qt::ControlModifier);
    wait(ViewZoom::kSettleMs + 20);
    EXPECT_DOUBLE_EQ(zoom.scale(), ViewZoom::kKeyStep);
    // A new face while zoomed in is expected to reset the view.
    fx.store.setFace(QStringLiteral("sketch"));
    wait(ViewZoom::kResetMs + 20);
    EXPECT_DOUBLE_EQ(zoom.scale(), 1) << "a new dial resets the view";
}

TEST_F(MainScreenTest, TheScriptureFaceStepsItsVerseAndOtherFacesOpenTheDay)
{
    // The face is set before show, so the screen starts on Scripture.
    fx.store.setFace(QStringLiteral("scripture"));
    show();
    // On the Scripture face, each Face pick steps the verse offset by one instead of opening a
    // sheet. 33 steps go past the 31 verses, which checks that the screen keeps the raw count.
    for (int i = 0; i < 33; ++i)
        screen->handlePick({PickKind::Face, {}, {}});
    EXPECT_EQ(screen->verseOffset(), 33);
    EXPECT_EQ(screen->dial()->inputs().verseOffset, 33) << "taken cyclically over the 31 verses by the dial";
    EXPECT_FALSE(screen->sheetHost()->isOpen());
    fx.store.setFace(QStringLiteral("classic"));
    EXPECT_EQ(screen->verseOffset(), 33) << "changing the dial keeps the offset";
    // On another face, the same pick opens a sheet.
    screen->handlePick({PickKind::Face, {}, {}});
    EXPECT_TRUE(screen->sheetHost()->isOpen());

    screen->handlePick({PickKind::Fest, {}, {}});
    show(); // the screen built afresh, as after a visit to the settings
    EXPECT_EQ(screen->verseOffset(), 0);
}

// From the keyboard the Scripture dial's centre opens the verse it shows, so a screen reader hears it; a
// tap steps on silently, for the eye.
TEST_F(MainScreenTest, EnterOnTheScriptureCentreOpensTheVerseItShows)
{
    fx.store.setFace(QStringLiteral("scripture"));
    show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->handlePick({PickKind::Face, {}, {}}); // one verse on, by a tap
    screen->dial()->setFocus(Qt::TabFocusReason);
    // Home comes before Return, so that Return acts on the centre.
    QTest::keyClick(screen->dial(), Qt::Key_Home);
    QTest::keyClick(screen->dial(), Qt::Key_Return);
    EXPECT_EQ(screen->verseOffset(), 1) << "Enter does not step";
    ASSERT_TRUE(screen->sheetHost()->isOpen());
    // The expected verse is the one for today's local date at offset 1, the single tap step.
    const Verse shown = verseOfDay(fx.language.translator(), localDate(fx.clock.now()), 1);
    bool found = false;
    // The reference may be only part of a label's text, so any label that contains it counts.
    for (const QLabel* label : screen->sheetHost()->findChildren<QLabel*>())
        found = found || label->text().contains(shown.ref);
    EXPECT_TRUE(found) << "the sheet holds " << shown.ref.toStdString();
}

TEST_F(MainScreenTest, ThePanelOpensOnTheCurrentPackAndGroupAndFollowsChoices)
{
    fx.store.setFace(QStringLiteral("animal-lamb"));
    fx.store.setTheme(QStringLiteral("ivory"));
    show();
    QTest::mouseClick(screen->appearanceButton(), Qt::LeftButton);
    ASSERT_TRUE(screen->appearanceOverlay()->isOpen());
    AppearancePanel& panel = *screen->appearancePanel();
    // The panel opens with only the current face's pack and the current theme's group expanded.
    EXPECT_EQ(panel.expandedPacks(), std::set<QString>{"animals"});
    EXPECT_EQ(panel.expandedGroups(), std::set<QString>{"classic"});
    EXPECT_EQ(panel.thumbnails().size(), 23);

    // A second pack and a second group are opened by hand. Choosing a theme then closes everything
    // but the current face's pack and the chosen theme's group.
    panel.togglePack(QStringLiteral("plants"));
    panel.toggleGroup(QStringLiteral("jewel"));
    EXPECT_EQ(panel.expandedPacks(), (std::set<QString>{"animals", "plants"}));
    fx.store.setTheme(QStringLiteral("ruby"));
    EXPECT_EQ(panel.expandedGroups(), std::set<QString>{"jewel"}) << "the other open group closes";
    EXPECT_EQ(panel.expandedPacks(), std::set<QString>{"animals"});
    // The choice is made through the store, and the overlay must stay open through it.
    EXPECT_TRUE(screen->appearanceOverlay()->isOpen()) << "choosing leaves the panel open";
}

TEST_F(MainScreenTest, AdjustModeHoldsTheIllustrationAtItsLimitsAndWritesOnlyNowAndThen)
{
    fx.store.setFace(QStringLiteral("animal-lamb"));
    show();
    screen->setAdjusting(true);
    ASSERT_TRUE(screen->adjustBar()->isVisible());
    EXPECT_FALSE(screen->previewBanner()->isVisible());
    // Writes made so far are cleared, so only the drag's writes are counted.
    fx.storage.clearWrites();
    const double r = screen->dialSize() / 2.0;
    QWidget* layer = screen->adjustLayer()->child();
    const QPoint start = layer->rect().center();
    QTest::mousePress(layer, Qt::LeftButton, {}, start);
    // 40 moves of 20 pixels right and up, 16 ms apart on the fake clock, carry the pointer 800
    // pixels each way, far past the 0.5 limit in both axes.
    for (int step = 1; step <= 40; ++step) {
        fx.clock.advance(16);
        QTest::mouseMove(layer, start + QPoint(step * 20, -step * 20));
    }
    EXPECT_EQ(fx.store.currentArtXform().offX, 0.5) << "held at the limit";
    // Moving up gives a negative offY, so the upper limit is -0.5.
    EXPECT_EQ(fx.store.currentArtXform().offY, -0.5);
    EXPECT_LE(fx.storage.writes().count("artXforms"), 3)
        << "640 ms of dragging, a write every 250 ms at most";
    // The release is expected to write the final clamped offset, however recently the throttle
    // last wrote.
    QTest::mouseRelease(layer, Qt::LeftButton, {}, start + QPoint(800, -800));
    EXPECT_TRUE(fx.storage.get("artXforms")->contains(R"("offX":0.5,"offY":-0.5)")) << "written at the end";

    // Two fingers spread far apart, then pinched close: the size stops at 1.9 and at 0.5.
    static QPointingDevice* touch = QTest::createTouchDevice();
    GestureArea* area = screen->adjustLayer();
    const QPoint c = area->rect().center();
    // The second finger is pressed while the first stays still. Spreading the fingers from 40 to
    // 400 pixels apart, ten times wider, clamps the size to kMaxScale; squeezing them to 2 pixels
    // apart clamps it to kMinScale.
    QTest::touchEvent(area, touch).press(0, c - QPoint(20, 0), area);
    QTest::touchEvent(area, touch).stationary(0).press(1, c + QPoint(20, 0), area);
    QTest::touchEvent(area, touch).move(0, c - QPoint(200, 0), area).move(1, c + QPoint(200, 0), area);
    EXPECT_EQ(fx.store.currentArtXform().scale, ArtTransform::kMaxScale);
    QTest::touchEvent(area, touch).move(0, c - QPoint(1, 0), area).move(1, c + QPoint(1, 0), area);
    EXPECT_EQ(fx.store.currentArtXform().scale, ArtTransform::kMinScale);
    QTest::touchEvent(area, touch).release(0, c - QPoint(1, 0), area).release(1, c + QPoint(1, 0), area);
    // Lifting both fingers writes the clamped scale of 0.5.
    EXPECT_TRUE(fx.storage.get("artXforms")->contains(R"("scale":0.5)"));
    EXPECT_GT(r, 0);

    // Escape on the adjust layer leaves adjust mode.
    QTest::keyClick(screen->adjustLayer(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isAdjusting());
}

// A drag across the dial moves the view and lets it settle back: the dial stays itself throughout (on screen,
// in the accessibility tree, with the pointer's press), nothing but the disc moves, and the next tap works.
TEST_F(MainScreenTest, ADragOfTheDialSettlesBackAndLeavesTheDialAsItWas)
{
    show();
    DialWidget* dial = screen->dial();
    // The points are chosen in screen coordinates, near the middle of the 760 by 900 window, then
    // mapped into the dial.
    const QPoint from = dial->mapFrom(screen.get(), QPoint(380, 350));
    const QPoint to = dial->mapFrom(screen.get(), QPoint(420, 380));
    QTest::mousePress(dial, Qt::LeftButton, {}, from);
    // Eight moves, each one eighth of the way and 16 ms apart on the fake clock, carry the pointer
    // 40 pixels right and 30 down.
    for (int step = 1; step <= 8; ++step) {
        fx.clock.advance(16);
        QTest::mouseMove(dial, from + (to - from) * step / 8);
    }
    ASSERT_TRUE(screen->zoomView()->isMoving()) << "the drag moves a picture of the dial";
    EXPECT_TRUE(dial->isVisible()) << "the dial stays, drawing nothing while its picture moves";
    EXPECT_TRUE(dial->isSuspended());
    // Pixels one in from two opposite corners must be transparent, meaning the picture was not
    // drawn over a filled square.
    const QImage picture = screen->zoomView()->picture().toImage();
    EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0) << "the picture is the dial alone, not a square behind it";
    EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() - 2).alpha(), 0);
    QTest::mouseRelease(dial, Qt::LeftButton, {}, to);
    // Settle time plus release time, with a 40 ms margin, so every animation has ended.
    wait(ViewZoom::kSettleMs + ViewZoom::kReleaseMs + 40);

    EXPECT_FALSE(screen->zoomView()->isMoving());
    EXPECT_FALSE(dial->isSuspended());
    EXPECT_EQ(screen->viewZoom()->offset(), QPointF(0, 0)) << "back in the middle";
    EXPECT_EQ(QRectF(dial->geometry()).center(), QRectF(screen->zoomView()->rect()).center());
    EXPECT_FALSE(screen->viewZoom()->isGestureActive());
    // The dial's accessible interface must not report it as invisible once the picture phase is
    // over.
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(dial);
    ASSERT_NE(a11y, nullptr);
    EXPECT_FALSE(a11y->state().invisible) << "screen readers still find the dial";

    // A point 40 pixels left of and 60 below the centre is first checked to hit a pick, so a miss
    // fails as an assertion rather than as a closed sheet.
    const QPoint face = dial->rect().center() + QPoint(-40, 60);
    ASSERT_TRUE(dial->pickAtWidgetPoint(face).has_value());
    QTest::mouseClick(dial, Qt::LeftButton, {}, face);
    EXPECT_TRUE(screen->sheetHost()->isOpen()) << "the next tap on the face opens its sheet";
}

// With a day previewed and the prayer timer running, the banner and the timer's pill both sit at the top
// right: the banner moves down beneath the pill, and both stay whole and pressable.
TEST_F(MainScreenTest, TheTimersPillAndThePreviewBannerNeverCoverEachOther)
{
    // Runs at the default size and at 380 by 480. show rebuilds the screen on each pass, but the
    // fixture and its settings carry over.
    for (const QSize size : {QSize(760, 900), QSize(380, 480)}) {
        SCOPED_TRACE(size.width());
        show(size);
        fx.store.setViewDate(QDate(2025, 3, 7).startOfDay());
        // Opening the timer and pressing its first preset starts a countdown, which shows the
        // pill.
        screen->openPrayerTimer();
        wait(ModalOverlay::kFadeMs);
        QTest::mouseClick(screen->prayerTimer()->sheetView()->presetButtons().front(), Qt::LeftButton);
        wait(ModalOverlay::kFadeMs);
        QWidget* pill = screen->prayerTimer()->indicator();
        ASSERT_TRUE(pill->isVisible());
        ASSERT_TRUE(screen->previewBanner()->isVisible());
        EXPECT_FALSE(pill->geometry().intersects(screen->previewBanner()->geometry()));
        EXPECT_TRUE(screen->rect().contains(screen->previewBanner()->geometry()));
        // Clicking Back proves the banner's button can be reached under the pill.
        QTest::mouseClick(screen->previewBackButton(), Qt::LeftButton);
        EXPECT_EQ(fx.store.settings().viewDate, fx.clock.now()) << "Back to today is not covered";
        // Stopping the timer removes the pill. Previewing again is then expected to place the
        // banner 10 pixels below the top bar.
        screen->prayerTimer()->timerIndicator()->stopButton()->click();
        fx.store.setViewDate(QDate(2025, 3, 7).startOfDay());
        EXPECT_EQ(screen->previewBanner()->y(), metrics::kTopBarHeight + 10)
            << "without the pill, its own place";
    }
}

// Opening or closing a pack only shows or hides its cards: the panel stays where it is scrolled, keeps the
// focus on the heading, and scrolls no further than its last row.
TEST_F(MainScreenTest, AHeadingOfThePanelOpensInPlaceAndThePanelEndsAtItsLastRow)
{
    show();
    screen->openAppearance();
    wait(ModalOverlay::kFadeMs);
    AppearancePanel& panel = *screen->appearancePanel();
    QScrollBar* bar = screen->appearanceOverlay()->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the panel is taller than its sheet";
    // Scrolled to the end, the last group's heading opens its cards beneath it.
    QCoreApplication::sendPostedEvents();
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    // daynight is taken to be the last group heading.
    QAbstractButton* last = panel.headingOf(QStringLiteral("daynight"));
    last->setFocus();
    QTest::mouseClick(last, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(panel.expandedGroups().contains(QStringLiteral("daynight")));
    EXPECT_EQ(bar->value(), scrolled) << "no jump to the top";
    EXPECT_GT(bar->maximum(), scrolled) << "the new cards lie below, to scroll to";
    EXPECT_EQ(QApplication::focusWidget(), last);

    // At the new end, the content's height is compared with the bottom of its lowest visible
    // direct child. A content taller than both that bottom and the viewport would leave empty
    // space to scroll into.
    bar->setValue(bar->maximum());
    QWidget* content = screen->appearanceOverlay()->content();
    int lastBottom = 0;
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) lastBottom = std::max(lastBottom, child->geometry().bottom() + 1);
    const int viewport = screen->appearanceOverlay()->scrollArea()->viewport()->height();
    EXPECT_LE(content->height(), std::max(viewport, lastBottom)) << "no room scrolls in past the last row";
}

// From the keyboard a heading opens and closes in place too: the focus stays on it, the panel where it was
// scrolled, and Escape still closes the panel. A screen reader hears whether it is open.
TEST_F(MainScreenTest, AHeadingWorkedByKeysKeepsTheFocusAndSaysWhetherItIsOpen)
{
    show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->appearanceButton()->setFocus();
    QTest::keyClick(screen->appearanceButton(), Qt::Key_Return);
    wait(ModalOverlay::kFadeMs);
    AppearancePanel& panel = *screen->appearancePanel();
    QScrollBar* bar = screen->appearanceOverlay()->scrollArea()->verticalScrollBar();
    QCoreApplication::sendPostedEvents();
    QAbstractButton* heading = panel.headingOf(QStringLiteral("daynight"));
    // Four toggles in turn, so each key is tried against an alternating open and closed state.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        bar->setValue(bar->maximum());
        const int scrolled = bar->value();
        heading->setFocus(Qt::TabFocusReason);
        const bool wasOpen = panel.expandedGroups().contains(QStringLiteral("daynight"));
        QTest::keyClick(heading, key);
        QCoreApplication::sendPostedEvents();
        wait(50);
        EXPECT_NE(panel.expandedGroups().contains(QStringLiteral("daynight")), wasOpen);
        EXPECT_EQ(QApplication::focusWidget(), heading);
        // Closing can shrink the range below the old position, so the expected value is the old
        // position capped at the new maximum.
        EXPECT_EQ(bar->value(), std::min(scrolled, bar->maximum())) << "no jump";
        // expanded and collapsed must both follow the new state, each the opposite of the other.
        const QAccessible::State state = QAccessible::queryAccessibleInterface(heading)->state();
        EXPECT_TRUE(state.expandable);
        EXPECT_EQ(state.expanded, !wasOpen);
        EXPECT_EQ(state.collapsed, wasOpen);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->appearanceOverlay()->isOpen());
}

// Choosing a theme keeps the card chosen in sight, though other packs close above it.
TEST_F(MainScreenTest, ChoosingAThemeKeepsItsCardInSight)
{
    // The smallest window, where the panel's view is shortest; the current theme's group stays open above
    // the group the choice is made in, and closes with the choice.
    show({380, 480});
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    screen->openAppearance();
    wait(ModalOverlay::kFadeMs);
    AppearancePanel& panel = *screen->appearancePanel();
    QScrollArea* area = screen->appearanceOverlay()->scrollArea();
    // themeGroups()[1] is where the choice is made, and themeGroups()[0] is the group checked
    // below as the one above it.
    const QString group = themeGroups()[1];
    ASSERT_FALSE(panel.expandedGroups().contains(group));
    panel.headingOf(group)->click();
    QCoreApplication::sendPostedEvents();
    // The first theme listed in that group is chosen, and its card is found by the object name
    // theme: followed by its key.
    const auto chosen = std::find_if(themeList().begin(), themeList().end(),
                                     [&](const ThemeEntry& t) { return t.group == group; });
    QAbstractButton* card = panel.findChild<QAbstractButton*>(QStringLiteral("theme:") + chosen->key);
    ASSERT_NE(card, nullptr);
    card->setFocus(Qt::TabFocusReason);
    // The card at the top of the view.
    area->verticalScrollBar()->setValue(card->mapTo(area->widget(), QPoint()).y());
    // Space chooses the theme. Closing the group above shortens the content over the card, which
    // must still lie inside the viewport.
    QTest::keyClick(card, Qt::Key_Space);
    QCoreApplication::sendPostedEvents();
    wait(50);
    ASSERT_EQ(fx.store.settings().themeKey, chosen->key);
    EXPECT_FALSE(panel.expandedGroups().contains(themeGroups()[0])) << "the group above closed";
    EXPECT_EQ(QApplication::focusWidget(), card);
    const QRect inViewport(card->mapTo(area->viewport(), QPoint()), card->size());
    EXPECT_TRUE(area->viewport()->rect().contains(inViewport))
        << "the card lies at " << inViewport.y() << " of a view " << area->viewport()->height() << " high";
}

// A sheet opened from the dial with the keyboard gives the focus back to the dial when it closes.
TEST_F(MainScreenTest, ClosingASheetGivesTheFocusBackToTheDial)
{
    show();
    screen->dial()->setFocus();
    // The sheet must take the focus when it opens, so that Escape reaches it.
    QTest::keyClick(screen->dial(), Qt::Key_Return);
    ASSERT_TRUE(screen->sheetHost()->isOpen());
    EXPECT_TRUE(screen->sheetHost()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->sheetHost()->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), screen->dial());
}

TEST_F(MainScreenTest, TabVisitsTheTopBarInTheOrderItsButtonsStand)
{
    show();
    QList<QAbstractButton*> byPlace{screen->deskButton(), screen->timerButton(), screen->appearanceButton(),
                                    screen->settingsButton()};
    // The buttons are sorted by their x in window coordinates, so the expected Tab order follows
    // where they sit, not the order they are listed in.
    std::ranges::sort(byPlace, {},
                      [](const QAbstractButton* b) { return b->mapTo(b->window(), QPoint()).x(); });
    byPlace.front()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 1; i < byPlace.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), byPlace.at(i)) << "the button at place " << i;
    }
}

// Records, in window coordinates, what each widget of the application repaints.
struct PaintLog final : QObject {
    // Installed on the application, so it sees events for every object for as long as it lives;
    // the destructor removes it.
    PaintLog() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintLog() override { QCoreApplication::instance()->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(PaintLog)
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Paint regions are widget-local, so each is shifted by the widget's offset in its window
        // before being merged.
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            painted[w] +=
                static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(w->window(), QPoint()));
        }
        // Returning false lets every paint go ahead; the log only watches.
        return false;
    }
    // One region per widget, the union of all its paints while the log was installed.
    QHash<QWidget*, QRegion> painted;
};

// With the sheet of the dial's centre open, a second repaints the sheet's live clock and the hands where they
// show beside the card (here the card hides them whole), nothing more: not the card, its other texts, nor the
// backdrop around.
TEST_F(MainScreenTest, ASecondWithTheTodaySheetOpenRepaintsOnlyTheHandsAndTheSheetsClock)
{
    fx.store.setFace(QStringLiteral("minimal")); // its centre shows no time, so the sheet has a clock
    show();
    screen->dial()->setFocus();
    QTest::keyClick(screen->dial(), Qt::Key_Return);
    ASSERT_TRUE(screen->sheetHost()->isOpen());
    wait(ModalOverlay::kFadeMs + 20);
    QCoreApplication::processEvents();
    // The sheet's clock is found by its object name, liveClock.
    auto* clock = screen->sheetHost()->findChild<QWidget*>(QStringLiteral("liveClock"));
    ASSERT_TRUE(clock && clock->isVisible());

    // The log is made only after the sheet has opened and faded in, so the opening paints are not
    // counted.
    PaintLog log;
    QRegion hands;
    // Five one-second ticks. The fake clock moves before each tick fires, and the dial's last tick
    // region is collected after each one.
    for (int s = 0; s < 5; ++s) {
        fx.clock.advance(1000);
        fx.ticker.fireTick();
        hands += screen->dial()->lastTickRegion().translated(screen->dial()->mapTo(screen.get(), QPoint()));
        QCoreApplication::processEvents();
    }
    // The screen is the top-level window here, so regions mapped to it share coordinates with the
    // log's window-based regions.
    const QRegion allowed = hands + QRegion(QRect(clock->mapTo(screen.get(), QPoint()), clock->size()));
    EXPECT_TRUE(log.painted.contains(clock)) << "the seconds count";
    for (auto it = log.painted.cbegin(); it != log.painted.cend(); ++it) {
        // Any part of a widget's painted region outside the hands and the clock's rectangle fails
        // the test, which reports the size and place of that part.
        const QRect beyond = (it.value() - allowed).boundingRect();
        EXPECT_TRUE(beyond.isEmpty())
            << it.key()->metaObject()->className() << " " << it.key()->objectName().toStdString()
            << " repainted " << beyond.width() << "x" << beyond.height() << " at " << beyond.x() << ","
            << beyond.y();
    }
}

} // namespace
} // namespace hl
