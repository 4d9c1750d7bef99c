/*
 * Runs the feasts, verse, today and seasons subcommands. Each command parses its words with
 * CliArgs against its own option list. It then settles the day or year (taken from ctx.clock when
 * not given), the language and the calendar choices, returning the usage status at the first bad
 * value. Only after that does it build a Translator and ask the calendar code for feasts, verses,
 * seasons or prayer hours. Results go to ctx.out as one indented JSON object under --json, or else
 * as aligned text lines, and the helpers here share the name, date and verse formatting between
 * the two forms.
 */
#include "platform/clock.h"
#include "calendar/church_seasons.h"
#include "calendar/liturgical.h"
#include "calendar/reminder.h"
#include "calendar/tables.h"
#include "cli/cli_args.h"
#include "cli/cli_command.h"
#include "i18n/catalogue.h"

#include <QJsonArray>

namespace hl {

namespace {

// Wide enough for the longest liturgical colour name, "violet", so the names after it line up.
constexpr int kColorColumn = 6;
// Width that prayer-state names are padded to in today's text output so the hour names after them
// line up; a longer state name pushes its row out of line.
constexpr int kStateColumn = 5;

// Formats through the translation "date.ymd" with y, m and d filled in, so each language arranges
// the numbers its own way.
QString ymdText(const Translator& tr, QDate date)
{
    return tr.t(u"date.ymd", {{QStringLiteral("y"), date.year()},
                              {QStringLiteral("m"), date.month()},
                              {QStringLiteral("d"), date.day()}});
}

// The lookup key is built as "fest." + key + ".name", so a feast keyed K reads fest.K.name.
QString feastName(const Translator& tr, const Feast& feast)
{
    return tr.t(QLatin1String("fest.") + feast.key + QLatin1String(".name"));
}

// The localised name, with the English one after it where they differ.
QString nameWithEnglish(const QString& name, const QString& en)
{
    return name == en ? name : QStringLiteral("%1 (%2)").arg(name, en);
}

// Weekday index 0–6 with Sunday = 0.
int weekdayIndex(QDate date)
{
    // QDate numbers Monday 1 to Sunday 7; mod 7 turns Sunday into 0 and leaves Monday to Saturday
    // as 1 to 6.
    return date.dayOfWeek() % 7;
}

// The JSON shape of one feast, shared by feasts and today; color is the enum's name and date is
// the YYYY-MM-DD key.
QJsonObject feastJson(const Translator& tr, const Feast& feast)
{
    return {{QStringLiteral("key"), feast.key},
            {QStringLiteral("en"), feast.en},
            {QStringLiteral("name"), feastName(tr, feast)},
            {QStringLiteral("color"), enumName(feast.color)},
            {QStringLiteral("glyph"), feast.glyph},
            {QStringLiteral("date"), localDateKey(feast.date)}};
}

// `index` is passed in, computed separately by verseIndex, and stored alongside the verse's text
// and reference.
QJsonObject verseJson(const Verse& verse, int index)
{
    return {{QStringLiteral("text"), verse.text},
            {QStringLiteral("ref"), verse.ref},
            {QStringLiteral("index"), index}};
}

// The verse as the product shares it: the text, a line break, two em dashes and the reference.
void writeVerse(QTextStream& out, const Verse& verse, const char* indent)
{
    out << indent << verse.text << '\n' << indent << QStringLiteral("——") << verse.ref << '\n';
}

// The day the command is about: --date, else today by the clock.
std::optional<QDate> dayArg(const CliArgs& args, CliContext& ctx)
{
    // A --date that fails to parse returns nothing with the complaint stored; without --date the
    // clock's moment is turned into a local date.
    if (const std::optional<QString> text = args.value("--date")) return parseDateArg(*text, ctx);
    return localDate(ctx.clock.now());
}

int verseIndex(const Translator& tr, QDate date, int offset)
{
    // The verse count is the length of the translator's "verses" array, and dailyIndex combines it
    // with the date and offset.
    return dailyIndex(date, offset, static_cast<int>(tr.object(u"verses").toArray().size()));
}

/// The YEAR a command was given, else this year; nothing after a usage error.
std::optional<int> yearArg(const CliArgs& args, CliContext& ctx)
{
    // The clock's year is clamped into the calendar's range, so an odd system clock still gives a
    // usable year, whereas a YEAR the user typed out of range is a usage error.
    if (args.positionals().isEmpty()) return clampCalendarYear(localDate(ctx.clock.now()).year());
    return parseYearArg(args.positionals().first(), ctx);
}

} // namespace

// Accepts at most one positional YEAR; checks run in the order year, --lang, calendar, and the
// first failure ends the command.
int runFeastsCommand(const QStringList& rawArgs, CliContext& ctx)
{
    const auto args = CliArgs::parse(
        rawArgs, {{"--tradition", true}, {"--more-feasts"}, {"--lang", true}, {"--json"}}, 1, ctx);
    if (!args) return kCliUsageStatus;
    const std::optional<int> givenYear = yearArg(*args, ctx);
    if (!givenYear) return kCliUsageStatus;
    const int year = *givenYear;
    const std::optional<QString> lang = parseLangArg(args->value("--lang"), ctx);
    if (!lang) return kCliUsageStatus;
    const std::optional<CalendarChoices> calendar = parseCalendarArgs(*args, ctx);
    if (!calendar) return kCliUsageStatus;
    const Translator tr(*lang);

    // Both output forms keep the order of the list feastsOfYear returns.
    const QList<Feast> feasts = feastsOfYear(year, *calendar);
    if (args->has("--json")) {
        QJsonArray list;
        for (const Feast& f : feasts)
            list.append(feastJson(tr, f));
        writeJson(ctx.out, {{QStringLiteral("year"), year},
                            {QStringLiteral("lang"), tr.code()},
                            {QStringLiteral("feasts"), list}});
        return 0;
    }
    // Each text line is the date key, the English weekday, the colour padded to six characters,
    // then the localised name with the English one in parentheses when it differs.
    for (const Feast& f : feasts)
        ctx.out << localDateKey(f.date) << "  " << weekdays()[weekdayIndex(f.date)].en << "  "
                << enumName(f.color).leftJustified(kColorColumn) << "  "
                << nameWithEnglish(feastName(tr, f), f.en) << '\n';
    return 0;
}

// Takes no positionals; --offset defaults to 0 and may be negative, since the word after --offset
// is taken even when it starts with '-'.
int runVerseCommand(const QStringList& rawArgs, CliContext& ctx)
{
    const auto args =
        CliArgs::parse(rawArgs, {{"--date", true}, {"--offset", true}, {"--lang", true}, {"--json"}}, 0, ctx);
    if (!args) return kCliUsageStatus;
    const std::optional<QDate> date = dayArg(*args, ctx);
    if (!date) return kCliUsageStatus;
    int offset = 0;
    if (const std::optional<QString> text = args->value("--offset")) {
        const std::optional<int> given = parseIntArg("--offset", *text, ctx);
        if (!given) return kCliUsageStatus;
        offset = *given;
    }
    const std::optional<QString> lang = parseLangArg(args->value("--lang"), ctx);
    if (!lang) return kCliUsageStatus;
    const Translator tr(*lang);

    const Verse verse = verseOfDay(tr, *date, offset);
    if (args->has("--json")) {
        // The JSON also carries the verse index (from the same date and offset), the date, the
        // offset and the language code.
        QJsonObject json = verseJson(verse, verseIndex(tr, *date, offset));
        json.insert(QStringLiteral("date"), localDateKey(*date));
        json.insert(QStringLiteral("offset"), offset);
        json.insert(QStringLiteral("lang"), tr.code());
        writeJson(ctx.out, json);
        return 0;
    }
    writeVerse(ctx.out, verse, "");
    return 0;
}

// Combines the day's date and weekday, its season of nature by month and hemisphere, the next
// feast, the verse at offset 0 and the state of each hour of prayer.
int runTodayCommand(const QStringList& rawArgs, CliContext& ctx)
{
    const auto args = CliArgs::parse(rawArgs,
                                     {{"--date", true},
                                      {"--tradition", true},
                                      {"--more-feasts"},
                                      {"--hemisphere", true},
                                      {"--lang", true},
                                      {"--json"}},
                                     0, ctx);
    if (!args) return kCliUsageStatus;
    const std::optional<QDate> date = dayArg(*args, ctx);
    if (!date) return kCliUsageStatus;
    const std::optional<QString> lang = parseLangArg(args->value("--lang"), ctx);
    if (!lang) return kCliUsageStatus;
    const std::optional<CalendarChoices> calendar = parseCalendarArgs(*args, ctx);
    if (!calendar) return kCliUsageStatus;
    const Translator tr(*lang);

    // The hours of prayer stand against the clock's time of day, also when another day is shown: the dial
    // does the same while it previews a day.
    const QTime now = ctx.clock.now().toLocalTime().time();
    const int weekday = weekdayIndex(*date);
    // The full weekday name is read from the translator's "weekday.full" array at the Sunday-is-0
    // index, so that array is read as starting on Sunday.
    const QString weekdayName = tr.object(u"weekday.full").toArray().at(weekday).toString();
    // The month is passed zero-based: March becomes 2.
    const Season& season = seasonOfMonth(date->month() - 1, calendar->hemisphere);
    const QString seasonName = tr.t(QLatin1String("season.") + season.key);
    const QString seasonRange = tr.t(seasonRangeKey(season));
    const Feast feast = nextFeast(*date, *calendar);
    // daysTo gives 0 when the feast falls on this very day, which selects the "today.festToday"
    // wording below.
    const qint64 daysUntil = date->daysTo(feast.date);
    // After the last feast of 9999 the next would lie beyond the calendar's years; there is none to show.
    const bool hasNextFeast = daysUntil >= 0;
    const Verse verse = verseOfDay(tr, *date);

    if (args->has("--json")) {
        // With no next feast the key stays present with a JSON null value.
        QJsonValue nextFeastJson = QJsonValue::Null;
        if (hasNextFeast) {
            QJsonObject f = feastJson(tr, feast);
            f.insert(QStringLiteral("daysUntil"), daysUntil);
            nextFeastJson = f;
        }
        QJsonArray hours;
        // Each hour's state comes from prayerState on the hour and the clock's minute of the day,
        // the same call the text output makes.
        for (const PrayerHour& h : prayerHours())
            hours.append(QJsonObject{
                {QStringLiteral("hour"), h.hour},
                {QStringLiteral("en"), h.en},
                {QStringLiteral("name"), tr.t(QLatin1String("prayerName.") + h.en)},
                {QStringLiteral("glyph"), h.glyph},
                {QStringLiteral("state"), prayerStateName(prayerState(h.hour, minuteOfDay(now)))}});
        writeJson(ctx.out, {{QStringLiteral("date"), localDateKey(*date)},
                            {QStringLiteral("dateText"), ymdText(tr, *date)},
                            {QStringLiteral("time"), now.toString(u"HH:mm")},
                            {QStringLiteral("lang"), tr.code()},
                            {QStringLiteral("weekday"),
                             QJsonObject{{QStringLiteral("index"), weekday},
                                         {QStringLiteral("en"), weekdays()[weekday].en},
                                         {QStringLiteral("name"), weekdayName},
                                         {QStringLiteral("sabbath"), weekdays()[weekday].sabbath}}},
                            {QStringLiteral("season"), QJsonObject{{QStringLiteral("key"), season.key},
                                                                   {QStringLiteral("en"), season.en},
                                                                   {QStringLiteral("name"), seasonName},
                                                                   {QStringLiteral("range"), seasonRange},
                                                                   {QStringLiteral("glyph"), season.glyph}}},
                            {QStringLiteral("nextFeast"), nextFeastJson},
                            {QStringLiteral("verse"), verseJson(verse, verseIndex(tr, *date, 0))},
                            {QStringLiteral("prayerHours"), hours}});
        return 0;
    }

    QTextStream& out = ctx.out;
    // Text layout: date and weekday, season and its range, the feast line when there is one, the
    // verse indented by two spaces, then one line per hour of prayer.
    out << ymdText(tr, *date) << "  " << weekdayName << '\n';
    out << nameWithEnglish(seasonName, season.en) << "  " << seasonRange << '\n';
    if (hasNextFeast) {
        const QString feastLine =
            nameWithEnglish(feastName(tr, feast), feast.en) + QLatin1String("  ") + ymdText(tr, feast.date);
        // On the feast's own day the line states that it is today, with no count of days.
        if (daysUntil == 0)
            out << tr.t(u"today.festToday") << "  " << feastLine << '\n';
        else
            out << tr.t(u"today.nextFest") << "  " << feastLine << "  " << daysUntil << ' '
                << tr.t(u"today.days") << '\n';
    }
    out << tr.t(u"today.verseLabel") << '\n';
    writeVerse(out, verse, "  ");
    out << tr.t(u"today.prayerTimes") << '\n';
    for (const PrayerHour& h : prayerHours()) {
        const QString state = prayerStateName(prayerState(h.hour, minuteOfDay(now)));
        // QTime(h.hour, 0) writes the hour as HH:00, so 6 prints as 06:00.
        out << "  " << QTime(h.hour, 0).toString(u"HH:mm") << "  " << state.leftJustified(kStateColumn)
            << "  " << nameWithEnglish(tr.t(QLatin1String("prayerName.") + h.en), h.en) << '\n';
    }
    return 0;
}

// Unlike feasts, this reads the calendar choices before the language, so when both are bad the
// calendar complaint is the one shown.
int runSeasonsCommand(const QStringList& rawArgs, CliContext& ctx)
{
    const auto args = CliArgs::parse(
        rawArgs, {{"--tradition", true}, {"--hemisphere", true}, {"--lang", true}, {"--json"}}, 1, ctx);
    if (!args) return kCliUsageStatus;
    const std::optional<int> givenYear = yearArg(*args, ctx);
    if (!givenYear) return kCliUsageStatus;
    const int year = *givenYear;
    const std::optional<CalendarChoices> calendar = parseCalendarArgs(*args, ctx);
    if (!calendar) return kCliUsageStatus;
    const std::optional<QString> lang = parseLangArg(args->value("--lang"), ctx);
    if (!lang) return kCliUsageStatus;
    const Translator tr(*lang);

    // Church seasons depend only on the year and the tradition; --more-feasts is not among this
    // command's options.
    const QList<ChurchSeason> church = churchSeasons(year, calendar->tradition);
    const std::span<const Season> nature = seasons(calendar->hemisphere);
    if (args->has("--json")) {
        QJsonArray churchJson;
        for (const ChurchSeason& s : church)
            churchJson.append(QJsonObject{{QStringLiteral("key"), s.key},
                                          {QStringLiteral("first"), localDateKey(s.first)},
                                          {QStringLiteral("last"), localDateKey(s.last)},
                                          {QStringLiteral("color"), enumName(s.color)},
                                          {QStringLiteral("name"), tr.t(s.nameKey)}});
        QJsonArray natureJson;
        for (const Season& s : nature) {
            QJsonArray months;
            // Months are held zero-based and written one-based in JSON, so 0 is written as 1 for
            // January.
            for (int m : s.months)
                months.append(m + 1);
            natureJson.append(QJsonObject{{QStringLiteral("key"), s.key},
                                          {QStringLiteral("months"), months},
                                          {QStringLiteral("name"), tr.t(QLatin1String("season.") + s.key)}});
        }
        writeJson(ctx.out, {{QStringLiteral("year"), year},
                            {QStringLiteral("tradition"), enumName(calendar->tradition)},
                            {QStringLiteral("church"), churchJson},
                            {QStringLiteral("nature"), natureJson}});
        return 0;
    }
    for (const ChurchSeason& s : church)
        ctx.out << localDateKey(s.first) << "  " << localDateKey(s.last) << "  "
                << enumName(s.color).leftJustified(kColorColumn) << "  "
                << nameWithEnglish(tr.t(s.nameKey), s.en) << '\n';
    // A blank line separates the church seasons from the seasons of nature in the text output.
    ctx.out << '\n';
    // Each season of nature prints its localised range text, then its name with the English one
    // when they differ.
    for (const Season& s : nature)
        ctx.out << tr.t(seasonRangeKey(s)) << "  "
                << nameWithEnglish(tr.t(QLatin1String("season.") + s.key), s.en) << '\n';
    return 0;
}

} // namespace hl
