/*
 * Builds the information sheets that hold no state. Each builder returns a new parentless widget
 * laid out top to bottom with ColumnLayout: a header made of a translated title and an English
 * caption, an introduction paragraph marked for screen readers, then rows or paragraphs. Texts
 * come from the translator through keys composed from data keys, such as "fest." plus a feast key
 * plus ".name". The sheets that depend on the calendar take CalendarChoices, which decide a year's
 * feasts, the hemisphere of the seasons and whether the season sheet shows the church year
 * instead. Small local helpers give blocks object names and build the two-part row titles.
 */
#include "screens/sheets/info_sheets.h"

#include "calendar/church_seasons.h"
#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "screens/sheets/sheet_parts.h"
#include "ui/accessible_parts.h"
#include "ui/column.h"
#include "ui/glyph_tile.h"
#include "ui/list_row.h"
#include "ui/text.h"

#include <QHash>
#include <QWidget>

#include <cmath>
#include <optional>

namespace hl {

namespace {

using namespace metrics;

// Searches the year's feasts, as the calendar choices compute them, one by one; it returns nullopt
// when no feast has the key, so the caller can try another year.
std::optional<Feast> findFeast(const QString& key, int year, const CalendarChoices& calendar)
{
    for (const Feast& f : feastsOfYear(year, calendar))
        if (f.key == key) return f;
    return std::nullopt;
}

// The first line of a row: a name in `ink`, then on the same line a gold note.
TextBlock* nameLine(const QString& name, double namePx, const TextStyle& note, const QString& noteText)
{
    // The separating space is its own run in the note style rather than part of the name, and the
    // whole line gets the object name "rowTitle".
    auto* line = new TextBlock({TextRun{.text = name, .style = textStyle(namePx, ThemeColor::Ink, kSemiBold)},
                                TextRun{.text = QStringLiteral(" "), .style = note},
                                TextRun{.text = noteText, .style = note}});
    line->setObjectName(QStringLiteral("rowTitle"));
    return line;
}

// Sets the object name so the block can be found by name, and returns the same pointer so the call
// can wrap a constructor inline.
TextBlock* named(TextBlock* block, const char* name)
{
    block->setObjectName(QString::fromLatin1(name));
    return block;
}

// The paragraph that says what the sheet is about: a screen reader says it after the sheet's title.
TextBlock* introduction(TextBlock* block, const char* name)
{
    markDialogMessage(block);
    return named(block, name);
}

} // namespace

QWidget* buildFeastSheet(const QString& festKey, const QDateTime& viewDate, const Translator& tr,
                         const CalendarChoices& calendar)
{
    auto* sheet = new QWidget;
    ColumnLayout column(sheet);
    const int year = localDate(viewDate).year();
    std::optional<Feast> feast = findFeast(festKey, year, calendar);
    // The next year is tried only when the shown year's list has no feast with this key; if
    // neither year has one, the sheet is returned empty, with no header at all.
    if (!feast) feast = findFeast(festKey, year + 1, calendar);
    if (!feast) return sheet;

    // A feast's texts share this prefix, with ".name" and ".desc" appended for the title and the
    // description.
    const QString prefix = QStringLiteral("fest.") + feast->key;
    column.add(sheetHeader(tr.t(prefix + QStringLiteral(".name")), feast->en));
    // The full-width parentheses are part of the line's look in every language.
    const QString dateLine = QStringLiteral("%1\uFF08%2\uFF09\u00B7 %3")
                                 .arg(shortDate(feast->date))
                                 .arg(feast->date.year())
                                 .arg(tr.t(feastRuleKey(*feast)));
    column.add(introduction(new TextBlock(dateLine, textStyle(kTextNote, ThemeColor::Gold)), "dateLine"), 4);
    column.add(named(new TextBlock(tr.t(prefix + QStringLiteral(".desc")),
                                   textStyle(kTextBody, ThemeColor::Ink, kRegular, 24)),
                     "description"),
               8);
    // Every feast sheet shows the same footnote key.
    column.add(named(new TextBlock(tr.t(u"sheet.festFootnote"),
                                   textStyle(kTextCaption, ThemeColor::InkFaint, kRegular, 20)),
                     "footnote"),
               14);
    return sheet;
}

namespace {

// The tile of each church season on the sheet; the ring itself shows their three letters.
QString churchSeasonGlyph(const QString& key)
{
    // A function-local static, so the table is built once, on the first call.
    static const QHash<QString, QString> glyphs = {
        {QStringLiteral("advent"), QStringLiteral("flame")},
        {QStringLiteral("christmas"), QStringLiteral("star")},
        {QStringLiteral("epiphany"), QStringLiteral("sun")},
        {QStringLiteral("lent"), QStringLiteral("cross")},
        {QStringLiteral("easter"), QStringLiteral("sunrise")},
        {QStringLiteral("pentecost"), QStringLiteral("leaf")},
    };
    // A key that is not in the table falls back to the cross tile.
    return glyphs.value(key, QStringLiteral("cross"));
}

QString dateSpan(QDate first, QDate last)
{
    // Joins two month/day dates with an en dash, so the result looks like "11/30 – 12/24".
    return shortDate(first) + QStringLiteral(" \u2013 ") + shortDate(last);
}

// The seasons of the church year as the ring draws them: the pieces of the shown year in date order, so a
// season that runs over New Year appears at both ends with the days it has in this year. The body names
// the season of the shown day with all its days.
QWidget* buildChurchSeasonSheet(const QDateTime& viewDate, const Translator& tr,
                                const CalendarChoices& calendar)
{
    auto* sheet = new QWidget;
    ColumnLayout column(sheet);
    const QDate day = localDate(viewDate);
    const ChurchSeason now = churchSeasonOf(day, calendar.tradition);
    column.add(sheetHeader(tr.t(u"sheet.churchSeasonTitle"), QStringLiteral("Church seasons")));
    const QString body = tr.t(u"sheet.churchSeasonBody", {{QStringLiteral("name"), tr.t(now.nameKey)},
                                                          {QStringLiteral("first"), shortDate(now.first)},
                                                          {QStringLiteral("last"), shortDate(now.last)}});
    column.add(introduction(new TextBlock(body, textStyle(kTextNote, ThemeColor::InkDim)), "body"), 4);
    column.space(10);
    for (const ChurchSeason& s : churchSeasonsInYear(day.year(), calendar.tradition)) {
        auto* title = nameLine(tr.t(s.nameKey), kTextBody, textStyle(kTextBody, ThemeColor::Gold),
                               dateSpan(s.first, s.last));
        auto* desc = new TextBlock(tr.t(s.descKey), textStyle(kTextNote, ThemeColor::InkDim, kRegular, 20));
        // The glyph comes from the table above, and the tile's colour follows the season's own
        // colour through feastThemeColor.
        column.add(listRow(new GlyphTile(churchSeasonGlyph(s.key), feastThemeColor(s.color)),
                           stacked({title, desc}, {0, 2})));
    }
    return sheet;
}

} // namespace

QWidget* buildSeasonSheet(const QString& season, const QDateTime& viewDate, const Translator& tr,
                          const CalendarChoices& calendar)
{
    // The church-year sheet ignores `season` entirely; only the shown day decides which season its
    // body names.
    if (calendar.seasonRing == SeasonRing::Church) return buildChurchSeasonSheet(viewDate, tr, calendar);
    auto* sheet = new QWidget;
    ColumnLayout column(sheet);
    const Season* selected = nullptr;
    if (season.isEmpty()) {
        // The month is passed zero-based, hence the minus one: a day in March passes 2.
        selected = &seasonOfMonth(localDate(viewDate).month() - 1, calendar.hemisphere);
    } else {
        for (const Season& s : seasons(calendar.hemisphere))
            if (s.key == season) selected = &s;
        // A key that matches no season falls back to the hemisphere's first season, so `selected`
        // is set before the body below reads it.
        if (!selected) selected = &seasons(calendar.hemisphere).front();
    }
    column.add(sheetHeader(tr.t(u"sheet.seasonTitle"), QStringLiteral("Seasons")));
    const QString body =
        tr.t(u"sheet.seasonBody", {{QStringLiteral("name"), tr.t(QStringLiteral("season.") + selected->key)},
                                   {QStringLiteral("range"), tr.t(seasonRangeKey(*selected))}});
    column.add(introduction(new TextBlock(body, textStyle(kTextNote, ThemeColor::InkDim)), "body"), 4);
    column.space(14);
    // Every season of the hemisphere gets a row, not just the selected one, with its English name
    // as the gold note and its translated range underneath.
    for (const Season& s : seasons(calendar.hemisphere)) {
        auto* title = nameLine(tr.t(QStringLiteral("season.") + s.key), kTextBody,
                               textStyle(kTextBody, ThemeColor::Gold), s.en);
        auto* range = new TextBlock(tr.t(seasonRangeKey(s)), textStyle(kTextCaption, ThemeColor::InkFaint));
        column.add(listRow(new GlyphTile(s.glyph, ThemeColor::InkDim), stacked({title, range})));
    }
    return sheet;
}

QWidget* buildMonthSheet(const QDateTime& viewDate, const Translator& tr)
{
    auto* sheet = new QWidget;
    ColumnLayout column(sheet);
    const QDate day = localDate(viewDate);
    // daysInMonth counts leap days, so in February 2024 it gives 29, and day 15 then gives
    // lround(51.72) = 52 %.
    const int dim = day.daysInMonth();
    // The shown day counts as complete: the first of a 31-day month is 3 %, the last 100 %.
    const long pct = std::lround(100.0 * day.day() / dim);
    column.add(sheetHeader(tr.t(u"sheet.monthTitle"), QStringLiteral("Months")));
    column.add(introduction(new TextBlock(tr.t(u"sheet.monthBody"), textStyle(kTextNote, ThemeColor::InkDim)),
                            "body"),
               4);
    // The placeholders are filled by name; pct lies between 3 and 100 here, so narrowing it to int
    // keeps its value.
    const QString progress = tr.t(u"sheet.monthProgress", {{QStringLiteral("y"), day.year()},
                                                           {QStringLiteral("m"), day.month()},
                                                           {QStringLiteral("dim"), dim},
                                                           {QStringLiteral("d"), day.day()},
                                                           {QStringLiteral("pct"), static_cast<int>(pct)}});
    column.add(
        named(new TextBlock(progress, textStyle(kTextBody, ThemeColor::Ink, kRegular, 24)), "progress"), 10);
    return sheet;
}

QWidget* buildDaysSheet(const QDateTime& viewDate, const Translator& tr, const CalendarChoices& calendar)
{
    auto* sheet = new QWidget;
    ColumnLayout column(sheet);
    const QDate day = localDate(viewDate);
    column.add(sheetHeader(tr.t(u"sheet.dateTitle"), QStringLiteral("Days of Month")));
    column.add(introduction(new TextBlock(tr.t(u"sheet.dateBody"), textStyle(kTextNote, ThemeColor::InkDim)),
                            "body"),
               4);
    // The month is passed zero-based here too.
    const QList<Feast> feasts = feastsOfMonth(day.year(), day.month() - 1, calendar);
    // With no feasts in the month the sheet ends with an "empty" note and no rows.
    if (feasts.isEmpty()) {
        column.add(
            named(new TextBlock(tr.t(u"sheet.dateEmpty"), textStyle(kTextNote, ThemeColor::InkDim)), "empty"),
            10);
        return sheet;
    }
    column.space(10);
    for (const Feast& f : feasts) {
        const QString prefix = QStringLiteral("fest.") + f.key;
        auto* title = nameLine(tr.t(prefix + QStringLiteral(".name")), kTextBody,
                               textStyle(kTextBody, ThemeColor::Gold), shortDate(f.date));
        auto* desc = new TextBlock(tr.t(prefix + QStringLiteral(".desc")),
                                   textStyle(kTextNote, ThemeColor::InkDim, kRegular, 20));
        // Each row uses the feast's own glyph and colour, with its month/day as the gold note
        // beside the name.
        column.add(listRow(new GlyphTile(f.glyph, feastThemeColor(f.color)), stacked({title, desc}, {0, 2})));
    }
    return sheet;
}

QWidget* buildWeekdaysSheet(const Translator& tr)
{
    auto* sheet = new QWidget;
    ColumnLayout column(sheet);
    column.add(sheetHeader(tr.t(u"sheet.weekTitle"), QStringLiteral("Weekdays")));
    // The weekdays sheet has no rows; all its content is the translated body, set in the larger
    // body size.
    column.add(introduction(new TextBlock(tr.t(u"sheet.weekBody"),
                                          textStyle(kTextBody, ThemeColor::InkDim, kRegular, 24)),
                            "body"),
               4);
    return sheet;
}

QWidget* buildPrayerHoursSheet(const Translator& tr)
{
    auto* sheet = new QWidget;
    ColumnLayout column(sheet);
    column.add(sheetHeader(tr.t(u"sheet.prayerTitle"), QStringLiteral("Hours of Prayer")));
    column.add(
        introduction(new TextBlock(tr.t(u"sheet.prayerBody"), textStyle(kTextNote, ThemeColor::InkDim)),
                     "body"),
        4);
    column.space(14);
    // The times use a monospaced gold label style, so their digits line up from row to row.
    TextStyle clock = textStyle(kTextLabel, ThemeColor::Gold);
    clock.monospace = true;
    bool first = true;
    for (const PrayerHour& h : prayerHours()) {
        // The name and the verse are looked up by the hour's English name, and the time is the
        // hour padded to two digits plus ":00", so 9 gives "09:00".
        auto* title = nameLine(tr.t(QStringLiteral("prayerName.") + h.en), kTextLabel, clock,
                               twoDigits(h.hour) + QStringLiteral(":00"));
        auto* verse =
            new TextBlock(h.en + QStringLiteral(" \u00B7 ") + tr.t(QStringLiteral("prayerVerse.") + h.en),
                          textStyle(kTextCaption, ThemeColor::InkFaint));
        // These rows are framed as cards with card padding, unlike the rows on the other sheets;
        // the first card adds nothing to the 14 placed just above it, and each later card gets 8.
        column.add(listRow(new GlyphTile(h.glyph, ThemeColor::Gold), stacked({title, verse}, {0, 2}),
                           RowFrame::Card, kPadCard),
                   first ? 0 : 8);
        first = false;
    }
    return sheet;
}

} // namespace hl
