#include "screens/sheets/info_sheets.h"

#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "screens/sheets/sheet_parts.h"

#include <QWidget>

#include <cmath>
#include <optional>

namespace hl {

namespace {

std::optional<Feast> findFeast(const QString& key, int year, const CalendarChoices& calendar)
{
    for (const Feast& f : feastsOfYear(year, calendar))
        if (f.key == key) return f;
    return std::nullopt;
}

// The first line of a row: a name in `ink`, then on the same line a gold note.
TextBlock* nameLine(const QString& name, double namePx, const TextStyle& note, const QString& noteText,
                    const ThemePalette& tc)
{
    auto* line = new TextBlock({TextRun{.text = name, .style = textStyle(namePx, tc.ink, 600)},
                                TextRun{.text = QStringLiteral(" "), .style = note},
                                TextRun{.text = noteText, .style = note}});
    line->setObjectName(QStringLiteral("rowTitle"));
    return line;
}

} // namespace

QWidget* buildFeastSheet(const QString& festKey, const QDateTime& viewDate, const Translator& tr,
                         const ThemePalette& tc, const CalendarChoices& calendar)
{
    auto* sheet = new QWidget;
    SheetColumn column(sheet);
    const int year = localDate(viewDate).year();
    std::optional<Feast> feast = findFeast(festKey, year, calendar);
    if (!feast) feast = findFeast(festKey, year + 1, calendar);
    if (!feast) return sheet;

    const QString prefix = QStringLiteral("fest.") + feast->key;
    column.add(sheetHeader(tr.t(prefix + QStringLiteral(".name")), feast->en, tc));
    // The full-width parentheses are part of the line's look in every language.
    const QString dateLine = QStringLiteral("%1\uFF08%2\uFF09\u00B7 %3")
                                 .arg(shortDate(feast->date))
                                 .arg(feast->date.year())
                                 .arg(tr.t(feastRuleKey(*feast)));
    column.add(textBlock(dateLine, textStyle(13, tc.gold)), 4)->setObjectName(QStringLiteral("dateLine"));
    column.add(textBlock(tr.t(prefix + QStringLiteral(".desc")), textStyle(14, tc.ink, 400, 24)), 8)
        ->setObjectName(QStringLiteral("description"));
    column.add(textBlock(tr.t(u"sheet.festFootnote"), textStyle(12, tc.inkFaint, 400, 20)), 14)
        ->setObjectName(QStringLiteral("footnote"));
    return sheet;
}

QWidget* buildSeasonSheet(const QString& season, const QDateTime& viewDate, const Translator& tr,
                          const ThemePalette& tc, const CalendarChoices& calendar)
{
    auto* sheet = new QWidget;
    SheetColumn column(sheet);
    const Season* selected = nullptr;
    if (season.isEmpty()) {
        selected = &seasonOfMonth(localDate(viewDate).month() - 1, calendar.hemisphere);
    } else {
        for (const Season& s : seasons(calendar.hemisphere))
            if (s.key == season) selected = &s;
        if (!selected) selected = &seasons(calendar.hemisphere).front();
    }
    column.add(sheetHeader(tr.t(u"sheet.seasonTitle"), QStringLiteral("Seasons"), tc));
    const QString body =
        tr.t(u"sheet.seasonBody",
             {{QStringLiteral("name"), tr.t(QStringLiteral("season.") + selected->key)},
              {QStringLiteral("range"), tr.t(seasonRangeKey(*selected))}});
    column.add(textBlock(body, textStyle(13, tc.inkDim)), 4)->setObjectName(QStringLiteral("body"));
    column.space(14);
    for (const Season& s : seasons(calendar.hemisphere)) {
        auto* title = nameLine(tr.t(QStringLiteral("season.") + s.key), 14, textStyle(14, tc.gold), s.en, tc);
        auto* range = textBlock(tr.t(seasonRangeKey(s)), textStyle(12, tc.inkFaint));
        column.add(listRow(new GlyphTile(s.glyph, tc.inkDim), stack({title, range}), tc));
    }
    return sheet;
}

QWidget* buildMonthSheet(const QDateTime& viewDate, const Translator& tr, const ThemePalette& tc)
{
    auto* sheet = new QWidget;
    SheetColumn column(sheet);
    const QDate day = localDate(viewDate);
    const int dim = day.daysInMonth();
    // The shown day counts as complete: the first of a 31-day month is 3 %, the last 100 %.
    const long pct = std::lround(100.0 * day.day() / dim);
    column.add(sheetHeader(tr.t(u"sheet.monthTitle"), QStringLiteral("Months"), tc));
    column.add(textBlock(tr.t(u"sheet.monthBody"), textStyle(13, tc.inkDim)), 4)
        ->setObjectName(QStringLiteral("body"));
    const QString progress = tr.t(u"sheet.monthProgress", {{QStringLiteral("y"), day.year()},
                                                           {QStringLiteral("m"), day.month()},
                                                           {QStringLiteral("dim"), dim},
                                                           {QStringLiteral("d"), day.day()},
                                                           {QStringLiteral("pct"), static_cast<int>(pct)}});
    column.add(textBlock(progress, textStyle(14, tc.ink, 400, 24)), 10)
        ->setObjectName(QStringLiteral("progress"));
    return sheet;
}

QWidget* buildDaysSheet(const QDateTime& viewDate, const Translator& tr, const ThemePalette& tc,
                        const CalendarChoices& calendar)
{
    auto* sheet = new QWidget;
    SheetColumn column(sheet);
    const QDate day = localDate(viewDate);
    column.add(sheetHeader(tr.t(u"sheet.dateTitle"), QStringLiteral("Days of Month"), tc));
    column.add(textBlock(tr.t(u"sheet.dateBody"), textStyle(13, tc.inkDim)), 4)
        ->setObjectName(QStringLiteral("body"));
    const QList<Feast> feasts = feastsOfMonth(day.year(), day.month() - 1, calendar);
    if (feasts.isEmpty()) {
        column.add(textBlock(tr.t(u"sheet.dateEmpty"), textStyle(13, tc.inkDim)), 10)
            ->setObjectName(QStringLiteral("empty"));
        return sheet;
    }
    column.space(10);
    for (const Feast& f : feasts) {
        const QString prefix = QStringLiteral("fest.") + f.key;
        auto* title = nameLine(tr.t(prefix + QStringLiteral(".name")), 14, textStyle(14, tc.gold),
                               shortDate(f.date), tc);
        auto* desc = textBlock(tr.t(prefix + QStringLiteral(".desc")), textStyle(13, tc.inkDim, 400, 20));
        column.add(listRow(new GlyphTile(f.glyph, tc.feastColor(f.color)), stack({title, desc}, {0, 2}), tc));
    }
    return sheet;
}

QWidget* buildWeekdaysSheet(const Translator& tr, const ThemePalette& tc)
{
    auto* sheet = new QWidget;
    SheetColumn column(sheet);
    column.add(sheetHeader(tr.t(u"sheet.weekTitle"), QStringLiteral("Weekdays"), tc));
    column.add(textBlock(tr.t(u"sheet.weekBody"), textStyle(14, tc.inkDim, 400, 24)), 4)
        ->setObjectName(QStringLiteral("body"));
    return sheet;
}

QWidget* buildPrayerHoursSheet(const Translator& tr, const ThemePalette& tc)
{
    auto* sheet = new QWidget;
    SheetColumn column(sheet);
    column.add(sheetHeader(tr.t(u"sheet.prayerTitle"), QStringLiteral("Hours of Prayer"), tc));
    column.add(textBlock(tr.t(u"sheet.prayerBody"), textStyle(13, tc.inkDim)), 4)
        ->setObjectName(QStringLiteral("body"));
    column.space(14);
    TextStyle clock = textStyle(15, tc.gold);
    clock.monospace = true;
    bool first = true;
    for (const PrayerHour& h : prayerHours()) {
        auto* title = nameLine(tr.t(QStringLiteral("prayerName.") + h.en), 15, clock,
                               twoDigits(h.hour) + QStringLiteral(":00"), tc);
        auto* verse =
            textBlock(h.en + QStringLiteral(" \u00B7 ") + tr.t(QStringLiteral("prayerVerse.") + h.en),
                      textStyle(12, tc.inkFaint));
        column.add(infoCard(new GlyphTile(h.glyph, tc.gold), stack({title, verse}, {0, 2}), tc),
                   first ? 0 : 8);
        first = false;
    }
    return sheet;
}

} // namespace hl
