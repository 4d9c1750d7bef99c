#pragma once

#include <memory>

namespace hl {

struct AppContext;
class MainWindow;

/// Exit status of a run whose start-up failed.
inline constexpr int kStartupFailureStatus = 101;

/// Creates the services in start-up order.
std::unique_ptr<AppContext> createAppContext();

/// Builds the window on the given services: the root navigator on "Main", themed, not yet shown.
std::unique_ptr<MainWindow> createMainWindow(AppContext& context);

/// The GUI program: start-up, the window, the event loop. A start-up failure writes one line to standard
/// error and returns kStartupFailureStatus.
int runApplication(int argc, char** argv);

} // namespace hl
