#include "platform/notification_schedule.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <limits>

namespace hl {

namespace {

constexpr qint64 kMsPerDay = 86'400'000;
constexpr qint64 kUnixEpochJulianDay = 2'440'588;
// A leap year, so that every month has the most days it can ever have.
constexpr int kLeapYear = 2000;

bool isTimeOfDay(const NotificationTrigger& t)
{
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59;
}

QDateTime fromUtcMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// The local moment in `zone` at which the wall clock reads `time` on `date`. Qt's own reading of a skipped or
// doubled wall time has changed between versions, so both are resolved here. Offsets change at most once in
// any two days in every zone of the time-zone database, so the offsets a day before and a day after are the
// only ones the wall time can have been read with.
QDateTime wallMoment(QDate date, QTime time, const QTimeZone& zone)
{
    // The wall reading as if it were UTC.
    const qint64 wallMs =
        (date.toJulianDay() - kUnixEpochJulianDay) * kMsPerDay + time.msecsSinceStartOfDay();
    const int offsetBefore = zone.offsetFromUtc(fromUtcMs(wallMs - kMsPerDay));
    const int offsetAfter = zone.offsetFromUtc(fromUtcMs(wallMs + kMsPerDay));
    std::optional<qint64> first;
    for (const int offset : {offsetBefore, offsetAfter}) {
        const qint64 candidate = wallMs - qint64(offset) * 1000;
        // An offset counts only if the zone is really at it then; both do in the doubled hour of a fall-back
        // day, where the earlier reading is the first time the wall clock shows this time.
        if (zone.offsetFromUtc(fromUtcMs(candidate)) == offset && (!first || candidate < *first))
            first = candidate;
    }
    // Neither: the clocks skip this wall time. Read with the offset before the jump, it falls as much after
    // the jump as the wall time lies after its start, the same instant a one-off reminder is given.
    return QDateTime::fromMSecsSinceEpoch(first.value_or(wallMs - qint64(offsetBefore) * 1000), zone);
}

// The first moment after `after` among the days `candidate(0)`, `candidate(1)`, ... (ascending; nothing for a
// day that does not match), looking at `count` of them.
template <typename Candidate>
std::optional<QDateTime> firstAfter(const QDateTime& after, int count, QTime time, const QTimeZone& zone,
                                    Candidate candidate)
{
    for (int i = 0; i < count; ++i) {
        const std::optional<QDate> date = candidate(i);
        if (!date) continue;
        QDateTime moment = wallMoment(*date, time, zone);
        if (moment > after) return moment;
    }
    return std::nullopt;
}

} // namespace

bool isWellFormed(const NotificationTrigger& trigger)
{
    switch (trigger.type) {
    case TriggerType::Date:
        return trigger.date.isValid();
    case TriggerType::Daily:
        return isTimeOfDay(trigger);
    case TriggerType::Weekly:
        return isTimeOfDay(trigger) && trigger.weekday >= 1 && trigger.weekday <= 7;
    case TriggerType::Monthly:
        return isTimeOfDay(trigger) && trigger.day >= 1 && trigger.day <= 31;
    case TriggerType::Yearly:
        return isTimeOfDay(trigger) && trigger.month >= 1 && trigger.month <= 12 && trigger.day >= 1 &&
               trigger.day <= QDate(kLeapYear, trigger.month, 1).daysInMonth();
    case TriggerType::TimeInterval:
        return trigger.seconds >= 1;
    }
    return false;
}

std::optional<QDateTime> nextFireTime(const NotificationTrigger& trigger, const QDateTime& after,
                                      const QDateTime& scheduledAt, const QTimeZone& zone)
{
    if (!isWellFormed(trigger) || !after.isValid() || !zone.isValid()) return std::nullopt;

    if (trigger.type == TriggerType::Date) {
        if (trigger.date <= after) return std::nullopt;
        return trigger.date.toTimeZone(zone);
    }
    if (trigger.type == TriggerType::TimeInterval) {
        if (!scheduledAt.isValid()) return std::nullopt;
        const qint64 start = scheduledAt.toMSecsSinceEpoch();
        if (trigger.seconds > (std::numeric_limits<qint64>::max() - std::max<qint64>(start, 0)) / 1000)
            return std::nullopt;
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(start + trigger.seconds * 1000, zone);
        if (!moment.isValid() || moment <= after) return std::nullopt;
        return moment;
    }

    const QTime time(trigger.hour, trigger.minute);
    // From the day before `after`'s local day: a wall time skipped just before midnight is read into the next
    // day, so yesterday's time can still lie ahead.
    const QDate start = after.toTimeZone(zone).date().addDays(-1);
    switch (trigger.type) {
    case TriggerType::Daily:
        // Yesterday, today and tomorrow cover every case; a fourth day is slack.
        return firstAfter(after, 4, time, zone, [&](int i) { return std::optional(start.addDays(i)); });
    case TriggerType::Weekly:
        return firstAfter(after, 9, time, zone, [&](int i) -> std::optional<QDate> {
            const QDate date = start.addDays(i);
            // QDate counts Monday 1 … Sunday 7; the trigger counts Sunday 1 … Saturday 7.
            return date.dayOfWeek() % 7 + 1 == trigger.weekday ? std::optional(date) : std::nullopt;
        });
    case TriggerType::Monthly:
        // As RFC 5545 does for BYMONTHDAY, a month without the day (29–31) is skipped, not shortened. Day 31
        // is missing at most two months in a row, so two years of months always hold the next one.
        return firstAfter(after, 24, time, zone, [&](int i) -> std::optional<QDate> {
            const QDate month = QDate(start.year(), start.month(), 1).addMonths(i);
            if (trigger.day > month.daysInMonth()) return std::nullopt;
            return QDate(month.year(), month.month(), trigger.day);
        });
    case TriggerType::Yearly:
        // 29 February fires in leap years only, as RFC 5545 reads it; across a century that is not a leap
        // year the next one is eight years away.
        return firstAfter(after, 12, time, zone, [&](int i) -> std::optional<QDate> {
            const QDate date(start.year() + i, trigger.month, trigger.day);
            return date.isValid() ? std::optional(date) : std::nullopt;
        });
    case TriggerType::Date:
    case TriggerType::TimeInterval:
        break;
    }
    return std::nullopt;
}

} // namespace hl
