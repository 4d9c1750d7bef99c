/*
 * Covers start-up from several sides. Stored choices must be loaded into the store and shown on
 * the dial before the first frame, and the window must follow later store changes. guardStartup
 * must turn an exception into one stderr line and status 101. infoText must answer version and
 * help, and calendar-day arguments and single-instance requests must parse. Two tests launch the
 * real program: one checks a clean exit on SIGTERM, the other a failing exit when version or help
 * output cannot be written. Colour checks sample a pixel near a widget's edge, where background is
 * expected rather than content.
 */
#include "app/app_context.h"
#include "app/application.h"
#include "ui/header_bar.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "dial/dial_catalogue.h"
#include "ui/dial_widget.h"
#include "screens/main/main_screen.h"
#include "ui/glyph_button.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"
#include "util/css_color.h"

#include "build_info.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>

namespace hl {
namespace {

QColor pixel(QWidget* widget, QPoint at)
{
    // Each call grabs afresh, so it sees the latest paint.
    return widget->grab().toImage().pixelColor(at);
}

TEST(StartUp, StoredChoicesAreInPlaceBeforeTheFirstFrame)
{
    auto storage = std::make_unique<test::MemoryStorage>(
        QHash<QString, QString>{{"theme", "ivory"},
                                {"face", "animal-lamb"},
                                {"layers", R"({"week":true})"},
                                {"artXforms", R"({"animal-lamb":{"scale":1.5,"offX":0.1,"offY":0}})"},
                                {"appLang", "de"}});
    // The reference is taken before the move; ownership passes to the context but the object stays
    // alive in it.
    const test::MemoryStorage& stored = *storage;
    auto context = createAppContext(std::move(storage));
    EXPECT_TRUE(context->store->isLoaded());
    EXPECT_EQ(context->language->langPref(), "de");
    // Start-up must not save back what it has just read.
    EXPECT_TRUE(stored.writes().isEmpty()) << "start-up writes nothing";

    auto window = createMainWindow(*context);
    window->resize(600, 700);
    window->show();
    RootNavigator* nav = window->navigator();
    auto* main = qobject_cast<MainScreen*>(nav->currentWidget());
    ASSERT_NE(main, nullptr);
    const DialInputs& dial = main->dial()->inputs();
    EXPECT_EQ(dial.tc, getThemePalette(u"ivory"));
    EXPECT_EQ(dial.face, renderStyleOf(u"animal-lamb"));
    EXPECT_TRUE(dial.layers.isOn(LayerKey::Week));
    EXPECT_EQ(dial.artXform, (ArtTransform{.scale = 1.5, .offX = 0.1, .offY = 0}));
    // A pixel two in from the left and three up from the bottom must carry the ivory background,
    // showing the theme reached the paint and not just the data.
    EXPECT_EQ(pixel(nav, {2, nav->height() - 3}), cssColor(getThemePalette(u"ivory").bg));
}

TEST(StartUp, WindowFollowsTheStoreAsItChanges)
{
    auto context = createAppContext(std::make_unique<test::MemoryStorage>());
    auto window = createMainWindow(*context);
    window->resize(600, 700);
    window->show();
    RootNavigator* nav = window->navigator();
    SettingsStore& store = *context->store;
    auto* main = qobject_cast<MainScreen*>(nav->currentWidget());
    ASSERT_NE(main, nullptr);

    // The dial is checked right after these setters with no event processing, so each change must
    // reach it at once.
    store.setTheme("dawn");
    store.setFace("plant-vine");
    // Only offX is set; scale and offY keep ArtTransform's defaults.
    store.setArtXform({.offX = 0.3});
    store.toggleLayer(LayerKey::Season);
    const DialInputs& dial = main->dial()->inputs();
    EXPECT_EQ(dial.tc, getThemePalette(u"dawn"));
    EXPECT_EQ(dial.face, renderStyleOf(u"plant-vine"));
    EXPECT_EQ(dial.artXform.offX, 0.3);
    EXPECT_TRUE(dial.layers.isOn(LayerKey::Season));
    EXPECT_EQ(pixel(nav, {2, nav->height() - 3}), cssColor(getThemePalette(u"dawn").bg));

    // On a screen with the header, a new theme repaints the header without leaving the screen.
    QTest::mouseClick(main->settingsButton(), Qt::LeftButton);
    ASSERT_EQ(nav->current(), Screen::Settings);
    store.setTheme("deepspace");
    EXPECT_EQ(nav->current(), Screen::Settings);
    // A pixel near the header's right edge shows its background in the new theme.
    EXPECT_EQ(pixel(nav->headerBar(), {nav->headerBar()->width() - 3, 2}),
              cssColor(getThemePalette(u"deepspace").bg));
}

} // namespace
} // namespace hl

namespace hl {
namespace {

TEST(StartUp, FailureIsOneReportLineAndStatus101)
{
    testing::internal::CaptureStderr();
    // The start function's exception becomes one line on stderr and status 101; a normal return
    // passes its value through unchanged.
    const int status =
        guardStartup([]() -> int { throw std::runtime_error("no screen to open the window on"); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 101);
    EXPECT_EQ(err, "horalume: start-up failed: no screen to open the window on\n");

    testing::internal::CaptureStderr();
    EXPECT_EQ(guardStartup([] { return 0; }), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a good start writes nothing";
}

} // namespace
} // namespace hl

namespace hl {
namespace {

TEST(StartUp, VersionAndHelpAreAnsweredWithoutAWindow)
{
    const QString version = QStringLiteral("Horalume %1\n").arg(QString::fromUtf8(build::kVersion));
    struct Case {
        QStringList arguments;
        std::optional<QString> startsWith;
    };
    // Qt options with their values may come before -h; a plain start, Qt options alone and an
    // unknown flag such as --verbose give no text.
    const Case cases[] = {
        {.arguments = {"horalume", "--version"}, .startsWith = version},
        {.arguments = {"horalume", "-v"}, .startsWith = version},
        {.arguments = {"horalume", "--help"}, .startsWith = QStringLiteral("Usage: horalume ")},
        {.arguments = {"horalume", "-platform", "xcb", "-h"},
         .startsWith = QStringLiteral("Usage: horalume ")},
        {.arguments = {"horalume"}, .startsWith = std::nullopt},
        {.arguments = {"horalume", "-platform", "offscreen"}, .startsWith = std::nullopt},
        {.arguments = {"horalume", "--verbose"}, .startsWith = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const std::optional<QString> text = infoText(c.arguments);
        ASSERT_EQ(text.has_value(), c.startsWith.has_value());
        if (text) {
            EXPECT_TRUE(text->startsWith(*c.startsWith)) << text->toStdString();
        }
    }
    // Exact equality: the version answer is that single line.
    EXPECT_EQ(infoText({"horalume", "--version"}), version) << "one line, nothing more";
}

// A reminder's notification starts the program on the calendar at its day; a running window gets the day
// through the single-instance request.
TEST(StartUp, CalendarDayFromTheCommandLineAndFromASecondStart)
{
    struct Case {
        QStringList arguments;
        std::optional<QDate> day;
    };
    // The leap day 2024-02-29 is valid and 2025-02-30 is not, single-digit months and days are
    // refused, and a date without --calendar before it is ignored.
    const Case cases[] = {
        {.arguments = {"horalume", "--calendar", "2025-03-09"}, .day = QDate(2025, 3, 9)},
        {.arguments = {"horalume", "-platform", "xcb", "--calendar", "2024-02-29"},
         .day = QDate(2024, 2, 29)},
        {.arguments = {"horalume", "--calendar"}, .day = std::nullopt},
        {.arguments = {"horalume", "--calendar", "2025-02-30"}, .day = std::nullopt},
        {.arguments = {"horalume", "--calendar", "2025-3-9"}, .day = std::nullopt},
        {.arguments = {"horalume", "2025-03-09"}, .day = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(calendarDayArgument(c.arguments), c.day);
        if (c.day) {
            // Every accepted day survives the round trip through a request string.
            EXPECT_EQ(calendarRequestDay(calendarRequest(*c.day)), c.day);
        }
    }
    EXPECT_EQ(calendarRequest(QDate(2025, 3, 9)), QStringLiteral("calendar 2025-03-09"));
    // Other requests, a missing or non-date day and a misspelt verb all give no day.
    for (const char* request : {"raise", "calendar", "calendar tomorrow", "calendars 2025-03-09"})
        EXPECT_EQ(calendarRequestDay(QString::fromLatin1(request)), std::nullopt) << request;
}

} // namespace
} // namespace hl

namespace hl {
namespace {

TEST(StartUp, TerminationSignalQuitsTheWindowAsQuitDoes)
{
    // A temporary home keeps the program's runtime files and settings away from the real user's.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Owner-only permissions, which Qt expects of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // The session bus points at a socket that does not exist in the temporary home, so no real
    // desktop bus is reached.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + home.filePath("none"));
    // What the window leaves to the system at exit is no concern of this test.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));

    // The socket is a system file, which QDir leaves out unless asked. The session lock's file beside it
    // stays by design: a lock on a file that could be removed under another start would guard nothing.
    const auto socketThere = [&runtime] {
        const QStringList entries =
            QDir(runtime).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        return std::any_of(entries.begin(), entries.end(),
                           [](const QString& name) { return !name.endsWith(QLatin1String(".lock")); });
    };

    QProcess window;
    window.setProcessEnvironment(env);
    // The program's path comes from the HORALUME_PROGRAM build macro.
    window.start(QStringLiteral(HORALUME_PROGRAM), {});
    ASSERT_TRUE(window.waitForStarted(10000));
    // The program answers the signals before it claims its single-instance socket: once that is there,
    // it is ready.
    QDeadlineTimer deadline(30000);
    // Polls every 20 ms until the socket appears, 30 seconds pass or the program stops running.
    while (!socketThere() && !deadline.hasExpired() && window.state() == QProcess::Running)
        QTest::qWait(20);
    // If the socket never appears, the program's stderr is shown.
    ASSERT_TRUE(socketThere()) << window.readAllStandardError().toStdString();

    ::kill(pid_t(window.processId()), SIGTERM);
    ASSERT_TRUE(window.waitForFinished(30000));
    // NormalExit means the program ran its own quit; dying from the signal would be reported as a
    // crash.
    EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << "ended by its own quit, not by the signal";
    EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
    EXPECT_FALSE(socketThere()) << "a clean quit takes its socket along";
    // No config folder means nothing was written under XDG_CONFIG_HOME.
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("config"))).exists())
        << "a start and a quit with nothing chosen write no settings";
}

TEST(StartUp, VersionAndHelpThatCannotBeWrittenFail)
{
    // On Linux, every write to /dev/full fails for lack of space.
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full on this system";
    for (const char* option : {"--version", "--help"}) {
        SCOPED_TRACE(option);
        QProcess program;
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(QStringLiteral(HORALUME_PROGRAM), {QString::fromLatin1(option)});
        ASSERT_TRUE(program.waitForFinished(30000));
        // Exit code 1 when the answer cannot be written.
        EXPECT_EQ(program.exitCode(), 1);
        const QByteArray err = program.readAllStandardError();
        EXPECT_TRUE(err.startsWith("horalume: ")) << err.toStdString();
        // The failure is reported in a single line of stderr.
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    }
}

} // namespace
} // namespace hl
