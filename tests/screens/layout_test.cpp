// Every screen, sheet and dialog laid out at the smallest window and at the usual one, in the language with
// the longest words and in one with the tallest glyphs: nothing may stick out of its parent or the window,
// no text may need more room than it has, and nothing may run under a sheet's close button.

#include "screens/calendar/calendar_dialog.h"
#include "screens/calendar/day_view.h"
#include "screens/calendar/month_view.h"
#include "screens/calendar/reminder_editor.h"
#include "screens/export/export_dialog.h"
#include "screens/guide/guide_screen.h"
#include "screens/main/appearance_panel.h"
#include "screens/main/dock.h"
#include "screens/main/main_screen.h"
#include "screens/settings/calendar_export_dialog.h"
#include "screens/settings/choice_dialog.h"
#include "screens/settings/language_dialog.h"
#include "screens/settings/legal_sheet.h"
#include "screens/settings/settings_screen.h"
#include "screens/timer/prayer_timer.h"
#include "settings_test_world.h"
#include "ui/button.h"
#include "ui/confirm_dialog.h"
#include "ui/settings_row.h"
#include "ui/text.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace hl {
namespace {

/// Whether `w` is out of sight by design: the dock, and what is on it, while slid away below the window.
bool isSlidAway(const QWidget* w)
{
    // Walks up from `w` itself, so the dock and all its descendants count while the dock is
    // hidden.
    for (; w; w = w->parentWidget())
        if (auto* dock = qobject_cast<const Dock*>(w); dock && !dock->isShown()) return true;
    return false;
}

/// Whether `w` lies in the content a scroll area scrolls: there it may reach past the area's edges.
bool isScrolled(const QWidget* w)
{
    // Starts at the parent: `w` is scrolled when some ancestor is the viewport of a scroll area,
    // so the scroll content and everything inside it may reach past the area.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return true;
    return false;
}

QString nameOf(const QWidget* w)
{
    // Class name, then object name, then up to 40 characters of label or button text, so a fault
    // line can be traced to one widget.
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += u'#' + w->objectName();
    if (auto* label = qobject_cast<const QLabel*>(w))
        name += QStringLiteral(" \"%1\"").arg(label->text().left(40));
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        name += QStringLiteral(" [%1]").arg(button->text().left(40));
    return name;
}

/// What is wrong with the layout of `window` as it stands, one line per fault.
QStringList layoutFaults(QWidget* window)
{
    QStringList faults;
    const QRect inWindow = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden widgets and separate windows are left out; a window's geometry is not relative to
        // its parent here.
        if (!w->isVisible() || w->isWindow()) continue;
        // Qt's own parts of a scroll area (its bars and their corners) are placed by Qt.
        if (qobject_cast<QScrollBar*>(w) || w->objectName().startsWith(QStringLiteral("qt_")) ||
            isSlidAway(w))
            continue;
        // Never null, because `w` is a descendant of the window and not a window itself.
        const QWidget* parent = w->parentWidget();
        // Only the direct child of a viewport, which is the scrolled content itself, may be larger
        // than its parent; anything deeper must still fit its own parent.
        const bool scrolledHere =
            qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent;
        // One pixel of slack on each side: a child at x = -1 in its parent passes, and one at x =
        // -2 is reported.
        if (!scrolledHere && !parent->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()))
            faults << QStringLiteral("%1 at %2,%3 %4x%5 lies outside its parent %6 (%7x%8)")
                          .arg(nameOf(w))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(nameOf(parent))
                          .arg(parent->width())
                          .arg(parent->height());
        // Scrolled widgets are exempt from the window check because the viewport clips them.
        if (!isScrolled(w)) {
            // The rectangle in window coordinates, compared against the window with the same
            // one-pixel slack.
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!inWindow.adjusted(-1, -1, 1, 1).contains(r))
                faults << QStringLiteral("%1 at %2,%3 %4x%5 lies outside the window")
                              .arg(nameOf(w))
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height());
        }
        // A text block reports for itself when it is cut; the message gives its preferred width
        // and the height it would need at its current width.
        if (auto* text = qobject_cast<TextBlock*>(w); text && text->isCut())
            faults << QStringLiteral("%1 is cut: it needs %2x%3, it has %4x%5")
                          .arg(nameOf(w))
                          .arg(text->sizeHint().width())
                          .arg(text->heightForWidth(text->width()))
                          .arg(text->width())
                          .arg(text->height());
        if (auto* button = qobject_cast<Button*>(w)) {
            // A button is cut when, at its width, it needs more than one pixel of extra height, or
            // when its smallest width is more than one pixel above its width.
            if (button->heightForWidth(button->width()) > button->height() + 1 ||
                button->minimumSizeHint().width() > button->width() + 1)
                faults << QStringLiteral("%1 is cut: %2x%3")
                              .arg(nameOf(w))
                              .arg(button->width())
                              .arg(button->height());
        }
        // Readouts get no slack: any width short of their hint is a fault.
        if (auto* readout = qobject_cast<ReadoutButton*>(w);
            readout && readout->sizeHint().width() > readout->width())
            faults << QStringLiteral("%1 is cut").arg(nameOf(w));
    }
    // Nothing of a sheet runs under its close button.
    for (ModalOverlay* overlay : window->findChildren<ModalOverlay*>()) {
        if (!overlay->isVisible() || !overlay->closeButton() || !overlay->content()) continue;
        const auto* close = static_cast<const QWidget*>(overlay->closeButton());
        // A 28 by 28 square centred on the close button, in overlay coordinates.
        const QRect ring(close->mapTo(overlay, QPoint(close->width() / 2 - 14, close->height() / 2 - 14)),
                         QSize(28, 28));
        for (TextBlock* text : overlay->content()->findChildren<TextBlock*>()) {
            if (!text->isVisible()) continue;
            // Only the contents rectangle counts, so a text block's margins may pass under the
            // button.
            const QRect r(text->mapTo(overlay, text->contentsRect().topLeft()), text->contentsRect().size());
            if (r.intersects(ring))
                faults << QStringLiteral("%1 runs under the close button").arg(nameOf(text));
        }
    }
    return faults;
}

struct Setting {
    QSize size;
    const char* lang;
};

class Layout : public ::testing::TestWithParam<Setting> {
protected:
    // The world is built in the constructor because it needs the parameter's language when it is
    // made. It starts at 09:41:27 on 18 April 2025.
    Layout()
        : world(QString::fromLatin1(GetParam().lang), QDateTime(QDate(2025, 4, 18), QTime(9, 41, 27)))
    {
    }

    void SetUp() override
    {
        // The temporary folder takes the place of Documents and Pictures for the two export
        // dialogs below.
        ASSERT_TRUE(pictures.isValid());
        // Every run starts from the same face.
        world.store().setFace(QStringLiteral("classic"));
        // The window is opened at the size of the parameter.
        window = world.window(GetParam().size);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    /// Lets fades run out and Qt lay out what changed, as the event loop would before the next frame.
    void settle()
    {
        // Three rounds, because a finished fade or a layout pass can post more work of its own.
        for (int i = 0; i < 3; ++i) {
            frames.advance(ModalOverlay::kFadeMs);
            QCoreApplication::sendPostedEvents();
        }
    }
    /// Looks at the window now, as `what`.
    void check(const QString& what)
    {
        settle();
        const QStringList faults = layoutFaults(window.get());
        EXPECT_TRUE(faults.isEmpty())
            << what.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
    // Returns null when the current widget isn't an S, so callers assert on it.
    template <typename S> S* screen(Screen which)
    {
        window->navigator()->navigate(which);
        test::AppWorld::settle();
        return qobject_cast<S*>(window->navigator()->currentWidget());
    }

    test::AppWorld world;
    test::ManualAnimationDriver frames{*world.clock};
    std::unique_ptr<MainWindow> window;
    QTemporaryDir pictures;
};

TEST_P(Layout, EveryScreenSheetAndDialogFits)
{
    auto* main = screen<MainScreen>(Screen::Main);
    ASSERT_NE(main, nullptr);
    check(QStringLiteral("main"));

    // The dock with its layer row, a previewed day and a running prayer timer, all at once.
    QTest::mouseClick(main->revealStrip(), Qt::LeftButton);
    QTest::mouseClick(main->dock()->readout(), Qt::LeftButton);
    // A previewed day puts the banner on the main screen.
    world.store().setViewDate(QDate(2025, 12, 24).startOfDay());
    main->openPrayerTimer();
    settle();
    // The last preset starts the timer running.
    QTest::mouseClick(main->prayerTimer()->sheetView()->presetButtons().back(), Qt::LeftButton);
    check(QStringLiteral("main with the dock, its layers, the banner and the timer"));
    main->openPrayerTimer();
    check(QStringLiteral("the running timer's sheet"));
    QTest::mouseClick(main->prayerTimer()->sheetView()->closeButton(), Qt::LeftButton);
    // Moving the clock 31 minutes lets the chosen preset run out, which brings up the timer's
    // closing dialog.
    world.clock->advance(31 * 60'000);
    check(QStringLiteral("the timer's closing dialog"));
    main->prayerTimer()->doneDialog()->close();
    main->openPrayerTimer();
    check(QStringLiteral("the timer's presets"));
    main->prayerTimer()->sheet()->close();

    const struct {
        const char* name;
        PickRecord pick;
    } picks[] = {
        {"today", {PickKind::Face, {}, {}}},
        {"feast", {PickKind::Fest, {}, QStringLiteral("ascension")}},
        {"season", {PickKind::Season, QStringLiteral("winter"), {}}},
        {"month", {PickKind::Month, {}, {}}},
        {"days", {PickKind::Date, {}, {}}},
        {"weekdays", {PickKind::Week, {}, {}}},
        {"prayer hours", {PickKind::Prayer, {}, {}}},
    };
    for (const auto& p : picks) {
        world.clock->advance(1000);
        main->handlePick(p.pick);
        check(QStringLiteral("the %1 sheet").arg(QString::fromLatin1(p.name)));
    }
    // The church ring is needed for the Lent season sheet; the nature ring is restored right
    // after.
    world.store().setSeasonRing(SeasonRing::Church);
    main->handlePick({PickKind::Season, QStringLiteral("lent"), {}});
    check(QStringLiteral("the church season sheet"));
    world.store().setSeasonRing(SeasonRing::Nature);
    main->handlePick({PickKind::Face, {}, {}});
    settle();
    // The verse sheet opens from a card inside today's sheet.
    main->sheetHost()->content()->findChild<QAbstractButton*>(QStringLiteral("verseCard"))->click();
    check(QStringLiteral("the verse sheet"));
    main->sheetHost()->close();

    world.store().setFace(QStringLiteral("animal-lamb"));
    main->openAppearance();
    check(QStringLiteral("the appearance panel"));
    main->appearanceOverlay()->close();
    main->setAdjusting(true);
    check(QStringLiteral("adjust mode"));
    main->setAdjusting(false);

    // A reminder whose title takes two lines at the smallest width.
    world.store().addReminder({.id = QStringLiteral("long"),
                               .title = QStringLiteral("Gemeindeversammlung im Gemeindehaus mit Kaffee und Kuchen"),
                               .date = QStringLiteral("2025-04-18"),
                               .time = QStringLiteral("15:30")});
    main->openCalendar();
    check(QStringLiteral("the calendar's month"));
    CalendarDialog* calendar = main->calendar();
    // Day 18 is the reminder's date, so the day view shows the long title.
    QTest::mouseClick(calendar->monthView()->dayCell(18), Qt::LeftButton);
    check(QStringLiteral("the calendar's day"));
    QTest::mouseClick(calendar->dayView()->addButton(), Qt::LeftButton);
    check(QStringLiteral("the reminder editor"));
    // Saving the reminder brings up the notifications notice checked next.
    QTest::mouseClick(calendar->editor()->saveButton(), Qt::LeftButton);
    check(QStringLiteral("the notifications notice"));
    calendar->permissionNotice()->close();
    calendar->overlay()->close();

    auto* settings = screen<SettingsScreen>(Screen::Settings);
    ASSERT_NE(settings, nullptr);
    check(QStringLiteral("settings"));
    settings->languageDialog()->open();
    check(QStringLiteral("the language dialog"));
    settings->languageDialog()->close();
    for (const SettingsScreen::Item item :
         {SettingsScreen::Item::ChurchYear, SettingsScreen::Item::SeasonRing,
          SettingsScreen::Item::Hemisphere}) {
        settings->choiceDialog(item)->open();
        check(settings->choiceDialog(item)->objectName());
        settings->choiceDialog(item)->close();
    }
    CalendarExportDialog* calendarExport = settings->calendarExportDialog();
    // Exports go to the temporary folder, and the save-path question accepts its own suggestion.
    calendarExport->setDestinations(
        {.documentsFolder = [this] { return pictures.path(); },
         .askSavePath = [](QWidget*, const QString& suggested) { return suggested; }});
    calendarExport->open();
    check(QStringLiteral("the calendar export dialog"));
    calendarExport->save();
    check(QStringLiteral("the calendar file's saved notice"));
    calendarExport->notice()->close();
    settings->legalSheet()->openPrivacy();
    check(QStringLiteral("the privacy policy"));
    settings->legalSheet()->openTerms();
    check(QStringLiteral("the terms of use"));
    settings->legalSheet()->close();
    ExportDialog* exporter = settings->exportDialog();
    // No save-path answer is given, since only the Pictures save is used here.
    exporter->setDestinations({.picturesFolder = [this] { return pictures.path(); }, .askSavePath = {}});
    exporter->open();
    check(QStringLiteral("the export dialog"));
    QSignalSpy finished(exporter, &ExportDialog::exportFinished);
    exporter->saveToPictures();
    // The export finishes asynchronously, so its notice exists only once the signal arrives.
    ASSERT_TRUE(finished.wait(5000));
    check(QStringLiteral("the saved notice"));

    ASSERT_NE(screen<GuideScreen>(Screen::Guide), nullptr);
    check(QStringLiteral("the guide"));
}

// Every language at the smallest window, where texts have the least room; at the usual size the longest
// words (German) and the widest glyphs (Japanese) stand for the rest.
INSTANTIATE_TEST_SUITE_P(SmallWindowInEveryLanguageUsualInGermanAndJapanese, Layout,
                         ::testing::Values(Setting{QSize(380, 480), "en"}, Setting{QSize(380, 480), "zh-CN"},
                                           Setting{QSize(380, 480), "zh-TW"}, Setting{QSize(380, 480), "ja"},
                                           Setting{QSize(380, 480), "ko"}, Setting{QSize(380, 480), "es"},
                                           Setting{QSize(380, 480), "pt-BR"}, Setting{QSize(380, 480), "de"},
                                           Setting{QSize(380, 480), "fr"}, Setting{QSize(760, 900), "de"},
                                           Setting{QSize(760, 900), "ja"}),
                         [](const auto& info) {
                             // Hyphens are removed because test names may only hold letters,
                             // digits and underscores; for example 380, 480 and zh-CN give
                             // 380x480_zhCN.
                             return QStringLiteral("%1x%2_%3")
                                 .arg(info.param.size.width())
                                 .arg(info.param.size.height())
                                 .arg(QString::fromLatin1(info.param.lang).remove(u'-'))
                                 .toStdString();
                         });

} // namespace
} // namespace hl
