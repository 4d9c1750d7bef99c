/*
 * Tests the settings screen inside the real main window, built by a test world with a frozen clock
 * and a detected machine language ("fr" unless a test gives another). SetUp activates the window,
 * navigates to Settings, settles, and keeps the screen, which every test then presses or keys
 * through. `expectTextsIn` compares the header, section titles and rows, in order, with what a
 * Translator gives for a language code. `kSectionKeys` and `kRowKeys` fix that top-to-bottom
 * order. `fade` advances the manual frames by one overlay fade, and tests call it after each
 * dialog opens or closes so that focus and presses reach finished widgets. The cases cover
 * language relabelling, keyboard paths, column width, the daily random dial, help rows, focus
 * return, church-year choices and switch rows.
 */
#include "screens/settings/settings_screen.h"
#include "ui/toggle_switch.h"

#include "dial/dial_catalogue.h"
#include "i18n/catalogue.h"
#include "screens/export/export_dialog.h"
#include "screens/settings/calendar_export_dialog.h"
#include "screens/settings/choice_dialog.h"
#include "screens/settings/language_dialog.h"
#include "agent/autostart_entry.h"
#include "agent/ring_record.h"
#include "screens/settings/legal_sheet.h"
#include "settings_test_world.h"
#include "ui/header_bar.h"
#include "ui/settings_row.h"
#include "ui/text.h"

#include "build_info.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace hl {
namespace {

using Item = SettingsScreen::Item;

// What the screen must show, top to bottom, by message key.
const QStringList kSectionKeys = {QStringLiteral("settings.face"),      QStringLiteral("settings.churchYear"),
                                  QStringLiteral("calendar.reminders"), QStringLiteral("settings.language"),
                                  QStringLiteral("settings.help"),      QStringLiteral("settings.about")};
// `expectTextsIn` compares the rows with these keys index by index, so the order must match
// `screen->rows()` exactly.
const QStringList kRowKeys = {QStringLiteral("settings.randomFace"),
                              QStringLiteral("settings.churchYear"),
                              QStringLiteral("settings.moreFeasts"),
                              QStringLiteral("settings.seasonRing"),
                              QStringLiteral("settings.hemisphere"),
                              QStringLiteral("settings.exportCalendar"),
                              QStringLiteral("settings.remindersWhenClosed"),
                              QStringLiteral("settings.language"),
                              QStringLiteral("settings.export"),
                              QStringLiteral("settings.guide"),
                              QStringLiteral("settings.privacy"),
                              QStringLiteral("settings.terms"),
                              QStringLiteral("settings.version"),
                              QStringLiteral("settings.data")};
// `expectTextsIn` passes this with every row key, so labels that name the product read the build's
// product name.
const MessageParams kName{{QStringLiteral("name"), QString::fromUtf8(build::kProductName)}};

// The real window with the settings screen showing, on a frozen clock.
class SettingsScreenTest : public ::testing::Test {
protected:
    // The detected language and random source go straight to the test world; a default-constructed
    // random source is passed when none is given.
    explicit SettingsScreenTest(const QString& detected = QStringLiteral("fr"),
                                SettingsStore::RandomSource random = {})
        : world(detected, QDateTime(QDate(2025, 6, 1), QTime(9, 30)), std::move(random))
    {
    }

    void SetUp() override
    {
        window = world.window();
        window->activateWindow();
        // Keyboard-focus tests need the window active before anything is pressed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        nav = window->navigator();
        nav->navigate(Screen::Settings);
        // Navigation is allowed to settle before the current widget is taken; an unexpected widget
        // type fails the cast and ends the test.
        test::AppWorld::settle();
        screen = qobject_cast<SettingsScreen*>(nav->currentWidget());
        ASSERT_NE(screen, nullptr);
    }

    void press(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void fade() { frames.advance(ModalOverlay::kFadeMs); }

    /// What the header, the section titles and the rows read, and what they should read in `code`.
    void expectTextsIn(const QString& code)
    {
        SCOPED_TRACE(code.toStdString());
        // Expected strings come from the translator for `code`, independently of what the screen
        // chose to show.
        const Translator tr(code);
        EXPECT_EQ(nav->headerBar()->title(), tr.t(u"settings.title"));
        // The counts are asserted first so the indexed loops below cannot read past either list.
        ASSERT_EQ(screen->sectionTitles().size(), kSectionKeys.size());
        for (qsizetype i = 0; i < kSectionKeys.size(); ++i)
            EXPECT_EQ(screen->sectionTitles()[i]->text(), tr.t(kSectionKeys[i]))
                << kSectionKeys[i].toStdString();
        ASSERT_EQ(screen->rows().size(), kRowKeys.size());
        for (qsizetype i = 0; i < kRowKeys.size(); ++i)
            EXPECT_EQ(screen->rows()[i]->label(), tr.t(kRowKeys[i], kName)) << kRowKeys[i].toStdString();
        EXPECT_EQ(screen->row(Item::RandomFace)->hint(), tr.t(u"settings.randomFaceHint"));
        EXPECT_EQ(screen->row(Item::Data)->value(), tr.t(u"settings.dataLocal"));
        EXPECT_EQ(screen->row(Item::ChurchYear)->value(), tr.t(u"tradition.western.name"));
        EXPECT_EQ(screen->row(Item::Hemisphere)->value(), tr.t(u"hemisphere.north"));
        EXPECT_EQ(screen->row(Item::ExportCalendar)->hint(), tr.t(u"settings.exportCalendarHint"));
        EXPECT_EQ(screen->randomFaceSwitch()->accessibleName(), tr.t(u"settings.randomFace"));
        EXPECT_EQ(screen->switchOf(Item::RemindersWhenClosed)->accessibleName(),
                  tr.t(u"settings.remindersWhenClosed", kName));
        EXPECT_EQ(screen->choiceDialog(Item::ChurchYear)->row(QStringLiteral("orthodox"))->hint(),
                  tr.t(u"tradition.orthodox.rule"));
    }

    // Opens the language dialog from its row, waits out the fade, picks `value` and waits out the
    // close.
    void chooseLanguage(const QString& value)
    {
        press(screen->row(Item::Language));
        LanguageDialog* dialog = screen->languageDialog();
        ASSERT_TRUE(dialog->isOpen());
        fade();
        press(dialog->choice(value));
        EXPECT_FALSE(dialog->isOpen()) << "a choice closes the dialog";
        fade();
    }

    test::AppWorld world;
    // `frames` uses `world.clock`, so it must be declared after `world` to be constructed after
    // it.
    test::ManualAnimationDriver frames{*world.clock};
    std::unique_ptr<MainWindow> window;
    RootNavigator* nav = nullptr;
    SettingsScreen* screen = nullptr;
};

TEST_F(SettingsScreenTest, LanguageChoiceRelabelsHeaderAndEveryRowWhileTheScreenStays)
{
    // A QPointer to the original screen shows whether a language change rebuilt the screen or kept
    // it.
    const QPointer<SettingsScreen> same(screen);
    expectTextsIn(QStringLiteral("fr"));
    EXPECT_EQ(screen->row(Item::Language)->value(), Translator(u"fr").t(u"settings.langSystem"));

    press(screen->row(Item::Language));
    LanguageDialog* dialog = screen->languageDialog();
    ASSERT_EQ(dialog->choices().size(), 10);
    EXPECT_TRUE(dialog->choice(QStringLiteral("system"))->isMarked()) << "the preference starts as System";
    EXPECT_EQ(dialog->choice(QStringLiteral("system"))->label(), Translator(u"fr").t(u"settings.langSystem"));
    EXPECT_EQ(dialog->choice(QStringLiteral("ja"))->label(), QStringLiteral("日本語"));
    // Escape cancels the dialog, so the preference is still System when `chooseLanguage` runs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    fade();

    chooseLanguage(QStringLiteral("ja"));
    EXPECT_EQ(same.data(), nav->currentWidget()) << "the screen stays open and is not rebuilt";
    expectTextsIn(QStringLiteral("ja"));
    EXPECT_EQ(screen->row(Item::Language)->value(), QStringLiteral("日本語"));
    EXPECT_EQ(world.language().langPref(), QStringLiteral("ja"));
    EXPECT_TRUE(dialog->choice(QStringLiteral("ja"))->isMarked());
    EXPECT_FALSE(dialog->choice(QStringLiteral("system"))->isMarked());
    // Even the System choice's own label is retranslated into the chosen language.
    EXPECT_EQ(dialog->choice(QStringLiteral("system"))->label(), Translator(u"ja").t(u"settings.langSystem"));

    chooseLanguage(QStringLiteral("system"));
    // Going back to System restores the detected machine language, "fr", and every text follows.
    expectTextsIn(QStringLiteral("fr"));
    EXPECT_EQ(world.language().lang(), QStringLiteral("fr")) << "System returns to the machine's language";
    EXPECT_EQ(screen->row(Item::Language)->value(), Translator(u"fr").t(u"settings.langSystem"));
}

TEST_F(SettingsScreenTest, ArrowsLookThroughTheLanguagesAndSpaceChoosesOne)
{
    screen->row(Item::Language)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(screen->row(Item::Language), Qt::Key_Space);
    LanguageDialog* dialog = screen->languageDialog();
    fade();
    ASSERT_EQ(QApplication::focusWidget(), dialog->choice(QStringLiteral("system")));
    // Down, Down, Up and End move through the list, then Home returns to the first choice and Down
    // lands on the second. Only the focus moves.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_Home, Qt::Key_Down})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_TRUE(dialog->isOpen()) << "looking through the list chooses nothing";
    EXPECT_EQ(world.language().langPref(), QStringLiteral("system"));
    EXPECT_TRUE(dialog->choice(QStringLiteral("system"))->isMarked());
    QAbstractButton* second = dialog->choices().at(1);
    EXPECT_EQ(QApplication::focusWidget(), second);

    QTest::keyClick(second, Qt::Key_Space);
    fade();
    EXPECT_FALSE(dialog->isOpen());
    // The chosen preference equals the focused row's object name, because rows are named by their
    // value.
    EXPECT_EQ(world.language().langPref(), second->objectName()) << "rows are named by their value";
    EXPECT_EQ(QApplication::focusWidget(), screen->row(Item::Language)) << "the focus is back on its opener";
}

TEST_F(SettingsScreenTest, ColumnTakesTheWidthUpTo600AndStaysCentred)
{
    struct Case {
        int windowWidth;
        int columnWidth;
    };
    // At 420 px the column fills the window; at 1100 px it stops at 600.
    for (const Case& c :
         {Case{.windowWidth = 420, .columnWidth = 420}, Case{.windowWidth = 1100, .columnWidth = 600}}) {
        SCOPED_TRACE(c.windowWidth);
        window->resize(c.windowWidth, 900);
        QApplication::processEvents();
        QWidget* column = screen->column();
        const QRect inScreen(column->mapTo(screen, QPoint(0, 0)), column->size());
        // The 12 px and 8 px tolerances allow for a vertical scroll bar narrowing the viewport.
        EXPECT_NEAR(inScreen.width(), c.columnWidth, 12) << "a vertical scroll bar may take a little";
        EXPECT_NEAR(inScreen.center().x(), screen->width() / 2, 8);
        for (SettingsCard* card : screen->cards()) {
            // Every card is inset by the side margin on the left and narrowed by it on both sides.
            EXPECT_EQ(card->mapTo(column, QPoint(0, 0)).x(), SettingsScreen::kSectionSideMargin);
            EXPECT_EQ(card->width(), column->width() - 2 * SettingsScreen::kSectionSideMargin);
        }
    }
}

class RandomFaceTest : public SettingsScreenTest {
protected:
    // Walks through the catalogue, so each pick is a different dial.
    RandomFaceTest()
        : SettingsScreenTest(QStringLiteral("en"),
                             [draws = std::make_shared<int>(0)] { return std::fmod(0.137 * ++*draws, 1.0); })
    {
    }
};

TEST_F(RandomFaceTest, SwitchPicksTheDialOfTheDayOncePerDay)
{
    ToggleSwitch* toggle = screen->randomFaceSwitch();
    const Settings& s = world.store().settings();
    ASSERT_FALSE(toggle->isChecked());
    // The current dial is kept so the first pick can be shown to change it.
    const QString before = s.faceKey;

    press(toggle);
    EXPECT_TRUE(s.randomFace);
    EXPECT_TRUE(toggle->isChecked());
    const QString picked = s.faceKey;
    EXPECT_NE(picked, before) << "turning it on picks today's dial at once";
    // The pick records the clock's current day, which is what limits picks to one per day.
    EXPECT_EQ(s.randomFaceDate, QStringLiteral("2025-06-01"));

    press(toggle);
    EXPECT_FALSE(s.randomFace);
    EXPECT_EQ(s.faceKey, picked) << "turning it off keeps the dial";
    // With the switch turned on again on the same day, the recorded date stops a second pick.
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(s.randomFace) << "Space flips the switch";
    EXPECT_EQ(s.faceKey, picked) << "no second pick on the same day";

    // One whole day later, the recorded date no longer matches, so turning the switch off and on
    // again picks anew.
    world.clock->advance(24LL * 3600 * 1000);
    press(toggle);
    press(toggle);
    EXPECT_NE(s.faceKey, picked) << "a new day, a new dial";
    EXPECT_EQ(s.randomFaceDate, QStringLiteral("2025-06-02"));

    // A store change made without the switch must still update it.
    world.store().setRandomFace(false);
    EXPECT_FALSE(toggle->isChecked()) << "the switch shows the store";
}

TEST_F(SettingsScreenTest, HelpRowsLeadToTheirPlaces)
{
    // The privacy policy and the terms are read inside the program: nothing goes to a site.
    LegalSheet* legal = screen->legalSheet();
    press(screen->row(Item::Privacy));
    ASSERT_TRUE(legal->isOpen());
    EXPECT_EQ(legal->document(), LegalSheet::Document::Privacy);
    // The privacy text must name the settings file and both files the reminder helper writes, and
    // the settings path must not be empty.
    EXPECT_TRUE(legal->text().contains(LegalSheet::settingsFile())) << "it says where the settings are kept";
    EXPECT_TRUE(legal->text().contains(RingRecord::defaultPath()) &&
                legal->text().contains(AutostartEntry::defaultPath()))
        << "and what the reminder helper writes";
    EXPECT_FALSE(LegalSheet::settingsFile().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    fade();
    press(screen->row(Item::Terms));
    ASSERT_TRUE(legal->isOpen());
    // The terms text begins with the localised title and contains the localised terms before the
    // licence text.
    EXPECT_TRUE(legal->text().startsWith(Translator(u"fr").t(u"settings.terms")));
    EXPECT_TRUE(legal->text().contains(Translator(u"fr").t(u"legal.terms")));
    EXPECT_TRUE(legal->text().contains(QStringLiteral("GNU GENERAL PUBLIC LICENSE")))
        << "the licence itself, as the program ships it";
    EXPECT_TRUE(legal->text().contains(QStringLiteral("Version 3, 29 June 2007")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    fade();
    // None of the legal pages opened an outside link, and the window stays on settings.
    EXPECT_TRUE(world.urls->opened.isEmpty());
    EXPECT_EQ(nav->current(), Screen::Settings) << "the window stays on the settings screen";

    // Version and Data are display rows: pressing them opens no link and no dialog.
    press(screen->row(Item::Version));
    press(screen->row(Item::Data));
    EXPECT_TRUE(world.urls->opened.isEmpty());
    EXPECT_FALSE(screen->languageDialog()->isOpen());
    EXPECT_FALSE(screen->exportDialog()->isOpen()) << "the about rows do nothing";
    EXPECT_EQ(screen->row(Item::Version)->value(), QString::fromUtf8(build::kVersion));

    // Export opens its dialog, and Escape closes it at once, even before the fade.
    press(screen->row(Item::Export));
    EXPECT_TRUE(screen->exportDialog()->isOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->exportDialog()->isOpen());
    fade();

    // The guide row navigates, so the navigator must settle before its current screen is read.
    press(screen->guideRow());
    test::AppWorld::settle();
    EXPECT_EQ(nav->current(), Screen::Guide);
}

TEST_F(SettingsScreenTest, KeyboardReachesEveryNamedRowAndEscapeClosesTheDialogs)
{
    screen->setFocus();
    // Tab walks the screen from top to bottom: a switch stands for its row.
    QList<QWidget*> expected;
    // For a Control row, the focus stops on the row's toggle switch, so the switch is the expected
    // Tab stop.
    for (SettingsRow* row : screen->rows())
        expected << (row->kind() == SettingsRow::Kind::Control
                         ? static_cast<QWidget*>(row->findChild<ToggleSwitch*>())
                         : row);
    QList<QWidget*> reached;
    // Up to 60 Tab presses is enough to pass every row; if no widget has focus, the key goes to
    // the window.
    for (int i = 0; i < 60 && reached.size() < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Only first arrivals at expected widgets are recorded, so other focusable widgets and
        // wrap-around are ignored.
        if (expected.contains(now) && !reached.contains(now)) reached << now;
    }
    EXPECT_EQ(reached, expected);
    for (QWidget* w : expected) {
        QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a11y, nullptr);
        // Each reachable stop must carry a non-empty accessible name, reported by object name on
        // failure.
        EXPECT_FALSE(a11y->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
    // The version row is read as static text with the version as its description, while the
    // language row is a button.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(screen->row(Item::Version))->role(),
              QAccessible::StaticText);
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(screen->row(Item::Version))->text(QAccessible::Description),
        QString::fromUtf8(build::kVersion));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(screen->row(Item::Language))->role(),
              QAccessible::Button);

    struct Case {
        Item row;
        ModalOverlay* dialog;
    };
    // Each row opens its dialog on Return, focus moves inside, and Escape closes the dialog and
    // hands focus back to the row.
    for (const Case& c :
         {Case{Item::Language, screen->languageDialog()}, Case{Item::Export, screen->exportDialog()},
          Case{Item::ChurchYear, screen->choiceDialog(Item::ChurchYear)},
          Case{Item::SeasonRing, screen->choiceDialog(Item::SeasonRing)},
          Case{Item::Hemisphere, screen->choiceDialog(Item::Hemisphere)},
          Case{Item::ExportCalendar, screen->calendarExportDialog()}}) {
        SCOPED_TRACE(screen->row(c.row)->objectName().toStdString());
        screen->row(c.row)->setFocus();
        QTest::keyClick(screen->row(c.row), Qt::Key_Return);
        ASSERT_TRUE(c.dialog->isOpen()) << "Enter presses the row";
        fade();
        QWidget* inside = QApplication::focusWidget();
        ASSERT_NE(inside, nullptr);
        EXPECT_TRUE(c.dialog->isAncestorOf(inside)) << "the focus moves into the dialog";
        QTest::keyClick(inside, Qt::Key_Escape);
        EXPECT_FALSE(c.dialog->isOpen());
        fade();
        EXPECT_EQ(QApplication::focusWidget(), screen->row(c.row)) << "the focus comes back to the row";
    }
}

// Each church-year row changes its stored field; the row, its dialog and the dial the screen exports follow.
TEST_F(SettingsScreenTest, ChurchYearChoicesAreStoredAndFollowed)
{
    struct Case {
        Item item;
        const char* value;
        const char* storageKey;
        const char* labelKey; ///< what the row then shows
        CalendarChoices expected;
    };
    // The cases run in order on one fixture, so each expected set keeps the choices made in the
    // cases before it.
    const Case cases[] = {
        {.item = Item::ChurchYear,
         .value = "orthodox-old",
         .storageKey = "tradition",
         .labelKey = "tradition.orthodox-old.name",
         .expected = {.tradition = Tradition::OrthodoxOld}},
        {.item = Item::SeasonRing,
         .value = "church",
         .storageKey = "seasonRing",
         .labelKey = "seasonRing.church",
         .expected = {.tradition = Tradition::OrthodoxOld, .seasonRing = SeasonRing::Church}},
        {.item = Item::Hemisphere,
         .value = "south",
         .storageKey = "hemisphere",
         .labelKey = "hemisphere.south",
         .expected = {.tradition = Tradition::OrthodoxOld,
                      .seasonRing = SeasonRing::Church,
                      .hemisphere = Hemisphere::South}},
    };
    const Translator fr(u"fr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ChoiceDialog* dialog = screen->choiceDialog(c.item);
        press(screen->row(c.item));
        ASSERT_TRUE(dialog->isOpen());
        fade();
        EXPECT_EQ(dialog->title(), screen->row(c.item)->label());
        press(dialog->row(QString::fromLatin1(c.value)));
        EXPECT_FALSE(dialog->isOpen()) << "a choice closes the dialog";
        fade();
        // The raw storage value under each key is the dialog row's value string.
        EXPECT_EQ(world.context.storage->get(QString::fromLatin1(c.storageKey)),
                  QString::fromLatin1(c.value));
        EXPECT_EQ(calendarChoices(world.store().settings()), c.expected);
        // The export dialog's dial carries the same calendar choices as the store.
        EXPECT_EQ(screen->exportDialog()->dial().calendar, c.expected) << "the dial follows";
        EXPECT_EQ(screen->row(c.item)->value(), fr.t(QString::fromLatin1(c.labelKey)));
        EXPECT_TRUE(dialog->row(QString::fromLatin1(c.value))->isMarked());
        // Exactly one row in each dialog is marked after a choice.
        EXPECT_EQ(std::count_if(dialog->rows().begin(), dialog->rows().end(),
                                [](SettingsRow* r) { return r->isMarked(); }),
                  1)
            << "one answer in force";
    }

    // A change made elsewhere shows here at once.
    world.store().setTradition(Tradition::Western);
    EXPECT_EQ(screen->row(Item::ChurchYear)->value(), fr.t(u"tradition.western.name"));
    EXPECT_TRUE(screen->choiceDialog(Item::ChurchYear)->row(QStringLiteral("western"))->isMarked());
}

TEST_F(SettingsScreenTest, SwitchRowsSetTheirFieldsBothWays)
{
    struct Case {
        Item item;
        // A pointer to a Settings member lets one loop read either boolean field.
        bool Settings::*field;
        const char* storageKey;
        bool before;
    };
    for (const Case& c :
         {Case{Item::MoreFeasts, &Settings::moreFeasts, "moreFeasts", false},
          Case{Item::RemindersWhenClosed, &Settings::remindersWhenClosed, "remindersWhenClosed", true}}) {
        SCOPED_TRACE(c.storageKey);
        ToggleSwitch* toggle = screen->switchOf(c.item);
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isChecked(), c.before);
        EXPECT_EQ(world.store().settings().*c.field, c.before);
        press(toggle);
        EXPECT_EQ(world.store().settings().*c.field, !c.before);
        // A click writes the key to storage; only its presence is checked.
        EXPECT_TRUE(world.context.storage->get(QString::fromLatin1(c.storageKey)).has_value());
        QTest::keyClick(toggle, Qt::Key_Space);
        EXPECT_EQ(world.store().settings().*c.field, c.before) << "Space flips it back";
    }
    // Setting the store directly updates the switch and the exported dial's calendar.
    world.store().setMoreFeasts(true);
    EXPECT_TRUE(screen->switchOf(Item::MoreFeasts)->isChecked()) << "the switch shows the store";
    EXPECT_TRUE(screen->exportDialog()->dial().calendar.moreFeasts) << "the dial follows";
}

// The language dialog is 88 % of the window wide however wide the window is, and its choices fill it.
TEST_F(SettingsScreenTest, LanguageDialogTakesItsShareOfTheWindow)
{
    for (const int width : {760, 1280}) {
        SCOPED_TRACE(width);
        window->resize(width, 900);
        press(screen->row(Item::Language));
        LanguageDialog* dialog = screen->languageDialog();
        ASSERT_TRUE(dialog->isOpen());
        // The width is truncated to an int: 0.88 × 760 = 668.8 gives 668, and 0.88 × 1280 = 1126.4
        // gives 1126.
        EXPECT_EQ(dialog->cardGeometry().width(), static_cast<int>(0.88 * width));
        // Choices span the whole card, so a choice's width equals the card's.
        EXPECT_EQ(dialog->choice(QStringLiteral("de"))->width(), dialog->cardGeometry().width());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        fade();
    }
}

} // namespace
} // namespace hl
