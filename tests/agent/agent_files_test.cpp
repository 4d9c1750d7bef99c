// The agent's two files of its own: the ring record in the state folder and the autostart entry.

#include "agent/autostart_entry.h"
#include "agent/ring_record.h"
#include "platform/notification_service.h"

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hl {
namespace {

// A fixed now in milliseconds since the epoch, so the missed-window arithmetic below does not
// follow the real clock.
constexpr qint64 kNow = 1'739'350'000'000; // February 2025

bool write(const QString& path, const QByteArray& text)
{
    // Parent folders are made first, as the record lives in folders the temporary directory lacks;
    // success needs every byte written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

QString read(const QString& path)
{
    QFile f(path);
    // An unreadable file reads as empty, so a comparison fails instead of the test stopping.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A value that does not read costs only itself; the window's notes and the agent's are merged, never lost;
// moments never move back, and notes older than the missed window go.
TEST(RingRecord, ReadsWhatItCanAndMergesEveryNote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state/horalume/reminders.json"));
    struct Case {
        const char* name;
        QByteArray text;
        std::optional<qint64> handledUntil;
        std::optional<qint64> rungA;
    };
    // Each case's expectations. A value that fails to read is absent while its neighbours still
    // read, as with rung "a" beside a text "b"; a fraction or a negative moment is not taken.
    const Case cases[] = {
        {.name = "missing", .text = {}, .handledUntil = std::nullopt, .rungA = std::nullopt},
        {.name = "not JSON", .text = "\x01garbage{", .handledUntil = std::nullopt, .rungA = std::nullopt},
        {.name = "a text for a moment",
         .text = R"({"handledUntil":"yesterday","rung":{"a":1739340000000,"b":"x"}})",
         .handledUntil = std::nullopt,
         .rungA = 1'739'340'000'000},
        {.name = "fractions and negatives",
         .text = R"({"handledUntil":1739340000000.5,"rung":{"a":-4}})",
         .handledUntil = std::nullopt,
         .rungA = std::nullopt},
        {.name = "whole",
         .text = R"({"handledUntil":1739340000000,"rung":{"a":1739330000000}})",
         .handledUntil = 1'739'340'000'000,
         .rungA = 1'739'330'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        // The missing case's text is a null array, so no file is written for it.
        if (!c.text.isNull()) {
            ASSERT_TRUE(write(path, c.text));
        }
        const RingRecord record(path);
        EXPECT_EQ(record.handledUntil(), c.handledUntil);
        EXPECT_EQ(record.lastRung(QStringLiteral("a")), c.rungA);
    }

    QFile::remove(path);
    // Two records over one path stand for the window's record and the agent's, each seeing the
    // other's notes through the file.
    RingRecord window(path);
    RingRecord agent(path);
    agent.noteHandledUntil(kNow);
    window.noteRung(QStringLiteral("a"), kNow - 1000, kNow);
    agent.noteRung(QStringLiteral("b"), kNow - 2000, kNow);
    window.noteRung(QStringLiteral("a"), kNow - 5000, kNow);
    agent.noteHandledUntil(kNow - 60'000);
    EXPECT_EQ(agent.handledUntil(), kNow) << "never moves back";
    EXPECT_EQ(agent.lastRung(QStringLiteral("a")), kNow - 1000)
        << "an earlier moment does not replace a later";
    EXPECT_EQ(window.lastRung(QStringLiteral("b")), kNow - 2000) << "each sees the other's notes";

    // At now = kNow + kMissedWindowMs + 1, note a (at kNow − 1000) is kMissedWindowMs + 1001 ms
    // old and goes, while c is 1 ms old and stays.
    agent.noteRung(QStringLiteral("c"), kNow + kMissedWindowMs, kNow + kMissedWindowMs + 1);
    EXPECT_EQ(agent.lastRung(QStringLiteral("a")), std::nullopt) << "too old to decide anything";
    EXPECT_EQ(agent.lastRung(QStringLiteral("c")), kNow + kMissedWindowMs);
    // Only the record and its lock file remain in the folder.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files),
              (QStringList{"reminders.json", "reminders.json.lock"}))
        << "no temporary file left behind";
}

TEST(AutostartEntry, StartsTheProgramQuotedAsDesktopEntriesAskAndKeepsAnEntrySwitchedOff)
{
    struct Case {
        QString program;
        QString exec;
    };
    // A plain path goes unquoted and one with a space is quoted. Inside the quotes, a quote or a
    // dollar sign takes a backslash, which the entry's string escaping doubles again.
    const Case cases[] = {
        {.program = "/usr/bin/horalume-reminders", .exec = "Exec=/usr/bin/horalume-reminders"},
        {.program = "/home/ann/my apps/horalume-reminders",
         .exec = R"(Exec="/home/ann/my apps/horalume-reminders")"},
        {.program = R"(/opt/a"b$c/horalume-reminders)",
         .exec = R"(Exec="/opt/a\\"b\\$c/horalume-reminders")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const QStringList lines = AutostartEntry::text(c.program).split(u'\n');
        EXPECT_TRUE(lines.contains(c.exec)) << AutostartEntry::text(c.program).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
        EXPECT_FALSE(lines.contains(QStringLiteral("Hidden=true"))) << "Hidden would switch it off";
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("autostart/horalume-reminders.desktop"));
    const QString program = QStringLiteral("/usr/bin/horalume-reminders");
    // ensure writes exactly the text that text() builds.
    ASSERT_TRUE(AutostartEntry::ensure(path, program));
    EXPECT_EQ(read(path), AutostartEntry::text(program));

    // The session's settings switch it off in place; starting again leaves that choice.
    const QString switchedOff = read(path).replace(QStringLiteral("X-GNOME-Autostart-enabled=true"),
                                                   QStringLiteral("X-GNOME-Autostart-enabled=false"));
    ASSERT_TRUE(write(path, switchedOff.toUtf8()));
    // Ensuring again with the same program leaves the switched-off entry unchanged, byte for byte.
    ASSERT_TRUE(AutostartEntry::ensure(path, program));
    EXPECT_EQ(read(path), switchedOff);
    // Moved to another place, the program writes the entry anew.
    ASSERT_TRUE(AutostartEntry::ensure(path, QStringLiteral("/opt/horalume/horalume-reminders")));
    // A different program path makes ensure write the entry again, with the new Exec line.
    EXPECT_TRUE(read(path).contains(QStringLiteral("\nExec=/opt/horalume/horalume-reminders\n")));

    EXPECT_TRUE(AutostartEntry::remove(path));
    EXPECT_FALSE(QFile::exists(path));
    // Removing an absent entry still reports success.
    EXPECT_TRUE(AutostartEntry::remove(path)) << "none left is fine";
}

} // namespace
} // namespace hl
