// Replays the first N user actions into the settings file named on the command line, reports "written" on
// standard output and then waits, running no event loop, to be killed. The settings suite kills it with
// SIGKILL and reads the file back: whatever an action left for later is lost.

#include "platform/clock.h"
#include "calendar/notifications.h"
#include "platform/qsettings_storage.h"
#include "settings/helper/durable_actions.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SETTINGS_FILE ACTION_COUNT\n", argv[0]);
        return 2;
    }
    hl::QSettingsStorage storage(QString::fromLocal8Bit(argv[1]));
    hl::SystemClock clock;
    hl::DeniedNotificationService service;
    hl::NotificationLayer notifications(service, clock);
    hl::LanguageContext language(QStringLiteral("en"), &storage);
    hl::SettingsStore store(storage, clock, notifications);
    store.loadPersistedSettings();
    hl::test::runDurableActions(store, language, std::atoi(argv[2]));

    std::fputs("written\n", stdout);
    std::fflush(stdout);
    for (;;)
        pause();
}
