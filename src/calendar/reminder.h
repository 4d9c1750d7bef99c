#pragma once

#include "platform/notification_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <span>

namespace hl {

class Translator;

/// A user's reminder on one calendar day. Repetition exists only in its notifications: the reminder belongs
/// to the day of `date` alone.
struct Reminder {
    QString id;                  ///< creation time in ms since the Unix epoch, base 36, lower case
    QString title;               ///< trimmed; may hold line breaks; may be empty after an edit
    QString date;                ///< date key (YYYY-MM-DD) of the day it was created on
    std::optional<QString> time; ///< "HH:MM"; absent in older records (notifications then use 09:00)
    QString repeat = QStringLiteral("none"); ///< one of `repeatKinds()`; any other text is kept as stored
    bool notify = false;

    bool operator==(const Reminder&) const = default;
};

/// "none", "daily", "weekly", "monthly", "yearly": the order the editor offers them; `repeat.<kind>` is the
/// label.
std::span<const QString> repeatKinds();
bool isRepeatKind(QStringView kind);

/// YYYY-MM-DD of a local calendar date, zero-padded. Dates outside the years 1–9999 and invalid dates give an
/// empty text, which names no day.
QString localDateKey(QDate date);
/// The key of the local calendar day of `moment`.
QString localDateKey(const QDateTime& moment);
/// The date of a key written exactly as YYYY-MM-DD (ASCII digits, a real calendar day), else nothing. Its
/// local midnight is QDate::startOfDay(), never a UTC reading.
std::optional<QDate> dateFromKey(QStringView key);

/// The reminders whose `date` is `key`, in list order (the order of creation, not of time).
QList<Reminder> remindersOfDay(const QList<Reminder>& reminders, QStringView key);
bool dayHasReminders(const QList<Reminder>& reminders, QStringView key);

/// A request for one scheduled notification, before it becomes a trigger.
struct NotificationItem {
    QString title;
    QString body;
    QString repeat = QStringLiteral("none");
    int hour = 9;                   ///< 0–23
    int minute = 0;                 ///< 0–59
    std::optional<QString> dateISO; ///< a date key

    bool operator==(const NotificationItem&) const = default;
};

/// The notification item of a reminder, or nothing when its `notify` is off. The time of day comes from
/// `time`; when that is absent or is not hours 0–23 and minutes 0–59 of one or two digits split by ":", it is
/// 09:00. An empty title becomes `calendar.newReminder` of `tr`; an empty `date` gives an item without
/// `dateISO`.
std::optional<NotificationItem> reminderItem(const Reminder& reminder, const Translator& tr);

/// The trigger of `item` at the moment `now`, or nothing when it is not to be scheduled:
/// - daily, weekly, monthly, yearly repeat from now on, with the weekday / day / month and day of `dateISO`
///   (weekday 1 and day 1 without it; yearly takes `now`'s local date without it);
/// - anything else fires once at `dateISO`'s local day at hour:minute, and gives nothing without a date or
///   when that moment is at or before `now`. A wall time that the clocks skip on a spring-forward day is read
///   with the offset in force before the jump, so it fires as much later as the jump is long.
/// A `dateISO` that is not a date key counts as absent; an hour or minute out of range fires no one-off.
std::optional<NotificationTrigger> triggerFor(const NotificationItem& item, const QDateTime& now);

/// A stored reminder, read tolerantly: anything but an object gives nothing; in an object each field that is
/// missing or of the wrong type takes its default (id, title, date "", time absent, repeat "none", notify
/// false) and the others are kept.
std::optional<Reminder> reminderFromJson(const QJsonValue& value);
/// The entries of a stored list that are objects, in order; other entries are dropped.
QList<Reminder> remindersFromJson(const QJsonArray& array);

/// Compact JSON text with the keys in the order id, title, date, time, repeat, notify, and no "time" key when
/// the time is absent. Text rather than a QJsonObject, which would sort the keys.
QString reminderToJson(const Reminder& reminder);
/// A compact JSON list of `reminderToJson` texts.
QString remindersToJson(const QList<Reminder>& reminders);

} // namespace hl
