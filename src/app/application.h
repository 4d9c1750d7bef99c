#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace hl {

struct AppContext;
class KeyValueStorage;
class MainWindow;

/// Exit status of a run whose start-up failed.
inline constexpr int kStartupFailureStatus = 101;

/// Creates the services in start-up order and loads the stored settings and language before returning, so
/// the first frame already shows them. `storage` replaces the user's settings file (tests pass their own).
std::unique_ptr<AppContext> createAppContext(std::unique_ptr<KeyValueStorage> storage = nullptr);

/// Builds the window on the given services: the root navigator on "Main", themed, not yet shown.
std::unique_ptr<MainWindow> createMainWindow(AppContext& context);

/// Runs `startUp` and gives its status; an exception thrown by it becomes one report line on standard error
/// and kStartupFailureStatus. Nothing else is written.
int guardStartup(const std::function<int()>& startUp);

/// What the program prints, without opening a window, for `arguments` (the program name first): the name and
/// version for "--version" or "-v", the usage for "--help" or "-h". Nothing for any other command line, whose
/// options are left to Qt.
std::optional<QString> infoText(const QStringList& arguments);

/// The GUI program: "--version" and "--help" answered without a display; else start-up, the window, the
/// event loop. A start while another instance of the same user runs brings that one's window to the front
/// and returns 0 at once, before any setting is read. A start-up failure writes one line to standard error
/// and returns kStartupFailureStatus.
int runApplication(int argc, char** argv);

} // namespace hl
