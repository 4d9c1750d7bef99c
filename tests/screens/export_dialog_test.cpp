/*
 * Tests the image export dialog that the settings screen's Export row opens. It covers saving a
 * 1000-pixel PNG into a Pictures folder, the notice that follows, ignoring repeated presses,
 * failed writes, writing to a path the user chose, closing while an export runs, and the focus
 * ring. The fixture swaps the dialog's destinations for lambdas: one returns a folder under a
 * temporary home, the other records each suggested path and answers with `chosen`. Every test
 * starts with the dialog open and its fade run out. Exports finish asynchronously, so tests spy on
 * exportFinished and wait for it; its first argument is the written path, or empty on failure.
 */
#include "screens/export/export_dialog.h"
#include "ui/focus_ring.h"
#include "ui/confirm_dialog.h"

#include "dial/dial_catalogue.h"
#include "scene/scene_render.h"
#include "screens/settings/settings_screen.h"
#include "settings_test_world.h"
#include "ui/settings_row.h"
#include "util/css_color.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace hl {
namespace {

// The export dialog as the settings screen opens it, writing into a private Pictures folder.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything the tests write lives under this temporary home, so it must exist before any
        // path is formed from it.
        ASSERT_TRUE(home.isValid());
        // Only a path is formed; nothing here creates the folder.
        pictures = home.filePath(QStringLiteral("Pictures"));
        window = world.window();
        window->navigator()->navigate(Screen::Settings);
        // Lets the navigation take effect before the current widget is read and cast.
        test::AppWorld::settle();
        screen = qobject_cast<SettingsScreen*>(window->navigator()->currentWidget());
        ASSERT_NE(screen, nullptr);
        dialog = screen->exportDialog();
        // Set before the dialog opens, so no export reaches the user's real Pictures folder and no
        // real file dialog appears; the share path is answered from `chosen`, and every suggestion
        // is kept for checks.
        dialog->setDestinations({.picturesFolder = [this] { return pictures; },
                                 .askSavePath =
                                     [this](QWidget*, const QString& suggested) {
                                         suggestions << suggested;
                                         return chosen;
                                     }});
        QTest::mouseClick(screen->row(SettingsScreen::Item::Export), Qt::LeftButton);
        ASSERT_TRUE(dialog->isOpen());
        // Runs the opening fade to its end before any test clicks inside the dialog.
        frames.advance(ModalOverlay::kFadeMs);
    }

    /// Lets the running export end; false when it does not within a few seconds.
    bool waitForExport(QSignalSpy& finished, int count = 1)
    {
        // Loops because a spy may already hold earlier emissions. With count 2 and one recorded,
        // it waits for one more; each wait gives up to five seconds, and the first timeout returns
        // false.
        while (finished.count() < count)
            if (!finished.wait(5000)) return false;
        return true;
    }
    // The name follows the test clock: an epoch of 1700000000000 ms gives
    // horalume_1700000000000.png. Two exports get different names only if the clock moved between
    // them.
    QString expectedName() const { return QStringLiteral("horalume_%1.png").arg(world.clock->epochMs()); }
    QStringList picturesEntries() const
    {
        // Hidden entries are listed too, so a leftover dot-named temporary file would show up in
        // the comparison.
        return QDir(pictures).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString noticeText(const char* name) const
    {
        ModalOverlay* notice = dialog->notice();
        // A distinct marker when no notice exists, so a missing notice can't pass as an empty
        // body.
        if (!notice) return QStringLiteral("<no notice>");
        auto* label = notice->findChild<QLabel*>(QString::fromLatin1(name));
        // Yields an empty string when the label is missing or hidden inside the notice; the
        // failure cases rely on this to expect an empty body.
        return label && label->isVisibleTo(notice) ? label->text() : QString();
    }

    QTemporaryDir home;
    QString pictures;
    QString chosen;
    QStringList suggestions;
    test::AppWorld world;
    test::ManualAnimationDriver frames{*world.clock};
    std::unique_ptr<MainWindow> window;
    SettingsScreen* screen = nullptr;
    ExportDialog* dialog = nullptr;
};

TEST_F(ExportTest, SavesThe1000PngWithBgCornersAndTheDesignedIllustrationPlacement)
{
    const QString dialId = QStringLiteral("animal-lamb");
    // Without illustration art, the placement comparison below could not tell the designed and
    // moved pictures apart.
    ASSERT_FALSE(renderStyleOf(dialId).art.isEmpty()) << "the case needs an illustrated dial";
    struct Case {
        const char* theme;
    };
    // Two themes, so the corner check compares against two different background colours.
    for (const Case c : {Case{"ivory"}, Case{"volcanic"}}) {
        const QString theme = QString::fromLatin1(c.theme);
        SCOPED_TRACE(c.theme);
        world.store().setTheme(theme);
        world.store().setFace(dialId);
        // Moved and enlarged on the main screen.
        world.store().setArtXform({.scale = 1.6, .offX = 0.3, .offY = -0.2});
        // Moves the clock so each round writes a file of its own name.
        world.clock->advance(1000);

        // A new spy for each round, so the first recorded emission always belongs to this round's
        // export.
        QSignalSpy finished(dialog, &ExportDialog::exportFinished);
        const QString path = QDir(pictures).filePath(expectedName());
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForExport(finished));
        EXPECT_EQ(finished.at(0).at(0).toString(), path);
        EXPECT_EQ(noticeText("noticeTitle"), world.language().t(u"export.savedTitle"));
        EXPECT_EQ(noticeText("noticeBody"),
                  world.language().t(u"export.savedBody",
                                     {{QStringLiteral("file"), expectedName()},
                                      {QStringLiteral("folder"), QDir::toNativeSeparators(pictures)}}))
            << "the message names the file and says where it went";

        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "png");
        // Converted to the same format as the reference renders below, so the corner pixels and
        // the whole-image comparison are exact.
        const QImage saved = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(saved.size(), QSize(1000, 1000));
        const QColor bg = cssColor(getThemePalette(theme).bg);
        // The background must reach all four corners exactly, with no transparency or margin.
        for (const QPoint corner : {QPoint(0, 0), QPoint(999, 0), QPoint(0, 999), QPoint(999, 999)})
            EXPECT_EQ(saved.pixelColor(corner), bg) << corner.x() << "," << corner.y();

        // The same dial drawn independently, once at the designed placement and once at the main screen's.
        const QDateTime now = world.clock->now();
        // The reference input has no art transform, which gives the designed placement.
        DialInputs in;
        in.tc = getThemePalette(theme);
        in.layers = world.store().settings().layers;
        in.viewDate = world.store().settings().viewDate;
        in.face = renderStyleOf(dialId);
        in.bgFill = true;
        in.translator = world.language().translator();
        const QImage designed =
            renderScene(buildDial(in, now).scene, {1000, 1000}).convertToFormat(QImage::Format_ARGB32);
        // The second render adds the main screen's transform, which gives the moved placement.
        in.artXform = world.store().currentArtXform();
        const QImage moved =
            renderScene(buildDial(in, now).scene, {1000, 1000}).convertToFormat(QImage::Format_ARGB32);
        ASSERT_NE(designed, moved) << "the placement must show in the picture for this case to mean anything";
        // The saved image equals the untransformed render, so the export ignores the main screen's
        // move and scale.
        EXPECT_TRUE(saved == designed) << "the illustration stands at its designed place and size";

        // The notice is closed and its fade run out so the next round's notice is a new one.
        dialog->notice()->close();
        frames.advance(ModalOverlay::kFadeMs);
    }
}

TEST_F(ExportTest, TheSavedNoticeOpensTheFolderItNames)
{
    QSignalSpy finished(dialog, &ExportDialog::exportFinished);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForExport(finished));
    ConfirmDialog* notice = dialog->notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->confirmButton()->text(), world.language().t(u"export.openFolder"));
    // The confirm button asks the fake URL opener for the Pictures folder, which is the folder the
    // body names, and then closes the notice.
    QTest::mouseClick(notice->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(world.urls->opened, QList<QUrl>{QUrl::fromLocalFile(pictures)});
    EXPECT_FALSE(notice->isOpen());
}

TEST_F(ExportTest, TwoQuickPressesExportOnceAndShareWaitsToo)
{
    QSignalSpy finished(dialog, &ExportDialog::exportFinished);
    const QString first = expectedName();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The busy state and the disabled buttons hold right after the press, before the export
    // completes.
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_FALSE(dialog->shareButton()->isEnabled()) << "both export buttons wait while one runs";
    // With the clock moved, a second save would get a different name and show up as an extra file.
    world.clock->advance(5);
    // Clicks on the disabled buttons and direct calls to the methods are both tried, so the guard
    // must hold inside the methods and not only through the disabled buttons.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->shareButton(), Qt::LeftButton);
    dialog->saveToPictures();
    dialog->share();
    ASSERT_TRUE(waitForExport(finished));
    // Gives a second export, if one had started, time to emit before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(picturesEntries(), QStringList{first});
    // An empty list shows the save-path question was never asked.
    EXPECT_TRUE(suggestions.isEmpty()) << "the share press was ignored";
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->shareButton()->isEnabled());

    // A later press is a new export, with a name of its own.
    dialog->notice()->close();
    frames.advance(ModalOverlay::kFadeMs);
    // A different clock value from the first export, so the second file can't overwrite the first.
    world.clock->advance(7);
    const QString second = expectedName();
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The spy still holds the first emission, so completion is at two.
    ASSERT_TRUE(waitForExport(finished, 2));
    EXPECT_EQ(picturesEntries(), (QStringList{first, second}));
}

TEST_F(ExportTest, FailedWriteSaysWhyAndLeavesNoFile)
{
    struct Case {
        const char* name;
        std::function<void(const QString& target)> breakIt;
        // For a file blocker, it is this field that lists the folder as holding only the blocker's
        // name; a replaced folder lists nothing.
        bool blockerStays; ///< whether what was put in the way is all the folder holds afterwards
        const char* titleKey;
        const char* reasonKey; ///< empty when nothing more is known than that it failed
    };
    // Case one puts a directory at the exact target path: the write fails with only the general
    // title, and the directory remains. Case two replaces the Pictures folder with a plain file:
    // the notice names the missing folder, and listing that path as a folder yields nothing.
    const Case cases[] = {
        {.name = "a folder stands where the file would go",
         .breakIt = [](const QString& target) { QDir().mkpath(target); },
         .blockerStays = true,
         .titleKey = "export.failed",
         .reasonKey = ""},
        {.name = "the Pictures folder is a file",
         .breakIt =
             [this](const QString&) {
                 QFile f(pictures);
                 ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                 f.write("x");
             },
         .blockerStays = false,
         .titleKey = "export.notSaved",
         .reasonKey = "export.noFolder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both kinds of blocker from an earlier round are removed, because one round leaves a
        // directory and the other a file.
        QDir(pictures).removeRecursively();
        QFile::remove(pictures);
        // The new name is taken after the clock moves, so the blocker and the export aim at the
        // same path.
        world.clock->advance(1000);
        const QString target = QDir(pictures).filePath(expectedName());
        c.breakIt(target);
        const QStringList expected = c.blockerStays ? QStringList{expectedName()} : QStringList{};

        QSignalSpy finished(dialog, &ExportDialog::exportFinished);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForExport(finished));
        // An empty path in the signal is how a failed export reports itself.
        EXPECT_TRUE(finished.at(0).at(0).toString().isEmpty());
        EXPECT_EQ(noticeText("noticeTitle"), world.language().t(QString::fromLatin1(c.titleKey)));
        EXPECT_EQ(noticeText("noticeBody"),
                  *c.reasonKey ? world.language().t(QString::fromLatin1(c.reasonKey)) : QString());
        EXPECT_EQ(picturesEntries(), expected) << "no partial or temporary file";
        EXPECT_FALSE(QFileInfo(target).isFile());
        EXPECT_FALSE(dialog->isBusy());
        EXPECT_TRUE(dialog->saveButton()->isEnabled()) << "ready for another press";
        dialog->notice()->close();
        frames.advance(ModalOverlay::kFadeMs);
    }
}

TEST_F(ExportTest, ShareWritesWhereTheUserChoseAndCancellingDoesNothing)
{
    QSignalSpy finished(dialog, &ExportDialog::exportFinished);
    // An empty answer from the save-path question acts as a cancel.
    chosen = QString();
    QTest::mouseClick(dialog->shareButton(), Qt::LeftButton);
    // The question is asked right away and suggests the export's name inside Pictures.
    EXPECT_EQ(suggestions, QStringList{QDir(pictures).filePath(expectedName())})
        << "the save dialog starts in Pictures with the export's name";
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(dialog->notice(), nullptr) << "cancelling shows nothing";
    EXPECT_TRUE(picturesEntries().isEmpty());

    // The chosen file sits in a subfolder of the temporary home that nothing has created
    // beforehand.
    chosen = home.filePath(QStringLiteral("elsewhere/my wallpaper.png"));
    QTest::mouseClick(dialog->shareButton(), Qt::LeftButton);
    // The cancelled share also emitted exportFinished, so this share's path is the second
    // emission.
    ASSERT_TRUE(waitForExport(finished, 2));
    EXPECT_EQ(finished.at(1).at(0).toString(), chosen);
    QImage written(chosen);
    EXPECT_EQ(written.size(), QSize(1000, 1000)) << "the bytes are the PNG itself";
    EXPECT_EQ(dialog->notice(), nullptr) << "the user already knows where it went";
    EXPECT_TRUE(picturesEntries().isEmpty());
}

TEST_F(ExportTest, ClosingWhileBusyLetsTheExportFinish)
{
    QSignalSpy finished(dialog, &ExportDialog::exportFinished);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    // The dialog is closed right after Save, while the export is still busy.
    QTest::mouseClick(dialog->closeAction(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isOpen()) << "Close works while busy";
    ASSERT_TRUE(waitForExport(finished));
    EXPECT_EQ(picturesEntries(), QStringList{expectedName()});
    // The notice still appears after the dialog has gone.
    ASSERT_NE(dialog->notice(), nullptr) << "the message still appears after the dialog has gone";
    EXPECT_TRUE(dialog->notice()->isVisible());
}

// Opened with the mouse, the dialog shows no focus ring on its first button; opened from the keyboard it
// does, and closing it gives the focus back to the row that opened it.
TEST_F(ExportTest, ShowsItsFocusRingOnlyToAKeyboardUser)
{
    // Focus, and so the ring, is tracked only in an active window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The dialog that SetUp opened is closed first, so it can be opened again by the mouse on an
    // active window.
    dialog->close();
    frames.advance(ModalOverlay::kFadeMs);
    QTest::mouseClick(screen->row(SettingsScreen::Item::Export), Qt::LeftButton);
    // Opening moves focus to Save whether by mouse or keyboard; only the ring differs.
    ASSERT_EQ(QApplication::focusWidget(), dialog->saveButton());
    EXPECT_FALSE(showsFocusRing(dialog->saveButton()));
    // Escape is sent to the focused button and closes the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    frames.advance(ModalOverlay::kFadeMs);
    QWidget* row = screen->row(SettingsScreen::Item::Export);
    // Tab as the focus reason makes the row count as reached from the keyboard before Return opens
    // the dialog.
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_TRUE(showsFocusRing(dialog->saveButton()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), row) << "back to the row that opened it";
}

} // namespace
} // namespace hl
