// horalume-reminders: rings Horalume's reminders while its window is closed. Started by the window, and at
// login by its autostart entry; one per session.

#include "agent/agent_names.h"
#include "agent/autostart_entry.h"
#include "agent/reminder_agent.h"
#include "agent/ring_record.h"
#include "platform/clock.h"
#include "platform/dbus_session_bus.h"
#include "platform/qsettings_storage.h"
#include "platform/session_lock.h"
#include "platform/termination_signals.h"

#include "build_info.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Like the window it keeps no log: Qt's chatter is dropped, a fatal message is the one line it prints.
void quietMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::fprintf(stderr, "%s: %s\n", hl::agent::kProgram, qPrintable(message));
}

constexpr char kUsage[] =
    "Usage: %1 [--version | --help]\n"
    "Rings %2's reminders while its window is closed. %2 starts it when a reminder\n"
    "notifies, and it starts at login while one does; it ends by itself when none is left,\n"
    "or when \"Reminders when %2 is closed\" is switched off in %2's settings.\n";

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessageHandler);
    const QString product = QString::fromUtf8(hl::build::kProductName);
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--version" || a == "-v") {
            std::printf("%s %s\n", hl::agent::kProgram, hl::build::kVersion);
            return 0;
        }
        if (a == "--help" || a == "-h") {
            std::fputs(QString::fromLatin1(kUsage)
                           .arg(QString::fromLatin1(hl::agent::kProgram), product)
                           .toLocal8Bit()
                           .constData(),
                       stdout);
            return 0;
        }
    }

    // A loop on the system's poll, not GLib's: nothing here needs GLib, and its loop keeps more of it in
    // memory. Not passed on to the window this program may start.
    const bool loopChosen = qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (!loopChosen) qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (!loopChosen) qunsetenv("QT_NO_GLIB");
    QCoreApplication::setApplicationName(QString::fromLatin1(hl::agent::kProgram));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(hl::build::kVersion));

    // One agent per session: a second start has nothing to do. The lock holds also where no bus is (yet).
    const hl::SessionLock lock(hl::agent::lockPath());
    if (lock.state() == hl::SessionLock::State::Busy) return 0;

    const hl::SystemClock clock;
    hl::AgentSetup setup{
        .clock = clock,
        .bus = hl::DbusSessionBus::session(),
        .openSettings = [] { return std::make_unique<hl::QSettingsStorage>(); },
        .settingsFile = hl::QSettingsStorage().fileName(),
        .statePath = hl::RingRecord::defaultPath(),
        .autostartPath = hl::AutostartEntry::defaultPath(),
        .program = QCoreApplication::applicationFilePath(),
        .windowProgram = hl::agent::findProgram(QString::fromLatin1(hl::agent::kWindowProgram)),
    };
    hl::ReminderAgent agent(std::move(setup));
    QObject::connect(&agent, &hl::ReminderAgent::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!agent.start()) return 0;
    // A logout's SIGTERM ends it through the event loop, so the ring record and the lock are left tidy.
    hl::quitOnTerminationSignals();
    return QCoreApplication::exec();
}
