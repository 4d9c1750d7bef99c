#include "app/app_context.h"
#include "app/application.h"
#include "app/main_window.h"
#include "i18n/catalogue.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Which catalogues a start reads can only be seen in a process that has read none yet, so each case starts
// this test program again with the case below selected and the machine's language set in its environment.
constexpr char kStoredVariable[] = "HORALUME_TEST_STORED_LANG";
constexpr char kExpectedVariable[] = "HORALUME_TEST_EXPECTED_CATALOGUES";

TEST(CatalogueLoadingChild, DISABLED_StartReadsOnlyTheLanguageInUseAndEnglish)
{
    QHash<QString, QString> stored;
    if (const QString lang = qEnvironmentVariable(kStoredVariable); !lang.isEmpty())
        stored.insert(QStringLiteral("appLang"), lang);
    // An untitled reminder makes the settings load word its notification, in the stored language already.
    stored.insert(
        QStringLiteral("reminders"),
        R"([{"id":"r1","title":"","date":"2030-01-01","time":"18:00","repeat":"daily","notify":true}])");
    ASSERT_TRUE(loadedCatalogues().isEmpty());
    auto context = createAppContext(std::make_unique<test::MemoryStorage>(stored));
    auto window = createMainWindow(*context);
    window->placeInitially();
    window->show();
    window->grab();
    QCoreApplication::processEvents();
    EXPECT_EQ(loadedCatalogues().join(u','), qEnvironmentVariable(kExpectedVariable));
}

TEST(StartUpCost, ReadsOnlyTheCataloguesOfTheLanguageInUseAndEnglish)
{
    struct Case {
        const char* machine; ///< LANG and LANGUAGE of the machine
        const char* stored;  ///< the stored language choice, "" for none
        const char* expected;
    };
    const Case cases[] = {
        {.machine = "fr_FR.UTF-8", .stored = "de", .expected = "en,de"},
        {.machine = "fr_FR.UTF-8", .stored = "system", .expected = "en,fr"},
        {.machine = "ja_JP.UTF-8", .stored = "", .expected = "en,ja"},
        {.machine = "zh_TW.UTF-8", .stored = "en", .expected = "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.machine << " / " << c.stored);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
            env.insert(QString::fromLatin1(name), QString::fromLatin1(c.machine));
        env.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.machine).section(u'.', 0, 0));
        env.insert(QString::fromLatin1(kStoredVariable), QString::fromLatin1(c.stored));
        env.insert(QString::fromLatin1(kExpectedVariable), QString::fromLatin1(c.expected));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=CatalogueLoadingChild.*")});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    }
}

} // namespace
} // namespace hl
