/*
 * Runs the CLI's commands in process against fixed clocks and checks their exact text and JSON
 * output. The commands covered are feasts, verse, today, seasons, ics, themes, help and version.
 * run captures status and both streams. runJson also demands status 0 and a JSON object. Most
 * tests share christmasMorning, 11:50 on 25 December 2025, so day- and hour-dependent output is
 * stable. The tests also cover church traditions, the southern hemisphere and reminders read from
 * a settings file. Usage errors must print exactly one line prefixed with the program name. The
 * last test runs the real binary with its output going to /dev/full, to see a failed write turn
 * into kCliOutputStatus.
 */
#include "cli/cli.h"
#include "i18n/language_detection.h"
#include "platform/qsettings_storage.h"
#include "theme/themes.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Exit status of one run, with all it printed to stdout and stderr.
struct CliRun {
    int status;
    QString out;
    QString err;
};

CliRun run(const QStringList& args, const Clock& clock)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = runCli(args, outStream, errStream, clock);
    // The streams buffer; these flushes put all output in the strings before they are copied out.
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

QJsonObject runJson(const QStringList& args, const Clock& clock)
{
    const CliRun r = run(args, clock);
    // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function that
    // returns a value; on failure an empty object comes back and later checks fail with it.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

// Christmas morning 2025, ten minutes before Sext.
const test::ManualClock& christmasMorning()
{
    // A function-local static, built on first use and shared by every test that asks for it.
    static const test::ManualClock clock(QDateTime(QDate(2025, 12, 25), QTime(11, 50)));
    return clock;
}

TEST(CliFeasts, PlainListsTheYearInDateOrder)
{
    const CliRun r = run({"feasts", "2025", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Columns are date, upper-case English weekday, liturgical colour padded to a fixed width,
    // then the name in the asked language.
    EXPECT_EQ(r.out, "2025-01-06  MON  gold    Epiphany\n"
                     "2025-03-05  WED  violet  Ash Wednesday\n"
                     "2025-04-13  SUN  green   Palm Sunday\n"
                     "2025-04-18  FRI  red     Good Friday\n"
                     "2025-04-20  SUN  gold    Easter\n"
                     "2025-05-29  THU  gold    Ascension\n"
                     "2025-06-08  SUN  red     Pentecost\n"
                     "2025-12-25  THU  gold    Christmas\n");
    // Without a year: the clock's year.
    const test::ManualClock in2026(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // 6 January 2026 is a Tuesday, so the first line proves the year came from the clock and not a
    // default.
    EXPECT_TRUE(
        run({"feasts", "--lang", "en"}, in2026).out.startsWith("2026-01-06  TUE  gold    Epiphany\n"));
}

TEST(CliFeasts, Json)
{
    const QJsonObject json = runJson({"feasts", "2024", "--json", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(json["year"].toInt(), 2024);
    EXPECT_EQ(json["lang"].toString(), "en");
    const QJsonArray feasts = json["feasts"].toArray();
    // Eight feasts a year in the plain western list; index 1 is Ash Wednesday and index 6
    // Pentecost, 2024-05-19, forty-nine days after Easter on 31 March.
    ASSERT_EQ(feasts.size(), 8);
    const QJsonObject ash = feasts[1].toObject();
    EXPECT_EQ(ash["key"].toString(), "ash");
    EXPECT_EQ(ash["en"].toString(), "Ash Wednesday");
    // Both keys hold the English name here because the asked language is English; name follows
    // --lang.
    EXPECT_EQ(ash["name"].toString(), "Ash Wednesday");
    EXPECT_EQ(ash["color"].toString(), "violet");
    EXPECT_EQ(ash["glyph"].toString(), "cross");
    EXPECT_EQ(ash["date"].toString(), "2024-02-14");
    EXPECT_EQ(feasts[6].toObject()["date"].toString(), "2024-05-19");
}

TEST(CliVerse, PlainAndJson)
{
    CliRun r = run({"verse", "--date", "2025-12-31", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QString::fromUtf8("Seek, and you will find\n——Matt 7:7\n"));

    // Each expected index equals the day of the year plus the offset, modulo 31: 25 December is
    // day 359, 359 % 31 = 18; 31 December is day 365, 365 % 31 = 24, and offset -1 gives 23.
    r = run({"verse", "--lang=en"}, christmasMorning()); // the clock's day, 25 December: index 18
    EXPECT_EQ(r.out, QString::fromUtf8("As your days, so shall your strength be\n——Deut 33:25\n"));

    const QJsonObject json = runJson(
        {"verse", "--date", "2025-12-31", "--offset", "-1", "--json", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(json["date"].toString(), "2025-12-31");
    EXPECT_EQ(json["offset"].toInt(), -1);
    EXPECT_EQ(json["index"].toInt(), 23);
    EXPECT_EQ(json["text"].toString(), "He who dwells in the shelter of the Most High");
    EXPECT_EQ(json["ref"].toString(), "Ps 91:1");
}

TEST(CliVerse, DefaultLanguageIsTheSystemOne)
{
    // Without --lang the CLI answers in detectSystemLanguage, so this compares against whatever
    // the test machine reports.
    EXPECT_EQ(runJson({"verse", "--json"}, christmasMorning())["lang"].toString(), detectSystemLanguage());
}

TEST(CliToday, PlainOnAFeastDay)
{
    const CliRun r = run({"today", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(r.status, 0);
    // The clock stands at 11:50: Lauds is past, Sext at 12:00 is now ten minutes off, and the two
    // later hours are still to come.
    EXPECT_EQ(r.out, QString::fromUtf8("12/25/2025  Thursday\n"
                                       "Winter  Dec–Feb\n"
                                       "Today is  Christmas  12/25/2025\n"
                                       "Verse of the day\n"
                                       "  As your days, so shall your strength be\n"
                                       "  ——Deut 33:25\n"
                                       "Hours of prayer\n"
                                       "  06:00  past   Morning Prayer (Lauds)\n"
                                       "  12:00  now    Midday Prayer (Sext)\n"
                                       "  18:00  later  Evening Prayer (Vespers)\n"
                                       "  21:00  later  Night Prayer (Compline)\n"));
}

TEST(CliToday, Json)
{
    struct Case {
        const char* name;
        QDateTime now;
        QStringList extraArgs;
        const char* date;
        const char* weekdayEn;
        const char* season;
        const char* feast;
        int daysUntil;
        int verseIndex;
        QStringList states;
    };
    // daysUntil counts whole days to the next feast: 15 June to 25 December 2025 is 15 + 31 + 31 +
    // 30 + 31 + 30 + 25 = 193, and on a feast day it is 0.
    const Case cases[] = {
        {.name = "a summer Sunday before Sext",
         .now = QDateTime(QDate(2025, 6, 15), QTime(11, 30)),
         .extraArgs = {},
         .date = "2025-06-15",
         .weekdayEn = "SUN",
         .season = "summer",
         .feast = "christmas",
         .daysUntil = 193,
         .verseIndex = 11,
         .states = {"past", "soon", "later", "later"}},
        {.name = "another day shown: the hours still follow the clock",
         .now = QDateTime(QDate(2025, 6, 15), QTime(11, 30)),
         .extraArgs = {"--date", "2025-04-19"},
         .date = "2025-04-19",
         .weekdayEn = "SAT",
         .season = "spring",
         .feast = "easter",
         .daysUntil = 1,
         .verseIndex = 109 % 31,
         .states = {"past", "soon", "later", "later"}},
        {.name = "first half hour of a summer day",
         .now = QDateTime(QDate(2025, 7, 1), QTime(0, 30)),
         .extraArgs = {},
         .date = "2025-07-01",
         .weekdayEn = "TUE",
         .season = "summer",
         .feast = "christmas",
         .daysUntil = 177,
         .verseIndex = 27,
         .states = {"later", "later", "later", "later"}},
        {.name = "evening",
         .now = QDateTime(QDate(2025, 1, 6), QTime(20, 50)),
         .extraArgs = {},
         .date = "2025-01-06",
         .weekdayEn = "MON",
         .season = "winter",
         .feast = "epiphany",
         .daysUntil = 0,
         .verseIndex = 6,
         .states = {"past", "past", "past", "now"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::ManualClock clock(c.now);
        const QJsonObject json = runJson(QStringList{"today", "--json", "--lang", "en"} + c.extraArgs, clock);
        EXPECT_EQ(json["date"].toString(), c.date);
        // The time field is the clock's, to the minute, whatever day --date shows.
        EXPECT_EQ(json["time"].toString(), c.now.toString("HH:mm"));
        EXPECT_EQ(json["weekday"]["en"].toString(), c.weekdayEn);
        EXPECT_EQ(json["season"]["key"].toString(), c.season);
        EXPECT_EQ(json["nextFeast"]["key"].toString(), c.feast);
        EXPECT_EQ(json["nextFeast"]["daysUntil"].toInt(), c.daysUntil);
        EXPECT_EQ(json["verse"]["index"].toInt(), c.verseIndex);
        QStringList states;
        for (const QJsonValue& h : json["prayerHours"].toArray())
            states << h["state"].toString();
        EXPECT_EQ(states, c.states);
    }

    // A second look at Christmas morning for the localised text fields the table above leaves out.
    const QJsonObject json = runJson({"today", "--json", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(json["dateText"].toString(), "12/25/2025");
    EXPECT_EQ(json["weekday"]["name"].toString(), "Thursday");
    EXPECT_EQ(json["season"]["range"].toString(), QString::fromUtf8("Dec–Feb"));
    EXPECT_EQ(json["nextFeast"]["date"].toString(), "2025-12-25");
    EXPECT_EQ(json["verse"]["ref"].toString(), "Deut 33:25");
    const QJsonObject sext = json["prayerHours"][1].toObject();
    EXPECT_EQ(sext["hour"].toInt(), 12);
    EXPECT_EQ(sext["en"].toString(), "Sext");
    EXPECT_EQ(sext["name"].toString(), "Midday Prayer");
    EXPECT_EQ(sext["state"].toString(), "now");

    // After Christmas 9999 no later feast lies within the calendar's years.
    EXPECT_TRUE(
        runJson({"today", "--json", "--date", "9999-12-28"}, christmasMorning())["nextFeast"].isNull());
    // The plain layout drops its next-feast line entirely rather than printing an empty one.
    const CliRun last = run({"today", "--date", "9999-12-28", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(last.status, 0);
    EXPECT_FALSE(last.out.contains("Next feast")) << last.out.toStdString();
}

TEST(CliChurchYear, FeastsAndTodayFollowTheTradition)
{
    // The old calendar lists Christmas on 7 January and Theophany on 19 January, and puts Clean
    // Monday where the western list has Ash Wednesday.
    const CliRun old =
        run({"feasts", "2026", "--tradition", "orthodox-old", "--lang", "en"}, christmasMorning());
    EXPECT_EQ(old.status, 0) << old.err.toStdString();
    EXPECT_EQ(old.out, "2026-01-07  WED  gold    Christmas\n"
                       "2026-01-19  MON  gold    Theophany\n"
                       "2026-02-23  MON  violet  Clean Monday\n"
                       "2026-04-05  SUN  green   Palm Sunday\n"
                       "2026-04-10  FRI  red     Good Friday\n"
                       "2026-04-12  SUN  gold    Easter\n"
                       "2026-05-21  THU  gold    Ascension\n"
                       "2026-05-31  SUN  red     Pentecost\n");
    // --more-feasts widens the list from 8 to 12 feasts for 2026, with Maundy Thursday fourth;
    // --lang de localises the name.
    const QJsonArray more =
        runJson({"feasts", "2026", "--more-feasts", "--json", "--lang", "de"}, christmasMorning())["feasts"]
            .toArray();
    ASSERT_EQ(more.size(), 12);
    EXPECT_EQ(more[3]["key"].toString(), "maundy");
    EXPECT_EQ(more[3]["name"].toString(), QString::fromUtf8("Gründonnerstag"));

    // The day after Christmas on the new calendar is a fortnight before it on the old one.
    const QJsonObject today = runJson({"today", "--date", "2025-12-26", "--tradition", "orthodox-old",
                                       "--hemisphere", "south", "--json", "--lang", "en"},
                                      christmasMorning());
    EXPECT_EQ(today["nextFeast"]["key"].toString(), "christmas");
    EXPECT_EQ(today["nextFeast"]["date"].toString(), "2026-01-07");
    // From 26 December 2025 to 7 January 2026 is 12 days.
    EXPECT_EQ(today["nextFeast"]["daysUntil"].toInt(), 12);
    EXPECT_EQ(today["season"]["key"].toString(), "summer");
    EXPECT_EQ(today["season"]["range"].toString(), QString::fromUtf8("Dec–Feb"));
}

TEST(CliChurchYear, SeasonsJsonHasItsShape)
{
    const QJsonObject json = runJson({"seasons", "2026", "--json", "--lang", "en"}, christmasMorning());
    // QJsonObject keeps its keys sorted, so this list is alphabetical and checks that no other key
    // is present.
    EXPECT_EQ(json.keys(), (QStringList{"church", "nature", "tradition", "year"}));
    EXPECT_EQ(json["year"].toInt(), 2026);
    EXPECT_EQ(json["tradition"].toString(), "western");
    const QJsonArray church = json["church"].toArray();
    ASSERT_EQ(church.size(), 6);
    // Church seasons belong to the year they mostly fall in, so the 2026 list opens with Advent
    // 2025.
    EXPECT_EQ(church[0].toObject(), (QJsonObject{{"key", "advent"},
                                                 {"first", "2025-11-30"},
                                                 {"last", "2025-12-24"},
                                                 {"color", "violet"},
                                                 {"name", "Advent"}}));
    QStringList keys;
    for (const QJsonValue& s : church)
        keys << s["key"].toString();
    EXPECT_EQ(keys, (QStringList{"advent", "christmas", "epiphany", "lent", "easter", "pentecost"}));
    EXPECT_EQ(church[5]["last"].toString(), "2026-11-28");
    EXPECT_EQ(json["nature"][0].toObject(),
              (QJsonObject{{"key", "winter"}, {"months", QJsonArray{12, 1, 2}}, {"name", "Winter"}}));

    const QJsonObject south = runJson(
        {"seasons", "2026", "--tradition", "orthodox", "--hemisphere", "south", "--json", "--lang", "fr"},
        christmasMorning());
    EXPECT_EQ(south["tradition"].toString(), "orthodox");
    EXPECT_EQ(south["church"][0]["name"].toString(), QString::fromUtf8("Jeûne de la Nativité"));
    // The orthodox Nativity fast starts on 15 November, earlier than western Advent's 30 November;
    // the name comes in French.
    EXPECT_EQ(south["church"][0]["first"].toString(), "2025-11-15");
    EXPECT_EQ(south["nature"][0].toObject(),
              (QJsonObject{
                  {"key", "summer"}, {"months", QJsonArray{12, 1, 2}}, {"name", QString::fromUtf8("Été")}}));
}

TEST(CliChurchYear, SeasonsPlain)
{
    const test::ManualClock in2026(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    // No year given: the clock's year, 2026.
    const CliRun r = run({"seasons", "--lang", "en"}, in2026);
    EXPECT_EQ(r.status, 0);
    // Church seasons first, then a blank line, then the nature seasons by month range.
    EXPECT_EQ(r.out, QString::fromUtf8("2025-11-30  2025-12-24  violet  Advent\n"
                                       "2025-12-25  2026-01-05  gold    Christmastide\n"
                                       "2026-01-06  2026-02-17  green   Time after Epiphany\n"
                                       "2026-02-18  2026-04-04  violet  Lent\n"
                                       "2026-04-05  2026-05-24  gold    Eastertide\n"
                                       "2026-05-25  2026-11-28  green   Time after Pentecost\n"
                                       "\n"
                                       "Dec–Feb  Winter\n"
                                       "Mar–May  Spring\n"
                                       "Jun–Aug  Summer\n"
                                       "Sep–Nov  Autumn\n"));
}

TEST(CliChurchYear, IcsWritesACalendarFile)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("Horalume.conf");
    {
        QSettingsStorage storage(settings);
        // A single daily reminder; it should become one event with a daily recurrence rule.
        storage.set("reminders", R"([{"id":"a1","title":"Vespers","date":"2025-03-09","time":"18:00",)"
                                 R"("repeat":"daily","notify":true}])");
    }
    const QString out = dir.filePath("feasts.ics");
    const CliRun r = run({"ics", "--from", "2026", "--years", "2", "--tradition", "orthodox", "--reminders",
                          settings, "--lang", "en", "--out", out},
                         christmasMorning());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Eight feasts in each of the two years, plus the one reminder event.
    EXPECT_EQ(text.count("BEGIN:VEVENT"), 8 * 2 + 1);
    // Orthodox Easter 2026 falls on 12 April; lines end in CRLF, as iCalendar requires.
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:20260412\r\n"));
    EXPECT_TRUE(text.contains("RRULE:FREQ=DAILY\r\n"));
    // The stamp carries the clock's date, not the machine's.
    EXPECT_TRUE(text.contains("DTSTAMP:20251225T"));

    // Without reminders and with the defaults: this year (the clock's) and the four after it.
    const CliRun plain = run({"ics", "--out", out}, christmasMorning());
    EXPECT_EQ(plain.status, 0);
    // The file has been rewritten by the second run, so it is reopened to read the new content.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray defaults = file.readAll();
    // Defaults cover the clock's year 2025 through 2029, eight feasts each: Epiphany 2025 opens
    // the range and Christmas 2029 closes it.
    EXPECT_EQ(defaults.count("BEGIN:VEVENT"), 8 * 5);
    EXPECT_TRUE(defaults.contains("DTSTART;VALUE=DATE:20250106\r\n"));
    EXPECT_TRUE(defaults.contains("DTSTART;VALUE=DATE:20291225\r\n"));

    // A missing folder is a write failure, status 1, not a usage error.
    const CliRun unwritable = run({"ics", "--out", dir.filePath("no/such/folder/x.ics")}, christmasMorning());
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_TRUE(unwritable.err.startsWith("horalume-cli ics: cannot write")) << unwritable.err.toStdString();
    EXPECT_EQ(unwritable.err.count('\n'), 1);
}

TEST(CliThemes, EveryThemeWithItsPalette)
{
    const CliRun plain = run({"themes"}, christmasMorning());
    EXPECT_EQ(plain.status, 0);
    // Each theme's block starts with key, group and light or dark, then one indented line per
    // palette field.
    EXPECT_TRUE(plain.out.startsWith("volcanic  classic  dark\n  bg        #16110f\n"));
    EXPECT_TRUE(plain.out.contains("\nivory  classic  light\n"));
    EXPECT_TRUE(plain.out.contains("  panel     rgba(32,25,23,0.85)\n"));
    // Every theme block has exactly one panel line, so their count equals the number of themes.
    EXPECT_EQ(plain.out.count(QLatin1String("\n  panel ")), qsizetype(themeList().size()));

    const QJsonArray themes = runJson({"themes", "--json"}, christmasMorning())["themes"].toArray();
    ASSERT_EQ(themes.size(), qsizetype(themeList().size()));
    // The JSON keeps themeList's order; each palette field is read through its pointer-to-member
    // and compared with getThemePalette.
    for (qsizetype i = 0; i < themes.size(); ++i) {
        const ThemeEntry& entry = themeList()[size_t(i)];
        const QJsonObject theme = themes[i].toObject();
        SCOPED_TRACE(entry.key.toStdString());
        EXPECT_EQ(theme["key"].toString(), entry.key);
        EXPECT_EQ(theme["group"].toString(), entry.group);
        EXPECT_EQ(theme["isLight"].toBool(), entry.isLight);
        const QJsonObject palette = theme["palette"].toObject();
        EXPECT_EQ(palette.size(), qsizetype(paletteFields().size()));
        for (const PaletteField& f : paletteFields())
            EXPECT_EQ(palette[QLatin1String(f.name)].toString(), getThemePalette(entry.key).*f.member)
                << f.name;
    }
}

TEST(Cli, HelpAndVersion)
{
    const CliRun help = run({"--help"}, christmasMorning());
    EXPECT_EQ(help.status, 0);
    // Each command's help line starts on its own line with a two-space indent.
    for (const char* command : {"feasts", "verse", "today", "seasons", "ics", "themes", "--version"})
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  %1").arg(QLatin1String(command)))) << command;
    // No arguments at all prints the same help.
    EXPECT_EQ(run({}, christmasMorning()).out, help.out);

    const CliRun feastsHelp = run({"feasts", "--help"}, christmasMorning());
    EXPECT_EQ(feastsHelp.status, 0);
    EXPECT_TRUE(feastsHelp.out.startsWith("usage: horalume-cli feasts [YEAR]"));

    const CliRun version = run({"--version"}, christmasMorning());
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("Horalume ")) << version.out.toStdString();
}

TEST(Cli, BadArgumentsGiveOneLineAndStatusTwo)
{
    // Cases include years outside the accepted range (1582, 10000), a date that does not exist, an
    // unpadded date, offsets that are not integers or do not fit, and options given to commands
    // that do not take them. Also refused: case-sensitive values such as EN and Orthodox, an empty
    // or missing --out, --years 0 and 101, a range from 9999 past the calendar's end, and a
    // reminders file that does not exist.
    const QList<QStringList> cases = {
        {"bogus"},
        {"feasts", "1582"},
        {"feasts", "10000"},
        {"feasts", "20x5"},
        {"feasts", "-2025"},
        {"feasts", "2025", "2026"},
        {"feasts", "--bogus"},
        {"feasts", "--lang", "xx"},
        {"feasts", "--lang"},
        {"feasts", "--json=yes"},
        {"verse", "--date", "2025-02-30"},
        {"verse", "--date", "2025-2-3"},
        {"verse", "--date", "1500-01-01"},
        {"verse", "--date"},
        {"verse", "--offset", "1.5"},
        {"verse", "--offset", "abc"},
        {"verse", "--offset", "99999999999"},
        {"verse", "--offset", ""},
        {"today", "--lang", "EN"},
        {"today", "--date", "tomorrow"},
        {"today", "extra"},
        {"themes", "--lang", "en"},
        {"--version", "now"},
        {"feasts", "--tradition", "coptic"},
        {"feasts", "--tradition", "Orthodox"},
        {"today", "--hemisphere", "east"},
        {"today", "--season-ring", "church"},
        {"seasons", "1582"},
        {"seasons", "--tradition"},
        {"seasons", "2026", "--more-feasts"},
        {"ics"},
        {"ics", "--out", ""},
        {"ics", "--out", "x.ics", "--years", "0"},
        {"ics", "--out", "x.ics", "--years", "101"},
        {"ics", "--out", "x.ics", "--from", "9999", "--years", "2"},
        {"ics", "--out", "x.ics", "--tradition", "julian"},
        {"ics", "--out", "x.ics", "--reminders", "/no/such/Horalume.conf"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = run(args, christmasMorning());
        EXPECT_EQ(r.status, kCliUsageStatus);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.startsWith("horalume-cli")) << r.err.toStdString();
        // endsWith plus a count of one means the message is exactly one complete line.
        EXPECT_TRUE(r.err.endsWith('\n'));
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

// The real program, whose output goes through the C library's buffer to a file that is full.
TEST(Cli, OutputThatCannotBeWrittenFailsEveryCommand)
{
    // /dev/full fails every write with a no-space error, so the failure only shows when buffered
    // output is flushed.
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full on this system";
    const QList<QStringList> commands = {
        {"verse"}, {"feasts"}, {"feasts", "--json"}, {"themes"},
        {"today"}, {"--help"}, {"--version"},        {"today", "--help"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess cli;
        cli.setStandardOutputFile(QStringLiteral("/dev/full"));
        // HORALUME_CLI_PROGRAM is the built program's path, supplied at compile time.
        cli.start(QStringLiteral(HORALUME_CLI_PROGRAM), args);
        ASSERT_TRUE(cli.waitForFinished(30000));
        // The failed write must turn into kCliOutputStatus even though the command itself
        // succeeded.
        EXPECT_EQ(cli.exitCode(), kCliOutputStatus);
        const QByteArray err = cli.readAllStandardError();
        EXPECT_TRUE(err.startsWith("horalume-cli ")) << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.endsWith('\n'));
    }
}

} // namespace
} // namespace hl
