/*
 * Measures what a start costs: which message catalogues it reads, and when the notification
 * service is built. Catalogue loading is checked in child processes. The parent reruns this same
 * test binary, filtered to a disabled child case, and passes the machine language, the stored
 * choice and the expected list through environment variables. The child builds a context and a
 * window, shows and paints them, and compares loadedCatalogues() with the list. The notification
 * tests check that calls queued on a DeferredNotificationService before start reach the service in
 * their order, and that only the Deferred start mode hands out that wrapper.
 */
#include "app/app_context.h"
#include "app/application.h"
#include "app/main_window.h"
#include "i18n/catalogue.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"
#include "support/recording_notifications.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Which catalogues a start reads can only be seen in a process that has read none yet, so each case starts
// this test program again with the case below selected and the machine's language set in its environment.
constexpr char kStoredVariable[] = "HORALUME_TEST_STORED_LANG";
// Comma-joined catalogue list, in load order, that the child expects.
constexpr char kExpectedVariable[] = "HORALUME_TEST_EXPECTED_CATALOGUES";

// The DISABLED_ prefix keeps this case out of normal runs; it runs only when the parent starts it
// with --gtest_also_run_disabled_tests and its environment set.
TEST(CatalogueLoadingChild, DISABLED_StartReadsOnlyTheLanguageInUseAndEnglish)
{
    QHash<QString, QString> stored;
    // An empty variable means no stored choice, so the key is left out altogether.
    if (const QString lang = qEnvironmentVariable(kStoredVariable); !lang.isEmpty())
        stored.insert(QStringLiteral("appLang"), lang);
    // An untitled reminder makes the settings load word its notification, in the stored language already.
    stored.insert(
        QStringLiteral("reminders"),
        R"([{"id":"r1","title":"","date":"2030-01-01","time":"18:00","repeat":"daily","notify":true}])");
    // Anything loaded before this point would spoil the measurement.
    ASSERT_TRUE(loadedCatalogues().isEmpty());
    auto context = createAppContext(std::make_unique<test::MemoryStorage>(stored));
    auto window = createMainWindow(*context);
    window->placeInitially();
    window->show();
    // grab forces a paint, so catalogues the first frame needs are read as well.
    window->grab();
    QCoreApplication::processEvents();
    // Order counts: English first, then the language in use.
    EXPECT_EQ(loadedCatalogues().join(u','), qEnvironmentVariable(kExpectedVariable));
}

TEST(StartUpCost, ReadsOnlyTheCataloguesOfTheLanguageInUseAndEnglish)
{
    struct Case {
        const char* machine; ///< LANG and LANGUAGE of the machine
        const char* stored;  ///< the stored language choice, "" for none
        const char* expected;
    };
    // A stored "de" wins over a French machine; "system" and no choice both fall back to the
    // machine's language; a stored "en" reads English alone.
    const Case cases[] = {
        {.machine = "fr_FR.UTF-8", .stored = "de", .expected = "en,de"},
        {.machine = "fr_FR.UTF-8", .stored = "system", .expected = "en,fr"},
        {.machine = "ja_JP.UTF-8", .stored = "", .expected = "en,ja"},
        {.machine = "zh_TW.UTF-8", .stored = "en", .expected = "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.machine << " / " << c.stored);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every locale variable gets the same value, so nothing inherited from the machine running
        // the tests leaks into the child.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            env.insert(QString::fromLatin1(name), QString::fromLatin1(c.machine));
        // LANGUAGE gets the part before the dot, so "fr_FR.UTF-8" becomes "fr_FR".
        env.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.machine).section(u'.', 0, 0));
        env.insert(QString::fromLatin1(kStoredVariable), QString::fromLatin1(c.stored));
        env.insert(QString::fromLatin1(kExpectedVariable), QString::fromLatin1(c.expected));
        QProcess child;
        child.setProcessEnvironment(env);
        // Merged channels put the child's whole test report into one stream, which is printed if
        // it fails.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=CatalogueLoadingChild.*")});
        // A sixty-second cap makes a hung child fail instead of blocking the run.
        ASSERT_TRUE(child.waitForFinished(60000));
        // A child whose test fails exits non-zero.
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    }
}

TEST(DeferredNotifications, CallsWaitForTheServiceAndKeepTheirOrder)
{
    int made = 0;
    test::RecordingNotifications* service = nullptr;
    // The factory counts how often it runs and keeps a raw pointer to the service it made, for
    // inspection after start.
    DeferredNotificationService deferred([&] {
        ++made;
        auto s = std::make_unique<test::RecordingNotifications>();
        service = s.get();
        return s;
    });
    QStringList answers;
    deferred.cancelAllNotifications([&](bool ok) {
        answers << QStringLiteral("cancelAll %1").arg(ok);
        // Made while the waiting calls are passed on, after "A" was: it must come after "A".
        deferred.scheduleNotification(
            {.title = QStringLiteral("B"), .body = {}}, {}, [&](const std::optional<QString>& id) {
                answers << QStringLiteral("B ") + id.value_or(QStringLiteral("failed"));
            });
    });
    deferred.scheduleNotification({.title = QStringLiteral("A"), .body = {}}, {},
                                  [&](const std::optional<QString>& id) {
                                      answers << QStringLiteral("A ") + id.value_or(QStringLiteral("failed"));
                                  });
    EXPECT_EQ(made, 0) << "no service before start";
    EXPECT_TRUE(answers.isEmpty());

    deferred.start();
    ASSERT_EQ(made, 1);
    // Ids n1 and n2 are given in scheduling order, so "B n2" shows B queued from inside the flush
    // still went after A.
    EXPECT_EQ(service->calls, (QStringList{"cancelAll", "schedule A", "schedule B"}));
    // The cancelAll answer is a bool, and true prints as 1.
    EXPECT_EQ(answers, (QStringList{"cancelAll 1", "A n1", "B n2"}));

    // From now on calls go straight through, and a second start changes nothing.
    deferred.cancelNotification(QStringLiteral("n1"),
                                [&](bool ok) { answers << QStringLiteral("cancel %1").arg(ok); });
    // Once started, the answer arrives before the call returns.
    EXPECT_EQ(answers.last(), "cancel 1");
    deferred.start();
    EXPECT_EQ(made, 1);
    // The same service is kept, and only B is left pending after n1 was cancelled.
    EXPECT_EQ(service->pendingTitles(), QStringList{"B"});
}

TEST(DeferredNotifications, StartOfTheProgramLeavesTheServiceForLater)
{
    auto deferredContext =
        createAppContext(std::make_unique<test::MemoryStorage>(), NotificationStart::Deferred);
    auto* deferred = dynamic_cast<DeferredNotificationService*>(deferredContext->notificationService.get());
    ASSERT_NE(deferred, nullptr);
    EXPECT_FALSE(deferred->isStarted());
    // startNotifications is what starts the deferred wrapper.
    startNotifications(*deferredContext);
    EXPECT_TRUE(deferred->isStarted());

    auto context = createAppContext(std::make_unique<test::MemoryStorage>());
    // Without the Deferred mode the context holds some other service, not the wrapper.
    EXPECT_EQ(dynamic_cast<DeferredNotificationService*>(context->notificationService.get()), nullptr)
        << "tests and tools get the service at once";
}

} // namespace
} // namespace hl
