/*
 * Turns a CalendarFileRequest into iCalendar text with libical and writes it to disk. calendarFile
 * builds a VCALENDAR with its header properties, then adds one all-day VEVENT for each feast of
 * each year in range and one timed VEVENT for each reminder whose date can be read. Each event is
 * built as an owned Component and released into the calendar as it is added. Every event shares
 * the one DTSTAMP computed from the request. writeCalendarFile checks the target folder before
 * handing the finished bytes to replaceFile.
 */
#include "calendar/calendar_file.h"

#include "build_info.h"
#include "calendar/liturgical.h"

#include <QFileInfo>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace hl {

namespace {

// Lets unique_ptr free a libical component; an event is released when it is added to the calendar,
// so it is not freed twice.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Starts from icaltime_null_date, so the value is written as a DATE without a time, which makes
// the feast an all-day event.
icaltimetype icalDate(QDate date)
{
    icaltimetype t = icaltime_null_date();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    return t;
}

// A local wall time with no zone: a "floating" time, read in whatever zone the calendar program is in.
icaltimetype floatingTime(QDate date, int hour, int minute)
{
    // Starts from icaltime_null_time with no zone set, so the value is written without a TZID or a
    // trailing Z.
    icaltimetype t = icaltime_null_time();
    t.year = date.year();
    t.month = date.month();
    t.day = date.day();
    t.hour = hour;
    t.minute = minute;
    return t;
}

// Whole seconds since the epoch, expressed in UTC, so DTSTAMP is printed with a trailing Z.
icaltimetype utcTime(const QDateTime& moment)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(moment.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

// A text property in the file's language; libical escapes it when writing.
using TextProperty = icalproperty* (*)(const char*);
// The toUtf8 temporaries live until the end of each full expression, so the constData pointers
// stay valid for the libical calls that read them.
void addText(icalcomponent* c, TextProperty make, const QString& text, const QString& language)
{
    icalproperty* p = make(text.toUtf8().constData());
    icalproperty_add_parameter(p, icalparameter_new_language(language.toUtf8().constData()));
    icalcomponent_add_property(c, p);
}

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// Repeat::None, and any value not listed, gives ICAL_NO_RECURRENCE, which reminderEvent reads as
// "write no RRULE".
icalrecurrencetype_frequency frequencyOf(Repeat repeat)
{
    switch (repeat) {
    case Repeat::Daily:
        return ICAL_DAILY_RECURRENCE;
    case Repeat::Weekly:
        return ICAL_WEEKLY_RECURRENCE;
    case Repeat::Monthly:
        return ICAL_MONTHLY_RECURRENCE;
    case Repeat::Yearly:
        return ICAL_YEARLY_RECURRENCE;
    case Repeat::None:
        break;
    }
    return ICAL_NO_RECURRENCE;
}

Component feastEvent(const Feast& feast, const CalendarFileRequest& r, const icaltimetype& stamp)
{
    const QString language = r.tr.code();
    Component event(icalcomponent_new_vevent());
    // For example, a feast keyed "christmas" on 2026-12-25 gets "20261225-christmas-" followed by
    // the tradition's name, "@" and the app id; the same day, feast and tradition always give the
    // same UID.
    const QString uid = QStringLiteral("%1-%2-%3@%4")
                            .arg(feast.date.toString(u"yyyyMMdd"), feast.key, enumName(r.calendar.tradition),
                                 QLatin1String(build::kAppId));
    icalcomponent_add_property(event.get(), icalproperty_new_uid(utf8(uid).constData()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstart(icalDate(feast.date)));
    // A DATE end is exclusive, so the end is the following day: a feast on 2026-12-25 ends on
    // 20261226 and covers one day.
    icalcomponent_add_property(event.get(), icalproperty_new_dtend(icalDate(feast.date.addDays(1))));
    const QString prefix = QLatin1String("fest.") + feast.key;
    addText(event.get(), icalproperty_new_summary, r.tr.t(prefix + QLatin1String(".name")), language);
    addText(event.get(), icalproperty_new_description,
            r.tr.t(prefix + QLatin1String(".desc")) + u'\n' + r.tr.t(feastRuleKey(feast)), language);
    // A feast day is not an appointment: it leaves the user's time free.
    icalcomponent_add_property(event.get(), icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return event;
}

Component reminderEvent(const Reminder& reminder, QDate day, const CalendarFileRequest& r,
                        const icaltimetype& stamp)
{
    const QString language = r.tr.code();
    // The notification's own reading of the reminder, for its time of day and the title it shows.
    Reminder notifying = reminder;
    // Forcing notify on makes reminderItem read the reminder as a notification would, for its
    // hour, minute and title, whether or not the reminder itself notifies.
    notifying.notify = true;
    const NotificationItem item = *reminderItem(notifying, r.tr);

    Component event(icalcomponent_new_vevent());
    const QString uid = QStringLiteral("reminder-%1@%2").arg(reminder.id, QLatin1String(build::kAppId));
    icalcomponent_add_property(event.get(), icalproperty_new_uid(utf8(uid).constData()));
    icalcomponent_add_property(event.get(), icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event.get(),
                               icalproperty_new_dtstart(floatingTime(day, item.hour, item.minute)));
    addText(event.get(), icalproperty_new_summary, item.title, language);
    if (const icalrecurrencetype_frequency freq = frequencyOf(reminder.repeat); freq != ICAL_NO_RECURRENCE) {
        icalrecurrencetype rule;
        // Puts every field of the rule into its unset state, so only FREQ is written; Weekly gives
        // RRULE:FREQ=WEEKLY, with no end.
        icalrecurrencetype_clear(&rule);
        rule.freq = freq;
        icalcomponent_add_property(event.get(), icalproperty_new_rrule(rule));
    }
    if (reminder.notify) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger;
        // A null trigger time with a zero duration makes the alarm fire at the event's start.
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
        addText(alarm, icalproperty_new_description, item.title, language);
        icalcomponent_add_component(event.get(), alarm);
    }
    return event;
}

} // namespace

QByteArray calendarFile(const CalendarFileRequest& r)
{
    // An invalid stamp falls back to the epoch, so the same request always yields the same bytes.
    const icaltimetype stamp = utcTime(r.stamp.isValid() ? r.stamp : QDateTime::fromSecsSinceEpoch(0));
    Component calendar(icalcomponent_new_vcalendar());
    const QString productId = QStringLiteral("-//%1//%1 %2//EN")
                                  .arg(QLatin1String(build::kProductName), QLatin1String(build::kVersion));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(utf8(productId).constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_PUBLISH));
    const QString name = QStringLiteral("%1 · %2").arg(QLatin1String(build::kProductName),
                                                       r.tr.t(traditionNameKey(r.calendar.tradition)));
    icalcomponent_add_property(calendar.get(), icalproperty_new_name(utf8(name).constData()));
    // The name most calendar programs read, until they learn the standard one.
    icalproperty* calName = icalproperty_new_x(utf8(name).constData());
    icalproperty_set_x_name(calName, "X-WR-CALNAME");
    icalcomponent_add_property(calendar.get(), calName);

    // Example: firstYear 2026 and years 5 give the years 2026 to 2030. A years value of 0 or below
    // counts as 1, and the range never passes kLastCalendarYear.
    const int first = clampCalendarYear(r.firstYear);
    const int last = std::min(kLastCalendarYear, first + std::max(r.years, 1) - 1);
    for (int year = first; year <= last; ++year)
        for (const Feast& feast : feastsOfYear(year, r.calendar))
            icalcomponent_add_component(calendar.get(), feastEvent(feast, r, stamp).release());
    // A reminder whose date key does not parse is left out, not written undated.
    for (const Reminder& reminder : r.reminders)
        if (const std::optional<QDate> day = dateFromKey(reminder.date))
            icalcomponent_add_component(calendar.get(), reminderEvent(reminder, *day, r, stamp).release());

    // The _r variant hands the buffer to the caller; it is copied into a QByteArray first and then
    // freed with icalmemory_free_buffer.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    const QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

WriteFailure writeCalendarFile(const QString& path, const CalendarFileRequest& request)
{
    // A file goes where the user pointed; a folder that is not there was mistyped or has gone, and making it
    // would put the file where nobody looks.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    // An empty path, or a parent that is not an existing directory, returns NoFolder before any
    // file is written.
    if (path.isEmpty() || !folder.isDir()) return WriteFailure::NoFolder;
    return replaceFile(path, calendarFile(request));
}

} // namespace hl
