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
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace hl {
namespace {

// Every key the program stores: the store's fields and the language.
const QStringList kStoredKeys = [] {
    QStringList keys{QString::fromLatin1(LanguageContext::kStorageKey)};
    for (const StoredField& f : storedFields())
        if (f.key) keys << QString::fromLatin1(f.key);
    return keys;
}();

QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A store over a settings file, as the application builds one.
struct StoreOver {
    explicit StoreOver(const QString& file)
        : storage(file)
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
    for (int count = 1; count <= test::kDurableActionCount; ++count) {
        SCOPED_TRACE(count);
        const QString file = path(QStringLiteral("run%1/Horalume.conf").arg(count));
        QProcess writer;
        writer.start(QStringLiteral(HORALUME_DURABLE_WRITER), {file, QString::number(count)});
        ASSERT_TRUE(writer.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("written\n") && writer.waitForReadyRead(10000))
            out += writer.readAllStandardOutput();
        ASSERT_TRUE(out.contains("written\n")) << writer.readAllStandardError().toStdString();
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "killed, not left to exit and flush";

        // The same actions on storage that is known to keep everything give what the file must hold.
        test::MemoryStorage expectedStorage;
        {
            LanguageContext language(QStringLiteral("en"), &expectedStorage);
            test::ManualClock clock;
            DeniedNotificationService service;
            NotificationLayer notifications(service, clock);
            SettingsStore store(expectedStorage, clock, notifications);
            store.loadPersistedSettings();
            test::runDurableActions(store, language, count);
        }
        QSettingsStorage written(file);
        for (const QString& key : kStoredKeys) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(written.get(key), expectedStorage.get(key));
        }

        StoreOver fresh(file);
        if (count == test::kDurableActionCount) {
            EXPECT_EQ(fresh.store.settings().themeKey, "ivory");
            EXPECT_TRUE(fresh.store.settings().layers.isOn(LayerKey::Week));
            EXPECT_EQ(fresh.store.currentArtXform(), (ArtTransform{.scale = 1.25, .offX = 0, .offY = -0.2}));
            ASSERT_EQ(fresh.store.settings().reminders.size(), 1);
            EXPECT_EQ(fresh.store.settings().reminders[0].title,
                      QStringLiteral("Pray, \"now\"; x=1 \\ \u665a\u7977\nline two"));
            EXPECT_EQ(fresh.language.langPref(), "zh-TW");
            EXPECT_EQ(fresh.language.lang(), "zh-TW");
        }
    }
}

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
    EXPECT_FALSE(reopened.storage.get("layers").has_value());
    EXPECT_EQ(reopened.store.settings().themeKey, "ivory");
    EXPECT_EQ(reopened.store.settings().layers, Layers::defaults());
    EXPECT_TRUE(reopened.store.settings().reminders.isEmpty());
    EXPECT_EQ(reopened.language.langPref(), "system");
    EXPECT_EQ(fileText(file).count('\n'), 5) << "loading rewrites nothing";
}

// Permission bits keep ordinary users out of a read-only folder, but not root, as in CI. For root the file
// goes below a path whose parent is a regular file, which nobody can create a folder in.
struct Unwritable {
    const char* how;
    QString file;
    bool hasStoredValues = false;
    std::function<void()> makeWritable;
};

Unwritable makeUnwritable(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("readonly"));
    const QString file = folder + QStringLiteral("/Horalume.conf");
    QDir().mkpath(folder);
    {
        QSettingsStorage seed(file);
        seed.set(QStringLiteral("theme"), QStringLiteral("ivory"));
    }
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(file, readOnly);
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
                .makeWritable = writable};
    probe.remove();
    writable();

    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile block(blocker);
    block.open(QIODevice::WriteOnly);
    block.close();
    return {.how = "folder path through a regular file",
            .file = blocker + QStringLiteral("/Horalume.conf"),
            .hasStoredValues = false,
            .makeWritable = [blocker] {
                QFile::remove(blocker);
                QDir().mkpath(blocker);
            }};
}

TEST_F(QSettingsStorageTest, StorageThatCannotBeWrittenKeepsChangesAndWritesThemLater)
{
    const Unwritable target = makeUnwritable(dir);
    SCOPED_TRACE(target.how);
    const QByteArray before = fileText(target.file);
    {
        StoreOver app(target.file);
        EXPECT_EQ(app.store.settings().themeKey, target.hasStoredValues ? "ivory" : "volcanic");
        app.store.setFace(QStringLiteral("sym-dove"));
        app.store.toggleLayer(LayerKey::Week);
        app.language.setLang(QStringLiteral("fr"));
        EXPECT_EQ(app.store.settings().faceKey, "sym-dove");
        EXPECT_EQ(app.storage.get("face"), "sym-dove") << "the storage keeps what it could not write";
        EXPECT_EQ(app.language.lang(), "fr");
        EXPECT_EQ(fileText(target.file), before);

        // Once the disk takes writes again, the next write carries the earlier ones along.
        target.makeWritable();
        app.store.setTheme(QStringLiteral("dawn"));
    }
    const QByteArray after = fileText(target.file);
    EXPECT_TRUE(after.contains("theme=dawn")) << after.toStdString();
    EXPECT_TRUE(after.contains("face=sym-dove")) << after.toStdString();
    EXPECT_TRUE(after.contains("appLang=fr")) << after.toStdString();
}

} // namespace
} // namespace hl
