#pragma once

#include "platform/notification_service.h"
#include "util/enum_names.h"
#include "util/json_text.h"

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

/// How a reminder's notification repeats, in the order the editor offers them; `repeat.<name>` is the label.
enum class Repeat { None, Daily, Weekly, Monthly, Yearly };
template <> struct EnumNames<Repeat> {
    static constexpr EnumName<Repeat> table[] = {{Repeat::None, "none"},
                                                 {Repeat::Daily, "daily"},
                                                 {Repeat::Weekly, "weekly"},
                                                 {Repeat::Monthly, "monthly"},
                                                 {Repeat::Yearly, "yearly"}};
};

/// A user's reminder on one calendar day. Repetition exists only in its notifications: the reminder belongs
/// to the day of `date` alone.
struct Reminder {
    QString id;                  ///< creation time in ms since the Unix epoch, base 36, lower case
    QString title;               ///< trimmed; may hold line breaks; may be empty after an edit
    QString date;                ///< date key (YYYY-MM-DD) of the day it was created on
    std::optional<QString> time; ///< "HH:MM"; absent in older records (notifications then use 09:00)
    Repeat repeat = Repeat::None;
    bool notify = false;

    /// What a stored record held that this version cannot read, kept so that writing the list back loses
    /// nothing: members it does not know, and known members whose value is not of their type (a numeric
    /// id, a repeat of "fortnightly"), each with its stored JSON text, in stored order. Those fields read as
    /// their defaults (an id as the number's text) until they are changed.
    std::vector<std::pair<QString, QString>> kept = {};
    /// The record's stored JSON text while nothing in it has changed, written back exactly as it was; also
    /// the whole of a stored entry that is not an object at all, which names no day.
    QString stored = {};

    bool operator==(const Reminder&) const = default;
};

/// The storage key of the list of reminders, read by the window's store and by the reminder agent.
inline constexpr char kRemindersStorageKey[] = "reminders";
/// The storage key of whether reminders ring while the window is closed (the reminder agent runs).
inline constexpr char kRemindersWhenClosedStorageKey[] = "remindersWhenClosed";
/// Whether reminders ring while the window is closed, from its stored text: on, unless stored as "0".
bool remindersWhenClosedFromStored(const std::optional<QString>& text);
QString remindersWhenClosedToStored(bool on);
/// Whether any reminder asks for a notification.
bool hasNotifyingReminders(const QList<Reminder>& reminders);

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
    Repeat repeat = Repeat::None;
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

/// A stored list entry, read tolerantly: in an object each field that is missing or of the wrong type takes
/// its default (id, title, date "", time absent, repeat none, notify false; a numeric id reads as its text)
/// and what cannot be read is kept (see Reminder::kept); any other entry becomes a record that names no day
/// and is written back as it was.
Reminder reminderFromStored(const JsonPart& entry);
/// A stored "reminders" text read entry by entry: nothing when it is not a JSON list.
std::optional<QList<Reminder>> remindersFromStoredJson(QStringView text);

/// The stored text of a reminder: its `stored` text when it has one; otherwise compact JSON with the keys in
/// the order id, title, date, time, repeat, notify (no "time" key when the time is absent), a kept text in
/// place of a field that was never read, then the kept unknown members.
QString reminderToJson(const Reminder& reminder);
/// A compact JSON list of `reminderToJson` texts.
QString remindersToJson(const QList<Reminder>& reminders);
/// Marks `reminder` as changed in `field` ("title", "time", "repeat", "notify"): its stored text and any
/// kept text of that field no longer apply.
void touchReminderField(Reminder& reminder, QStringView field);

} // namespace hl
