/*
 * Tests SingleInstance, which claims a name so that only one instance runs. The first claim
 * listens on a local socket and returns Primary. A later claim connects to it instead and returns
 * Secondary, sending either a plain request, which the primary answers with raiseRequested, or a
 * text, which it passes on through requested. Where the socket cannot listen, a lock beside the
 * name still keeps out a second claim. The two-process tests start this same test program again
 * with one disabled test selected, so that a real separate process holds the name.
 */
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace hl {
namespace {

using Role = SingleInstance::Role;

// Each test takes a fresh folder, so no two tests (nor a Horalume the developer has running) share a name.
class SingleInstanceTest : public testing::Test {
protected:
    // The guard name lies inside this test's own temporary folder, so each test gets a socket path
    // of its own.
    QString name() const { return m_dir.filePath(QStringLiteral("guard")); }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, SecondStartRaisesTheFirstAndStepsAside)
{
    SingleInstance first(name());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.claim(), Role::Primary);
    EXPECT_TRUE(first.isListening());

    SingleInstance second(name());
    EXPECT_EQ(second.claim(), Role::Secondary);
    EXPECT_FALSE(second.isListening());
    EXPECT_EQ(second.claim(), Role::Secondary) << "the answer does not change";
    // The primary learns of the request only when its event loop serves the connection, so the spy
    // waits, spinning that loop.
    ASSERT_TRUE(raised.wait(2000));

    // Each later start raises the window again.
    SingleInstance third(name());
    EXPECT_EQ(third.claim(), Role::Secondary);
    ASSERT_TRUE(raised.wait(2000));
    EXPECT_EQ(raised.count(), 2);
}

TEST_F(SingleInstanceTest, OnlyTheRaiseRequestRaises)
{
    SingleInstance first(name());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.claim(), Role::Primary);

    // These are unknown requests, including one of 200 bytes with no line end.
    for (const QByteArray& junk : {QByteArray("hello\n"), QByteArray("raise now\n"), QByteArray(200, 'r')}) {
        SCOPED_TRACE(junk.left(20).toStdString());
        QLocalSocket stranger;
        stranger.connectToServer(name());
        ASSERT_TRUE(stranger.waitForConnected(1000));
        stranger.write(junk);
        stranger.waitForBytesWritten(1000);
        // The instance hangs up on a request it does not know, and raises nothing.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 2000));
        EXPECT_EQ(raised.count(), 0);
    }

    SingleInstance second(name());
    EXPECT_EQ(second.claim(), Role::Secondary);
    EXPECT_TRUE(raised.wait(2000)) << "still serving after the strangers";
}

TEST_F(SingleInstanceTest, ARequestReachesTheRunningInstance)
{
    SingleInstance first(name());
    QSignalSpy requested(&first, &SingleInstance::requested);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    ASSERT_EQ(first.claim(), Role::Primary);

    SingleInstance second(name());
    // A claim that carries text delivers that text through requested instead of raising.
    EXPECT_EQ(second.claim(QStringLiteral("calendar 2025-03-09")), Role::Secondary);
    ASSERT_TRUE(requested.wait(2000));
    EXPECT_EQ(requested.at(0).at(0).toString(), QStringLiteral("calendar 2025-03-09"));
    EXPECT_EQ(raised.count(), 0) << "only the plain request is the raise request";
}

// Where the socket cannot listen, a second start is still kept out (each would ring every reminder), by the
// lock beside the name; once the first ends, the next start runs.
TEST_F(SingleInstanceTest, WithoutASocketTheLockStillKeepsOneInstance)
{
    struct Case {
        const char* name;
        QString guard;
        bool folderInTheWay;
    };
    // A folder at the path makes the socket fail to listen. A name of 120 characters is longer
    // than a Unix socket address can hold.
    const Case cases[] = {
        {.name = "a folder at the socket's path",
         .guard = m_dir.filePath(QStringLiteral("taken")),
         .folderInTheWay = true},
        {.name = "a path longer than a socket address",
         .guard = m_dir.filePath(QString(120, u'x')),
         .folderInTheWay = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folderInTheWay) {
            ASSERT_TRUE(QDir().mkpath(c.guard));
        }
        {
            SingleInstance first(c.guard);
            ASSERT_EQ(first.claim(), Role::Primary);
            // Primary comes from the lock alone here, with no server.
            EXPECT_FALSE(first.isListening());
            EXPECT_TRUE(first.holdsLock());

            SingleInstance second(c.guard);
            EXPECT_EQ(second.claim(), Role::Secondary);
            EXPECT_FALSE(second.holdsLock());
        }
        // The first two have been destroyed, so the lock is free for a new claim.
        SingleInstance next(c.guard);
        EXPECT_EQ(next.claim(), Role::Primary) << "the lock went with the first";
    }
}

TEST_F(SingleInstanceTest, NameIsFreeAgainWhenTheFirstEnds)
{
    {
        SingleInstance first(name());
        ASSERT_EQ(first.claim(), Role::Primary);
    }
    SingleInstance next(name());
    EXPECT_EQ(next.claim(), Role::Primary);
    EXPECT_TRUE(next.isListening());
}

// The other side of the two-process tests below: this same test program, started again with this test
// selected, holds the name given in its environment and exits once it has been asked to raise.
constexpr char kChildNameVariable[] = "HORALUME_SINGLE_INSTANCE_NAME";
constexpr char kChildReady[] = "single-instance-primary";

// The DISABLED_ prefix keeps gtest from running this in a normal run. RunningInstance enables it
// in the child with --gtest_also_run_disabled_tests and a filter naming only this test.
TEST(SingleInstanceChild, DISABLED_HoldsTheNameUntilRaised)
{
    const QString childName = qEnvironmentVariable(kChildNameVariable);
    ASSERT_FALSE(childName.isEmpty());
    SingleInstance instance(childName);
    QSignalSpy raised(&instance, &SingleInstance::raiseRequested);
    ASSERT_EQ(instance.claim(), Role::Primary);
    // endl flushes, so the parent sees the marker as soon as the name is held.
    std::cout << kChildReady << std::endl;
    // If the raise arrives within 10 s, this test passes and the child exits with code 0.
    EXPECT_TRUE(raised.wait(10000));
}

class RunningInstance {
public:
    explicit RunningInstance(const QString& name)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildNameVariable), name);
        m_process.setProcessEnvironment(env);
        m_process.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=SingleInstanceChild.DISABLED_HoldsTheNameUntilRaised")});
    }
    // A child still running, for example after a failed test, is killed so that it stops holding
    // the name.
    ~RunningInstance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    /// Waits until the child has taken the name.
    bool waitUntilListening()
    {
        // Output is gathered until the marker appears, since it may come over several reads.
        while (!m_output.contains(kChildReady)) {
            // Gives up after 10 s without output, or once the child can no longer be read.
            if (!m_process.waitForReadyRead(10000)) return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

TEST_F(SingleInstanceTest, SecondProcessRaisesTheRunningOne)
{
    RunningInstance running(name());
    ASSERT_TRUE(running.waitUntilListening());

    SingleInstance second(name());
    EXPECT_EQ(second.claim(), Role::Secondary);
    // The running instance got the request: its test passes and the process ends by itself.
    ASSERT_TRUE(running.process().waitForFinished(10000));
    // A normal exit with code 0 means the child's test passed, which is true only if its
    // raiseRequested fired.
    EXPECT_EQ(running.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.process().exitCode(), 0);
}

TEST_F(SingleInstanceTest, StartsAfterTheRunningProcessWasKilled)
{
    RunningInstance running(name());
    ASSERT_TRUE(running.waitUntilListening());
    running.process().kill();
    ASSERT_TRUE(running.process().waitForFinished(5000));
    // The next claim must take over this stale socket file, not give way to it.
    ASSERT_TRUE(QFile::exists(name())) << "a killed instance leaves its socket file";

    SingleInstance next(name());
    EXPECT_EQ(next.claim(), Role::Primary);
    ASSERT_TRUE(next.isListening());
    QSignalSpy raised(&next, &SingleInstance::raiseRequested);
    SingleInstance later(name());
    EXPECT_EQ(later.claim(), Role::Secondary);
    EXPECT_TRUE(raised.wait(2000)) << "the new instance serves the name it took over";
}

} // namespace
} // namespace hl
