/*
 * Checks nextFireTime, which gives the first moment strictly after a given instant at which a
 * trigger fires in a time zone, and isWellFormed, which rejects triggers that name no real moment.
 * Small helpers build each kind of trigger with only its own fields named. Repeating triggers are
 * first run through calendar edge cases in three zones. They are then run through days when the
 * clock jumps or repeats, where expected instants carry explicit UTC offsets. One-off triggers are
 * checked for firing once and never in the past, and malformed triggers for getting no fire time.
 */
#include "platform/notification_schedule.h"
#include "support/qt_printers.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace hl {
namespace {

// Zones with spring-forward and fall-back days in different months and hemispheres.
constexpr const char* kZones[] = {"America/New_York", "Europe/Berlin", "Australia/Sydney"};

// Fields not named in a helper's designated initializer keep the defaults NotificationTrigger
// gives them.
NotificationTrigger daily(int hour, int minute)
{
    return {.type = TriggerType::Daily, .hour = hour, .minute = minute};
}
// weekday counts from 1 for Sunday to 7 for Saturday, as the cases below use it.
NotificationTrigger weekly(int weekday, int hour, int minute)
{
    return {.type = TriggerType::Weekly, .hour = hour, .minute = minute, .weekday = weekday};
}
NotificationTrigger monthly(int day, int hour, int minute)
{
    return {.type = TriggerType::Monthly, .hour = hour, .minute = minute, .day = day};
}
NotificationTrigger yearly(int month, int day, int hour, int minute)
{
    return {.type = TriggerType::Yearly, .hour = hour, .minute = minute, .day = day, .month = month};
}
// The moment keeps whatever zone it carries; the default QDateTime() gives the malformed trigger
// of the last test.
NotificationTrigger once(const QDateTime& moment)
{
    return {.type = TriggerType::Date, .date = moment};
}
// The seconds are counted from the scheduling moment passed as nextFireTime's third argument, not
// from the after instant.
NotificationTrigger interval(qint64 seconds)
{
    return {.type = TriggerType::TimeInterval, .seconds = seconds};
}

/// A wall-clock reading, placed in a zone by the test.
struct Wall {
    // Wall holds no zone, so one case table can be placed in each zone in turn.
    QDate date;
    QTime time;
};

/// An instant written as a wall reading with its UTC offset, as a reader of the zone's clocks would see it.
QDateTime at(int y, int mo, int d, int h, int mi, int offsetHours)
{
    // A fixed offset names one instant even where the zone's wall clock skips or repeats that
    // reading: at(2025, 3, 9, 2, 30, -5) is 07:30 UTC, which New York shows as 03:30 EDT.
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::OffsetFromUTC, offsetHours * 3600);
}

TEST(NotificationSchedule, RepeatingTriggersFollowTheCalendarInEveryZone)
{
    struct Case {
        const char* name;
        NotificationTrigger trigger;
        Wall after;
        std::optional<Wall> expected;
    };
    // The wall readings stay clear of the hours the zones skip or repeat, so each names one
    // instant in every zone. A trigger at the after moment itself moves to the next period, a
    // missing month day skips that month, and 29 February goes from 2096 to 2104, as 2100 is no
    // leap year.
    const Case cases[] = {
        {.name = "daily, later today",
         .trigger = daily(9, 0),
         .after = {QDate(2025, 1, 15), QTime(8, 59)},
         .expected = Wall{QDate(2025, 1, 15), QTime(9, 0)}},
        {.name = "daily, at the moment itself: the next day",
         .trigger = daily(9, 0),
         .after = {QDate(2025, 1, 15), QTime(9, 0)},
         .expected = Wall{QDate(2025, 1, 16), QTime(9, 0)}},
        {.name = "daily, into the new year",
         .trigger = daily(23, 59),
         .after = {QDate(2025, 12, 31), QTime(23, 59, 30)},
         .expected = Wall{QDate(2026, 1, 1), QTime(23, 59)}},
        {.name = "weekly Sunday (1), a week on",
         .trigger = weekly(1, 7, 0),
         .after = {QDate(2025, 1, 19), QTime(7, 0)},
         .expected = Wall{QDate(2025, 1, 26), QTime(7, 0)}},
        {.name = "weekly Saturday (7)",
         .trigger = weekly(7, 20, 0),
         .after = {QDate(2025, 1, 19), QTime(12, 0)},
         .expected = Wall{QDate(2025, 1, 25), QTime(20, 0)}},
        {.name = "weekly Wednesday (4), later the same day",
         .trigger = weekly(4, 10, 0),
         .after = {QDate(2025, 1, 15), QTime(9, 0)},
         .expected = Wall{QDate(2025, 1, 15), QTime(10, 0)}},
        {.name = "monthly 31st skips April",
         .trigger = monthly(31, 9, 0),
         .after = {QDate(2025, 3, 31), QTime(9, 0)},
         .expected = Wall{QDate(2025, 5, 31), QTime(9, 0)}},
        {.name = "monthly 31st skips February",
         .trigger = monthly(31, 9, 0),
         .after = {QDate(2025, 1, 31), QTime(10, 0)},
         .expected = Wall{QDate(2025, 3, 31), QTime(9, 0)}},
        {.name = "monthly 30th skips February",
         .trigger = monthly(30, 9, 0),
         .after = {QDate(2025, 1, 30), QTime(10, 0)},
         .expected = Wall{QDate(2025, 3, 30), QTime(9, 0)}},
        {.name = "monthly 29th skips a common February",
         .trigger = monthly(29, 9, 0),
         .after = {QDate(2025, 1, 29), QTime(10, 0)},
         .expected = Wall{QDate(2025, 3, 29), QTime(9, 0)}},
        {.name = "monthly 29th keeps a leap February",
         .trigger = monthly(29, 9, 0),
         .after = {QDate(2024, 1, 29), QTime(10, 0)},
         .expected = Wall{QDate(2024, 2, 29), QTime(9, 0)}},
        {.name = "monthly 1st at midnight, from the last minute of the month",
         .trigger = monthly(1, 0, 0),
         .after = {QDate(2025, 1, 31), QTime(23, 59)},
         .expected = Wall{QDate(2025, 2, 1), QTime(0, 0)}},
        {.name = "yearly 29 February waits for the next leap year",
         .trigger = yearly(2, 29, 9, 0),
         .after = {QDate(2024, 2, 29), QTime(9, 0)},
         .expected = Wall{QDate(2028, 2, 29), QTime(9, 0)}},
        {.name = "yearly 29 February skips 2100, which is not a leap year",
         .trigger = yearly(2, 29, 9, 0),
         .after = {QDate(2096, 3, 1), QTime(0, 0)},
         .expected = Wall{QDate(2104, 2, 29), QTime(9, 0)}},
        {.name = "yearly, later the same day",
         .trigger = yearly(12, 25, 8, 0),
         .after = {QDate(2025, 12, 25), QTime(7, 59)},
         .expected = Wall{QDate(2025, 12, 25), QTime(8, 0)}},
        {.name = "yearly, at the moment itself: next year",
         .trigger = yearly(12, 25, 8, 0),
         .after = {QDate(2025, 12, 25), QTime(8, 0)},
         .expected = Wall{QDate(2026, 12, 25), QTime(8, 0)}},
    };
    for (const char* zoneId : kZones) {
        const QTimeZone zone(zoneId);
        ASSERT_TRUE(zone.isValid()) << zoneId;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zoneId) + ": " + c.name);
            const QDateTime after(c.after.date, c.after.time, zone);
            // The same instant is given as after and as the scheduling moment.
            const std::optional<QDateTime> next = nextFireTime(c.trigger, after, after, zone);
            ASSERT_TRUE(next.has_value());
            // QDateTime equality compares instants, so this holds whatever zone or offset the
            // result is expressed in; the wall reading is checked on its own afterwards.
            EXPECT_EQ(*next, QDateTime(c.expected->date, c.expected->time, zone));
            EXPECT_EQ(next->toTimeZone(zone).time(), c.expected->time)
                << "the wall clock reads the trigger's time";
        }
    }
}

TEST(NotificationSchedule, SkippedWallTimesFireAfterTheJumpAndDoubledOnesFireOnce)
{
    struct Case {
        const char* name;
        const char* zone;
        NotificationTrigger trigger;
        QDateTime after;
        QDateTime expected;
    };
    // A skipped wall time fires at that reading under the offset in force before the jump, an hour
    // later by the clock. A doubled wall time fires only at its first occurrence. New York,
    // 2025-11-02: 01:30 EDT is 05:30 UTC and 01:30 EST is 06:30 UTC. From 01:30 or 01:45 EDT the
    // next fire is 2025-11-03 01:30 EST, never the 06:30 UTC one. Sydney's skipped 02:30 at +10 is
    // 16:30 UTC the day before, shown as 03:30 AEDT.
    const Case cases[] = {
        // New York: 2025-03-09 02:00 EST → 03:00 EDT; 2025-11-02 02:00 EDT → 01:00 EST.
        {.name = "skipped 02:30 is read at the offset before the jump (03:30 EDT)",
         .zone = "America/New_York",
         .trigger = daily(2, 30),
         .after = at(2025, 3, 8, 12, 0, -5),
         .expected = at(2025, 3, 9, 2, 30, -5)},
        {.name = "the day after a skipped time, back at 02:30",
         .zone = "America/New_York",
         .trigger = daily(2, 30),
         .after = at(2025, 3, 9, 2, 30, -5),
         .expected = at(2025, 3, 10, 2, 30, -4)},
        {.name = "weekly on the spring-forward Sunday",
         .zone = "America/New_York",
         .trigger = weekly(1, 2, 15),
         .after = at(2025, 3, 8, 12, 0, -5),
         .expected = at(2025, 3, 9, 2, 15, -5)},
        {.name = "doubled 01:30 fires at the first (EDT)",
         .zone = "America/New_York",
         .trigger = daily(1, 30),
         .after = at(2025, 11, 1, 12, 0, -4),
         .expected = at(2025, 11, 2, 1, 30, -4)},
        {.name = "once it fired, the second 01:30 (EST) is not another",
         .zone = "America/New_York",
         .trigger = daily(1, 30),
         .after = at(2025, 11, 2, 1, 30, -4),
         .expected = at(2025, 11, 3, 1, 30, -5)},
        {.name = "between the two 01:30s",
         .zone = "America/New_York",
         .trigger = daily(1, 30),
         .after = at(2025, 11, 2, 1, 45, -4),
         .expected = at(2025, 11, 3, 1, 30, -5)},
        {.name = "yearly on the fall-back day",
         .zone = "America/New_York",
         .trigger = yearly(11, 2, 1, 30),
         .after = at(2025, 6, 1, 12, 0, -4),
         .expected = at(2025, 11, 2, 1, 30, -4)},
        // Berlin: 2025-03-30 02:00 CET → 03:00 CEST; 2025-10-26 03:00 CEST → 02:00 CET.
        {.name = "Berlin, skipped 02:30",
         .zone = "Europe/Berlin",
         .trigger = daily(2, 30),
         .after = at(2025, 3, 29, 12, 0, 1),
         .expected = at(2025, 3, 30, 2, 30, 1)},
        {.name = "Berlin, monthly on the spring-forward day",
         .zone = "Europe/Berlin",
         .trigger = monthly(30, 2, 30),
         .after = at(2025, 3, 1, 0, 0, 1),
         .expected = at(2025, 3, 30, 2, 30, 1)},
        {.name = "Berlin, doubled 02:30 fires at the first (CEST)",
         .zone = "Europe/Berlin",
         .trigger = daily(2, 30),
         .after = at(2025, 10, 25, 12, 0, 2),
         .expected = at(2025, 10, 26, 2, 30, 2)},
        {.name = "Berlin, and not at the second",
         .zone = "Europe/Berlin",
         .trigger = daily(2, 30),
         .after = at(2025, 10, 26, 2, 30, 2),
         .expected = at(2025, 10, 27, 2, 30, 1)},
        // Sydney: 2025-04-06 03:00 AEDT → 02:00 AEST; 2025-10-05 02:00 AEST → 03:00 AEDT.
        {.name = "Sydney, skipped 02:30",
         .zone = "Australia/Sydney",
         .trigger = daily(2, 30),
         .after = at(2025, 10, 4, 12, 0, 10),
         .expected = at(2025, 10, 5, 2, 30, 10)},
        {.name = "Sydney, doubled 02:30 fires at the first (AEDT)",
         .zone = "Australia/Sydney",
         .trigger = daily(2, 30),
         .after = at(2025, 4, 5, 12, 0, 11),
         .expected = at(2025, 4, 6, 2, 30, 11)},
        {.name = "Sydney, and not at the second",
         .zone = "Australia/Sydney",
         .trigger = daily(2, 30),
         .after = at(2025, 4, 6, 2, 30, 11),
         .expected = at(2025, 4, 7, 2, 30, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        // The optional result is compared straight to the expected instant, so a missing fire time
        // fails the case as well.
        EXPECT_EQ(nextFireTime(c.trigger, c.after, c.after, zone), c.expected);
    }
}

TEST(NotificationSchedule, OneOffsFireOnceAndNeverInThePast)
{
    const QTimeZone zone("Europe/Berlin");
    const QDateTime noon(QDate(2025, 6, 1), QTime(12, 0), zone);
    // scheduled is the moment an interval counts from; every case passes it as the scheduling
    // argument while after varies.
    const QDateTime scheduled(QDate(2025, 1, 15), QTime(10, 0), zone);
    struct Case {
        const char* name;
        NotificationTrigger trigger;
        QDateTime after;
        std::optional<QDateTime> expected;
    };
    // A one-off at exactly after gives nothing, as does one already past. An interval fires at
    // scheduled plus 300 s even from 1 ms before, and gives nothing from that moment on. The
    // largest qint64 count of seconds lies past any moment QDateTime can hold, so it yields
    // nothing.
    const Case cases[] = {
        {.name = "date ahead", .trigger = once(noon), .after = noon.addDays(-31), .expected = noon},
        {.name = "date at the moment itself", .trigger = once(noon), .after = noon, .expected = std::nullopt},
        {.name = "date past", .trigger = once(noon), .after = noon.addSecs(1), .expected = std::nullopt},
        {.name = "interval from its scheduling",
         .trigger = interval(300),
         .after = scheduled,
         .expected = scheduled.addSecs(300)},
        {.name = "interval a millisecond before",
         .trigger = interval(300),
         .after = scheduled.addMSecs(299'999),
         .expected = scheduled.addSecs(300)},
        {.name = "interval once only",
         .trigger = interval(300),
         .after = scheduled.addSecs(300),
         .expected = std::nullopt},
        {.name = "interval beyond every representable moment",
         .trigger = interval(std::numeric_limits<qint64>::max()),
         .after = scheduled,
         .expected = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextFireTime(c.trigger, c.after, scheduled, zone), c.expected);
    }
}

TEST(NotificationSchedule, TriggersNamingNoRealMomentAreRejected)
{
    struct Case {
        const char* name;
        NotificationTrigger trigger;
        bool wellFormed;
    };
    // Hours run 0 to 23 and minutes 0 to 59. Weekdays run 1 to 7 and monthly days 1 to 31. A
    // yearly date must exist in some year, so 29 February passes while 30 February and 31 April
    // fail. An interval needs at least one second, and a one-off needs a valid date.
    const Case cases[] = {
        {.name = "23:59", .trigger = daily(23, 59), .wellFormed = true},
        {.name = "hour 24", .trigger = daily(24, 0), .wellFormed = false},
        {.name = "minute 60", .trigger = daily(9, 60), .wellFormed = false},
        {.name = "negative minute", .trigger = daily(9, -1), .wellFormed = false},
        {.name = "weekday 0", .trigger = weekly(0, 9, 0), .wellFormed = false},
        {.name = "weekday 8", .trigger = weekly(8, 9, 0), .wellFormed = false},
        {.name = "monthly day 0", .trigger = monthly(0, 9, 0), .wellFormed = false},
        {.name = "monthly day 32", .trigger = monthly(32, 9, 0), .wellFormed = false},
        {.name = "29 February", .trigger = yearly(2, 29, 9, 0), .wellFormed = true},
        {.name = "30 February", .trigger = yearly(2, 30, 9, 0), .wellFormed = false},
        {.name = "31 April", .trigger = yearly(4, 31, 9, 0), .wellFormed = false},
        {.name = "month 13", .trigger = yearly(13, 1, 9, 0), .wellFormed = false},
        {.name = "interval 1 s", .trigger = interval(1), .wellFormed = true},
        {.name = "interval 0 s", .trigger = interval(0), .wellFormed = false},
        {.name = "no date", .trigger = once(QDateTime()), .wellFormed = false},
    };
    const QTimeZone zone("Europe/Berlin");
    const QDateTime after(QDate(2025, 1, 15), QTime(10, 0), zone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isWellFormed(c.trigger), c.wellFormed);
        // A malformed trigger also gets no fire time, while a well-formed one gets one; from
        // 2025-01-15 the yearly 29 February finds 2028-02-29.
        EXPECT_EQ(nextFireTime(c.trigger, after, after, zone).has_value(), c.wellFormed);
    }
}

} // namespace
} // namespace hl
