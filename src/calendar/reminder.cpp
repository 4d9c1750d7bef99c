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
    if (text.isEmpty() || text.size() > 2) return -1;
    int value = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c)) return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

struct HourMinute {
    int hour = kDefaultHour;
    int minute = kDefaultMinute;
};

HourMinute parseTime(const std::optional<QString>& time)
{
    if (!time) return {};
    const qsizetype colon = time->indexOf(u':');
    if (colon < 0) return {};
    const int hour = smallNumber(QStringView(*time).left(colon));
    const int minute = smallNumber(QStringView(*time).mid(colon + 1));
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
    const int offsetBefore = date.startOfDay().addSecs(-1).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
}

// The escaping of the compact JSON the reminders have always been stored in: quote, backslash and the
// control characters, with lone surrogates written as escapes so the text stays valid UTF-8 on disk.
void appendJsonString(QString& out, const QString& text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            continue;
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\b':
            out += QLatin1String("\\b");
            continue;
        case u'\f':
            out += QLatin1String("\\f");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        bool escape = u < 0x20;
        if (c.isHighSurrogate()) {
            if (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
                continue;
            }
            escape = true;
        } else if (c.isLowSurrogate()) {
            escape = true;
        }
        if (escape) {
            out += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(kHex[(u >> shift) & 0xf]);
        } else {
            out += c;
        }
    }
    out += u'"';
}

QString stringField(const QJsonObject& object, QStringView name, const QString& fallback = {})
{
    const QJsonValue v = object.value(name);
    return v.isString() ? v.toString() : fallback;
}

} // namespace

std::span<const QString> repeatKinds()
{
    static const std::array<QString, 5> kKinds = {QStringLiteral("none"), QStringLiteral("daily"),
                                                  QStringLiteral("weekly"), QStringLiteral("monthly"),
                                                  QStringLiteral("yearly")};
    return kKinds;
}

bool isRepeatKind(QStringView kind)
{
    for (const QString& k : repeatKinds())
        if (k == kind) return true;
    return false;
}

QString localDateKey(QDate date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999) return {};
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString localDateKey(const QDateTime& moment)
{
    return localDateKey(localDate(moment));
}

std::optional<QDate> dateFromKey(QStringView key)
{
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
    if (!reminder.date.isEmpty()) item.dateISO = reminder.date;
    return item;
}

std::optional<NotificationTrigger> triggerFor(const NotificationItem& item, const QDateTime& now)
{
    const std::optional<QDate> date = item.dateISO ? dateFromKey(*item.dateISO) : std::nullopt;
    NotificationTrigger trigger;
    if (item.repeat == u"daily" || item.repeat == u"weekly" || item.repeat == u"monthly" ||
        item.repeat == u"yearly") {
        trigger.hour = item.hour;
        trigger.minute = item.minute;
    }
    if (item.repeat == u"daily") {
        trigger.type = TriggerType::Daily;
    } else if (item.repeat == u"weekly") {
        trigger.type = TriggerType::Weekly;
        // QDate counts Monday 1 … Sunday 7; the trigger counts Sunday 1 … Saturday 7.
        trigger.weekday = date ? date->dayOfWeek() % 7 + 1 : 1;
    } else if (item.repeat == u"monthly") {
        trigger.type = TriggerType::Monthly;
        trigger.day = date ? date->day() : 1;
    } else if (item.repeat == u"yearly") {
        trigger.type = TriggerType::Yearly;
        const QDate on = date.value_or(localDate(now));
        trigger.month = on.month();
        trigger.day = on.day();
    } else {
        if (!date) return std::nullopt;
        const QDateTime moment = localMoment(*date, QTime(item.hour, item.minute));
        if (!moment.isValid() || moment <= now) return std::nullopt;
        trigger.type = TriggerType::Date;
        trigger.date = moment;
    }
    return trigger;
}

std::optional<Reminder> reminderFromJson(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    Reminder r;
    r.id = stringField(o, u"id");
    r.title = stringField(o, u"title");
    r.date = stringField(o, u"date");
    if (const QJsonValue time = o.value(u"time"); time.isString()) r.time = time.toString();
    r.repeat = stringField(o, u"repeat", QStringLiteral("none"));
    if (const QJsonValue notify = o.value(u"notify"); notify.isBool()) r.notify = notify.toBool();
    return r;
}

QList<Reminder> remindersFromJson(const QJsonArray& array)
{
    QList<Reminder> reminders;
    for (const QJsonValue& v : array)
        if (std::optional<Reminder> r = reminderFromJson(v)) reminders.append(std::move(*r));
    return reminders;
}

QString reminderToJson(const Reminder& reminder)
{
    QString out;
    out += QLatin1String("{\"id\":");
    appendJsonString(out, reminder.id);
    out += QLatin1String(",\"title\":");
    appendJsonString(out, reminder.title);
    out += QLatin1String(",\"date\":");
    appendJsonString(out, reminder.date);
    if (reminder.time) {
        out += QLatin1String(",\"time\":");
        appendJsonString(out, *reminder.time);
    }
    out += QLatin1String(",\"repeat\":");
    appendJsonString(out, reminder.repeat);
    out += reminder.notify ? QLatin1String(",\"notify\":true}") : QLatin1String(",\"notify\":false}");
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

} // namespace hl
