#include "platform/termination_signals.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace hl {

#ifdef Q_OS_UNIX

namespace {

// A signal handler may do next to nothing safely: it writes one byte into a socket whose other end the
// event loop watches, and the quit happens there.
int g_signalSocket[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a quit request; losing this byte loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(g_signalSocket[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

void quitOnTerminationSignals()
{
    QCoreApplication* app = QCoreApplication::instance();
    static QPointer<QSocketNotifier> notifier;
    if (!app || notifier) return;
    if (g_signalSocket[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSocket) != 0) return;
        for (const int fd : g_signalSocket) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        struct sigaction action = {};
        action.sa_handler = onTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            // A signal ignored at the start was ignored on purpose: `nohup` keeps a run alive past its
            // terminal's hangup, a shell's background job ignores Ctrl+C.
            struct sigaction previous = {};
            if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
            ::sigaction(signal, &action, nullptr);
        }
    }
    notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        while (::read(g_signalSocket[1], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
    });
}

#else

void quitOnTerminationSignals() {}

#endif

} // namespace hl
