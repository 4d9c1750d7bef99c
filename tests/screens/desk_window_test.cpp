/*
 * Exercises the desk window, a top-level window that borrows a dial widget and shows it as a round
 * face. The fixture fixes the clock, lends a fresh DialWidget through hold() and takes it back
 * with release() in TearDown, because the window does not own it. Input is sent straight to the
 * dial as synthetic mouse, wheel, context-menu and key events. Results are read from the window's
 * geometry and native mask, the settings store, the window's signals and the sheet window it
 * opens. Time moves only when a test advances the fixture clock or fires the ticker, so deferred
 * sheets and countdown ticks happen exactly when asked.
 */
#include "screens/desk/desk_window.h"

#include "support/screen_fixture.h"
#include "ui/dial_widget.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace hl {
namespace {

class DeskWindowTest : public ::testing::Test {
protected:
    // The stored map seeds the settings store, and the clock starts at 10:09:30 on 20 April 2025.
    explicit DeskWindowTest(QHash<QString, QString> stored = {})
        : fx(QDateTime(QDate(2025, 4, 20), QTime(10, 9, 30)), std::move(stored))
    {
    }

    /// A desk window holding a dial of its own, shown at (100, 100).
    void show(DeskWindow::Shape shape = DeskWindow::Shape::Translucent)
    {
        // Each call builds a new window and dial, so a test that calls it twice releases and
        // deletes the previous dial first.
        desk = std::make_unique<DeskWindow>(fx.services(), shape);
        dial = new DialWidget(fx.ticker, fx.clock);
        desk->hold(dial);
        desk->move(100, 100);
        desk->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(desk.get()));
        desk->repaint(); // the dial knows its parts once drawn
    }

    // The dial is lent, never owned: whoever lent it takes it back, here the test.
    void TearDown() override
    {
        // release() hands the dial back without a parent, so the test deletes it here; the window
        // itself goes with its unique_ptr.
        if (desk) delete desk->release();
    }

    void send(QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The local point is on the dial and the global one is mapped from it, so the pair stays
        // consistent wherever the window is.
        QMouseEvent e(type, QPointF(local), QPointF(dial->mapToGlobal(local)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(dial, &e);
    }
    void wheel(int angle, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        const QPointF at = QRectF(dial->rect()).center();
        // Only a vertical angle delta is sent, and 120 is one notch; Control is held by default
        // because the plain wheel does not resize.
        QWheelEvent e(at, dial->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(dial, &e);
    }

    test::ScreenFixture fx;
    std::unique_ptr<DeskWindow> desk;
    DialWidget* dial = nullptr;
};

TEST_F(DeskWindowTest, HoldsTheDialItIsGivenAndGivesTheSameOneBack)
{
    show();
    EXPECT_EQ(dial->window(), desk.get());
    EXPECT_EQ(dial->geometry(), desk->rect()) << "the dial is the whole window";
    EXPECT_EQ(desk->side(), Settings::kDeskSizeDefault);
    EXPECT_TRUE(dial->isTicking());
    EXPECT_EQ(desk->focusProxy(), dial) << "the round window's focus is the dial's";
    EXPECT_EQ(desk->accessibleName(), dial->accessibleName());

    desk->hide();
    EXPECT_FALSE(dial->isTicking()) << "hidden, the desk costs nothing";

    DialWidget* back = desk->release();
    EXPECT_EQ(back, dial);
    EXPECT_EQ(back->parentWidget(), nullptr);
    EXPECT_EQ(desk->dial(), nullptr);
    delete back;
}

TEST_F(DeskWindowTest, TheDiscIsTheWindowsShape)
{
    // A fresh window is built for each shape. A translucent window has no native mask and fully
    // transparent corners, while a masked window cuts the corners from its native window's mask
    // but not from the widget's.
    for (const DeskWindow::Shape shape : {DeskWindow::Shape::Translucent, DeskWindow::Shape::Mask}) {
        SCOPED_TRACE(shape == DeskWindow::Shape::Mask ? "mask" : "translucent");
        show(shape);
        const QImage picture = desk->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const int s = desk->side();
        // All five points lie outside the inscribed disc; at s/7 the point is 5s/14 from the
        // centre on each axis, about 0.505·s away, just beyond the radius s/2.
        const QPoint corners[] = {{0, 0}, {s - 1, 0}, {0, s - 1}, {s - 1, s - 1}, {s / 7, s / 7}};
        if (shape == DeskWindow::Shape::Translucent) {
            EXPECT_TRUE(desk->windowHandle()->mask().isEmpty());
            for (const QPoint c : corners)
                EXPECT_EQ(qAlpha(picture.pixel(c)), 0) << "no square corner at " << c.x() << "," << c.y();
        } else {
            // The native window is cut; the widgets are not, so that no paint is clipped to its steps.
            const QRegion cut = desk->windowHandle()->mask();
            EXPECT_TRUE(desk->mask().isEmpty());
            for (const QPoint c : corners)
                EXPECT_FALSE(cut.contains(c)) << "cut at " << c.x() << "," << c.y();
            // One pixel in from the top and left edges at mid-side is inside the disc, so it must
            // be inside the cut.
            EXPECT_TRUE(cut.contains(QPoint(s / 2, 1)));
            EXPECT_TRUE(cut.contains(QPoint(1, s / 2)));
        }
        // The disc is opaque right out to its edge, so nothing of the desktop mixes into it.
        for (const QPoint p : {QPoint(s / 2, 1), QPoint(s / 2, s / 2), QPoint(s - 2, s / 2)})
            EXPECT_EQ(qAlpha(picture.pixel(p)), 255) << p.x() << "," << p.y();
        // The dial is taken back and deleted before the next show() replaces the window.
        desk->release();
        delete dial;
    }
}

TEST_F(DeskWindowTest, DraggingMovesItStoresThePlaceAndIsNoTap)
{
    show();
    QSignalSpy picks(dial, &DialWidget::picked);
    const QPoint centre = dial->rect().center();
    const QPoint pressed = dial->mapToGlobal(centre);
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // The window moves under the pointer, so the pointer stays on the same point of the dial.
    for (const QPoint step : {QPoint(10, 5), QPoint(30, 20), QPoint(60, 40)}) {
        QMouseEvent e(QEvent::MouseMove, QPointF(centre), QPointF(pressed + step), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dial, &e);
    }
    // Each move is measured from the press, not added to the last one, so the window that started
    // at (100, 100) ends at the last offset: 100 + 60 and 100 + 40 give (160, 140).
    EXPECT_EQ(desk->pos(), QPoint(160, 140));
    const QPoint moved = desk->pos();
    send(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    // After the release the stored place is where the drag left the window.
    EXPECT_EQ(fx.store.settings().deskPlace, moved);
    EXPECT_EQ(picks.count(), 0) << "a drag opens no sheet";

    // A press and release in place is a tap as ever (on the face, below the hands' hub).
    const QPoint face = centre + QPoint(0, desk->side() / 5);
    send(QEvent::MouseButtonPress, face, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, face, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(picks.count(), 1);
}

TEST_F(DeskWindowTest, CtrlWheelResizesAboutTheCentreWithinItsRange)
{
    show();
    const QPointF centre = QRectF(desk->geometry()).center();
    // One full notch grows the side by one step to 320 about the same centre and stores the new
    // size.
    wheel(120);
    EXPECT_EQ(desk->side(), 320);
    EXPECT_EQ(dial->size(), QSize(320, 320));
    EXPECT_EQ(QRectF(desk->geometry()).center(), centre) << "it grows about its centre";
    EXPECT_EQ(fx.store.settings().deskSize, 320);
    // 60 + 59 = 119 is short of a notch and changes nothing, and the next 1 completes 120 and adds
    // one step, 320 to 340, so partial deltas are kept and added up.
    wheel(60);
    wheel(59);
    EXPECT_EQ(desk->side(), 320) << "small turns add up to a notch";
    wheel(1);
    EXPECT_EQ(desk->side(), 340);
    // Fifty notches either way are clamped to kDeskSizeMax and kDeskSizeMin, and the stored size
    // is clamped as well.
    wheel(120 * 50);
    EXPECT_EQ(desk->side(), Settings::kDeskSizeMax);
    wheel(-120 * 50);
    EXPECT_EQ(desk->side(), Settings::kDeskSizeMin);
    EXPECT_EQ(fx.store.settings().deskSize, Settings::kDeskSizeMin);
    // Without Control the wheel leaves the size alone.
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(desk->side(), Settings::kDeskSizeMin) << "the wheel alone does not resize";
}

TEST_F(DeskWindowTest, ContextMenuActionsWork)
{
    show();
    QSignalSpy open(desk.get(), &DeskWindow::openRequested);
    QSignalSpy timer(desk.get(), &DeskWindow::prayerTimerRequested);
    QSignalSpy quit(desk.get(), &DeskWindow::quitRequested);

    // From the mouse, from the Menu key and from Shift+F10.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(10, 150), desk->mapToGlobal(QPoint(10, 150)));
    QApplication::sendEvent(dial, &byMouse);
    EXPECT_TRUE(desk->contextMenu()->isVisible());
    desk->contextMenu()->hide();
    // A keyboard context-menu event carries no position, yet the menu must still open.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(dial, &byKey);
    EXPECT_TRUE(desk->contextMenu()->isVisible());
    desk->contextMenu()->hide();
    // Shift+F10 and the Menu key go to the focused dial, so the desk is made active and the dial
    // focused first.
    desk->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(desk.get()));
    dial->setFocus();
    QTest::keyClick(dial, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(desk->contextMenu()->isVisible());
    desk->contextMenu()->hide();
    QTest::keyClick(dial, Qt::Key_Menu);
    EXPECT_TRUE(desk->contextMenu()->isVisible());
    desk->contextMenu()->hide();

    // Only visible actions that are not separators are compared, in menu order.
    QList<QString> texts;
    for (QAction* a : desk->contextMenu()->actions())
        if (!a->isSeparator() && a->isVisible()) texts << a->text();
    EXPECT_EQ(texts, (QList<QString>{"Open Horalume", "Keep above other windows", "Opacity", "Size",
                                     "Prayer Timer", "Quit Horalume"}));

    // The third opacity entry is stored as 70, applied as window opacity 0.7 and shown checked.
    desk->opacityActions().at(2)->trigger();
    EXPECT_EQ(fx.store.settings().deskOpacity, 70);
    EXPECT_NEAR(desk->windowOpacity(), 0.7, 0.01);
    EXPECT_TRUE(desk->opacityActions().at(2)->isChecked());

    const QPointF centre = QRectF(desk->geometry()).center();
    // The fourth size entry sets 420 about the same centre as the wheel does, and stores it.
    desk->sizeActions().at(3)->trigger();
    EXPECT_EQ(desk->side(), 420);
    EXPECT_EQ(QRectF(desk->geometry()).center(), centre);
    EXPECT_EQ(fx.store.settings().deskSize, 420);

    // Keep-above is toggled both ways, and each time the store and the native window's stay-on-top
    // flag must agree.
    ASSERT_TRUE(DeskWindow::canKeepAbove()) << "not Wayland";
    desk->aboveAction()->trigger();
    EXPECT_TRUE(fx.store.settings().deskAbove);
    EXPECT_TRUE(desk->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    desk->aboveAction()->trigger();
    EXPECT_FALSE(fx.store.settings().deskAbove);
    EXPECT_FALSE(desk->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    // The last three actions only emit signals, one each.
    desk->timerAction()->trigger();
    desk->openAction()->trigger();
    desk->quitAction()->trigger();
    EXPECT_EQ(timer.count(), 1);
    EXPECT_EQ(open.count(), 1);
    EXPECT_EQ(quit.count(), 1);
}

TEST_F(DeskWindowTest, DoubleClickAndEscapeAskForTheWindowAndTheFirstClickOpensNoSheet)
{
    show();
    QSignalSpy open(desk.get(), &DeskWindow::openRequested);
    const QPoint centre = dial->rect().center();
    // What a double-click on the face sends: a tap (press, release, the face's sheet asked for), then the
    // double-click.
    desk->requestSheet({.kind = SheetKind::Today});
    send(QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(open.count(), 1);
    // Once the double-click interval has passed, the sheet asked for by the tap still has not
    // opened, because the double-click cancelled it.
    fx.clock.advance(QApplication::doubleClickInterval() + 10);
    EXPECT_EQ(desk->sheetWindow(), nullptr);

    dial->setFocus();
    // Escape on the focused dial asks for the main window too, a second openRequested.
    QTest::keyClick(dial, Qt::Key_Escape);
    EXPECT_EQ(open.count(), 2);
}

TEST_F(DeskWindowTest, ATapsSheetOpensFramedBesideTheDial)
{
    show();
    // A tap's sheet is held back for one double-click interval, in case a second click turns the
    // tap into a double-click.
    desk->requestSheet({.kind = SheetKind::Weekdays});
    EXPECT_EQ(desk->sheetWindow(), nullptr) << "not before a double-click could have come";
    // Advancing exactly the interval is enough for the held-back sheet to open.
    fx.clock.advance(QApplication::doubleClickInterval());
    QWidget* sheet = desk->sheetWindow();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_FALSE(sheet->windowFlags().testFlag(Qt::FramelessWindowHint)) << "framed";
    EXPECT_TRUE(sheet->isVisible());
    // The sheet is a framed top-level window placed clear of the desk's geometry.
    EXPECT_FALSE(sheet->geometry().intersects(desk->geometry())) << "beside the dial, not on it";
    // Named by its sheet, as the task switcher and a screen reader announce it.
    EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("Weekdays \u2013 Horalume"));
    EXPECT_FALSE(sheet->accessibleDescription().isEmpty());

    // A second tap fills the same window.
    desk->showSheet({.kind = SheetKind::PrayerHours});
    EXPECT_EQ(desk->sheetWindow(), sheet);
    EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8("Hours of Prayer \u2013 Horalume"));
}

TEST_F(DeskWindowTest, ARunningPrayerTimerShowsOnTheDialAndTicksOnlyWhileSeen)
{
    show();
    EXPECT_FALSE(desk->timerBadge()->isVisible());
    // The end lies 90 000 ms ahead, shown as 01:30; one second and a tick later it shows 01:29.
    desk->setTimerEnd(fx.clock.epochMs() + 90'000);
    ASSERT_TRUE(desk->timerBadge()->isVisible());
    // The badge's origin lies inside the desk's geometry, so it sits on the dial and not in a
    // window of its own.
    EXPECT_TRUE(desk->geometry().contains(desk->timerBadge()->mapToGlobal(QPoint())));
    EXPECT_EQ(desk->timerBadge()->accessibleName(), "Prayer timer, 01:30 left");
    fx.clock.advance(1000);
    fx.ticker.fireTick();
    EXPECT_EQ(desk->timerBadge()->accessibleName(), "Prayer timer, 01:29 left");

    desk->hide();
    // Hiding unsubscribes both the dial and the badge from the ticker.
    EXPECT_EQ(fx.ticker.subscriberCount(), 0) << "neither the dial nor the badge ticks while hidden";
    fx.clock.advance(10'000);
    desk->show();
    // Showing refreshes the badge at once, without waiting for a tick: 90 s minus the 11 s elapsed
    // leaves 01:19.
    EXPECT_EQ(desk->timerBadge()->accessibleName(), "Prayer timer, 01:19 left") << "right at once";

    // Clearing the end hides the badge.
    desk->setTimerEnd(std::nullopt);
    EXPECT_FALSE(desk->timerBadge()->isVisible());
}

} // namespace
} // namespace hl
