/*
 * Converts reminder records between their stored JSON text and in-memory form, and turns them into
 * notification requests. On reading, remindersFromStoredJson splits the stored list into entries
 * and reminderFromStored fills the known fields, moving whatever it cannot read into `kept` and
 * remembering the entry's raw text in `stored`. reminderToJson writes `stored` back verbatim until
 * touchReminderField clears it; otherwise it rebuilds the object in kFieldOrder, putting kept
 * texts in place of unread fields. For scheduling, reminderItem turns a notifying reminder into a
 * NotificationItem, and triggerFor turns that item into a repeating or one-off trigger relative to
 * a given `now`.
 */
#include "calendar/reminder.h"

#include "calendar/liturgical.h"
#include "i18n/catalogue.h"

#include <QJsonObject>
#include <QTime>

#include <algorithm>
#include <array>

namespace hl {

namespace {

constexpr int kDefaultHour = 9;
constexpr int kDefaultMinute = 0;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A run of one or two ASCII digits as a number, else -1.
int smallNumber(QStringView text)
{
    // An empty part or one of three or more digits fails, so "9:5" reads as 09:05 while "09:005"
    // falls back to 09:00.
    if (text.isEmpty() || text.size() > 2) return -1;
    int value = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c)) return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Both defaults come from the 09:00 constants, so every `return {}` in parseTime means "use
// 09:00".
struct HourMinute {
    int hour = kDefaultHour;
    int minute = kDefaultMinute;
};

HourMinute parseTime(const std::optional<QString>& time)
{
    if (!time) return {};
    // Splits at the first colon; in "10:30:00" the minute part is "30:00", which smallNumber
    // rejects, so the whole time becomes 09:00.
    const qsizetype colon = time->indexOf(u':');
    if (colon < 0) return {};
    const int hour = smallNumber(QStringView(*time).left(colon));
    const int minute = smallNumber(QStringView(*time).mid(colon + 1));
    // Any part out of range discards both parts: "24:00" gives 09:00, not midnight.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return {};
    return {.hour = hour, .minute = minute};
}

// The local moment of a wall time on a local day. Qt leaves a time inside a spring-forward gap invalid; the
// notification should still fire that day, so the time is read with the offset in force before the jump.
QDateTime localMoment(QDate date, QTime time)
{
    // QDateTime would read an invalid time as midnight; an impossible time of day fires at no moment.
    if (!date.isValid() || !time.isValid()) return {};
    const QDateTime direct(date, time);
    if (direct.isValid()) return direct;
    // The last second of the previous day carries the offset from before the jump. For example,
    // where clocks jump from 02:00 to 03:00 and the earlier offset is UTC+1, 02:30 is read at
    // UTC+1 and converts to 03:30 local.
    const int offsetBefore = date.startOfDay().addSecs(-1).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
}

} // namespace

bool remindersWhenClosedFromStored(const std::optional<QString>& text)
{
    // On by default: a reminder that notifies should ring whether or not the window is open.
    return !text || *text != u"0";
}

QString remindersWhenClosedToStored(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool hasNotifyingReminders(const QList<Reminder>& reminders)
{
    // The member pointer serves as the predicate, so any reminder with notify set answers true.
    return std::ranges::any_of(reminders, &Reminder::notify);
}

QString localDateKey(QDate date)
{
    // Outside years 1–9999, %04d would not give exactly four digits, and dateFromKey could not
    // read the key back.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return {};
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString localDateKey(const QDateTime& moment)
{
    return localDateKey(localDate(moment));
}

std::optional<QDate> dateFromKey(QStringView key)
{
    // The shape and digits are checked before toInt, so signs and spaces are refused; "2024-02-30"
    // passes the shape but fails isValid.
    if (key.size() != 10 || key[4] != u'-' || key[7] != u'-') return std::nullopt;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isAsciiDigit(key[i])) return std::nullopt;
    const QDate date(key.left(4).toInt(), key.mid(5, 2).toInt(), key.mid(8, 2).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

QList<Reminder> remindersOfDay(const QList<Reminder>& reminders, QStringView key)
{
    QList<Reminder> ofDay;
    // This is plain text equality, so an empty key collects exactly the reminders whose date is
    // empty.
    for (const Reminder& r : reminders)
        if (r.date == key) ofDay.append(r);
    return ofDay;
}

bool dayHasReminders(const QList<Reminder>& reminders, QStringView key)
{
    return std::ranges::any_of(reminders, [key](const Reminder& r) { return r.date == key; });
}

std::optional<NotificationItem> reminderItem(const Reminder& reminder, const Translator& tr)
{
    if (!reminder.notify) return std::nullopt;
    const HourMinute time = parseTime(reminder.time);
    NotificationItem item;
    item.title = reminder.title.isEmpty() ? tr.t(u"calendar.newReminder") : reminder.title;
    item.repeat = reminder.repeat;
    item.hour = time.hour;
    item.minute = time.minute;
    // Without dateISO, triggerFor fires no one-off, and repeats fall back to weekday 1, day 1 or
    // today's date.
    if (!reminder.date.isEmpty()) item.dateISO = reminder.date;
    return item;
}

std::optional<NotificationTrigger> triggerFor(const NotificationItem& item, const QDateTime& now)
{
    // A dateISO that dateFromKey rejects is handled exactly like a missing one.
    const std::optional<QDate> date = item.dateISO ? dateFromKey(*item.dateISO) : std::nullopt;
    NotificationTrigger trigger;
    // Only repeating triggers carry hour and minute; a one-off carries its time inside `date`.
    if (item.repeat != Repeat::None) {
        trigger.hour = item.hour;
        trigger.minute = item.minute;
    }
    switch (item.repeat) {
    case Repeat::Daily:
        trigger.type = TriggerType::Daily;
        break;
    case Repeat::Weekly:
        trigger.type = TriggerType::Weekly;
        // QDate counts Monday 1 … Sunday 7; the trigger counts Sunday 1 … Saturday 7.
        trigger.weekday = date ? date->dayOfWeek() % 7 + 1 : 1;
        break;
    case Repeat::Monthly:
        trigger.type = TriggerType::Monthly;
        trigger.day = date ? date->day() : 1;
        break;
    case Repeat::Yearly: {
        trigger.type = TriggerType::Yearly;
        // Without a date, a yearly trigger falls on the month and day of `now`, so the result
        // depends on when the rebuild runs.
        const QDate on = date.value_or(localDate(now));
        trigger.month = on.month();
        trigger.day = on.day();
        break;
    }
    case Repeat::None: {
        if (!date) return std::nullopt;
        // An hour or minute out of range makes the QTime invalid, localMoment then returns an
        // invalid moment, and nothing is scheduled.
        const QDateTime moment = localMoment(*date, QTime(item.hour, item.minute));
        // A moment equal to `now` counts as already passed.
        if (!moment.isValid() || moment <= now) return std::nullopt;
        trigger.type = TriggerType::Date;
        trigger.date = moment;
        break;
    }
    }
    return trigger;
}

namespace {

// The known members in the order they are written.
constexpr const char* kFieldOrder[] = {"id", "title", "date", "time", "repeat", "notify"};

// The reader uses this to decide what to parse, and the writer uses it to skip known names among
// the kept members.
bool isKnownField(QStringView name)
{
    return std::ranges::any_of(kFieldOrder, [name](const char* f) { return name == QLatin1StringView(f); });
}

// Reads one known member into the record; false when its value is not of the field's type.
bool readField(Reminder& r, QStringView name, const QJsonValue& v)
{
    if (name == u"id") {
        // An id is only ever compared, so a number stands for its own digits.
        if (v.isString()) r.id = v.toString();
        else if (v.isDouble()) r.id = QString::number(v.toDouble(), 'g', 17);
        // A numeric id fills r.id with its digits (1700000000000 reads as "1700000000000") but
        // still returns false, so its raw number is kept and written back unchanged.
        return v.isString();
    }
    if (name == u"title" || name == u"date") {
        if (!v.isString()) return false;
        (name == u"title" ? r.title : r.date) = v.toString();
        return true;
    }
    if (name == u"time") {
        if (!v.isString()) return false;
        r.time = v.toString();
        return true;
    }
    if (name == u"repeat") {
        // An unknown name such as "fortnightly" leaves repeat at None, and its text goes into
        // kept.
        const std::optional<Repeat> repeat = v.isString() ? enumFromName<Repeat>(v.toString()) : std::nullopt;
        if (repeat) r.repeat = *repeat;
        return repeat.has_value();
    }
    // The caller passes only known names, so anything reaching here is "notify".
    if (!v.isBool()) return false; // notify
    r.notify = v.toBool();
    return true;
}

} // namespace

Reminder reminderFromStored(const JsonPart& entry)
{
    Reminder r;
    // Setting stored first makes even a non-object entry come back out exactly as it was read.
    r.stored = entry.raw;
    if (!entry.value.isObject()) return r;
    // Members are taken from the raw text to keep each one's own text and order; when that fails,
    // the record keeps its defaults and `stored`.
    if (const std::optional<std::vector<JsonPart>> members = jsonObjectParts(entry.raw)) {
        for (const JsonPart& m : *members)
            if (!isKnownField(m.name) || !readField(r, m.name, m.value)) r.kept.emplace_back(m.name, m.raw);
    }
    return r;
}

std::optional<QList<Reminder>> remindersFromStoredJson(QStringView text)
{
    const std::optional<std::vector<JsonPart>> entries = jsonArrayParts(text);
    if (!entries) return std::nullopt;
    QList<Reminder> reminders;
    reminders.reserve(static_cast<qsizetype>(entries->size()));
    for (const JsonPart& entry : *entries)
        reminders.append(reminderFromStored(entry));
    return reminders;
}

QString reminderToJson(const Reminder& reminder)
{
    // An unchanged record is returned exactly as stored, including its spacing and member order.
    if (!reminder.stored.isEmpty()) return reminder.stored;
    const auto keptText = [&reminder](QLatin1StringView name) -> const QString* {
        for (const auto& [n, raw] : reminder.kept)
            if (n == name) return &raw;
        return nullptr;
    };
    QString out(u'{');
    const auto member = [&out](const char* name) {
        // A size above 1 means a member already follows the brace, so commas fall only between
        // members.
        if (out.size() > 1) out += u',';
        out += u'"' + QLatin1StringView(name) + QLatin1StringView("\":");
    };
    for (const char* name : kFieldOrder) {
        const QLatin1StringView field(name);
        // Kept text wins over the field's value, so "repeat":"fortnightly" is written back as is
        // until touchReminderField removes it.
        if (const QString* raw = keptText(field)) {
            member(name);
            out += *raw;
        } else if (field == u"id") {
            member(name);
            appendJsonString(out, reminder.id);
        } else if (field == u"title") {
            member(name);
            appendJsonString(out, reminder.title);
        } else if (field == u"date") {
            member(name);
            appendJsonString(out, reminder.date);
        } else if (field == u"time") {
            // An absent time writes no "time" key at all, rather than a null.
            if (!reminder.time) continue;
            member(name);
            appendJsonString(out, *reminder.time);
        } else if (field == u"repeat") {
            member(name);
            appendJsonString(out, enumName(reminder.repeat));
        } else {
            member(name);
            out += reminder.notify ? QLatin1StringView("true") : QLatin1StringView("false");
        }
    }
    // Known names were already written in the first loop; only the unknown members follow, in
    // stored order.
    for (const auto& [name, raw] : reminder.kept) {
        if (isKnownField(name)) continue;
        if (out.size() > 1) out += u',';
        appendJsonString(out, name);
        out += u':' + raw;
    }
    out += u'}';
    return out;
}

QString remindersToJson(const QList<Reminder>& reminders)
{
    QString out(u'[');
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        if (i > 0) out += u',';
        out += reminderToJson(reminders.at(i));
    }
    out += u']';
    return out;
}

void touchReminderField(Reminder& reminder, QStringView field)
{
    // Clearing stored forces a rebuild, and erasing the field's kept text lets the new value be
    // written in place of the old raw text.
    reminder.stored.clear();
    std::erase_if(reminder.kept, [field](const auto& member) { return member.first == field; });
}

} // namespace hl
