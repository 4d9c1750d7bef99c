// Quits on the termination signals as the window and the reminder agent do. Prints "ready" once its event
// loop runs, and "quit cleanly" from aboutToQuit, where the programs save what they hold.

#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    hl::quitOnTerminationSignals();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        std::puts("quit cleanly");
        std::fflush(stdout);
    });
    QTimer::singleShot(0, [] {
        std::puts("ready");
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}
