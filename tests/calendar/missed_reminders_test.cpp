/*
 * Tests missedReminders, which takes reminders, a translator, the time reminders were last looked
 * after, the time now, a lookup of when each reminder last rang and a time zone, and returns the
 * reminders whose moment went unheard. It also tests reminderCreatedMs, which reads a creation
 * time back out of an id. Each case passes one reminder and a rung lookup that answers only for
 * that reminder. It then expects either nothing, or exactly one entry whose due time, reminder id
 * and item title all match. Ids are built from the moment of creation, so the case of a reminder
 * made after its moment can be judged from the id alone.
 */
#include "calendar/missed_reminders.h"

#include "i18n/catalogue.h"
#include "support/qt_printers.h"

#include <QHash>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Uses QDateTime's local spec, so every case means wall time in the system zone that is also
// passed to missedReminders.
QDateTime local(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Writes the epoch milliseconds in base 36, the form reminderCreatedMs is expected to read back
// exactly.
QString idMadeAt(const QDateTime& moment)
{
    return QString::number(moment.toMSecsSinceEpoch(), 36);
}

// Every reminder is titled "Pray", which the loop checks on the missed item; a repeat word that
// enumFromName does not know becomes Repeat::None.
Reminder reminder(const QDateTime& made, const QString& repeat, const QString& date, const QString& time,
                  bool notify = true)
{
    return {.id = idMadeAt(made),
            .title = QStringLiteral("Pray"),
            .date = date,
            .time = time,
            .repeat = enumFromName<Repeat>(repeat).value_or(Repeat::None),
            .notify = notify};
}

TEST(MissedReminders, TheLatestUnheardMomentOfEachWithinTwelveHours)
{
    // Far from any change of clocks in the zones the suite runs in.
    const QDateTime now = local(2025, 2, 12, 10, 0);
    // Made long before every due moment, so creation time hides nothing except in the one case
    // built to test it.
    const QDateTime longAgo = local(2025, 1, 1, 12, 0);
    // From 18:00 on 9 February to now spans several daily moments, yet only this morning's is
    // expected.
    const QDateTime lastRun = local(2025, 2, 9, 18, 0); // off for days
    struct Case {
        const char* name;
        Reminder reminder;
        std::optional<QDateTime> rung = std::nullopt; ///< what the state says was rung for it
        std::optional<QDateTime> since =
            std::nullopt; ///< when the reminders were last looked after, else `lastRun`
        std::optional<QDateTime> due = std::nullopt; ///< nothing: not missed
    };
    // Twelve hours before now is 22:00 on 11 February, which is why 21:55 falls outside and 22:05
    // inside. The weekly case is dated on a Tuesday while now is a Wednesday.
    const Case cases[] = {
        {.name = "daily: only this morning's, not the days before",
         .reminder = reminder(longAgo, "daily", "2025-01-01", "09:00"),
         .due = local(2025, 2, 12, 9, 0)},
        {.name = "a one-off this morning",
         .reminder = reminder(longAgo, "none", "2025-02-12", "08:30"),
         .due = local(2025, 2, 12, 8, 30)},
        {.name = "a one-off last night, more than twelve hours ago",
         .reminder = reminder(longAgo, "none", "2025-02-11", "21:55")},
        {.name = "a one-off last night, within twelve hours",
         .reminder = reminder(longAgo, "none", "2025-02-11", "22:05"),
         .due = local(2025, 2, 11, 22, 5)},
        {.name = "a one-off still to come", .reminder = reminder(longAgo, "none", "2025-02-12", "10:05")},
        {.name = "weekly on another weekday", .reminder = reminder(longAgo, "weekly", "2025-02-04", "09:00")},
        {.name = "made after its moment today",
         .reminder = reminder(local(2025, 2, 12, 9, 45), "daily", "", "09:00")},
        {.name = "already rung",
         .reminder = reminder(longAgo, "daily", "", "09:00"),
         .rung = local(2025, 2, 12, 9, 0)},
        {.name = "rung yesterday, missed today",
         .reminder = reminder(longAgo, "daily", "", "09:00"),
         .rung = local(2025, 2, 11, 9, 0),
         .due = local(2025, 2, 12, 9, 0)},
        {.name = "looked after since before its moment",
         .reminder = reminder(longAgo, "daily", "", "09:00"),
         .since = local(2025, 2, 12, 9, 30)},
        {.name = "silent", .reminder = reminder(longAgo, "daily", "", "09:00", false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns epoch milliseconds only when the case sets rung and the id is the reminder under
        // test; otherwise nothing counts as rung.
        const auto lastRung = [&c](const QString& id) -> std::optional<qint64> {
            if (c.rung && id == c.reminder.id) return c.rung->toMSecsSinceEpoch();
            return std::nullopt;
        };
        // Cases without since use lastRun; now and since are both given to missedReminders as
        // epoch milliseconds.
        const std::vector<MissedReminder> missed =
            missedReminders({c.reminder}, Translator(u"en"), c.since.value_or(lastRun).toMSecsSinceEpoch(),
                            now.toMSecsSinceEpoch(), lastRung, QTimeZone::systemTimeZone());
        // Cases with no due expect an empty result, for example the silent reminder whose notify
        // is false.
        if (!c.due) {
            EXPECT_TRUE(missed.empty());
            continue;
        }
        ASSERT_EQ(missed.size(), 1u);
        // dueMs is turned back into local time and compared with the expected wall time.
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(missed[0].dueMs), *c.due);
        EXPECT_EQ(missed[0].reminder.id, c.reminder.id);
        EXPECT_EQ(missed[0].item.title, QStringLiteral("Pray"));
    }
}

TEST(MissedReminders, CreationTimeComesFromTheIdWhereItReadsAsOne)
{
    const QDateTime made = local(2025, 2, 12, 9, 45);
    // A creation time written by idMadeAt reads back to the same millisecond.
    EXPECT_EQ(reminderCreatedMs(idMadeAt(made)), made.toMSecsSinceEpoch());
    // Empty text, text with characters that are not base-36 digits, the string shown and a
    // negative number are each expected to give no creation time.
    for (const char* id : {"", "not an id!", "M8K2X1", "-5"})
        EXPECT_EQ(reminderCreatedMs(QString::fromLatin1(id)), std::nullopt) << id;
}

} // namespace
} // namespace hl
