/*
 * Drives the main window through its root navigator with real mouse clicks and key presses, then
 * checks which screen is current, whether the header bar shows and what it and the window title
 * say, where focus lands, how the page scrolls and how the window is sized. Each test gets a fresh
 * context over in-memory storage with English selected, and a shown window. The click helpers cast
 * the current widget to the screen they expect and fail when it is another one. Every helper
 * flushes deferred deletions before returning, so a screen that was left is already gone when the
 * test looks.
 */
#include "app/app_context.h"
#include "app/application.h"
#include "ui/header_bar.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "screens/main/main_screen.h"
#include "ui/glyph_button.h"
#include "screens/settings/settings_screen.h"
#include "support/memory_storage.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace hl {
namespace {

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        context = createAppContext(std::make_unique<test::MemoryStorage>());
        // English is fixed so the titles compared below, such as "Settings" and "User guide",
        // match whatever the machine's language is.
        context->language->setLang(QStringLiteral("en"));
        window = createMainWindow(*context);
        // A hidden window reports every child as not visible, so the header bar's isVisible checks
        // only mean something once the window is shown.
        window->show();
        // Borrowed from the window and valid only as long as window lives.
        nav = window->navigator();
    }

    // Screens are deleted with deleteLater; let that happen before looking.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void clickSettings()
    {
        // An ASSERT inside a void helper returns only from the helper; the test goes on, and its
        // own ASSERT on current() is what stops it.
        auto* main = qobject_cast<MainScreen*>(nav->currentWidget());
        ASSERT_NE(main, nullptr);
        QTest::mouseClick(main->settingsButton(), Qt::LeftButton);
        settle();
    }
    void clickGuide()
    {
        auto* settings = qobject_cast<SettingsScreen*>(nav->currentWidget());
        ASSERT_NE(settings, nullptr);
        QTest::mouseClick(settings->guideRow(), Qt::LeftButton);
        settle();
    }
    void clickBack()
    {
        QTest::mouseClick(nav->headerBar()->backButton(), Qt::LeftButton);
        settle();
    }

    std::unique_ptr<AppContext> context;
    std::unique_ptr<MainWindow> window;
    RootNavigator* nav = nullptr;
};

TEST_F(NavigationTest, StartsOnMainWithoutHeader)
{
    EXPECT_EQ(nav->current(), Screen::Main);
    EXPECT_FALSE(nav->headerBar()->isVisible());
}

// Back retraces the path taken: Main, Settings, Guide, then two Backs undo one step each instead
// of jumping home.
TEST_F(NavigationTest, BackFromGuideReturnsToSettingsThenMain)
{
    clickSettings();
    ASSERT_EQ(nav->current(), Screen::Settings);
    EXPECT_TRUE(nav->headerBar()->isVisible());
    EXPECT_EQ(nav->headerBar()->title(), "Settings");

    clickGuide();
    ASSERT_EQ(nav->current(), Screen::Guide);
    EXPECT_EQ(nav->headerBar()->title(), "User guide");

    clickBack();
    EXPECT_EQ(nav->current(), Screen::Settings) << "the guide goes back to settings, not to the dial";
    clickBack();
    EXPECT_EQ(nav->current(), Screen::Main);
    EXPECT_FALSE(nav->headerBar()->isVisible());
}

// Ctrl+Comma opens settings, F1 opens the guide, and Escape and Alt+Left each act as Back; off the
// main screen the title reads the screen's name, an en dash and the product name.
TEST_F(NavigationTest, DesktopKeysMoveBetweenScreensAndTheTitleNamesThem)
{
    window->activateWindow();
    // Key clicks go to the focused widget, so the window must be active before the first press.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go where a real keyboard would send them, to the focus widget, falling back to the
        // window when nothing holds focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        settle();
    };
    EXPECT_EQ(window->windowTitle(), "Horalume");

    press(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_EQ(nav->current(), Screen::Settings);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Settings \u2013 Horalume"));
    press(Qt::Key_F1);
    ASSERT_EQ(nav->current(), Screen::Guide);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("User guide \u2013 Horalume"));

    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& back :
         {Case{"Escape", Qt::Key_Escape, Qt::NoModifier}, Case{"Alt+Left", Qt::Key_Left, Qt::AltModifier}}) {
        SCOPED_TRACE(back.what);
        // In the first round F1 is pressed on Settings, in the second on Main; either way the
        // first Back from the guide lands on Settings and the second on Main.
        press(Qt::Key_F1);
        ASSERT_EQ(nav->current(), Screen::Guide);
        press(back.key, back.modifiers);
        EXPECT_EQ(nav->current(), Screen::Settings) << "the guide goes back to settings";
        press(back.key, back.modifiers);
        EXPECT_EQ(nav->current(), Screen::Main);
        EXPECT_EQ(window->windowTitle(), "Horalume");
    }

    // Entering a screen puts the focus on Back, above the page: the page keys scroll the page from there.
    window->resize(380, 480);
    press(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_EQ(nav->current(), Screen::Settings);
    ASSERT_EQ(QApplication::focusWidget(), nav->headerBar()->backButton());
    // The first scroll area found under the screen is taken as its page.
    auto* page = nav->currentWidget()->findChild<QAbstractScrollArea*>();
    ASSERT_NE(page, nullptr);
    const QScrollBar* bar = page->verticalScrollBar();
    // At 380 by 480, the minimum size, the settings must overflow; otherwise there is nothing for
    // the page keys to scroll.
    ASSERT_GT(bar->maximum(), 0) << "the settings are longer than a small window";
    press(Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    press(Qt::Key_PageUp);
    // From the bottom, PageUp only has to leave the end, not reach a given offset.
    EXPECT_LT(bar->value(), bar->maximum());
    press(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    press(Qt::Key_Escape);
    ASSERT_EQ(nav->current(), Screen::Main);

    // Over an open dialog the keys leave the screen alone: what it holds is not dropped with it.
    auto* main = qobject_cast<MainScreen*>(nav->currentWidget());
    ASSERT_NE(main, nullptr);
    QTest::mouseClick(main->timerButton(), Qt::LeftButton);
    press(Qt::Key_F1);
    press(Qt::Key_Comma, Qt::ControlModifier);
    // Had either shortcut acted, current would be Guide or Settings.
    EXPECT_EQ(nav->current(), Screen::Main);
}

TEST_F(NavigationTest, LeftScreenIsDismantledAndBuiltAnew)
{
    // A QPointer becomes null when its object is destroyed, which is how the old main screen's
    // deletion is seen; coming back builds a new MainScreen.
    QPointer<QWidget> firstMain = nav->currentWidget();
    clickSettings();
    EXPECT_TRUE(firstMain.isNull()) << "a screen that is left is deleted";
    clickBack();
    EXPECT_NE(nav->currentWidget(), nullptr);
    EXPECT_TRUE(qobject_cast<MainScreen*>(nav->currentWidget()));
}

TEST_F(NavigationTest, BackButtonDimsWhilePressed)
{
    clickSettings();
    BackButton* back = nav->headerBar()->backButton();
    EXPECT_EQ(nav->headerBar()->height(), HeaderBar::kHeight);
    // grab renders the button into a pixmap, so its idle and pressed looks can be compared pixel
    // by pixel.
    const QImage idle = back->grab().toImage();
    QTest::mousePress(back, Qt::LeftButton);
    ASSERT_TRUE(back->isDown());
    const QImage pressed = back->grab().toImage();
    QTest::mouseRelease(back, Qt::LeftButton);
    settle();
    // The glyph is ink over the bar's background: held down, its strongest contrast drops to about a fifth.
    auto contrast = [](const QImage& img) {
        // The top-left pixel is taken as the bar's background.
        const QRgb bg = img.pixel(0, 0);
        int best = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                best = std::max(best, std::abs(qGray(img.pixel(x, y)) - qGray(bg)));
        return best;
    };
    const int idleContrast = contrast(idle);
    // Above 150 of 255 the idle glyph is clearly visible, which keeps the scaled comparison below
    // from being lost in the tolerance.
    EXPECT_GT(idleContrast, 150);
    // With an idle contrast of 200 and an opacity of 0.2, for example, the pressed image must
    // measure between 32 and 48.
    EXPECT_NEAR(contrast(pressed), idleContrast * BackButton::kPressedOpacity, 8);
}

TEST_F(NavigationTest, WindowHasItsIdentityAndBounds)
{
    EXPECT_EQ(window->windowTitle(), "Horalume");
    EXPECT_EQ(window->minimumSize(), QSize(380, 480));
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Qt clamps a resize below the minimum size to that minimum.
    window->resize(200, 200);
    EXPECT_EQ(window->size(), QSize(380, 480)) << "cannot be made smaller than the minimum";
}

} // namespace
} // namespace hl
