/*
 * Tests the iCalendar export. calendarFile turns a CalendarFileRequest (years, tradition,
 * reminders, translator, stamp) into bytes, and libical parses them back so the tests inspect real
 * components instead of raw text. Feasts must come out as all-day events whose UIDs stay the same
 * across exports, and lines must follow the folding and escaping rules. Each exported reminder's
 * recurrence is expanded by libical and compared with the times the app's own notification
 * triggers fire. writeCalendarFile is checked for writing the same bytes and for reporting a
 * missing folder without creating it.
 */
#include "calendar/calendar_file.h"

#include "calendar/liturgical.h"
#include "platform/notification_schedule.h"
#include "support/qt_printers.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace hl {
namespace {

// Owns the parsed root component, and the deleter frees it through libical when Parsed goes away.
// The pointers from events() point into that tree and must not outlive it.
struct Parsed {
    struct Free {
        void operator()(icalcomponent* c) const { icalcomponent_free(c); }
    };
    std::unique_ptr<icalcomponent, Free> calendar;

    // A failed parse leaves calendar null, which each test asserts against before use. constData
    // supplies the NUL-terminated text that libical reads.
    explicit Parsed(const QByteArray& text)
        : calendar(icalparser_parse_string(text.constData()))
    {
    }
    std::vector<icalcomponent*> events() const
    {
        std::vector<icalcomponent*> out;
        // Collects the VEVENT children in file order. The feast test relies on that order to pair
        // events with expected feasts by index.
        for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT))
            out.push_back(e);
        return out;
    }
};

QString uidOf(icalcomponent* event)
{
    return QString::fromUtf8(icalcomponent_get_uid(event));
}

QDate dateOf(icaltimetype t)
{
    // Keeps only the date fields, so it serves both all-day values and date-times.
    return QDate(t.year, t.month, t.day);
}

QDateTime wallTime(icaltimetype t)
{
    // Builds a local wall time from the raw fields and ignores any zone on the value, so times
    // compare as written in the file.
    return QDateTime(dateOf(t), QTime(t.hour, t.minute, t.second));
}

Reminder reminder(const char* id, const QString& title, const char* date, const char* time, Repeat repeat,
                  bool notify)
{
    // Date and time stay text here, so tests can pass an impossible day such as 30 February, or an
    // empty time.
    return {.id = id,
            .title = title,
            .date = date,
            .time = QString::fromLatin1(time),
            .repeat = repeat,
            .notify = notify};
}

CalendarFileRequest germanOrthodoxRequest()
{
    // Five years from 2026 in the old Orthodox tradition with the extra feasts, German texts and a
    // fixed stamp, so the output depends only on the request.
    return {.firstYear = 2026,
            .years = 5,
            .calendar = {.tradition = Tradition::OrthodoxOld, .moreFeasts = true},
            .reminders = {},
            .tr = Translator(u"de"),
            .stamp = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
}

TEST(CalendarFile, FeastsOfFiveYearsAsAllDayEventsWithStableUids)
{
    const CalendarFileRequest request = germanOrthodoxRequest();
    const QByteArray text = calendarFile(request);
    const Parsed parsed(text);
    ASSERT_TRUE(parsed.calendar);
    EXPECT_STREQ(icalproperty_get_version(
                     icalcomponent_get_first_property(parsed.calendar.get(), ICAL_VERSION_PROPERTY)),
                 "2.0");
    EXPECT_NE(icalcomponent_get_first_property(parsed.calendar.get(), ICAL_PRODID_PROPERTY), nullptr);

    QList<Feast> expected;
    // Expected feasts are joined year by year, and events are matched to them by index, so the
    // export must keep the same order.
    for (int year = 2026; year <= 2030; ++year)
        expected += feastsOfYear(year, request.calendar);
    const std::vector<icalcomponent*> events = parsed.events();
    ASSERT_EQ(events.size(), size_t(expected.size()));
    std::set<QString> uids;
    for (size_t i = 0; i < events.size(); ++i) {
        const Feast& feast = expected[qsizetype(i)];
        SCOPED_TRACE(feast.key.toStdString() + " " + feast.date.toString(Qt::ISODate).toStdString());
        const icaltimetype start = icalcomponent_get_dtstart(events[i]);
        EXPECT_TRUE(start.is_date);
        EXPECT_EQ(dateOf(start), feast.date);
        EXPECT_EQ(dateOf(icalcomponent_get_dtend(events[i])), feast.date.addDays(1));
        EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(events[i])),
                  request.tr.t(QStringLiteral("fest.%1.name").arg(feast.key)));
        // The description only has to end with the feast's rule text, which leaves room for other
        // text before it.
        EXPECT_TRUE(QString::fromUtf8(icalcomponent_get_description(events[i]))
                        .endsWith(request.tr.t(feastRuleKey(feast))));
        EXPECT_TRUE(uids.insert(uidOf(events[i])).second) << "UIDs are unique";
    }
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(events[0])), "Weihnachten");
    // In the old tradition the first event is Christmas on the civil 7 January, the Julian 25
    // December.
    EXPECT_EQ(dateOf(icalcomponent_get_dtstart(events[0])), QDate(2026, 1, 7));

    // Made again a year later, the same feasts keep their UIDs, so a calendar updates instead of doubling.
    CalendarFileRequest later = request;
    // Moving the stamp on by a year keeps the check from depending on the stamp being unchanged.
    later.stamp = later.stamp.addYears(1);
    later.firstYear = 2027;
    const Parsed again(calendarFile(later));
    std::set<QString> overlap;
    for (icalcomponent* e : again.events())
        if (uids.contains(uidOf(e))) overlap.insert(uidOf(e));
    // The later file covers 2027 to 2031. Every UID except 2026's should recur, and 2031's new
    // UIDs are not counted.
    EXPECT_EQ(overlap.size(), size_t(expected.size() - feastsOfYear(2026, request.calendar).size()));
}

TEST(CalendarFile, LinesAreFoldedCrlfAndTextsEscaped)
{
    CalendarFileRequest request = germanOrthodoxRequest();
    request.years = 1;
    // Mixes the characters that need escaping (semicolon, comma, backslash, newline) with many
    // multi-byte characters, so folds must fall close to UTF-8 sequences.
    const QString awkward = QString::fromUtf8(
        "Vespers; then, \"Compline\" \\ at home\nsecond line · 晚祷与夜祷，为家人、朋友和邻舍祷告，"
        "愿主的平安常在我们中间，直到永远。");
    request.reminders = {reminder("m7l1k1a1", awkward, "2026-03-01", "21:00", Repeat::Weekly, true)};
    const QByteArray text = calendarFile(request);

    ASSERT_TRUE(text.endsWith("\r\n"));
    const QList<QByteArray> lines = text.split('\n');
    // Splitting on LF leaves each line's CR in place. The empty piece after the final CRLF is
    // skipped, and the limit of 75 does not count the CR.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r')) << "line " << i << " ends with CRLF";
        EXPECT_LE(lines[i].size() - 1, 75) << "line " << i << ": " << lines[i].toStdString();
        // A fold never splits a UTF-8 sequence: every line is valid UTF-8 on its own.
        EXPECT_FALSE(QString::fromUtf8(lines[i]).contains(QChar::ReplacementCharacter)) << "line " << i;
    }
    // In the file, semicolon, comma and backslash get a backslash, and the newline becomes
    // backslash-n, while double quotes stay as they are.
    EXPECT_TRUE(text.contains("SUMMARY;LANGUAGE=de:Vespers\\; then\\, \"Compline\" \\\\ at home\\nsecond"));

    const Parsed parsed(text);
    ASSERT_TRUE(parsed.calendar);
    const std::vector<icalcomponent*> events = parsed.events();
    ASSERT_FALSE(events.empty());
    // Reading back through libical unfolds and unescapes, so the reminder's summary, the last
    // event, equals the original text.
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(events.back())), awkward);
}

// Every occurrence of the reminders' events from `from` for a year, by libical's expansion of the RRULEs.
std::map<QString, QList<QDateTime>> expandedByLibical(const Parsed& parsed, const QDateTime& from)
{
    const QDateTime until = from.addYears(1);
    std::map<QString, QList<QDateTime>> out;
    for (icalcomponent* e : parsed.events()) {
        // Feast events and reminder events without an alarm are skipped. Every other reminder
        // event gets an entry even when none of its occurrences falls in the window.
        if (!uidOf(e).startsWith(u"reminder-") ||
            !icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT))
            continue;
        QList<QDateTime>& moments = out[uidOf(e)];
        const icaltimetype start = icalcomponent_get_dtstart(e);
        icalproperty* rrule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
        if (!rrule) {
            // A one-off event counts only if it is strictly after from and strictly before until.
            if (wallTime(start) > from && wallTime(start) < until) moments << wallTime(start);
            continue;
        }
        // libical starts iterating at DTSTART, so earlier occurrences are passed over one by one.
        // The loop stops at the first one at or past until.
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it)) {
            if (wallTime(t) >= until) break;
            if (wallTime(t) > from) moments << wallTime(t);
        }
        icalrecur_iterator_free(it);
    }
    return out;
}

// The same from the reminders' own notification triggers, as the schedule fires them.
std::map<QString, QList<QDateTime>> firedByTriggers(const QList<Reminder>& reminders, const QDateTime& from,
                                                    const Translator& tr)
{
    const QDateTime until = from.addYears(1);
    std::map<QString, QList<QDateTime>> out;
    for (const Reminder& r : reminders) {
        const std::optional<NotificationItem> item = reminderItem(r, tr);
        if (!item) continue;
        // Keyed in the same UID form as the export, so the two maps compare directly. The entry
        // exists even when no trigger follows.
        QList<QDateTime>& moments = out[QStringLiteral("reminder-%1@horalume").arg(r.id)];
        const std::optional<NotificationTrigger> trigger = triggerFor(*item, from);
        if (!trigger) continue;
        // Each search starts from the previous fire time, so it must return a strictly later time
        // for the loop to end. Only date and time are kept, to match wallTime.
        for (std::optional<QDateTime> t = nextFireTime(*trigger, from, from, QTimeZone::systemTimeZone());
             t && *t < until; t = nextFireTime(*trigger, *t, from, QTimeZone::systemTimeZone()))
            moments << QDateTime(t->date(), t->time());
    }
    return out;
}

TEST(CalendarFile, ReminderRecurrencesEqualTheirNotifications)
{
    // The window runs for one year from 10:00 on 9 March 2025.
    const QDateTime now(QDate(2025, 3, 9), QTime(10, 0));
    const QList<Reminder> reminders = {
        reminder("daily", "Lauds", "2025-03-01", "07:15", Repeat::Daily, true),
        reminder("weekly", "Choir", "2025-03-05", "19:30", Repeat::Weekly, true),
        reminder("monthly31", "Alms", "2024-01-31", "08:00", Repeat::Monthly, true),
        reminder("leapday", "Leap", "2024-02-29", "09:00", Repeat::Yearly, true),
        reminder("yearly", "Name day", "2024-11-30", "", Repeat::Yearly, true), // no time: 09:00
        reminder("once", "Retreat", "2025-06-01", "18:30", Repeat::None, true),
        reminder("past", "Done", "2025-01-01", "18:30", Repeat::None, true),
        reminder("quiet", "No alarm", "2025-03-05", "12:00", Repeat::Weekly, false),
    };
    const CalendarFileRequest request{.firstYear = 2025,
                                      .years = 1,
                                      .calendar = {},
                                      .reminders = reminders,
                                      .tr = Translator(u"en"),
                                      .stamp = now};
    const Parsed parsed(calendarFile(request));
    ASSERT_TRUE(parsed.calendar);

    const auto byLibical = expandedByLibical(parsed, now);
    const auto byTriggers = firedByTriggers(reminders, now, request.tr);
    EXPECT_EQ(byLibical, byTriggers);
    // The 07:15 on 9 March 2025 is already past, so firing runs from 10 March 2025 to 9 March
    // 2026. That is 365 days, since the window holds no 29 February.
    EXPECT_EQ(byTriggers.at("reminder-daily@horalume").size(), 365);
    // Worked: 31 March, May, July, August, October and December 2025 plus 31 January 2026 give 7.
    EXPECT_EQ(byTriggers.at("reminder-monthly31@horalume").size(), 7) << "months without a 31st are skipped";
    EXPECT_TRUE(byTriggers.at("reminder-leapday@horalume").isEmpty()) << "no 29 February until 2028";
    EXPECT_EQ(byTriggers.at("reminder-once@horalume"),
              QList<QDateTime>{QDateTime(QDate(2025, 6, 1), QTime(18, 30))});

    // Every reminder that names a day is exported; only those that notify carry an alarm.
    int reminderEvents = 0;
    for (icalcomponent* e : parsed.events()) {
        if (!uidOf(e).startsWith(u"reminder-")) continue;
        ++reminderEvents;
        const bool hasAlarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT) != nullptr;
        EXPECT_EQ(hasAlarm, uidOf(e) != u"reminder-quiet@horalume") << uidOf(e).toStdString();
    }
    // Every reminder here names a valid day, including the past one that never fires, so each
    // gives exactly one event.
    EXPECT_EQ(reminderEvents, reminders.size());
}

TEST(CalendarFile, RemindersThatNameNoDayAreLeftOutAndAFailedWriteSaysWhy)
{
    Reminder opaque;
    opaque.stored = QStringLiteral("42");
    CalendarFileRequest request = germanOrthodoxRequest();
    request.years = 1;
    // One reminder carries only stored text and the other is dated 30 February. Neither names a
    // real day, so the file holds only the feasts.
    request.reminders = {opaque, reminder("bad", "x", "2025-02-30", "08:00", Repeat::None, true)};
    const Parsed parsed(calendarFile(request));
    EXPECT_EQ(parsed.events().size(), size_t(feastsOfYear(2026, request.calendar).size()));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("feasts.ics"));
    ASSERT_EQ(writeCalendarFile(path, request), WriteFailure::None);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file on disk is byte for byte what calendarFile returns.
    EXPECT_EQ(written.readAll(), calendarFile(request));
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/x.ics"));
    // A path under folders that do not exist fails with NoFolder.
    EXPECT_EQ(writeCalendarFile(nowhere, request), WriteFailure::NoFolder);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(nowhere).absolutePath())) << "the folder is not made";
}

} // namespace
} // namespace hl
