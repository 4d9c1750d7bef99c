#pragma once

#include "calendar/reminder.h"

#include <QDate>
#include <QString>

namespace hl {

class Translator;

/// The three views of the calendar dialog's one sheet.
enum class CalendarView { Month, Day, Edit };

/// The cells of a month grid, weeks starting on Sunday: `leading` empty cells, then one per day. The last row
/// is left short; no days of the neighbouring months are shown.
struct MonthShape {
    int leading = 0; ///< 0–6: the weekday of the 1st, 0 = Sunday
    int days = 0;    ///< 28–31
    int rows = 0;    ///< 4–6

    /// The row (0-based) and column (0 = Sunday) of day `day` (1..days).
    int rowOf(int day) const { return (leading + day - 1) / 7; }
    int columnOf(int day) const { return (leading + day - 1) % 7; }

    bool operator==(const MonthShape&) const = default;
};

/// The grid of the month that holds `date`; an invalid date gives an empty shape.
MonthShape monthShape(QDate date);

/// The first day of the month that holds `date`.
QDate firstOfMonth(QDate date);

/// What the reminder editor holds, and opens with.
struct EditorValues {
    QString title;  ///< as typed; trimmed only when saved
    int hour = 9;   ///< 0–23
    int minute = 0; ///< 0–59
    Repeat repeat = Repeat::None;
    bool notify = true;

    bool operator==(const EditorValues&) const = default;
};

/// The editor's values for an existing reminder: its title, repeat and notify, and its time of day read as
/// its notification reads it (09:00 when it has none or it cannot be read).
EditorValues editorValuesOf(const Reminder& reminder);

/// `value` moved by `step` (negative for down) and wrapped into 0..modulo − 1, as the time steppers turn.
int wrapStep(int value, int step, int modulo);

/// "HH:MM", zero-padded.
QString timeOfDayText(int hour, int minute);

/// The line under a reminder's title in the day list: its time (or "--"), then " · " and the repeat label
/// unless it does not repeat, then " · 🔔" when it notifies.
QString reminderSubLine(const Reminder& reminder, const Translator& tr);

/// `date` as the catalogue's `date.ymd` writes it.
QString formatYmd(QDate date, const Translator& tr);

/// The full weekday name of `date` (`weekday.full`, Sunday first).
QString weekdayName(QDate date, const Translator& tr);

/// A catalogue text without the glyph it leads with ("‹ Month" → "Month", "＋ Add reminder" → "Add
/// reminder"), which screen readers would otherwise spell out.
QString withoutLeadingGlyph(const QString& text);

} // namespace hl
