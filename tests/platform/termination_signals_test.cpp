/*
 * Starts the helper program whose path the build supplies, waits until it reports ready, and sends
 * it a termination signal. The child is expected to turn each of SIGTERM, SIGINT and SIGHUP into
 * its own orderly quit. It must keep a SIGHUP that was ignored at start ignored.
 */
#include "platform/termination_signals.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace hl {
namespace {

TEST(TerminationSignals, QuitThroughTheApplicationsOwnQuit)
{
    struct Case {
        const char* name;
        int signal;
        bool ignoredAtStart = false;
    };
    const Case cases[] = {
        {.name = "SIGTERM", .signal = SIGTERM},
        {.name = "SIGINT", .signal = SIGINT},
        {.name = "SIGHUP", .signal = SIGHUP},
        // Started with nohup: the hangup was meant to pass it by.
        {.name = "SIGHUP ignored at the start", .signal = SIGHUP, .ignoredAtStart = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess child;
        // Runs in the child before it starts the program, making the program begin with SIGHUP
        // already ignored, as nohup does.
        if (c.ignoredAtStart) child.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
        child.start(QStringLiteral(HORALUME_QUIT_ON_SIGNAL), {});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        // The signal is sent only after "ready", once the child has its handlers in place.
        while (!out.contains("ready\n") && child.waitForReadyRead(10000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready\n"));

        ::kill(pid_t(child.processId()), c.signal);
        if (c.ignoredAtStart) {
            // For 300 ms the ignored hangup must not end it, and then SIGTERM ends the run.
            EXPECT_FALSE(child.waitForFinished(300)) << "still running";
            ::kill(pid_t(child.processId()), SIGTERM);
        }
        ASSERT_TRUE(child.waitForFinished(10000));
        // Death by the signal itself would show as a crash exit. A normal exit with code 0 and
        // this output shows the program's own quit ran.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by its own quit, not by the signal";
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_EQ(child.readAllStandardOutput(), "quit cleanly\n");
    }
}

} // namespace
} // namespace hl
