// Runs the settings store on a small file system that the settings suite has mounted (a tmpfs in a private
// mount namespace, visible to this process only), so the suite cannot look at the file itself:
//
//   full_disk_writer seed FILE COUNT      writes COUNT reminders and a theme, as a user's file would hold
//   them full_disk_writer change FILE OUT      one theme change, then copies FILE to OUT.1; then makes the
//   file
//                                         system roomier, one face change, and copies FILE to OUT.2
//
// Each state of saving that the store announces is printed on standard output as "saving <state>".

#include "calendar/notifications.h"
#include "platform/clock.h"
#include "platform/qsettings_storage.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace {

QList<hl::Reminder> reminders(int count)
{
    QList<hl::Reminder> list;
    for (int i = 0; i < count; ++i)
        list.append({.id = QString::number(1741500000000LL + i * 61000LL, 36),
                     .title = QStringLiteral("Pray %1").arg(i),
                     .date = QStringLiteral("2025-%1-%2")
                                 .arg(1 + i % 12, 2, 10, QChar(u'0'))
                                 .arg(1 + i % 28, 2, 10, QChar(u'0')),
                     .time = QStringLiteral("21:%1").arg(i % 60, 2, 10, QChar(u'0')),
                     .repeat = i % 2 ? hl::Repeat::Weekly : hl::Repeat::Yearly,
                     .notify = true});
    return list;
}

bool copy(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 || (args[1] != u"seed" && args[1] != u"change")) {
        std::fprintf(stderr, "usage: %s seed FILE COUNT | change FILE OUT\n", argv[0]);
        return 2;
    }
    const QString file = args[2];
    hl::QSettingsStorage storage(file);
    hl::SystemClock clock;
    hl::DeniedNotificationService service;
    hl::NotificationLayer notifications(service, clock);
    hl::SettingsStore store(storage, clock, notifications);
    store.loadPersistedSettings();
    QObject::connect(&store, &hl::SettingsStore::saveFailureChanged, [](hl::WriteFailure failure) {
        std::printf("saving %s\n", qPrintable(hl::enumName(failure)));
        std::fflush(stdout);
    });

    if (args[1] == u"seed") {
        storage.set(QStringLiteral("theme"), QStringLiteral("ivory"));
        storage.set(QStringLiteral("reminders"), hl::remindersToJson(reminders(args[3].toInt())));
        return 0;
    }
    store.setTheme(QStringLiteral("dawn"));
    if (!copy(file, args[3] + QStringLiteral(".1"))) return 1;
    const int grown =
        QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,size=1m"),
                                                    QFileInfo(file).absolutePath()});
    if (grown != 0) return 1;
    store.setFace(QStringLiteral("sym-dove"));
    if (!copy(file, args[3] + QStringLiteral(".2"))) return 1;
    return 0;
}
