#include "ui/app_style.h"
#include "ui/enter_presses_buttons.h"
#include "ui/focus_ring.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

// Leaks inside system libraries that cache for the process's life (fontconfig, the offscreen platform's
// font database) are not ours to fix; nothing of ours is silenced here.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libdbus\n"
           "leak:libglib\n";
}

namespace {

// Whether the keyboard is in use is the application's, so it outlives a test: each test starts as a fresh
// program does, with the pointer in use, and not in the mode the keys of the test before it left.
class PointerInUseAtEachStart final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        QWidget anywhere;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&anywhere, &press);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings a test reaches without naming a file of its own land under ~/.qttest, never among the user's
    // real ones. QSettings fixes its folders at first use, so this comes before anything else.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The keyboard and the look behave as in the program: Enter presses the focused button, focus rings show
    // after keyboard use, and Qt paints in the interface's style.
    hl::installAppStyle(app);
    hl::letEnterPressButtons(app);
    hl::trackInputModality(app);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PointerInUseAtEachStart);
    return RUN_ALL_TESTS();
}
