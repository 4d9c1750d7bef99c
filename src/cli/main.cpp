/*
 * Starts the command-line tool without a display and hands the arguments after the program name to
 * runCli. It passes stdout, stderr and the system clock, and returns runCli's status as the exit
 * code.
 */
#include "platform/clock.h"
#include "cli/cli.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The command line never needs a display: drawing goes to images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only fatal Qt messages reach stderr, prefixed with the tool's name; other Qt messages are
    // dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtFatalMsg) std::fprintf(stderr, "horalume-cli: %s\n", qPrintable(msg));
    });
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const hl::SystemClock clock;
    const int status = hl::runCli(args, out, err, clock);
    // Flushed explicitly so all command output is written before the status is returned.
    out.flush();
    err.flush();
    return status;
}
