/*
 * Widget tests for the sheets the main screen opens in its modal overlay: feast, days, season,
 * month, prayer hours, today and verse. `Host` puts an empty screen widget in a shown window and
 * lays a `ModalOverlay` over it. `show()` builds a sheet with `createSheet` on a `ScreenFixture`'s
 * services, opens the overlay and runs the manual animation driver past the fade. Tests then find
 * widgets by object name (`sheetHeader`, `dateLine`, `rowTitle` and so on). They drive the
 * fixture's clock, ticker, store and language to check text, colours, refresh, sharing and layout.
 * Each case builds its own `Host`, so no state carries from one case to the next.
 */
#include "screens/sheets/sheets.h"

#include "screens/sheets/today_sheet.h"
#include "support/screen_fixture.h"
#include "ui/glyph_tile.h"
#include "ui/modal_overlay.h"
#include "ui/text.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace hl {
namespace {

// Local-time date-time; the 10:00 default keeps day-based cases away from midnight.
QDateTime local(int y, int m, int d, int hh = 10, int mm = 0, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

// One sheet as the main screen shows it: in the sheet host of a window.
struct Host {
    // `s` is declared first, so the fixture and its manual clock at `now` exist before the window
    // and overlay are built.
    explicit Host(const QDateTime& now, QSize size = {760, 900})
        : s(now)
    {
        window.resize(size);
        // Zero margins make the screen fill the window. `addWidget` reparents `screen` into
        // `window`, which then owns and deletes it.
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window.show();
        // The overlay is a child of the screen and is made after the window is shown, so it covers
        // the screen at its final size.
        overlay = new ModalOverlay(screen);
        overlay->setCloseButton(true, QStringLiteral("Close"));
    }
    // Reads the store's current theme key at each call, so colours compare against the theme in
    // effect, not the one at start.
    ThemePalette palette() const { return getThemePalette(s.store.settings().themeKey); }

    // Shows `request`; the today sheet's verse card swaps in the verse sheet, as the main screen does.
    QWidget* show(SheetRequest request)
    {
        // The verse callback records the pressed verse and then swaps in a verse sheet built with
        // a null callback. `replaceContent` keeps the overlay open, as the verse-card test
        // expects.
        overlay->setContent(createSheet(request, s.services(), [this](const Verse& verse) {
            pressedVerses << verse;
            overlay->replaceContent(
                createSheet({.kind = SheetKind::Verse, .verse = verse}, s.services(), nullptr));
        }));
        // Opening only when closed lets a second `show()` on an open host replace the content in
        // place; the days test relies on this for its July check.
        if (!overlay->isOpen()) overlay->open();
        // Advancing by the fade length finishes the opening animation before the test reads the
        // content.
        frames.advance(ModalOverlay::kFadeMs);
        return overlay->content();
    }
    QString textOf(const char* name) const
    {
        auto* block = overlay->content()->findChild<TextBlock*>(QString::fromLatin1(name));
        // A missing block yields `<no name>` instead of an empty string, so a failed comparison
        // names the widget that was not found.
        return block ? block->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
    }
    bool shows(const char* name) const
    {
        auto* w = overlay->content()->findChild<QWidget*>(QString::fromLatin1(name));
        // `isVisible` is false when the widget or any ancestor is hidden, so a block in a hidden
        // section counts as not shown.
        return w && w->isVisible();
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        // Titles come in the order `findChildren` returns them, which the list checks take as the
        // order the rows appear.
        for (TextBlock* b : overlay->content()->findChildren<TextBlock*>(QStringLiteral("rowTitle")))
            titles << b->text();
        return titles;
    }

    test::ScreenFixture s;
    test::ManualAnimationDriver& frames = s.frames;
    QWidget window;
    // Created without a parent; the layout in the constructor gives it the window as owner.
    QWidget* screen = new QWidget;
    ModalOverlay* overlay = nullptr;
    // Filled by the verse-card callback, one entry per press.
    QList<Verse> pressedVerses;
};

// Each feast resolves in the year of the view date, even after it has passed. Christmas viewed on
// 2025-03-01 and Easter viewed on 2025-12-31 both show their 2025 dates. Ash Wednesday 2024 lands
// on 2/14, 46 days before that year's Easter on 3/31.
TEST(FeastSheet, DateLineNamesDayYearAndRule)
{
    struct Case {
        const char* festKey;
        QDateTime viewDate;
        const char* header;
        const char* dateLine;
    };
    const Case cases[] = {
        {.festKey = "christmas",
         .viewDate = local(2025, 3, 1),
         .header = "Christmas CHRISTMAS",
         .dateLine = "12/25\uFF082025\uFF09\u00B7 December 25 (fixed)"},
        {.festKey = "easter",
         .viewDate = local(2025, 12, 31),
         .header = "Easter EASTER",
         .dateLine = "4/20\uFF082025\uFF09\u00B7 First Sunday after the spring full moon"},
        {.festKey = "ash",
         .viewDate = local(2024, 1, 1),
         .header = "Ash Wednesday ASH WEDNESDAY",
         .dateLine = "2/14\uFF082024\uFF09\u00B7 46 days before Easter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.festKey);
        Host host(c.viewDate);
        host.show(
            {.kind = SheetKind::Feast, .festKey = QString::fromLatin1(c.festKey), .viewDate = c.viewDate});
        EXPECT_EQ(host.textOf("sheetHeader"), QString::fromUtf8(c.header));
        EXPECT_EQ(host.textOf("dateLine"), QString::fromUtf8(c.dateLine));
        // The footnote appears for every known feast.
        EXPECT_TRUE(host.shows("footnote"));
    }
}

// For an unknown key the sheet holds no text at all, yet the overlay's own close button stays
// visible, so the user can still dismiss it.
TEST(FeastSheet, UnknownKeyLeavesOnlyTheHostsCloseButton)
{
    Host host(local(2025, 3, 1));
    QWidget* sheet = host.show(
        {.kind = SheetKind::Feast, .festKey = QStringLiteral("harvest"), .viewDate = local(2025, 3, 1)});
    EXPECT_TRUE(sheet->findChildren<TextBlock*>().isEmpty());
    EXPECT_TRUE(host.overlay->closeButton()->isVisible());
}

// April 2025 has three marked feasts, and each glyph tile takes its colour from the current
// palette.
TEST(DaysSheet, ListsTheMonthsFeastsInDateOrderWithGlyphsInTheirColours)
{
    Host host(local(2025, 4, 2));
    const ThemePalette tc = host.palette();
    QWidget* sheet = host.show({.kind = SheetKind::Days, .viewDate = local(2025, 4, 2)});
    EXPECT_EQ(host.rowTitles(),
              (QStringList{QStringLiteral("Palm Sunday 4/13"), QStringLiteral("Good Friday 4/18"),
                           QStringLiteral("Easter 4/20")}));
    const QList<GlyphTile*> tiles = sheet->findChildren<GlyphTile*>();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0]->glyph(), "leaf");
    EXPECT_EQ(tiles[0]->color(), tc.green);
    EXPECT_EQ(tiles[1]->glyph(), "cross");
    EXPECT_EQ(tiles[1]->color(), tc.red);
    EXPECT_EQ(tiles[2]->glyph(), "cross");
    EXPECT_EQ(tiles[2]->color(), tc.gold);
    EXPECT_FALSE(host.shows("empty"));

    // Showing again on the open host swaps in a July sheet. July has no marked feasts, so there
    // are no rows or tiles, only the empty note.
    host.show({.kind = SheetKind::Days, .viewDate = local(2025, 7, 9)});
    EXPECT_TRUE(host.rowTitles().isEmpty());
    EXPECT_TRUE(host.overlay->content()->findChildren<GlyphTile*>().isEmpty());
    EXPECT_EQ(host.textOf("empty"), "No major feasts marked this month.");
}

// The old Orthodox calendar moves Christmas to 1/7 and Theophany to 1/19. The southern hemisphere
// makes December summer, and the season rows then start with summer.
TEST(Sheets, FollowTheStoredChurchYearAndHemisphere)
{
    Host host(local(2025, 12, 26));
    host.s.store.setTradition(Tradition::OrthodoxOld);
    host.s.store.setHemisphere(Hemisphere::South);

    host.show({.kind = SheetKind::Days, .viewDate = local(2026, 1, 2)});
    EXPECT_EQ(host.rowTitles(), (QStringList{QStringLiteral("Christmas 1/7"), QStringLiteral("Theophany 1/19")}));
    host.show({.kind = SheetKind::Feast, .festKey = QStringLiteral("christmas"), .viewDate = local(2026, 1, 2)});
    EXPECT_EQ(host.textOf("dateLine"),
              QString::fromUtf8("1/7\uFF082026\uFF09\u00B7 December 25 on the Julian calendar (January 7 from 1901 "
                                "to 2100)"));
    // On 12/26 the Orthodox next feast is still ahead on 1/7.
    host.show({.kind = SheetKind::Today, .viewDate = local(2025, 12, 26), .face = faceStyleOf(u"minimal")});
    EXPECT_EQ(host.textOf("feastName"), QStringLiteral("Christmas 1/7"));
    host.show({.kind = SheetKind::Season, .viewDate = local(2025, 12, 26)});
    EXPECT_EQ(host.textOf("body"),
              QString::fromUtf8("The outer ring shows the season by month. Now highlighted: Summer (Dec–Feb)."));
    EXPECT_EQ(host.rowTitles().first(), QStringLiteral("Summer Summer"));
}

// The shown day counts as complete, and the percentage is rounded. For example, day 15 of February
// 2024 is 15/29 ≈ 51.7, giving 52%. Day 1 of January is 1/31 ≈ 3.2, giving 3%, and the last day of
// any month gives 100%.
TEST(MonthSheet, CountsTheShownDayAsComplete)
{
    struct Case {
        QDate day;
        const char* progress;
    };
    const Case cases[] = {
        {QDate(2024, 2, 15), "2/2024 has 29 days, now at day 15 — about 52%."},
        {QDate(2024, 1, 31), "1/2024 has 31 days, now at day 31 — about 100%."},
        {QDate(2025, 1, 1), "1/2025 has 31 days, now at day 1 — about 3%."},
        {QDate(2023, 2, 28), "2/2023 has 28 days, now at day 28 — about 100%."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        Host host(QDateTime(c.day, QTime(8, 0)));
        host.show({.kind = SheetKind::Month, .viewDate = QDateTime(c.day, QTime(8, 0))});
        EXPECT_EQ(host.textOf("progress"), QStringLiteral("The gold arc shows this month's progress: ") +
                                               QString::fromUtf8(c.progress));
    }
}

TEST(SeasonSheet, BodyNamesTheTappedSeasonAndTheRowsStayTheSame)
{
    struct Case {
        const char* season;
        const char* body;
    };
    // All on a January date: the tapped segment wins over the month; no or an unknown key speaks of winter.
    const Case cases[] = {
        {.season = "summer", .body = "Summer (Jun–Aug)"},
        {.season = "", .body = "Winter (Dec–Feb)"},
        {.season = "monsoon", .body = "Winter (Dec–Feb)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.season);
        Host host(local(2025, 1, 15));
        QWidget* sheet = host.show({.kind = SheetKind::Season,
                                    .season = QString::fromLatin1(c.season),
                                    .viewDate = local(2025, 1, 15)});
        EXPECT_EQ(host.textOf("body"),
                  QStringLiteral("The outer ring shows the season by month. Now highlighted: %1.")
                      .arg(QString::fromUtf8(c.body)));
        // The rows list the four seasons in the same order whichever segment was tapped, one glyph
        // tile per row.
        EXPECT_EQ(host.rowTitles(),
                  (QStringList{QStringLiteral("Winter Winter"), QStringLiteral("Spring Spring"),
                               QStringLiteral("Summer Summer"), QStringLiteral("Autumn Autumn")}));
        EXPECT_EQ(sheet->findChildren<GlyphTile*>().size(), 4);
    }
}

// With the church seasons on the ring, the sheet lists them as the ring draws them: the days each has in the
// shown year, a season that spans New Year at both ends; the body names the present one with all its days.
// The dates are worked out by hand from the rules (Western 2026: Easter 5 April, Advent Sunday 29 November;
// Orthodox 2026: Easter 12 April, the old calendar's fixed days 13 days later).
TEST(SeasonSheet, ChurchRingListsTheSeasonsOfTheShownYear)
{
    struct Case {
        Tradition tradition;
        QDate shown;
        const char* body;
        QStringList rows;
    };
    const Case cases[] = {
        {.tradition = Tradition::Western,
         .shown = QDate(2026, 3, 1),
         .body = "Lent (2/18 – 4/4)",
         .rows = {"Christmastide 1/1 – 1/5", "Time after Epiphany 1/6 – 2/17", "Lent 2/18 – 4/4",
                  "Eastertide 4/5 – 5/24", "Time after Pentecost 5/25 – 11/28", "Advent 11/29 – 12/24",
                  "Christmastide 12/25 – 12/31"}},
        {.tradition = Tradition::OrthodoxOld,
         .shown = QDate(2026, 1, 2),
         .body = "Nativity Fast (11/28 – 1/6)",
         .rows = {"Nativity Fast 1/1 – 1/6", "Christmastide 1/7 – 1/18", "Time after Epiphany 1/19 – 2/22",
                  "Great Lent 2/23 – 4/11", "Eastertide 4/12 – 5/31", "Time after Pentecost 6/1 – 11/27",
                  "Nativity Fast 11/28 – 12/31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.tradition).toStdString());
        Host host(QDateTime(c.shown, QTime(10, 0)));
        host.s.store.setTradition(c.tradition);
        host.s.store.setSeasonRing(SeasonRing::Church);
        // `lent` is passed in both cases, yet the Orthodox body names the Nativity Fast. On the
        // church ring the body follows the shown date rather than the tapped key.
        QWidget* sheet = host.show({.kind = SheetKind::Season,
                                    .season = QStringLiteral("lent"),
                                    .viewDate = QDateTime(c.shown, QTime(10, 0))});
        EXPECT_EQ(
            host.textOf("body"),
            QStringLiteral("The outer ring shows the seasons of the church year by their dates. Now: %1.")
                .arg(QString::fromUtf8(c.body)));
        EXPECT_EQ(host.rowTitles(), c.rows);
        // One glyph tile per listed season, including both parts of a season that crosses New
        // Year.
        EXPECT_EQ(sheet->findChildren<GlyphTile*>().size(), c.rows.size());
    }
}

// The four hours are fixed and do not depend on the date, and every tile is drawn in the palette's
// gold.
TEST(PrayerHoursSheet, ShowsTheFourFixedHours)
{
    Host host(local(2025, 1, 15));
    QWidget* sheet = host.show({.kind = SheetKind::PrayerHours});
    EXPECT_EQ(host.rowTitles(),
              (QStringList{QStringLiteral("Morning Prayer 06:00"), QStringLiteral("Midday Prayer 12:00"),
                           QStringLiteral("Evening Prayer 18:00"), QStringLiteral("Night Prayer 21:00")}));
    for (GlyphTile* tile : sheet->findChildren<GlyphTile*>())
        EXPECT_EQ(tile->color(), host.palette().gold);
}

// The count is in calendar days, not elapsed hours. At 23:59 on 4/19 Easter is still "1 days"
// away. From 12/26 to Epiphany on 1/6 is 5 days to year end plus 6, giving 11. On the feast day
// itself the label changes and no count is shown.
TEST(TodaySheet, NextFeastAndDayCount)
{
    struct Case {
        QDateTime day;
        const char* label;
        const char* feast;
        const char* days; ///< empty: no count shown
    };
    const Case cases[] = {
        {.day = local(2025, 12, 24), .label = "Next feast", .feast = "Christmas 12/25", .days = "1 days"},
        {.day = local(2025, 12, 25), .label = "Today is", .feast = "Christmas 12/25", .days = ""},
        {.day = local(2025, 12, 26), .label = "Next feast", .feast = "Epiphany 1/6", .days = "11 days"},
        {.day = local(2025, 4, 19, 23, 59), .label = "Next feast", .feast = "Easter 4/20", .days = "1 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        Host host(c.day);
        host.show({.kind = SheetKind::Today, .viewDate = c.day, .face = faceStyleOf(u"minimal")});
        EXPECT_EQ(host.textOf("feastLabel"), QString::fromLatin1(c.label));
        EXPECT_EQ(host.textOf("feastName"), QString::fromLatin1(c.feast));
        // An empty `days` string (first character zero) means the count widget must be hidden.
        EXPECT_EQ(host.shows("feastDays"), *c.days != 0);
        if (*c.days) {
            EXPECT_EQ(host.textOf("feastDays"), QString::fromLatin1(c.days));
        }
    }
}

// The live clock appears only when the view date is today and the face has no digital centre.
// Classic shows the time in its centre, and a previewed day shows none. The verse is always the
// one of the view date.
TEST(TodaySheet, LiveClockOnlyForTodayOnADialWithoutADigitalCentre)
{
    struct Case {
        const char* what;
        const char* face;
        QDateTime viewDate;
        bool clock;
        const char* dateLine;
        const char* weekdayLine;
    };
    // Seconds are set so the live clock's separate seconds field can be checked.
    const QDateTime now = local(2025, 12, 24, 9, 5, 7);
    const Case cases[] = {
        {.what = "today on minimal",
         .face = "minimal",
         .viewDate = now,
         .clock = true,
         .dateLine = "12/24/2025",
         .weekdayLine = "Wednesday · Winter"},
        {.what = "today on classic, whose centre shows the time",
         .face = "classic",
         .viewDate = now,
         .clock = false,
         .dateLine = "12/24/2025",
         .weekdayLine = "Wednesday · Winter"},
        {.what = "a previewed day",
         .face = "minimal",
         .viewDate = local(2025, 7, 4, 0, 0),
         .clock = false,
         .dateLine = "7/4/2025",
         .weekdayLine = "Friday · Summer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host(now);
        host.show({.kind = SheetKind::Today,
                   .viewDate = c.viewDate,
                   .face = faceStyleOf(QString::fromLatin1(c.face))});
        EXPECT_EQ(host.shows("liveClock"), c.clock);
        if (c.clock) {
            EXPECT_EQ(host.textOf("liveClock"), "09:05 :07");
        }
        EXPECT_EQ(host.textOf("dateLine"), QString::fromLatin1(c.dateLine));
        EXPECT_EQ(host.textOf("weekdayLine"), QString::fromUtf8(c.weekdayLine));
        EXPECT_EQ(host.textOf("verseText"), verseOfDay(Translator(u"en"), localDate(c.viewDate)).text);
    }
}

// The first dial with artwork is used; its render style carries a fixed verse key.
TEST(TodaySheet, IllustratedDialStillShowsTheDailyVerse)
{
    const QDateTime now = local(2025, 3, 3);
    Host host(now);
    const auto illustrated =
        std::ranges::find_if(allDialIds(), [](const QString& id) { return !dialById(id).art.isEmpty(); });
    ASSERT_NE(illustrated, allDialIds().end());
    const FaceStyle face = renderStyleOf(*illustrated);
    ASSERT_FALSE(face.fixedVerseKey.isEmpty());
    host.show({.kind = SheetKind::Today, .viewDate = now, .face = face});
    const Verse daily = verseOfDay(Translator(u"en"), now.date());
    EXPECT_EQ(host.textOf("verseText"), daily.text);
    // The fixed verse must differ from the daily one, otherwise the check above could not tell
    // which of the two the sheet used.
    EXPECT_NE(fixedOrDailyVerse(Translator(u"en"), face.fixedVerseKey, now.date()), daily);
}

// The start at 23:59:58 means the first simulated second stays on 12/24 and the second one crosses
// into 12/25.
TEST(TodaySheet, RefreshesEverySecondWhileShownAndFollowsMidnight)
{
    Host host(local(2025, 12, 24, 23, 59, 58));
    const QDateTime view = local(2025, 12, 24, 23, 59, 58);
    QWidget* sheet = host.show({.kind = SheetKind::Today, .viewDate = view, .face = faceStyleOf(u"minimal")});
    auto* today = sheet->findChild<TodaySheet*>();
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(today->isRefreshing());
    // One simulated second: the manual clock moves 1000 ms and the ticker fires as it would on a
    // real second.
    const auto second = [&] {
        host.s.clock.advance(1000);
        host.s.ticker.fireTick();
    };
    auto* verse = sheet->findChild<TextBlock*>(QStringLiteral("verseText"));
    ASSERT_NE(verse, nullptr);
    // Counting layout builds of the verse block shows whether a tick re-laid out more than the
    // clock.
    const int verseLayouts = verse->layoutsBuilt();
    second();
    EXPECT_EQ(host.textOf("liveClock"), "23:59 :59");
    EXPECT_EQ(verse->layoutsBuilt(), verseLayouts) << "a second changes the clock alone";

    // Past midnight the sheet's day is no longer today: the clock goes, the day count stays the day's own.
    second();
    // The view date is still 12/24, so the feast count still measures from it, not from the new
    // day.
    EXPECT_FALSE(host.shows("liveClock"));
    EXPECT_EQ(host.textOf("feastDays"), "1 days");

    // Closing only takes effect after the fade, hence the advance before checking that the refresh
    // stopped.
    host.overlay->close();
    host.frames.advance(ModalOverlay::kFadeMs);
    EXPECT_FALSE(today->isRefreshing()) << "closing the host stops the refresh";
    EXPECT_EQ(host.s.ticker.subscriberCount(), 0);
}

// A pointer click and the Enter key both press the card. The callback from `Host::show` then
// records the verse and replaces the sheet, which must take the today sheet's timers with it.
TEST(TodaySheet, VerseCardSwapsInTheVerseSheetAndStopsTheRefresh)
{
    struct Case {
        const char* how;
        bool keyboard;
    };
    for (const Case& c :
         {Case{.how = "pointer", .keyboard = false}, Case{.how = "Enter", .keyboard = true}}) {
        SCOPED_TRACE(c.how);
        const QDateTime now = local(2025, 5, 1);
        Host host(now);
        QWidget* sheet =
            host.show({.kind = SheetKind::Today, .viewDate = now, .face = faceStyleOf(u"minimal")});
        auto* card = sheet->findChild<QAbstractButton*>(QStringLiteral("verseCard"));
        ASSERT_NE(card, nullptr);
        const Verse daily = verseOfDay(Translator(u"en"), now.date());
        EXPECT_EQ(card->accessibleName(),
                  QStringLiteral("Verse of the day: %1 — %2").arg(daily.text, daily.ref));
        if (c.keyboard) {
            card->setFocus();
            QTest::keyClick(card, Qt::Key_Return);
        } else {
            QTest::mouseClick(card, Qt::LeftButton);
        }
        ASSERT_EQ(host.pressedVerses, QList<Verse>{daily});
        EXPECT_TRUE(host.overlay->isOpen()) << "the host stays open";
        EXPECT_EQ(host.textOf("verseText"), daily.text);
        EXPECT_EQ(host.textOf("sheetHeader"), "Verse of the day SCRIPTURE");
        // No timers may be left on the manual clock once the today sheet is gone.
        EXPECT_EQ(host.s.clock.activeTimers(), 0) << "the today sheet's refresh went with it";
    }
}

// The shared text is the verse, a newline, two dashes and the reference, in the sheet's language.
// The German reference uses a comma where English uses a colon.
TEST(VerseSheet, ShareCopiesTextDashesAndReferenceAndConfirmsBriefly)
{
    struct Case {
        const char* lang;
        const char* message;
    };
    const Case cases[] = {
        {.lang = "en", .message = "Your word is a lamp to my feet\n——Ps 119:105"},
        {.lang = "de", .message = "Dein Wort ist meines Fußes Leuchte\n——Ps 119,105"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Host host(local(2025, 1, 1));
        host.s.language.setLang(QString::fromLatin1(c.lang));
        const Translator tr(QString::fromLatin1(c.lang));
        const Verse first{.text = tr.t(u"verses.0.text"), .ref = tr.t(u"verses.0.ref")};
        QWidget* sheet = host.show({.kind = SheetKind::Verse, .verse = first});
        auto* share = sheet->findChild<QAbstractButton*>(QStringLiteral("shareButton"));
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->accessibleName(), tr.t(u"verse.share"));
        EXPECT_FALSE(host.shows("shareConfirmation"));

        QTest::mouseClick(share, Qt::LeftButton);
        EXPECT_EQ(host.s.share.shared, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(host.shows("shareConfirmation"));
        EXPECT_EQ(host.textOf("shareConfirmation"), QStringLiteral("✓ ") + tr.t(u"desktop.copied"));
        // The confirmation is still shown at 1999 ms and gone at exactly 2000 ms, while the
        // overlay stays open.
        host.s.clock.advance(1999);
        EXPECT_TRUE(host.shows("shareConfirmation"));
        host.s.clock.advance(1);
        EXPECT_FALSE(host.shows("shareConfirmation"));
        EXPECT_TRUE(host.overlay->isOpen());
    }
}

// The share is still attempted once, but when the service refuses it no confirmation appears. The
// Space key presses the focused button.
TEST(VerseSheet, RefusedShareConfirmsNothing)
{
    Host host(local(2025, 1, 1));
    host.s.share.accepts = false;
    QWidget* sheet = host.show(
        {.kind = SheetKind::Verse, .verse = {.text = QStringLiteral("t"), .ref = QStringLiteral("r")}});
    auto* share = sheet->findChild<QAbstractButton*>(QStringLiteral("shareButton"));
    share->setFocus();
    QTest::keyClick(share, Qt::Key_Space);
    EXPECT_EQ(host.s.share.shared.size(), 1);
    EXPECT_FALSE(host.shows("shareConfirmation"));
}

TEST(Sheets, FollowLanguageAndThemeWhileShown)
{
    Host host(local(2025, 4, 2));
    host.show({.kind = SheetKind::Days, .viewDate = local(2025, 4, 2)});
    // Switching language on an open sheet re-renders its words in place. The translated title
    // keeps its untranslated " DAYS OF MONTH" suffix.
    host.s.language.setLang(QStringLiteral("zh-CN"));
    const Translator zh(u"zh-CN");
    EXPECT_EQ(host.textOf("sheetHeader"), zh.t(u"sheet.dateTitle") + QStringLiteral(" DAYS OF MONTH"));
    EXPECT_EQ(host.rowTitles().front(), zh.t(u"fest.palm.name") + QStringLiteral(" 4/13"));

    // A theme change recolours the existing tiles.
    host.s.store.setTheme(QStringLiteral("ivory"));
    const QList<GlyphTile*> tiles = host.overlay->content()->findChildren<GlyphTile*>();
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[1]->color(), getThemePalette(u"ivory").red);
    // The two reds must differ, or the colour check above would pass without any recolouring.
    EXPECT_NE(getThemePalette(u"ivory").red, getThemePalette(kDefaultThemeKey).red);
}

// The longest texts wrap inside the card on a narrow window and scroll instead of stretching it.
TEST(Sheets, LongTextsWrapInsideANarrowHostAndScroll)
{
    // One request carries a feast key, face and verse, so every kind finds its inputs in it.
    const SheetKind kinds[] = {SheetKind::Feast, SheetKind::Season,   SheetKind::Month,
                               SheetKind::Days,  SheetKind::Weekdays, SheetKind::PrayerHours,
                               SheetKind::Today, SheetKind::Verse};
    for (const char* lang : {"de", "ja", "fr"}) {
        for (const SheetKind kind : kinds) {
            SCOPED_TRACE(testing::Message() << lang << " sheet " << static_cast<int>(kind));
            // A 360×420 window is narrower and shorter than most sheets need.
            Host host(local(2025, 4, 2), QSize(360, 420));
            host.s.language.setLang(QString::fromLatin1(lang));
            const Translator tr(QString::fromLatin1(lang));
            host.show({.kind = kind,
                       .festKey = QStringLiteral("ascension"),
                       .viewDate = local(2025, 4, 2),
                       .face = faceStyleOf(u"minimal"),
                       .verse = verseOfDay(tr, QDate(2025, 4, 2))});
            const QRect card = host.overlay->cardGeometry();
            // The card may take at most 86% of the window height, here 361 pixels, and anything
            // taller must scroll.
            EXPECT_LE(card.height(), static_cast<int>(0.86 * 420));
            QWidget* content = host.overlay->content();
            for (TextBlock* block : content->findChildren<TextBlock*>()) {
                if (!block->isVisible()) continue;
                const QRect r(block->mapTo(host.overlay, QPoint(0, 0)), block->size());
                EXPECT_GE(r.left(), card.left()) << block->text().toStdString();
                EXPECT_LE(r.right(), card.right()) << block->text().toStdString();
                // A block shorter than its height for its width would have its text cut off.
                EXPECT_GE(block->height(), block->heightForWidth(block->width()))
                    << "cut off: " << block->text().toStdString();
            }
        }
    }
}

// A new theme or language keeps an open sheet as it is: the same widgets, the focus where it was and the
// place it is scrolled to; only its colours and words change.
TEST(Sheets, KeepFocusAndPlaceThroughANewThemeAndLanguage)
{
    Host host(local(2025, 4, 2), QSize(380, 420));
    // The window must be active so that `setFocus` gives real focus that `focusWidget()` can
    // report.
    host.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.window));
    QWidget* sheet =
        host.show({.kind = SheetKind::Today, .viewDate = local(2025, 4, 2), .face = faceStyleOf(u"minimal")});
    auto* card = sheet->findChild<QAbstractButton*>(QStringLiteral("verseCard"));
    ASSERT_NE(card, nullptr);
    card->setFocus();
    QScrollBar* bar = host.overlay->scrollArea()->verticalScrollBar();
    // Scrolling is possible only at this size, so the later check on the scroll position means
    // something.
    ASSERT_GT(bar->maximum(), 0) << "the sheet is taller than its room at this size";
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    // The guarded pointer goes null if the sheet is deleted, so the comparison below catches a
    // rebuild.
    const QPointer<QWidget> same(sheet);

    host.s.store.setTheme(QStringLiteral("ivory"));
    host.s.language.setLang(QStringLiteral("de"));
    // Posted events are flushed so any deferred rebuild or relayout would have happened before the
    // checks.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(host.overlay->content(), same.data()) << "the sheet is not built again";
    EXPECT_EQ(QApplication::focusWidget(), card);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(host.textOf("dateLine"), Translator(u"de").t(u"date.ymd", {{QStringLiteral("y"), 2025},
                                                                         {QStringLiteral("m"), 4},
                                                                         {QStringLiteral("d"), 2}}));
}

// The share note takes the place of the button's label for a moment: the sheet keeps no empty band for it
// and does not change its height when it comes and goes.
TEST(VerseSheet, EndsWithItsShareButton)
{
    Host host(local(2025, 1, 1));
    QWidget* sheet = host.show(
        {.kind = SheetKind::Verse, .verse = {.text = QStringLiteral("t"), .ref = QStringLiteral("r")}});
    auto* share = sheet->findChild<QAbstractButton*>(QStringLiteral("shareButton"));
    ASSERT_NE(share, nullptr);
    const int height = sheet->height();
    // The bottom edge of the button, mapped into the sheet, must equal the sheet's height.
    EXPECT_EQ(share->mapTo(sheet, QPoint(0, share->height())).y(), height) << "nothing below the button";
    auto* label = share->findChild<TextBlock*>();
    ASSERT_NE(label, nullptr);
    // The button is at least 20 pixels taller than its label needs.
    EXPECT_GE(share->height(), label->heightForWidth(label->width()) + 20) << "the label keeps its padding";
    QTest::mouseClick(share, Qt::LeftButton);
    EXPECT_TRUE(host.shows("shareConfirmation"));
    // Pending layout requests are flushed before the height is compared.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sheet->height(), height);
}

} // namespace
} // namespace hl
