/*
 * Tests the reminder model: day keys in the yyyy-MM-dd form for local calendar days, and picking
 * the reminders that belong to one day. It also tests turning a reminder into a notification item,
 * then into a platform trigger relative to a given now. Finally it tests reading and writing the
 * stored JSON list. Reading tolerates wrong types and members it does not know. An entry read from
 * storage is written back exactly as stored until touchReminderField marks a field changed; the
 * entry is then rewritten in field order, with the unread members appended. The helpers fix the id
 * and the title "Pray", so each case states only what it varies.
 */
#include "calendar/reminder.h"
#include "i18n/catalogue.h"
#include "support/qt_printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace hl {

// Declared in namespace hl so that googletest finds it by argument-dependent lookup; a failing
// Reminder prints as its JSON.
void PrintTo(const Reminder& r, std::ostream* os)
{
    *os << reminderToJson(r).toStdString();
}

namespace {

// Repeats are written as the stored words; one this version does not know reads as none.
Repeat repeatOf(const QString& word)
{
    return enumFromName<Repeat>(word).value_or(Repeat::None);
}

// Every reminder gets the same id, so comparisons turn on the other fields. A nullopt time means
// no stored time, which is distinct from an empty string.
Reminder reminder(QString date, std::optional<QString> time, QString repeat, bool notify = true,
                  QString title = "Pray")
{
    return {.id = "m7x2k1p0",
            .title = std::move(title),
            .date = std::move(date),
            .time = std::move(time),
            .repeat = repeatOf(repeat),
            .notify = notify};
}

// Builds the item expected for a "Pray" reminder with an empty body; a nullopt dateISO stands for
// a reminder without a usable date.
NotificationItem item(std::optional<QString> dateISO, QString repeat, int hour, int minute)
{
    return {.title = "Pray",
            .body = "",
            .repeat = repeatOf(repeat),
            .hour = hour,
            .minute = minute,
            .dateISO = std::move(dateISO)};
}

TEST(DateKey, WritesAndReadsLocalCalendarDays)
{
    struct Case {
        QDate date;
        QString key;
    };
    // Keys have zero-padded four-digit years. Years outside 1 to 9999 and the null QDate give an
    // empty key, which the loop does not try to read back.
    const Case cases[] = {
        {.date = QDate(2025, 3, 9), .key = "2025-03-09"},
        {.date = QDate(2024, 2, 29), .key = "2024-02-29"},
        {.date = QDate(1, 1, 1), .key = "0001-01-01"},
        {.date = QDate(9999, 12, 31), .key = "9999-12-31"},
        {.date = QDate(10000, 1, 1), .key = ""},
        {.date = QDate(-5, 1, 1), .key = ""},
        {.date = QDate(), .key = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(localDateKey(c.date), c.key);
        if (!c.key.isEmpty()) {
            EXPECT_EQ(dateFromKey(c.key), c.date);
        }
    }
    // Every day of leap year 2024 must read back to the same date from its own key.
    for (QDate d(2024, 1, 1); d.year() == 2024; d = d.addDays(1))
        ASSERT_EQ(dateFromKey(localDateKey(d)), d) << d.toString(Qt::ISODate).toStdString();

    // Each of these is rejected: impossible days, months 13 and 0, year 0, unpadded fields, other
    // separators, surrounding spaces, a time part, empty text, a sign, and full-width digits.
    const char* notKeys[] = {"2025-02-29",       "2025-02-30", "2025-13-01", "2025-00-10",    "0000-01-01",
                             "2025-1-01",        "2025/01/01", "20250101",   " 2025-01-01",   "2025-01-01 ",
                             "2025-01-01T00:00", "",           "+025-01-01", "２０２５-01-01"};
    for (const char* k : notKeys)
        EXPECT_EQ(dateFromKey(QString::fromUtf8(k)), std::nullopt) << k;
}

TEST(DateKey, OfAMomentIsItsLocalDay)
{
    // The first hour after midnight on summer-time days of both hemispheres and on clock-change days.
    const QDate days[] = {QDate(2025, 1, 15), QDate(2025, 7, 1),  QDate(2025, 3, 9),   QDate(2025, 3, 30),
                          QDate(2025, 4, 6),  QDate(2025, 10, 5), QDate(2025, 10, 26), QDate(2025, 11, 2)};
    for (QDate day : days) {
        for (QTime time : {QTime(0, 0), QTime(0, 30), QTime(23, 59, 59)}) {
            // Built with the local spec at each time of the day, from midnight to one second
            // before the next.
            const QDateTime local(day, time);
            SCOPED_TRACE(local.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(localDateKey(local), localDateKey(day));
            // The same instant written in UTC must still key to the local day.
            EXPECT_EQ(localDateKey(local.toUTC()), localDateKey(day))
                << "the spec of the moment does not matter";
        }
    }
}

TEST(Reminders, BelongToTheirOwnDayInCreationOrder)
{
    const QList<Reminder> all = {
        reminder("2025-03-10", "18:00", "daily", true, "Evening"),
        reminder("2025-03-11", "08:00", "none", true, "Other day"),
        reminder("2025-03-10", "07:00", "none", true, "Morning"),
    };
    // Entries keep their order in the list rather than being sorted by time; the day is matched by
    // its exact key text.
    const QList<Reminder> ofDay = remindersOfDay(all, u"2025-03-10");
    ASSERT_EQ(ofDay.size(), 2);
    EXPECT_EQ(ofDay[0].title, "Evening") << "created first, listed first, whatever the time";
    EXPECT_EQ(ofDay[1].title, "Morning");
    EXPECT_TRUE(dayHasReminders(all, u"2025-03-11"));
    EXPECT_FALSE(dayHasReminders(all, u"2025-03-12")) << "a daily reminder still belongs to its own day only";
    // An unpadded key names no day, so nothing is found.
    EXPECT_TRUE(remindersOfDay(all, u"2025-3-10").isEmpty());
}

TEST(Reminders, NotificationItem)
{
    const Translator en(u"en");
    // A reminder with notify false gives no item.
    EXPECT_EQ(reminderItem(reminder("2025-03-10", "07:30", "daily", false), en), std::nullopt);

    struct Case {
        Reminder reminder;
        NotificationItem item;
    };
    // A time that is missing, empty, out of range or has no colon falls back to 9:00, while a
    // one-digit hour is accepted. An empty date gives no dateISO. The word "fortnightly" reads as
    // none on both sides.
    const Case cases[] = {
        {.reminder = reminder("2025-03-10", "07:30", "weekly"), .item = item("2025-03-10", "weekly", 7, 30)},
        {.reminder = reminder("2025-03-10", std::nullopt, "none"), .item = item("2025-03-10", "none", 9, 0)},
        {.reminder = reminder("2025-03-10", "7:05", "none"), .item = item("2025-03-10", "none", 7, 5)},
        {.reminder = reminder("2025-03-10", "", "none"), .item = item("2025-03-10", "none", 9, 0)},
        {.reminder = reminder("2025-03-10", "24:00", "none"), .item = item("2025-03-10", "none", 9, 0)},
        {.reminder = reminder("2025-03-10", "07:60", "none"), .item = item("2025-03-10", "none", 9, 0)},
        {.reminder = reminder("2025-03-10", "0730", "none"), .item = item("2025-03-10", "none", 9, 0)},
        {.reminder = reminder("", "07:30", "none"), .item = item(std::nullopt, "none", 7, 30)},
        {.reminder = reminder("2025-03-10", "07:30", "fortnightly"),
         .item = item("2025-03-10", "fortnightly", 7, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(reminderToJson(c.reminder).toStdString());
        EXPECT_EQ(reminderItem(c.reminder, en), c.item);
    }

    // A title emptied by an edit stays empty in storage; only its notification is named "New reminder".
    const std::optional<NotificationItem> untitled =
        reminderItem(reminder("2025-03-10", "07:30", "none", true, ""), en);
    ASSERT_TRUE(untitled);
    EXPECT_EQ(untitled->title, "New reminder");
    EXPECT_EQ(untitled->body, "");
}

TEST(Reminders, TriggerOfEachRepeatKind)
{
    // Now is noon on Monday 10 March 2025.
    const QDateTime now(QDate(2025, 3, 10), QTime(12, 0));
    struct Case {
        const char* name;
        NotificationItem item;
        std::optional<NotificationTrigger> trigger;
    };
    // Weekday counts from Sunday as 1 to Saturday as 7. A weekly or monthly item without a valid
    // date takes weekday 1 or day 1, and a yearly one takes today's month and day. Repeating
    // triggers ignore a future start date. A one-off needs a valid date and a time strictly after
    // now; an hour of 24 gives none.
    const Case cases[] = {
        {"daily", item("2025-03-10", "daily", 7, 30),
         NotificationTrigger{.type = TriggerType::Daily, .hour = 7, .minute = 30}},
        {"weekly on a Sunday", item("2025-03-09", "weekly", 8, 0),
         NotificationTrigger{.type = TriggerType::Weekly, .hour = 8, .minute = 0, .weekday = 1}},
        {"weekly on a Saturday", item("2025-03-15", "weekly", 8, 0),
         NotificationTrigger{.type = TriggerType::Weekly, .hour = 8, .minute = 0, .weekday = 7}},
        {"weekly on a Monday", item("2025-03-10", "weekly", 8, 0),
         NotificationTrigger{.type = TriggerType::Weekly, .hour = 8, .minute = 0, .weekday = 2}},
        {"weekly without a date", item(std::nullopt, "weekly", 8, 0),
         NotificationTrigger{.type = TriggerType::Weekly, .hour = 8, .minute = 0, .weekday = 1}},
        {"weekly with a broken date", item("someday", "weekly", 8, 0),
         NotificationTrigger{.type = TriggerType::Weekly, .hour = 8, .minute = 0, .weekday = 1}},
        {"monthly on the 31st", item("2025-01-31", "monthly", 6, 15),
         NotificationTrigger{.type = TriggerType::Monthly, .hour = 6, .minute = 15, .day = 31}},
        {"monthly without a date", item(std::nullopt, "monthly", 6, 15),
         NotificationTrigger{.type = TriggerType::Monthly, .hour = 6, .minute = 15, .day = 1}},
        {"yearly on 29 February", item("2024-02-29", "yearly", 9, 0),
         NotificationTrigger{.type = TriggerType::Yearly, .hour = 9, .minute = 0, .day = 29, .month = 2}},
        {"yearly without a date takes today", item(std::nullopt, "yearly", 9, 0),
         NotificationTrigger{.type = TriggerType::Yearly, .hour = 9, .minute = 0, .day = 10, .month = 3}},
        {"repeating from a future date starts at once", item("2030-06-01", "daily", 21, 0),
         NotificationTrigger{.type = TriggerType::Daily, .hour = 21, .minute = 0}},
        {"one-off later today", item("2025-03-10", "none", 12, 5),
         NotificationTrigger{.type = TriggerType::Date, .date = QDateTime(QDate(2025, 3, 10), QTime(12, 5))}},
        {"one-off earlier today", item("2025-03-10", "none", 11, 0), std::nullopt},
        {"one-off exactly now", item("2025-03-10", "none", 12, 0), std::nullopt},
        {"one-off yesterday", item("2025-03-09", "none", 23, 0), std::nullopt},
        {"one-off without a date", item(std::nullopt, "none", 12, 5), std::nullopt},
        {"one-off with a broken date", item("2025-02-30", "none", 12, 5), std::nullopt},
        {"unknown repeat counts as none", item("2025-03-11", "fortnightly", 7, 0),
         NotificationTrigger{.type = TriggerType::Date, .date = QDateTime(QDate(2025, 3, 11), QTime(7, 0))}},
        {"unknown repeat in the past", item("2025-03-01", "fortnightly", 7, 0), std::nullopt},
        {"one-off at an impossible hour", item("2025-03-11", "none", 24, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NotificationTrigger> t = triggerFor(c.item, now);
        // Presence has to match before the values are compared, since an absent trigger cannot be
        // dereferenced.
        ASSERT_EQ(t.has_value(), c.trigger.has_value());
        if (!t) continue;
        EXPECT_EQ(t->channelId, "prayer");
        // Comparing the type names first makes a type mismatch fail with readable names before the
        // whole trigger is compared.
        EXPECT_EQ(triggerTypeName(t->type), triggerTypeName(c.trigger->type));
        EXPECT_EQ(*t, *c.trigger);
    }
}

TEST(Reminders, YearlyWithoutDateTakesTheLocalDayOfNow)
{
    // Late on New Year's Eve the same instant is already 1 January in UTC west of Greenwich (and still
    // 31 December east of it): the local day decides.
    const QDateTime lateLocal(QDate(2025, 12, 31), QTime(23, 30));
    // The same instant is given once with the local spec and once in UTC, and both must give 31
    // December.
    for (const QDateTime& now : {lateLocal, lateLocal.toUTC()}) {
        const std::optional<NotificationTrigger> t = triggerFor(item(std::nullopt, "yearly", 9, 0), now);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->month, 12);
        EXPECT_EQ(t->day, 31);
    }
}

TEST(Reminders, OneOffOnClockChangeDaysKeepsItsWallTime)
{
    // Now lies before every tested day, so every one-off is still to come and has a trigger.
    const QDateTime now(QDate(2025, 1, 1), QTime(0, 0));
    const QDate days[] = {QDate(2025, 3, 9),  QDate(2025, 3, 30),  QDate(2025, 4, 6),
                          QDate(2025, 10, 5), QDate(2025, 10, 26), QDate(2025, 11, 2)};
    for (QDate day : days) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        for (int hour : {0, 9, 23}) {
            const std::optional<NotificationTrigger> t =
                triggerFor(item(localDateKey(day), "none", hour, 30), now);
            ASSERT_TRUE(t);
            // The trigger's date is converted to local time, so the test checks the wall time that
            // will be seen, whatever spec the trigger holds.
            const QDateTime local = t->date.toLocalTime();
            EXPECT_EQ(local.date(), day);
            EXPECT_EQ(local.time(), QTime(hour, 30));
        }
        // 02:30 does not exist where the clocks jump from 02:00 to 03:00 that night; it then fires at 03:30.
        const std::optional<NotificationTrigger> t = triggerFor(item(localDateKey(day), "none", 2, 30), now);
        ASSERT_TRUE(t);
        // A local time that does not exist gives an invalid QDateTime, which is how the test finds
        // the skipped hour in the zone it runs in.
        const bool skipped = !QDateTime(day, QTime(2, 30)).isValid();
        EXPECT_EQ(t->date.toLocalTime(), QDateTime(day, skipped ? QTime(3, 30) : QTime(2, 30)));
    }
}

// What a stored entry reads as; `kept` and `stored` are checked by the write tests below.
Reminder readBack(const char* json)
{
    // Wraps the entry in brackets to read it as a one-item list. When the list cannot be read or
    // does not have exactly one entry, the id stays "unreadable", so the comparison fails.
    const std::optional<QList<Reminder>> list = remindersFromStoredJson(QString::fromUtf8(json).prepend(u'[') + u']');
    Reminder r;
    r.id = "unreadable";
    if (list && list->size() == 1) r = list->front();
    // Clearing kept and stored makes the comparison ignore what was saved for writing back.
    r.kept.clear();
    r.stored.clear();
    return r;
}

TEST(ReminderJson, ReadsTolerantly)
{
    struct Case {
        const char* json;
        Reminder reminder;
    };
    // A numeric id is read as its text, "5". The other wrong-typed fields read as empty, absent,
    // none or false. An empty object, a string and null each read as a default Reminder.
    const Case cases[] = {
        {R"({"id":"m7x2k1p0","title":"Pray","date":"2025-03-10","time":"07:30","repeat":"weekly","notify":true})",
         reminder("2025-03-10", "07:30", "weekly", true)},
        {R"({"id":"m7x2k1p0","title":"Pray","date":"2025-03-10","repeat":"none","notify":false})",
         reminder("2025-03-10", std::nullopt, "none", false)},
        {R"({"id":"m7x2k1p0","title":"Pray","date":"2025-03-10","time":"07:30","repeat":"fortnightly","notify":true,"x":1})",
         reminder("2025-03-10", "07:30", "none", true)},
        {R"({"id":5,"title":null,"date":20250310,"time":730,"repeat":3,"notify":"1"})",
         Reminder{.id = "5", .title = "", .date = "", .time = std::nullopt, .repeat = Repeat::None, .notify = false}},
        {R"({})", Reminder{}},
        {R"("2025-03-10")", Reminder{}},
        {R"(null)", Reminder{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(readBack(c.json), c.reminder);
    }
    // A top-level object and truncated text both give nullopt rather than an empty list.
    EXPECT_EQ(remindersFromStoredJson(u"{\"id\":\"a\"}"), std::nullopt) << "not a list";
    EXPECT_EQ(remindersFromStoredJson(u"[{\"id\":\"a\"},"), std::nullopt) << "not JSON";
}

// Nothing a stored list holds is lost by writing it back: an untouched entry keeps its exact text, an edited
// one keeps the members this version cannot read, and entries that are not reminders at all stay in place.
TEST(ReminderJson, WritingBackKeepsWhatCannotBeRead)
{
    const QString stored = QString::fromUtf8(
        R"([ {"id": 1731,"title":"Vespers","x":{"b":1,"a":[2]},"date":"2025-03-10","repeat":"fortnightly","notify":true}, 3,)"
        R"("x",{"id":"b","title":"Lauds","date":"2025-03-11","notify":false}])");
    std::optional<QList<Reminder>> list = remindersFromStoredJson(stored);
    ASSERT_TRUE(list);
    // The number 3 and the string "x" count as entries too, and they are kept in their places.
    ASSERT_EQ(list->size(), 4);
    EXPECT_EQ((*list)[0].id, "1731") << "a numeric id still names its reminder";
    // Written back untouched, each entry keeps its exact text, such as the space after "id":,
    // while only the whitespace between entries is dropped.
    EXPECT_EQ(remindersToJson(*list),
              QString::fromUtf8(
                  R"([{"id": 1731,"title":"Vespers","x":{"b":1,"a":[2]},"date":"2025-03-10","repeat":"fortnightly","notify":true},3,)"
                  R"("x",{"id":"b","title":"Lauds","date":"2025-03-11","notify":false}])"));

    Reminder& vespers = (*list)[0];
    vespers.title = "Evening prayer";
    // Once the title is touched, the entry is rewritten. The id stays a number, "fortnightly"
    // stays as stored, the missing time stays out and the unknown member x is appended last.
    touchReminderField(vespers, u"title");
    EXPECT_EQ(reminderToJson(vespers),
              QString::fromUtf8(R"({"id":1731,"title":"Evening prayer","date":"2025-03-10","repeat":"fortnightly",)"
                                R"("notify":true,"x":{"b":1,"a":[2]}})"));
    vespers.repeat = Repeat::Daily;
    touchReminderField(vespers, u"repeat");
    // Touching repeat writes the new word in place of the stored one.
    EXPECT_TRUE(reminderToJson(vespers).contains(QLatin1String(R"("repeat":"daily")")));
}

TEST(ReminderJson, WritesFieldsInOrderAndRoundTrips)
{
    const Reminder withTime = reminder("2025-03-10", "07:30", "daily", true);
    const Reminder withoutTime = reminder("2025-03-10", std::nullopt, "none", false);
    // Fields are written in the order id, title, date, time, repeat, notify, and time is left out
    // when it is nullopt.
    EXPECT_EQ(
        reminderToJson(withTime),
        R"({"id":"m7x2k1p0","title":"Pray","date":"2025-03-10","time":"07:30","repeat":"daily","notify":true})");
    EXPECT_EQ(reminderToJson(withoutTime),
              R"({"id":"m7x2k1p0","title":"Pray","date":"2025-03-10","repeat":"none","notify":false})");
    EXPECT_EQ(remindersToJson({}), "[]");

    // The quote, backslash, newline, tab and the control character must come out as escapes, while
    // the other non-ASCII characters stay as text.
    const QString title = QString::fromUtf8("Say \"grace\"\\ then\n\tpray \u0001 — 祈祷 🕊");
    const QList<Reminder> list = {withTime, withoutTime,
                                  reminder("2025-03-11", "21:00", "yearly", true, title)};
    const QString text = remindersToJson(list);
    EXPECT_TRUE(text.contains(QStringLiteral(R"(Say \"grace\"\\ then\n\tpray \u0001 — 祈祷 🕊)")))
        << text.toStdString();
    std::optional<QList<Reminder>> read = remindersFromStoredJson(text);
    ASSERT_TRUE(read);
    // Entries read from storage carry their stored text and the built list carries none, so stored
    // is cleared before the two are compared.
    for (Reminder& r : *read)
        r.stored.clear();
    EXPECT_EQ(*read, list) << "a missing time stays missing";

    // A lone surrogate cannot be written as UTF-8, so it goes out as an escape.
    Reminder broken = withTime;
    // 0xd800 on its own is a high surrogate with no low one following it.
    broken.title = QString(QChar(0xd800)) + u'x';
    EXPECT_TRUE(reminderToJson(broken).contains(QLatin1String(R"("title":"\ud800x")")));
}

} // namespace
} // namespace hl
