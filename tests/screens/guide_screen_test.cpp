/*
 * Tests the guide screen in a world set to 1 June 2025 in English. It checks the 2025 feast list
 * (order, dates, lines and glyph colours), the Japanese texts, the theme change and a new year on
 * the clock, with the same screen kept throughout. It also checks that scroll keys move the
 * guide's scroll area while focus stays on the header's Back button, and that every key row speaks
 * in each language. Texts are compared through accessibility names, which is what a screen reader
 * gets, and colours by searching grabbed pixels.
 */
#include "screens/guide/guide_screen.h"

#include "ui/header_bar.h"
#include "calendar/liturgical.h"
#include "util/css_color.h"
#include "settings_test_world.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace hl {
namespace {

// What a screen reader reads from a label: its text without markup.
QString spoken(const QWidget* row, const char* line)
{
    // A missing label yields a marker that names the line asked for, so a failed comparison shows
    // which one was absent.
    auto* label = row->findChild<QLabel*>(QString::fromLatin1(line));
    if (!label) return QStringLiteral("<no %1>").arg(QString::fromLatin1(line));
    // The accessible name is used rather than the label's text, so any markup is already stripped.
    return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
}

// Whether some pixel of `image` is within a few steps of `color`.
bool shows(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The sum of the three channel differences may be at most 12: against (100,50,0), the
            // pixel (104,54,4) matches and (105,54,4) doesn't. Alpha is not compared.
            if (std::abs(p.red() - color.red()) + std::abs(p.green() - color.green()) +
                    std::abs(p.blue() - color.blue()) <=
                12)
                return true;
        }
    return false;
}

class GuideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.language().setLang(QStringLiteral("en"));
        window = world.window();
        // Rows and tiles need a shown window before they can be grabbed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->navigator()->navigate(Screen::Guide);
        test::AppWorld::settle();
        guide = qobject_cast<GuideScreen*>(window->navigator()->currentWidget());
        ASSERT_NE(guide, nullptr);
    }
    QWidget* feastRow(const QString& key) const
    {
        // Rows are found by the object name `feast_` plus the key; the result is null when no row
        // has it.
        for (QWidget* row : guide->feastRows())
            if (row->objectName() == QStringLiteral("feast_") + key) return row;
        return nullptr;
    }
    QString sectionTitle() const
    {
        // The section heading is read the way a screen reader gets it.
        return QAccessible::queryAccessibleInterface(guide->findChild<QLabel*>(QStringLiteral("festSection")))
            ->text(QAccessible::Name);
    }

    // The year on the clock sets which year's feasts the guide lists; here it is 2025.
    test::AppWorld world{QStringLiteral("en"), QDateTime(QDate(2025, 6, 1), QTime(9, 30))};
    std::unique_ptr<MainWindow> window;
    GuideScreen* guide = nullptr;
};

TEST_F(GuideTest, Lists2025FeastsInOrderWithSpacedDatesAndColouredGlyphs)
{
    EXPECT_EQ(window->navigator()->headerBar()->title(), QStringLiteral("User guide"));
    EXPECT_EQ(sectionTitle(), QStringLiteral("Major feasts (2025, auto-calculated)"));
    struct Row {
        const char* key;
        const char* line1;
        const char* colour;
    };
    const Row expected[] = {
        {"epiphany", "Epiphany 1 / 6", "gold"},  {"ash", "Ash Wednesday 3 / 5", "violet"},
        {"palm", "Palm Sunday 4 / 13", "green"}, {"goodfri", "Good Friday 4 / 18", "red"},
        {"easter", "Easter 4 / 20", "gold"},     {"ascension", "Ascension 5 / 29", "gold"},
        {"pentecost", "Pentecost 6 / 8", "red"}, {"christmas", "Christmas 12 / 25", "gold"},
    };
    // Exactly eight rows, so every row is checked below and no extra one goes unseen.
    ASSERT_EQ(guide->feastRows().size(), std::size(expected));
    const ThemePalette& tc = getThemePalette(world.store().settings().themeKey);
    // The feast list for the year is in the same order as the rows, so index i pairs each row with
    // its feast. For Easter, line two is that feast's English name, a middle dot and the
    // translated rule.
    const QList<Feast> feasts = feastsOfYear(2025);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Row& r = expected[i];
        SCOPED_TRACE(r.key);
        QWidget* row = guide->feastRows()[static_cast<qsizetype>(i)];
        EXPECT_EQ(row->objectName(), QStringLiteral("feast_") + QString::fromLatin1(r.key)) << "date order";
        EXPECT_EQ(spoken(row, "line1"), QString::fromLatin1(r.line1));
        EXPECT_EQ(spoken(row, "line2"), feasts[static_cast<qsizetype>(i)].en + QStringLiteral(" · ") +
                                            world.language().t(QStringLiteral("fest.%1.rule").arg(r.key)));
        EXPECT_EQ(spoken(row, "line3"), world.language().t(QStringLiteral("fest.%1.desc").arg(r.key)));
        // The tile is the row's first child widget; its glyph is drawn in the feast's colour.
        QWidget* tile = row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->size(), QSize(GuideScreen::kTilePx, GuideScreen::kTilePx));
        // The expected colour is the theme palette field named in the table, for example its gold
        // field for Easter.
        EXPECT_TRUE(shows(tile->grab().toImage(), cssColor(*tc.field(QString::fromLatin1(r.colour)))));
    }
}

TEST_F(GuideTest, FollowsLanguageThemeAndTheCurrentYearAtOnce)
{
    // A QPointer goes null if the screen is deleted, so the final comparison shows that the very
    // same screen was kept rather than rebuilt.
    const QPointer<GuideScreen> same(guide);
    world.language().setLang(QStringLiteral("ja"));
    QWidget* easter = feastRow(QStringLiteral("easter"));
    ASSERT_NE(easter, nullptr);
    // The date format stays month, spaced slash, day in Japanese; only the name is translated.
    EXPECT_EQ(spoken(easter, "line1"), QStringLiteral("復活祭 4 / 20"));
    EXPECT_TRUE(spoken(easter, "line2").startsWith(QStringLiteral("Easter · "))) << "the English name stays";
    EXPECT_EQ(window->navigator()->headerBar()->title(), Translator(u"ja").t(u"guide.title"));

    struct Card {
        const char* latin;
        const char* time;
    };
    // Four hour cards, each with a translated name, its time and the Latin name.
    const Card cards[] = {{"Lauds", "06:00"}, {"Sext", "12:00"}, {"Vespers", "18:00"}, {"Compline", "21:00"}};
    ASSERT_EQ(guide->prayerCards().size(), std::size(cards));
    for (std::size_t i = 0; i < std::size(cards); ++i) {
        SCOPED_TRACE(cards[i].latin);
        QWidget* card = guide->prayerCards()[static_cast<qsizetype>(i)];
        const QString name = Translator(u"ja").t(QStringLiteral("prayerName.%1").arg(cards[i].latin));
        EXPECT_EQ(spoken(card, "line1"), name + QStringLiteral(" ") + QString::fromLatin1(cards[i].time));
        EXPECT_EQ(spoken(card, "line2"), QString::fromLatin1(cards[i].latin)) << "Latin in every language";
    }

    world.store().setTheme(QStringLiteral("ivory"));
    const QImage shot = guide->grab().toImage();
    // A pixel two steps in from the bottom left corner must already show the ivory background,
    // with no redraw forced.
    EXPECT_EQ(shot.pixelColor(2, shot.height() - 2), cssColor(getThemePalette(u"ivory").bg));

    // The dial previewing a day of 2026 changes nothing; a new year on the clock does, at the next redraw.
    world.store().setViewDate(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    // A previewed date in 2026 leaves the guide on 2025.
    EXPECT_EQ(guide->year(), 2025);
    world.clock->setLocal(QDateTime(QDate(2026, 1, 2), QTime(8, 0)));
    // After the repaint, posted meta-call events are delivered, so any update queued during the
    // redraw has run before the year is read.
    guide->repaint();
    QCoreApplication::sendPostedEvents(guide, QEvent::MetaCall);
    EXPECT_EQ(guide->year(), 2026);
    // Easter moves to 5 April in 2026, so the list was rebuilt for the new year.
    EXPECT_EQ(spoken(feastRow(QStringLiteral("easter")), "line1"), QStringLiteral("復活祭 4 / 5"));
    EXPECT_EQ(same.data(), window->navigator()->currentWidget());
}

// The guide is read from the keyboard too: the scroll keys move it wherever the focus is (the header's Back
// when it opens), down to its last section, which tells the keys of the program in the reader's language.
TEST_F(GuideTest, TheKeysScrollItToItsKeyboardSection)
{
    // The smallest window makes the guide longer than its view, so every key has room to scroll.
    window->resize(380, 480);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* back = window->navigator()->headerBar()->backButton();
    back->setFocus(Qt::TabFocusReason);
    // Delivers posted events so focus and layout have settled before the bar's range is read.
    QCoreApplication::sendPostedEvents();
    auto* area = guide->findChild<QAbstractScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the guide is longer than its window";

    struct Case {
        Qt::Key key;
        bool forward; ///< whether the guide moves further down
        bool toEnd;   ///< whether it reaches the end it moves to
    };
    // The downward keys come first and End reaches the bottom, which leaves room for the upward
    // keys; Home then has to land at zero.
    for (const Case& c : {Case{Qt::Key_Down, true, false}, Case{Qt::Key_PageDown, true, false},
                          Case{Qt::Key_End, true, true}, Case{Qt::Key_Up, false, false},
                          Case{Qt::Key_PageUp, false, false}, Case{Qt::Key_Home, false, true}}) {
        SCOPED_TRACE(c.key);
        const int before = bar->value();
        // Each key goes to whatever holds focus, which is Back, not the scroll area.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(QApplication::focusWidget(), back) << "the keys scroll, the focus stays";
        if (c.forward) {
            EXPECT_GT(bar->value(), before);
        } else {
            EXPECT_LT(bar->value(), before);
        }
        if (c.toEnd) {
            EXPECT_EQ(bar->value(), c.forward ? bar->maximum() : 0);
        }
        if (c.key == Qt::Key_End) {
            // The whole last row, mapped into the viewport, must fit inside it, not just touch it.
            QWidget* last = guide->keyRows().back();
            EXPECT_TRUE(area->viewport()->rect().contains(
                QRect(last->mapTo(area->viewport(), QPoint()), last->size())))
                << "the last key is in sight";
        }
    }

    // Every key says what it does, in each language.
    for (const char* lang : {"en", "zh-CN", "de"}) {
        SCOPED_TRACE(lang);
        world.language().setLang(QString::fromLatin1(lang));
        // Each key row must say more than six characters, so no row is empty or a bare key name.
        ASSERT_GE(guide->keyRows().size(), 10);
        for (QWidget* row : guide->keyRows()) {
            const QString said = QAccessible::queryAccessibleInterface(row)->text(QAccessible::Name);
            EXPECT_GT(said.size(), 6) << said.toStdString();
        }
        // The seventh key row, whichever key it holds, must include the translated help text.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(guide->keyRows().at(6))
                        ->text(QAccessible::Name)
                        .contains(world.language().t(u"guide.keyHelp")));
    }
}

} // namespace
} // namespace hl
