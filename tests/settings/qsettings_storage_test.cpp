/*
 * Checks that settings reach the QSettings file as the settings store changes them, and that the
 * file survives failures. StoreOver builds the same stack the application uses over one file:
 * storage, clock, notifications, language and store. It can route writes through a WriteCall, so a
 * test can make the disk run out of room. Two helper programs run as child processes: one is
 * killed with SIGKILL right after its actions, to show each write is already on disk, and the
 * other runs on a nearly full tmpfs in its own mount namespace. Other tests cover hand-edited
 * values that do not parse, folders that cannot be written, and a start and quit that leave an
 * untouched file byte for byte.
 */
#include "platform/qsettings_storage.h"

#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "settings/helper/durable_actions.h"
#include "settings/settings_store.h"
#include "support/manual_clock.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <limits>
#include <vector>

#include <unistd.h>

namespace hl {
namespace {

// Every key the program stores: the store's fields and the language.
const QStringList kStoredKeys = [] {
    // The language key comes first, then every stored field that has a key; fields whose key is
    // null are skipped.
    QStringList keys{QString::fromLatin1(LanguageContext::kStorageKey)};
    for (const StoredField& f : storedFields())
        if (f.key) keys << QString::fromLatin1(f.key);
    return keys;
}();

// A missing or unreadable file reads as an empty array.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A store over a settings file, as the application builds one; `write` stands in for the disk.
struct StoreOver {
    // Members are built in declaration order, storage first and store last, so the loads in the
    // body see a complete stack. They are destroyed in reverse, so the storage goes after the
    // store and the language.
    explicit StoreOver(const QString& file, WriteCall write = {})
        : storage(file, std::move(write))
    {
        store.loadPersistedSettings();
        language.loadPreference();
    }

    QSettingsStorage storage;
    test::ManualClock clock{QDateTime(QDate(2025, 3, 9), QTime(10, 0))};
    DeniedNotificationService service;
    NotificationLayer notifications{service, clock};
    LanguageContext language{QStringLiteral("en"), &storage};
    SettingsStore store{storage, clock, notifications};
};

// Each test gets its own temporary folder, which is removed afterwards; SetUp stops the test if
// the folder could not be made.
class QSettingsStorageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// A child process replays the actions through the store and is killed with SIGKILL as soon as the last one
// has returned; nothing it left for later gets written. Each round ends on a different action, so each
// action's own write is shown to be on disk. The parent then reads the file with a fresh store.
TEST_F(QSettingsStorageTest, EveryActionIsOnDiskWhenItReturns)
{
    // Round N runs the first N actions in its own folder. Each round therefore ends on a different
    // action, and no round reads another's file.
    for (int count = 1; count <= test::kDurableActionCount; ++count) {
        SCOPED_TRACE(count);
        const QString file = path(QStringLiteral("run%1/Horalume.conf").arg(count));
        QProcess writer;
        // HORALUME_DURABLE_WRITER is the path of the writer program, given to the build as a
        // macro.
        writer.start(QStringLiteral(HORALUME_DURABLE_WRITER), {file, QString::number(count)});
        ASSERT_TRUE(writer.waitForStarted(10000));
        QByteArray out;
        // Output can arrive in pieces; reading stops once the marker is in, or when ten seconds
        // pass with nothing new.
        while (!out.contains("written\n") && writer.waitForReadyRead(10000))
            out += writer.readAllStandardOutput();
        ASSERT_TRUE(out.contains("written\n")) << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        // CrashExit shows the child died by the signal, so nothing it would have done on a normal
        // exit reached the file.
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "killed, not left to exit and flush";

        // The same actions on storage that is known to keep everything give what the file must hold.
        test::MemoryStorage expectedStorage;
        {
            // The block ends before the comparison, so this store and language are destroyed first
            // and anything they write as they go is already in expectedStorage.
            LanguageContext language(QStringLiteral("en"), &expectedStorage);
            test::ManualClock clock;
            DeniedNotificationService service;
            NotificationLayer notifications(service, clock);
            SettingsStore store(expectedStorage, clock, notifications);
            store.loadPersistedSettings();
            test::runDurableActions(store, language, count);
        }
        // Read through a plain QSettingsStorage, so the raw stored values are compared key by key,
        // not the store's reading of them.
        QSettingsStorage written(file);
        for (const QString& key : kStoredKeys) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(written.get(key), expectedStorage.get(key));
        }

        // A full stack must also load the file. Only the last round, where every action ran,
        // checks each value as the store and the language see it.
        StoreOver fresh(file);
        if (count == test::kDurableActionCount) {
            EXPECT_EQ(fresh.store.settings().themeKey, "ivory");
            EXPECT_TRUE(fresh.store.settings().layers.isOn(LayerKey::Week));
            // The action never set offX, so it is expected at 0.
            EXPECT_EQ(fresh.store.currentArtXform(), (ArtTransform{.scale = 1.25, .offX = 0, .offY = -0.2}));
            ASSERT_EQ(fresh.store.settings().reminders.size(), 1);
            EXPECT_EQ(fresh.store.settings().reminders[0].title,
                      QStringLiteral("Pray, \"now\"; x=1 \\ \u665a\u7977\nline two"));
            EXPECT_EQ(fresh.language.langPref(), "zh-TW");
            EXPECT_EQ(fresh.language.lang(), "zh-TW");
        }
    }
}

// Only theme=ivory has no comma and loads. Layers, reminders and appLang come back as lists, so
// the store keeps its defaults and the language preference falls back to "system".
TEST_F(QSettingsStorageTest, HandEditedListValueDoesNotParse)
{
    // Written by hand without quotes, the commas make QSettings read the values as lists.
    const QString file = path(QStringLiteral("Horalume.conf"));
    QFile edit(file);
    ASSERT_TRUE(edit.open(QIODevice::WriteOnly));
    edit.write("[General]\n"
               "theme=ivory\n"
               "layers={\"week\":true,\"month\":false}\n"
               "reminders=[{\"id\":\"a\"}, {\"id\":\"b\"}]\n"
               "appLang=ja, de\n");
    edit.close();

    StoreOver reopened(file);
    // The storage itself reports no value for a key that parsed as a list.
    EXPECT_FALSE(reopened.storage.get("layers").has_value());
    EXPECT_EQ(reopened.store.settings().themeKey, "ivory");
    EXPECT_EQ(reopened.store.settings().layers, Layers::defaults());
    EXPECT_TRUE(reopened.store.settings().reminders.isEmpty());
    EXPECT_EQ(reopened.language.langPref(), "system");
    // The file still has its five lines: a load that finds unusable values leaves them in place
    // instead of writing defaults back.
    EXPECT_EQ(fileText(file).count('\n'), 5) << "loading rewrites nothing";
}

// Permission bits keep ordinary users out of a read-only folder, but not root, as in CI. For root the file
// goes below a path whose parent is a regular file, which nobody can create a folder in.
struct Unwritable {
    // A label for the trace.
    const char* how;
    QString file;
    // Whether the seeded file can be read, which decides the theme the store loads.
    bool hasStoredValues = false;
    // The failure the store is expected to announce.
    WriteFailure failure;
    // Undoes whatever blocked writing.
    std::function<void()> makeWritable;
};

// Seeds theme=ivory, then drops write permission from the file and the folder. A probe file
// decides the case. If the probe cannot be created, permission bits are enforced and the read-only
// folder is the target. If it can, the permissions are restored and the target is placed under a
// regular file instead.
Unwritable makeUnwritable(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("readonly"));
    const QString file = folder + QStringLiteral("/Horalume.conf");
    QDir().mkpath(folder);
    {
        // Its scope ends before the permissions are dropped.
        QSettingsStorage seed(file);
        seed.set(QStringLiteral("theme"), QStringLiteral("ivory"));
    }
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(file, readOnly);
    // The folder keeps its execute bits so the file inside stays reachable for reading.
    QFile::setPermissions(folder, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    const auto writable = [folder, file] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    };
    QFile probe(folder + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return {.how = "read-only folder and file",
                .file = file,
                .hasStoredValues = true,
                .failure = WriteFailure::NoPermission,
                .makeWritable = writable};
    probe.remove();
    writable();

    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile block(blocker);
    block.open(QIODevice::WriteOnly);
    block.close();
    // Nothing exists under the blocker path, so the store loads defaults and is expected to report
    // NoFolder.
    return {.how = "folder path through a regular file",
            .file = blocker + QStringLiteral("/Horalume.conf"),
            .hasStoredValues = false,
            .failure = WriteFailure::NoFolder,
            .makeWritable = [blocker] {
                // Replacing the file with a folder of the same name lets the path to the settings
                // file be created.
                QFile::remove(blocker);
                QDir().mkpath(blocker);
            }};
}

// While writing fails, changes take effect in the store and the storage, the file stays as it was,
// and saveFailureChanged is raised once. The first write after makeWritable carries all of the
// changes and reports None.
TEST_F(QSettingsStorageTest, StorageThatCannotBeWrittenKeepsChangesAndWritesThemLater)
{
    const Unwritable target = makeUnwritable(dir);
    SCOPED_TRACE(target.how);
    const QByteArray before = fileText(target.file);
    {
        StoreOver app(target.file);
        std::vector<WriteFailure> said;
        QObject::connect(&app.store, &SettingsStore::saveFailureChanged,
                         [&said](WriteFailure failure) { said.push_back(failure); });
        // "ivory" is expected only when the seeded file is readable; otherwise the store's default
        // theme, "volcanic", is expected.
        EXPECT_EQ(app.store.settings().themeKey, target.hasStoredValues ? "ivory" : "volcanic");
        app.store.setFace(QStringLiteral("sym-dove"));
        app.store.toggleLayer(LayerKey::Week);
        app.language.setLang(QStringLiteral("fr"));
        EXPECT_EQ(app.store.settings().faceKey, "sym-dove");
        EXPECT_EQ(app.storage.get("face"), "sym-dove") << "the storage keeps what it could not write";
        EXPECT_EQ(app.language.lang(), "fr");
        EXPECT_EQ(fileText(target.file), before);
        // Three changes fail, but the signal is raised only when the failure state changes.
        EXPECT_EQ(said, std::vector{target.failure}) << "said once, not once per change";
        EXPECT_EQ(app.store.saveFailure(), target.failure);

        // Once the disk takes writes again, the next write carries the earlier ones along.
        target.makeWritable();
        app.store.setTheme(QStringLiteral("dawn"));
        EXPECT_EQ(said, (std::vector{target.failure, WriteFailure::None}));
    }
    const QByteArray after = fileText(target.file);
    // Read after the scope, once the whole stack has been destroyed.
    EXPECT_TRUE(after.contains("theme=dawn")) << after.toStdString();
    EXPECT_TRUE(after.contains("face=sym-dove")) << after.toStdString();
    EXPECT_TRUE(after.contains("appLang=fr")) << after.toStdString();
}

// Titles keep the list order, so two lists compare equal only with the same reminders in the same
// order.
QStringList titles(const QList<Reminder>& reminders)
{
    QStringList out;
    for (const Reminder& r : reminders)
        out << r.title;
    return out;
}

QList<Reminder> someReminders(int count)
{
    QList<Reminder> list;
    for (int i = 0; i < count; ++i)
        list.append({.id = QStringLiteral("r%1").arg(i),
                     .title = QStringLiteral("Pray %1").arg(i),
                     .date = QStringLiteral("2025-03-12"),
                     .time = QStringLiteral("21:00"),
                     .repeat = Repeat::Weekly,
                     .notify = true});
    return list;
}

// A disk with `room` bytes left: a write takes what fits and then fails with ENOSPC, as a nearly full file
// system does.
struct FillingDisk {
    // The maximum means no limit.
    qint64 room = std::numeric_limits<qint64>::max();

    WriteCall call()
    {
        // The lambda holds a pointer to this object, so the FillingDisk must outlive every storage
        // given its call; room is shared across calls. With room 100, a 150-byte write writes 100
        // bytes and returns 100; the next call finds n = 0 and fails with errno ENOSPC.
        return [this](int fd, const char* data, qint64 size) -> qint64 {
            const qint64 n = std::min(size, room);
            if (n == 0) {
                errno = ENOSPC;
                return -1;
            }
            room -= n;
            return ::write(fd, data, size_t(n));
        };
    }
};

TEST_F(QSettingsStorageTest, ChangesThatFindNoRoomHoldAndAreSavedOnceThereIsRoom)
{
    const QString file = path(QStringLiteral("Horalume.conf"));
    {
        QSettingsStorage seed(file);
        seed.set(QStringLiteral("theme"), QStringLiteral("ivory"));
        seed.set(QStringLiteral("reminders"), remindersToJson(someReminders(40)));
    }
    const QByteArray before = fileText(file);
    // Half the seeded file's size leaves too little room to rewrite a file about as large as the
    // old one.
    FillingDisk disk{.room = before.size() / 2};
    {
        StoreOver app(file, disk.call());
        std::vector<WriteFailure> said;
        QObject::connect(&app.store, &SettingsStore::saveFailureChanged,
                         [&said](WriteFailure failure) { said.push_back(failure); });
        app.store.setTheme(QStringLiteral("dawn"));
        app.store.setFace(QStringLiteral("sym-dove"));
        app.language.setLang(QStringLiteral("fr"));
        EXPECT_EQ(fileText(file), before) << "a cut-off write never replaces the file";
        EXPECT_EQ(said, std::vector{WriteFailure::NoRoom}) << "said once, not once per change";
        EXPECT_EQ(app.store.settings().themeKey, "dawn") << "the change holds for the run";
        EXPECT_EQ(app.language.lang(), "fr");

        // The next change, once there is room, carries the earlier ones along.
        disk.room = std::numeric_limits<qint64>::max();
        // Now that there is room, this one write must also carry the theme, face and language
        // changed earlier.
        app.store.toggleLayer(LayerKey::Week);
        EXPECT_EQ(said, (std::vector{WriteFailure::NoRoom, WriteFailure::None}));
        EXPECT_EQ(app.store.saveFailure(), WriteFailure::None);
        {
            // Reads the file alone while app is still alive.
            StoreOver reread(file);
            EXPECT_EQ(reread.store.settings().themeKey, "dawn");
            EXPECT_EQ(reread.store.settings().faceKey, "sym-dove");
            EXPECT_TRUE(reread.store.settings().layers.isOn(LayerKey::Week));
            EXPECT_EQ(reread.language.langPref(), "fr");
            EXPECT_EQ(titles(reread.store.settings().reminders), titles(someReminders(40)));
        }

        // What is still pending when the program quits is written then.
        disk.room = 0;
        // With no room this change fails and stays pending.
        app.store.setTheme(QStringLiteral("ivory"));
        EXPECT_EQ(app.store.saveFailure(), WriteFailure::NoRoom);
        // Room is given back only here, so the reopened file can hold "ivory" only if the pending
        // change was written as the stack was destroyed.
        disk.room = std::numeric_limits<qint64>::max();
    }
    StoreOver reopened(file);
    EXPECT_EQ(reopened.store.settings().themeKey, "ivory");
    EXPECT_EQ(titles(reopened.store.settings().reminders), titles(someReminders(40)));
}

// The user's case on a real file system: a settings file of a few hundred reminders on a small, nearly full
// tmpfs, and one theme change. Mounting needs a namespace of its own, which unshare(1) makes where the
// machine allows it; the writer runs inside and copies the file out for the checks here.
TEST_F(QSettingsStorageTest, NearlyFullFileSystemKeepsTheOldFileAndItsReminders)
{
    // First probes whether unshare -rm can make its own namespaces and mount a 64 KiB tmpfs there;
    // the test is skipped if not.
    const QString mountPoint = path(QStringLiteral("mnt"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // In sh -c, the first argument after the script is $0, here the mount point.
    const QString mountTmpfs = QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$0\"");
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), mountTmpfs, mountPoint});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "this machine does not let a test mount a small file system (unshare -rm): "
                     << probe.readAllStandardError().trimmed().toStdString();

    for (const int count : {300, 400}) {
        SCOPED_TRACE(count);
        const QString seed = path(QStringLiteral("seed%1.conf").arg(count));
        // The seed runs outside the namespace and writes into the test folder, so the file can be
        // read here.
        ASSERT_EQ(QProcess::execute(QStringLiteral(HORALUME_FULL_DISK_WRITER),
                                    {QStringLiteral("seed"), seed, QString::number(count)}),
                  0);
        const QByteArray before = fileText(seed);
        // Above 32 KiB, two copies cannot fit in the 64 KiB tmpfs, so writing a new file beside
        // the old one must run out of room.
        ASSERT_GT(before.size(), 32 * 1024) << "big enough not to fit twice";

        const QString out = path(QStringLiteral("out%1").arg(count));
        QProcess writer;
        // Inside a fresh namespace the script mounts the tmpfs at $0, copies the seed ($1) in as
        // Horalume.conf, then execs the writer ($2) with the output prefix ($3).
        writer.start(QStringLiteral("unshare"),
                     {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                      mountTmpfs + QStringLiteral(" && cp \"$1\" \"$0/Horalume.conf\" && "
                                                  "exec \"$2\" change \"$0/Horalume.conf\" \"$3\""),
                      mountPoint, seed, QStringLiteral(HORALUME_FULL_DISK_WRITER), out});
        ASSERT_TRUE(writer.waitForFinished(60000));
        ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
        // The theme change reported noRoom. After the remount to 1 MiB, the face change wrote both
        // changes and reported none, giving two lines in this order.
        EXPECT_EQ(writer.readAllStandardOutput(), "saving noRoom\nsaving none\n");
        EXPECT_EQ(fileText(out + QStringLiteral(".1")), before) << "the old file, byte for byte";

        // Given room, the next change wrote both, and every reminder is still there.
        StoreOver after(out + QStringLiteral(".2"));
        EXPECT_EQ(after.store.settings().themeKey, "dawn");
        EXPECT_EQ(after.store.settings().faceKey, "sym-dove");
        EXPECT_EQ(after.store.settings().reminders.size(), count);
    }
}

// The file holds content that a save of the stored values would not reproduce: a comment line, a
// trailing comment, bytes that are not UTF-8, an unquoted brace value and a second group.
TEST_F(QSettingsStorageTest, StartAndQuitLeaveTheFileAsItIs)
{
    const QString file = path(QStringLiteral("Horalume.conf"));
    const QByteArray before = "; kept by hand\n"
                              "[General]\n"
                              "theme=ivory ; my favourite\n"
                              "note=\xff\xfe is no UTF-8\n"
                              "window={\"x\":0}\n"
                              "\n"
                              "[extra]\n"
                              "keep=1\n";
    QFile seed(file);
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(before);
    seed.close();
    // The lock file of a run killed while QSettings wrote, as earlier versions did.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    // The process has already exited, so the lock names a pid that no longer runs.
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(file + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The lock holds the pid, the application name and the host name, one per line.
    lock.write(QByteArray::number(deadPid) + "\nhoralume\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    {
        StoreOver app(file);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral(".lock"))) << "a stale lock is gone at the start";
        // The theme is already ivory, so the setter changes nothing and nothing is written.
        app.store.setTheme(QStringLiteral("ivory")); // what is already chosen
    }
    EXPECT_EQ(fileText(file).toStdString(), before.toStdString()) << "nothing changed, nothing written";

    {
        StoreOver app(file);
        app.store.setTheme(QStringLiteral("dawn"));
    }
    QByteArray changed = before;
    // Replacing "theme=ivory " with its trailing space gives the line "theme=dawn; my favourite";
    // every other byte is expected unchanged.
    changed.replace("theme=ivory ", "theme=dawn");
    EXPECT_EQ(fileText(file).toStdString(), changed.toStdString()) << "only the changed line differs";
    // The folder must hold just the settings file, with no lock and no temporary file left beside
    // it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Horalume.conf")})
        << "no lock or half-written file beside it";
}

} // namespace
} // namespace hl
