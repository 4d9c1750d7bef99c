#pragma once

namespace hl {

/// Makes SIGTERM (a session's logout, `kill`), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal
/// closing) quit the application the way its own Quit does: QCoreApplication::quit() on the next turn of the
/// event loop, so `aboutToQuit` runs and whatever it saves is saved. Call once the QCoreApplication (or a
/// subclass) exists, on its thread; later calls while it lives do nothing. A signal that was ignored when
/// the program started (`nohup`, a background job) stays ignored. Unix only; elsewhere nothing.
void quitOnTerminationSignals();

} // namespace hl
