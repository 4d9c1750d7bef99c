// Every overlay of the program opened and shut by keys alone, in the real window: after each key the focus
// must be on a control a person can see, on the top-most screen or overlay, and after a close on what
// opened it (or the dial).

#include "app/app_context.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "screens/calendar/calendar_dialog.h"
#include "screens/main/appearance_panel.h"
#include "screens/main/dock.h"
#include "screens/main/main_screen.h"
#include "screens/export/export_dialog.h"
#include "screens/settings/calendar_export_dialog.h"
#include "screens/settings/choice_dialog.h"
#include "screens/settings/language_dialog.h"
#include "screens/settings/legal_sheet.h"
#include "screens/settings/settings_screen.h"
#include "screens/timer/timer_views.h"
#include "ui/settings_row.h"
#include "screens/timer/prayer_timer.h"
#include "support/manual_animation_driver.h"
#include "support/manual_clock.h"
#include "support/memory_storage.h"
#include "ui/dial_widget.h"
#include "ui/glyph_button.h"
#include "ui/header_bar.h"
#include "ui/modal_overlay.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace hl {
namespace {

// Runs the real main window at a fixed 760 by 900 in English, with animations on a manual driver,
// so press can finish every fade and slide by advancing the frame clock 400 ms instead of waiting.
// After each key press checks that the focus sits on a visible, enabled control of the top-most
// open overlay, or of the current screen or its header when none is open.
class KeyboardWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context = createAppContext(std::make_unique<test::MemoryStorage>());
        context->language->setLang(QStringLiteral("en"));
        window = createMainWindow(*context);
        window->resize(760, 900);
        window->show();
        window->activateWindow();
        // QApplication::focusWidget is null while no window of the program has the focus, so every
        // focus check needs the window active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        nav = window->navigator();
    }

    MainScreen* mainScreen() const { return qobject_cast<MainScreen*>(nav->currentWidget()); }
    SettingsScreen* settingsScreen() const { return qobject_cast<SettingsScreen*>(nav->currentWidget()); }

    /// The open overlay on top of the window, or else the screen shown (with the header above it).
    QWidget* topLayer() const
    {
        // Only the window's direct children are searched, from last to first; raising a widget
        // moves it to the end of its parent's children, so the last open overlay is the top one.
        // It returns nullptr when none is open, and expectFocusSound then checks the screen and
        // header instead.
        const QObjectList& children = window->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* overlay = qobject_cast<ModalOverlay*>(*it); overlay && overlay->isOpen())
                return overlay;
        return nullptr;
    }

    /// What every key must leave behind: a showing, enabled control of the top-most layer, on screen.
    void expectFocusSound(const char* after)
    {
        SCOPED_TRACE(after);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "the focus went nowhere";
        const QString name = QStringLiteral("%1 '%2' %3")
                                 .arg(QString::fromLatin1(focus->metaObject()->className()),
                                      focus->accessibleName(), focus->objectName());
        EXPECT_TRUE(focus->isVisible()) << name.toStdString();
        EXPECT_TRUE(focus->isEnabled()) << name.toStdString();
        // The region is empty when parents or a scroll area clip the whole widget away, which
        // catches a control that is focused but scrolled out of sight.
        EXPECT_FALSE(focus->visibleRegion().isEmpty()) << name.toStdString() << " lies out of sight";
        // findChildren searches the whole tree, so nested overlays that are closed are checked
        // too.
        for (ModalOverlay* overlay : window->findChildren<ModalOverlay*>()) {
            if (!overlay->isOpen()) {
                EXPECT_FALSE(overlay->isAncestorOf(focus)) << name.toStdString() << " is in a closed overlay";
            }
        }
        if (QWidget* top = topLayer())
            EXPECT_TRUE(top->isAncestorOf(focus)) << name.toStdString() << " lies beneath the open overlay";
        else
            EXPECT_TRUE(nav->currentWidget()->isAncestorOf(focus) || nav->headerBar()->isAncestorOf(focus))
                << name.toStdString() << " is on no screen shown";
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // With no focus widget the key goes to the window itself, so a lost focus still gets a key
        // and then fails the check.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        // Deferred deletions are carried out before the check, so an overlay torn down by the key
        // no longer holds the focus.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frames.advance(400); // every fade and slide ends
        // The key's name labels the trace, for example Shift+Return for the calendar's opening
        // key.
        expectFocusSound(QKeySequence(key | modifiers).toString().toLatin1().constData());
    }

    /// Tabs forward until `target` has the focus, as a keyboard user would; false when it never comes.
    bool tabTo(const QWidget* target)
    {
        // The target is checked before each Tab, so no key is pressed when it already has the
        // focus; each Tab goes through press and is checked itself. At most 120 Tabs are tried.
        for (int i = 0; i < 120; ++i) {
            if (QApplication::focusWidget() == target) return true;
            press(Qt::Key_Tab);
        }
        return false;
    }

    std::unique_ptr<AppContext> context;
    std::unique_ptr<MainWindow> window;
    RootNavigator* nav = nullptr;
    test::ManualClock frameClock{QDateTime(QDate(2025, 4, 20), QTime(10, 0))};
    // Built from frameClock, which is declared above it and so exists first.
    test::ManualAnimationDriver frames{frameClock};
};

TEST_F(KeyboardWalkTest, EveryOverlayOpensAndShutsByKeysWithoutLosingTheFocus)
{
    struct Case {
        const char* what;
        std::function<QWidget*()> opener;     ///< what to Tab to
        std::function<void()> open;           ///< the keys that open it, with the opener focused
        std::function<QWidget*()> overlay;    ///< where the focus must then be
        std::function<void()> shut;           ///< the keys that close it
        std::function<QWidget*()> focusAfter; ///< where the focus must be after
    };
    // Each call builds a closure that keeps its own copy of the key and modifiers.
    const auto key = [this](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [=, this] { press(k, m); };
    };
    // The lambdas below capture main by reference, so they read whatever main holds when they run:
    // it is set below and read again after the settings.
    MainScreen* main = nullptr;
    const auto dial = [&] { return static_cast<QWidget*>(main->dial()); };
    const auto sheet = [&] { return static_cast<QWidget*>(main->sheetHost()); };
    const auto escape = key(Qt::Key_Escape);
    const auto enter = key(Qt::Key_Return);

    main = mainScreen();
    ASSERT_NE(main, nullptr);
    std::vector<Case> cases;
    // Every part of the dial, by arrows from the centre, opens its sheet.
    const std::size_t parts = main->dial()->keyboardParts().size();
    ASSERT_GE(parts, 4u) << "the centre, the month and day rings and the prayer marks at least";
    // For part i the centre is reached by Home, then Right i times, then Return. For i = 2: Home,
    // Right, Right, Return opens the third part's sheet. Escape must bring the focus back to the
    // dial.
    for (std::size_t i = 0; i < parts; ++i)
        cases.push_back({"a part of the dial", dial,
                         [&, i] {
                             press(Qt::Key_Home);
                             for (std::size_t k = 0; k < i; ++k)
                                 press(Qt::Key_Right);
                             press(Qt::Key_Return);
                         },
                         sheet, escape, dial});
    cases.push_back({"the verse sheet from the today sheet", dial,
                     [&] {
                         // Home and Return on the dial open the today sheet.
                         press(Qt::Key_Home);
                         press(Qt::Key_Return);
                         // The verse card is the today sheet's one control besides its close button.
                         press(Qt::Key_Tab);
                         press(Qt::Key_Return);
                     },
                     sheet, escape, dial});
    const auto timerSheet = [&] { return static_cast<QWidget*>(main->prayerTimer()->sheet()); };
    // Return on the timer button opens the timer sheet; Escape must give the focus back to that
    // button.
    cases.push_back({"the prayer timer", [&] { return main->timerButton(); }, enter, timerSheet, escape,
                     [&] { return main->timerButton(); }});
    cases.push_back({"the appearance panel", [&] { return main->appearanceButton(); }, enter,
                     [&] { return main->appearanceOverlay(); }, escape,
                     [&] { return main->appearanceButton(); }});
    cases.push_back({"the dock's switch row", [&] { return main->revealStrip(); },
                     [&] {
                         // Two Returns on the reveal strip must leave the dock's layer row shown;
                         // the Tab then moves the focus into the dock.
                         press(Qt::Key_Return);
                         press(Qt::Key_Return);
                         EXPECT_TRUE(main->dock()->isLayerRowShown());
                         press(Qt::Key_Tab);
                     },
                     [&] { return main->dock(); }, escape, [&] { return main->revealStrip(); }});

    cases.push_back({"the calendar", [&] { return main->revealStrip(); },
                     [&] {
                         press(Qt::Key_Return);
                         press(Qt::Key_Return, Qt::ShiftModifier);
                     },
                     [&] { return main->calendar()->overlay(); }, escape,
                     [&]() -> QWidget* {
                         // Read after the close: the readout when the dock is still shown, else
                         // the dial.
                         return main->dock()->isShown() ? static_cast<QWidget*>(main->dock()->readout())
                                                        : main->dial();
                     }});
    // Cases run in sequence with no reset, so each Tab walk starts from where the previous case
    // left the focus.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(tabTo(c.opener())) << "not reachable by Tab";
        c.open();
        QWidget* layer = c.overlay();
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->isAncestorOf(QApplication::focusWidget())) << "the focus went into it";
        c.shut();
        EXPECT_EQ(QApplication::focusWidget(), c.focusAfter()) << "back to where it was opened";
    }

    // A timer started, then ended from its sheet (opened by the dove or by the running indicator), leaves
    // nothing of the sheet in the Tab order.
    const std::function<QWidget*()> sheetOpeners[] = {
        [&] { return main->timerButton(); },
        [&] { return main->prayerTimer()->timerIndicator()->openButton(); },
    };
    // In each pass the timer is started through its sheet: Return on the dove, Tab to the first
    // length, Return.
    for (const auto& opener : sheetOpeners) {
        ASSERT_TRUE(tabTo(main->timerButton()));
        press(Qt::Key_Return);
        press(Qt::Key_Tab); // the first length
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->prayerTimer()->isRunning(); }, 2000));
        frames.advance(400);
        expectFocusSound("a timer started");
        // opener() is called only now, while the timer runs, so the second pass reaches the
        // running indicator's button.
        ASSERT_TRUE(tabTo(opener()));
        press(Qt::Key_Return);
        ASSERT_TRUE(main->prayerTimer()->sheet()->isOpen());
        ASSERT_TRUE(tabTo(main->prayerTimer()->sheetView()->stopButton()));
        press(Qt::Key_Return);
        ASSERT_FALSE(main->prayerTimer()->isRunning()) << "End in the sheet stops it";
        // After End the focus may land on the timer button or on the dial.
        EXPECT_TRUE(QApplication::focusWidget() == main->timerButton() ||
                    QApplication::focusWidget() == dial());
        for (int i = 0; i < 12; ++i)
            press(Qt::Key_Tab); // each press checks the focus stays out of the sheet
        EXPECT_FALSE(main->prayerTimer()->isRunning()) << "no hidden preset started a new timer";
    }

    // The settings, their dialogs and the guide.
    press(Qt::Key_Comma, Qt::ControlModifier);
    SettingsScreen* settings = settingsScreen();
    ASSERT_NE(settings, nullptr);
    using Item = SettingsScreen::Item;
    struct DialogCase {
        const char* what;
        Item row;
        std::function<ModalOverlay*()> dialog;
    };
    // Privacy and terms share one legal sheet, so each is opened and shut on its own and the focus
    // must go back to the row that opened it.
    const DialogCase dialogs[] = {
        {"church year", Item::ChurchYear, [&] { return settings->choiceDialog(Item::ChurchYear); }},
        {"season ring", Item::SeasonRing, [&] { return settings->choiceDialog(Item::SeasonRing); }},
        {"hemisphere", Item::Hemisphere, [&] { return settings->choiceDialog(Item::Hemisphere); }},
        {"calendar export", Item::ExportCalendar, [&] { return settings->calendarExportDialog(); }},
        {"language", Item::Language, [&] { return settings->languageDialog(); }},
        {"wallpaper export", Item::Export, [&] { return settings->exportDialog(); }},
        {"privacy", Item::Privacy, [&] { return settings->legalSheet(); }},
        {"terms", Item::Terms, [&] { return settings->legalSheet(); }},
    };
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.what);
        QWidget* row = settings->row(c.row);
        ASSERT_TRUE(tabTo(row)) << "not reachable by Tab";
        press(Qt::Key_Return);
        ASSERT_NE(c.dialog(), nullptr);
        EXPECT_TRUE(c.dialog()->isOpen());
        press(Qt::Key_Escape);
        EXPECT_FALSE(c.dialog()->isOpen());
        EXPECT_EQ(QApplication::focusWidget(), row) << "back to its row";
    }
    // F1 opens the guide from the settings; Escape leads back one screen at a time, to the
    // settings and then to the main screen.
    press(Qt::Key_F1);
    EXPECT_EQ(nav->current(), Screen::Guide);
    press(Qt::Key_Escape);
    ASSERT_EQ(nav->current(), Screen::Settings);
    press(Qt::Key_Escape);
    ASSERT_EQ(nav->current(), Screen::Main);
    // main is read again from the navigator now that the main screen is current again.
    main = mainScreen();
    EXPECT_TRUE(QApplication::focusWidget() == main->settingsButton() ||
                QApplication::focusWidget() == dial());
}

} // namespace
} // namespace hl
