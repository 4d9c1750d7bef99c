/*
 * Checks the day-by-day pickers and the fixed tables against the English and Japanese catalogues.
 * The verse of the day is chosen by day of year modulo the list length, can be shifted by a tap
 * offset, and can be overridden by a fixed verse. It also checks the four prayer-hour states by
 * minute of day, and the rows of prayer hours, feasts, seasons, weekdays and months, whose keys
 * must resolve to catalogue texts. Each table-driven test loops under SCOPED_TRACE, so a failure
 * names the date, offset or key that broke.
 */
#include "calendar/liturgical.h"
#include "calendar/tables.h"
#include "i18n/catalogue.h"
#include "support/manual_clock.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <climits>

namespace hl {

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in namespace hl
// beside Verse; without it a failed comparison of verses prints the object's bytes instead of text
// and reference.
void PrintTo(const Verse& v, std::ostream* os)
{
    *os << v.text.toStdString() << " / " << v.ref.toStdString();
}

namespace {

TEST(DailyVerse, DayOfYearPicksTheEntry)
{
    struct Case {
        QDate date;
        int dayOfYear;
        int index;
        Verse verse;
    };
    // The default list has 31 entries and the index is the day of year mod 31, counted from 1: 1
    // January gives index 1, days 31 and 62 give 0, day 365 gives 24 and the leap day 366 of 2024
    // gives 25, so 31 December picks a different verse in leap years.
    const Case cases[] = {
        {.date = QDate(2025, 1, 1),
         .dayOfYear = 1,
         .index = 1,
         .verse = {"Do not be anxious about anything", "Phil 4:6"}},
        {.date = QDate(2025, 1, 31),
         .dayOfYear = 31,
         .index = 0,
         .verse = {"Your word is a lamp to my feet", "Ps 119:105"}},
        {.date = QDate(2025, 3, 3),
         .dayOfYear = 62,
         .index = 0,
         .verse = {"Your word is a lamp to my feet", "Ps 119:105"}},
        {.date = QDate(2025, 12, 31),
         .dayOfYear = 365,
         .index = 24,
         .verse = {"Seek, and you will find", "Matt 7:7"}},
        {.date = QDate(2024, 12, 31),
         .dayOfYear = 366,
         .index = 25,
         .verse = {"God is our refuge and strength", "Ps 46:1"}},
    };
    const Translator en(u"en");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(dayOfYear(c.date), c.dayOfYear);
        EXPECT_EQ(dailyIndex(c.date), c.index);
        EXPECT_EQ(verseOfDay(en, c.date), c.verse);
    }
    // An invalid QDate counts as day 0 rather than failing.
    EXPECT_EQ(dayOfYear(QDate()), 0);
}

TEST(DailyVerse, IndexWrapsForAnyOffsetAndLength)
{
    struct Case {
        int offset;
        int length;
        int index;
    };
    const QDate jan1(2025, 1, 1);
    // For 1 January the day of year is 1, so the expected index is 1 + offset brought into
    // 0..length-1 even when the sum is negative: offset -33 gives -32, plus 62 is 30. The INT_MAX
    // and INT_MIN rows add in 64 bits, so dailyIndex must not overflow when adding the day to the
    // offset. Zero and negative lengths both yield 0.
    const Case cases[] = {
        {.offset = -1, .length = 31, .index = 0},
        {.offset = -33, .length = 31, .index = 30},
        {.offset = -2, .length = 31, .index = 30},
        {.offset = 30, .length = 31, .index = 0},
        {.offset = 0, .length = 1, .index = 0},
        {.offset = 5, .length = 7, .index = 6},
        {.offset = INT_MAX, .length = 31, .index = int((1LL + INT_MAX) % 31)},
        {.offset = INT_MIN, .length = 31, .index = int(((1LL + INT_MIN) % 31 + 31) % 31)},
        {.offset = 3, .length = 0, .index = 0}, // an empty list has no entry to index
        {.offset = 3, .length = -4, .index = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("offset %1 length %2").arg(c.offset).arg(c.length).toStdString());
        EXPECT_EQ(dailyIndex(jan1, c.offset, c.length), c.index);
    }
    // Exhaustive sweep of the two rules each result must keep: the index lies in [0, length) and
    // differs from 1 + offset by a multiple of length; C++ % keeps the dividend's sign, but a zero
    // remainder is zero either way, so the check holds for negative offsets.
    for (int length = 1; length <= 40; ++length)
        for (int offset = -100; offset <= 100; ++offset) {
            const int i = dailyIndex(jan1, offset, length);
            ASSERT_TRUE(i >= 0 && i < length) << offset << " " << length;
            ASSERT_EQ(((1 + offset) - i) % length, 0) << offset << " " << length;
        }
}

TEST(DailyVerse, SameDaySameVerseWhateverTheTimeOfDay)
{
    // Summer-time days of both hemispheres and the clock-change days of New York, Berlin and Sydney, read
    // from the clock as the dial reads "now" and from the local midnight a calendar pick gives.
    struct Case {
        QDate day;
        int dayOfYear;
    };
    const Case cases[] = {
        {.day = QDate(2025, 1, 15), .dayOfYear = 15}, {.day = QDate(2025, 7, 1), .dayOfYear = 182},
        {.day = QDate(2025, 3, 9), .dayOfYear = 68},  {.day = QDate(2025, 11, 2), .dayOfYear = 306},
        {.day = QDate(2025, 3, 30), .dayOfYear = 89}, {.day = QDate(2025, 10, 26), .dayOfYear = 299},
        {.day = QDate(2025, 4, 6), .dayOfYear = 96},  {.day = QDate(2025, 10, 5), .dayOfYear = 278},
    };
    const QTime times[] = {QTime(0, 0),  QTime(0, 30), QTime(0, 59, 59),
                           QTime(3, 30), QTime(12, 0), QTime(23, 59, 59)};
    const Translator en(u"en");
    for (const Case& c : cases) {
        // The expected index comes from the calendar day alone, e.g. 9 March 2025 is day 68, index
        // 68 % 31 = 6, whatever hour the clock shows.
        const int expected = c.dayOfYear % 31;
        for (QTime time : times) {
            const QDateTime local(c.day, time);
            if (!local.isValid()) continue; // a wall time the clocks skip in this zone
            SCOPED_TRACE(local.toString(Qt::ISODateWithMs).toStdString());
            // The manual clock reports the chosen wall time as now; localDate must turn it back
            // into the same calendar day, including at 00:00 and 23:59:59 on days whose length
            // changes.
            const test::ManualClock clock(local);
            const QDate today = localDate(clock.now());
            EXPECT_EQ(today, c.day);
            EXPECT_EQ(dailyIndex(today), expected);
            EXPECT_EQ(verseOfDay(en, today), verseOfDay(en, localDate(c.day.startOfDay())));
        }
    }
}

TEST(DailyVerse, OffsetStepsThroughTheListAndComesBack)
{
    const Translator en(u"en");
    const QDate day(2025, 3, 3); // index 0
    // Offset 1 moves one entry forward to index 1, the 1 January verse; offset -1 wraps back to
    // the last entry, index 30.
    EXPECT_EQ(verseOfDay(en, day, 1), (Verse{"Do not be anxious about anything", "Phil 4:6"}));
    EXPECT_EQ(verseOfDay(en, day, -1),
              (Verse{"The sun shall not strike you by day, nor the moon by night", "Ps 121:6"}));
    // An offset equal to the list length comes full circle.
    EXPECT_EQ(verseOfDay(en, day, 31), verseOfDay(en, day, 0));
}

TEST(DailyVerse, FixedVerseFirst)
{
    const Verse peter{"You are the Christ, the Son of the living God.", "Matthew 16:16"};
    const QDate day(2025, 12, 31);
    const Verse daily{"Seek, and you will find", "Matt 7:7"};
    struct Case {
        const char* lang;
        const char* key;
        Verse verse;
    };
    // The key is looked up in the chosen language, and only a catalogue record carrying a text
    // replaces the daily verse. Every other outcome falls back to the verse of 31 December 2025,
    // index 24.
    const Case cases[] = {
        {.lang = "en", .key = "apostleVerse.peter", .verse = peter},
        {.lang = "ja",
         .key = "apostleVerse.peter",
         .verse = {QString::fromUtf8("あなたこそ、生ける神の子キリストです。"),
                   QString::fromUtf8("マタイ 16:16")}},
        {.lang = "en", .key = "", .verse = daily},
        {.lang = "en", .key = "apostleVerse.nobody", .verse = daily}, // missing everywhere
        {.lang = "en", .key = "fest.easter.name", .verse = daily},    // a text, not a record
        {.lang = "en", .key = "fest.easter", .verse = daily},         // a record without "text"
        {.lang = "en", .key = "verses", .verse = daily},              // a list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.key);
        EXPECT_EQ(fixedOrDailyVerse(Translator(QString::fromLatin1(c.lang)), QString::fromLatin1(c.key), day),
                  c.verse);
    }
    // A dial with a fixed verse ignores the tap offset.
    EXPECT_EQ(fixedOrDailyVerse(Translator(u"en"), "apostleVerse.peter", day, 7), peter);
}

TEST(PrayerHours, StateAgainstTheTimeOfDay)
{
    struct Case {
        int hour;
        QTime now;
        PrayerState state;
    };
    // For noon the windows run in whole minutes: Now from 11:45 through 12:15:59, Soon in the 45
    // minutes from 11:00 to 11:44, Past from 12:16, Later before 11:00. Nothing wraps past
    // midnight: at 00:00 the 06:00 hour is Later and at 23:59 the 21:00 hour is Past.
    const Case cases[] = {
        {.hour = 12, .now = QTime(11, 50), .state = PrayerState::Now},
        {.hour = 12, .now = QTime(11, 30), .state = PrayerState::Soon},
        {.hour = 12, .now = QTime(12, 20), .state = PrayerState::Past},
        {.hour = 12, .now = QTime(10, 59), .state = PrayerState::Later},
        {.hour = 12, .now = QTime(11, 45), .state = PrayerState::Now}, // the edges of the windows
        {.hour = 12, .now = QTime(12, 15, 59), .state = PrayerState::Now},
        {.hour = 12, .now = QTime(11, 44), .state = PrayerState::Soon},
        {.hour = 12, .now = QTime(11, 0), .state = PrayerState::Soon},
        {.hour = 12, .now = QTime(12, 16), .state = PrayerState::Past},
        {.hour = 6, .now = QTime(0, 0), .state = PrayerState::Later},
        {.hour = 21, .now = QTime(23, 59), .state = PrayerState::Past},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.hour).arg(c.now.toString()).toStdString());
        EXPECT_EQ(prayerState(c.hour, minuteOfDay(c.now)), c.state);
    }
    // Each state has its own lowercase name.
    EXPECT_EQ(prayerStateName(PrayerState::Now), "now");
    EXPECT_EQ(prayerStateName(PrayerState::Soon), "soon");
    EXPECT_EQ(prayerStateName(PrayerState::Past), "past");
    EXPECT_EQ(prayerStateName(PrayerState::Later), "later");
}

TEST(Tables, RowsAndTheirCatalogueTexts)
{
    // Hours and names are checked by position, so reordering prayerHours() fails here.
    const int hours[] = {6, 12, 18, 21};
    const char* names[] = {"Morning Prayer", "Midday Prayer", "Evening Prayer", "Night Prayer"};
    ASSERT_EQ(prayerHours().size(), 4u);
    const Translator en(u"en");
    for (size_t i = 0; i < prayerHours().size(); ++i) {
        const PrayerHour& h = prayerHours()[i];
        SCOPED_TRACE(h.en.toStdString());
        EXPECT_EQ(h.hour, hours[i]);
        // The h.en field is the key suffix for both the name and the verse catalogue entries.
        EXPECT_EQ(en.t(QLatin1String("prayerName.") + h.en), names[i]);
        EXPECT_TRUE(en.object(QLatin1String("prayerVerse.") + h.en).isString());
    }
    // Every feast and season key names catalogue texts; a misspelt key would show as the key itself.
    for (const Feast& f : feastsOfYear(2025)) {
        SCOPED_TRACE(f.key.toStdString());
        for (const char* field : {".name", ".rule", ".desc"})
            EXPECT_TRUE(en.object(QLatin1String("fest.") + f.key + QLatin1String(field)).isString()) << field;
    }
    for (const Season& s : seasons()) {
        // A season's English label must equal its catalogue text, and each season also needs a
        // range text.
        EXPECT_EQ(en.t(QLatin1String("season.") + s.key), s.en);
        EXPECT_TRUE(en.object(QLatin1String("seasonRange.") + s.key).isString()) << s.key.toStdString();
    }

    // The week starts on Sunday, and only that first day carries the sabbath flag.
    ASSERT_EQ(weekdays().size(), 7u);
    EXPECT_EQ(weekdays()[0].en, "SUN");
    EXPECT_EQ(weekdays()[6].en, "SAT");
    for (size_t i = 0; i < weekdays().size(); ++i)
        EXPECT_EQ(weekdays()[i].sabbath, i == 0) << i;
    // Twelve upper-case three-letter labels, January first.
    ASSERT_EQ(monthLabels().size(), 12u);
    EXPECT_EQ(monthLabels()[0], "JAN");
    EXPECT_EQ(monthLabels()[11], "DEC");
}

} // namespace
} // namespace hl
