/*
 * Drives the settings screen's calendar export dialog end to end and checks what it writes. Each
 * test opens the dialog by clicking the export row. It swaps the dialog's destinations for lambdas
 * that report the test's temporary folder and return whatever path the test put in chosen. It then
 * presses save and inspects the file as libical reads it back, the exportFinished signal, and the
 * notice's title and body labels. The expected feasts are rebuilt from feastsOfYear for 2025 to
 * 2029 and translated into French, so the file must match the calendar module event for event.
 * Fades are finished by stepping the manual frame driver after each open or close.
 */
#include "screens/settings/calendar_export_dialog.h"

#include "calendar/liturgical.h"
#include "screens/export/export_dialog.h"
#include "screens/settings/settings_screen.h"
#include "settings_test_world.h"
#include "ui/confirm_dialog.h"
#include "ui/settings_row.h"
#include "ui/toggle_switch.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace hl {
namespace {

// The events of a calendar file as libical reads it back: each one's summary and first day.
std::set<std::pair<QString, QDate>> eventsIn(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty set, which then fails the equality check
    // against the expected events instead of stopping the test.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = file.readAll();
    // The parsed tree is freed with icalcomponent_free when the function returns; a parse failure
    // yields null, which the check below turns into an empty set.
    std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(
        icalparser_parse_string(text.constData()), icalcomponent_free);
    std::set<std::pair<QString, QDate>> events;
    if (!calendar) return events;
    // Only VEVENT children of the top component are visited, and first and next must be called on
    // the same parent because they share its cursor.
    for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(e);
        // Each event is keyed by summary and start date only, so the time of day is ignored and
        // two same-named events on one day collapse into one entry; recurrence rules are not
        // expanded, so a weekly reminder appears once, at its first day.
        events.emplace(QString::fromUtf8(icalcomponent_get_summary(e)),
                       QDate(start.year, start.month, start.day));
    }
    return events;
}

// The calendar export as the settings screen opens it, in French, the Orthodox calendar in force, writing
// where the test says.
class CalendarExportTest : public ::testing::Test {
protected:
    // The store gets the Orthodox tradition and one weekly reminder before the window is built, so
    // the dialog finds both when it opens.
    void SetUp() override
    {
        // Every path below lives in this directory, so a failed creation stops the test here.
        ASSERT_TRUE(home.isValid());
        world.store().setTradition(Tradition::Orthodox);
        world.store().addReminder({.id = QStringLiteral("r1"),
                                   .title = QStringLiteral("Prier pour la famille"),
                                   .date = QStringLiteral("2025-06-03"),
                                   .time = QStringLiteral("21:00"),
                                   .repeat = Repeat::Weekly,
                                   .notify = true});
        window = world.window();
        window->navigator()->navigate(Screen::Settings);
        test::AppWorld::settle();
        // After navigation has settled, the current widget must be the settings screen; a failed
        // cast stops the test here.
        screen = qobject_cast<SettingsScreen*>(window->navigator()->currentWidget());
        ASSERT_NE(screen, nullptr);
        dialog = screen->calendarExportDialog();
        // documentsFolder points the suggested location at the temporary directory. askSavePath
        // stands in for the save dialog: it records each suggestion and answers with chosen, and
        // an empty chosen acts as a cancel.
        dialog->setDestinations({.documentsFolder = [this] { return home.path(); },
                                 .askSavePath =
                                     [this](QWidget*, const QString& suggested) {
                                         suggestions << suggested;
                                         return chosen;
                                     }});
        QTest::mouseClick(screen->row(SettingsScreen::Item::ExportCalendar), Qt::LeftButton);
        ASSERT_TRUE(dialog->isOpen());
        // The overlay fades in over kFadeMs, and advancing the manual driver by that much
        // completes the fade.
        frames.advance(ModalOverlay::kFadeMs);
    }

    // Reads one of the notice's labels by object name. It returns a marker when no notice exists
    // and an empty string when the label is missing or hidden, so each case fails with a different
    // text.
    QString noticeText(const char* name) const
    {
        ConfirmDialog* notice = dialog->notice();
        if (!notice) return QStringLiteral("<no notice>");
        auto* label = notice->findChild<QLabel*>(QString::fromLatin1(name));
        return label && label->isVisibleTo(notice) ? label->text() : QString();
    }
    // Expected French text for a message key, taken from the catalogue so that it is independent
    // of the dialog's output.
    QString fr(const char* key, const MessageParams& params = {}) const
    {
        return Translator(u"fr").t(QString::fromLatin1(key), params);
    }

    QTemporaryDir home;
    QString chosen;
    QStringList suggestions;
    // frames is built from world's clock, so it has to be declared after world.
    test::AppWorld world{QStringLiteral("fr")};
    test::ManualAnimationDriver frames{*world.clock};
    // Created from world and declared after it, so it is destroyed before the world it came from.
    std::unique_ptr<MainWindow> window;
    SettingsScreen* screen = nullptr;
    CalendarExportDialog* dialog = nullptr;
};

// Exports twice on one fixture, first without and then with the reminders, reopening the dialog
// when the previous pass closed it.
TEST_F(CalendarExportTest, WritesFiveYearsOfTheTraditionInForceAndTheRemindersWhenAsked)
{
    // The suggested name spans the five exported years, 2025 to 2029, and sits in the Documents
    // folder, here the temporary directory.
    const QString expectedPath = home.filePath(QStringLiteral("horalume_2025-2029.ics"));
    const CalendarChoices orthodox{.tradition = Tradition::Orthodox};
    std::set<std::pair<QString, QDate>> feasts;
    for (int year = 2025; year <= 2029; ++year)
        for (const Feast& f : feastsOfYear(year, orthodox))
            feasts.emplace(Translator(u"fr").t(QStringLiteral("fest.") + f.key + QStringLiteral(".name")),
                           f.date);
    // Guards the expected set itself: by the Julian reckoning Easter 2026 falls on 12 April, so a
    // missing entry means the Orthodox tradition was not applied.
    ASSERT_TRUE(feasts.contains({fr("fest.easter.name"), QDate(2026, 4, 12)}))
        << "Easter by the Julian reckoning";

    struct Case {
        const char* name;
        bool withReminders;
    };
    // Feasts only comes first because the switch is expected unchecked on the first pass; the
    // second pass turns it on.
    for (const Case& c : {Case{"feasts only", false}, Case{"with the reminders", true}}) {
        SCOPED_TRACE(c.name);
        if (!dialog->isOpen()) {
            QTest::mouseClick(screen->row(SettingsScreen::Item::ExportCalendar), Qt::LeftButton);
            frames.advance(ModalOverlay::kFadeMs);
        }
        // The switch must not start checked on a pass that wants no reminders, which shows on the
        // first pass that it is off by default.
        EXPECT_FALSE(dialog->remindersSwitch()->isChecked() && !c.withReminders);
        // Clicking only on a mismatch works whatever state the reopened dialog keeps.
        if (dialog->remindersSwitch()->isChecked() != c.withReminders)
            QTest::mouseClick(dialog->remindersSwitch(), Qt::LeftButton);
        chosen = expectedPath;
        suggestions.clear();
        // A fresh spy on each pass, so count() covers only this pass's save.
        QSignalSpy finished(dialog, &CalendarExportDialog::exportFinished);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);

        // The save dialog was asked once per press, with the Documents path as its suggestion.
        EXPECT_EQ(suggestions, QStringList{expectedPath}) << "proposed in the Documents folder";
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toString(), expectedPath);
        std::set<std::pair<QString, QDate>> expected = feasts;
        // The reminder adds one event at its start date, since eventsIn reads only each event's
        // first day.
        if (c.withReminders) expected.emplace(QStringLiteral("Prier pour la famille"), QDate(2025, 6, 3));
        EXPECT_EQ(eventsIn(expectedPath), expected);
        EXPECT_FALSE(dialog->isOpen()) << "a good export closes the dialog";
        // The body names the file and the folder separately, with the folder in native separators.
        EXPECT_EQ(noticeText("noticeTitle"), fr("settings.exportCalendarSaved"));
        EXPECT_EQ(
            noticeText("noticeBody"),
            fr("export.savedBody", {{QStringLiteral("file"), QStringLiteral("horalume_2025-2029.ics")},
                                    {QStringLiteral("folder"), QDir::toNativeSeparators(home.path())}}));
        // Closing the notice and finishing its fade clears the screen for the next pass's click on
        // the export row.
        dialog->notice()->close();
        frames.advance(ModalOverlay::kFadeMs);
    }
}

// Two presses on one open dialog: the first is cancelled, the second fails to write.
TEST_F(CalendarExportTest, AFailureSaysWhyAndACancelSaysNothing)
{
    // An empty answer from askSavePath is how the fake save dialog cancels.
    chosen = QString();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->notice(), nullptr) << "cancelling the save dialog ends the press quietly";
    EXPECT_TRUE(dialog->isOpen());

    // The file would go into a subfolder that does not exist, so the write fails.
    chosen = home.filePath(QStringLiteral("gone/horalume.ics"));
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    EXPECT_EQ(noticeText("noticeTitle"), fr("settings.exportCalendarFailed"));
    EXPECT_EQ(noticeText("noticeBody"), fr("export.noFolder"));
    EXPECT_TRUE(dialog->isOpen()) << "the dialog stays for another try";
    // The failed export must not have created the missing folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(chosen).absolutePath()));
}

TEST(CalendarExportEmpty, WithoutRemindersThereIsNothingToInclude)
{
    // Built without the fixture, so the reminder that SetUp adds is absent here.
    test::AppWorld world;
    auto window = world.window();
    window->navigator()->navigate(Screen::Settings);
    test::AppWorld::settle();
    auto* screen = qobject_cast<SettingsScreen*>(window->navigator()->currentWidget());
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->row(SettingsScreen::Item::ExportCalendar), Qt::LeftButton);
    // With no reminders to include, the switch is disabled.
    EXPECT_FALSE(screen->calendarExportDialog()->remindersSwitch()->isEnabled());
}

} // namespace
} // namespace hl
