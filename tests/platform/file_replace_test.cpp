/*
 * Checks replaceFile, which writes new bytes over a settings file through a write call the test
 * can swap, and removeStaleReplacements, which clears leftovers of earlier runs. Device stands in
 * for the system write, so each case can cut the disk short, split writes, interrupt the first
 * call or fail with a chosen errno. Each case then expects either the whole new contents or the
 * old file unchanged, with no other file left in the folder. Further tests cover folders that must
 * be made, symbolic links, permissions, and replacement names built from process ids by
 * replacementFileName.
 */
#include "platform/file_replace.h"

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

namespace hl {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker rather than empty bytes, so a vanished file
    // fails the comparison against both the old and the new contents.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE in a helper returns only from the helper; the test itself goes on and fails
    // later at its content checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A device as the system call sees it: it takes at most `chunk` bytes a call, `room` bytes in all, and once
// full fails with `fullError` (0: takes nothing and says nothing); the first call may be interrupted.
struct Device {
    qint64 room = 1 << 30;
    qint64 chunk = 1 << 30;
    int fullError = ENOSPC;
    bool interruptFirst = false;
    int calls = 0;

    // The lambda captures this, so the Device must outlive every call replaceFile makes through
    // it; room and calls change as those calls go.
    WriteCall call()
    {
        return [this](int fd, const char* data, qint64 size) -> qint64 {
            // calls is bumped on every call, so only the first call can be interrupted, and the
            // caller has to try again after EINTR.
            if (calls++ == 0 && interruptFirst) {
                errno = EINTR;
                return -1;
            }
            // Bytes taken on this call: with chunk 1000 and 6300 bytes asked it takes 1000; with
            // room 4000 it takes 4000, leaving 0 for the next call.
            const qint64 n = std::min({size, chunk, room});
            // With room spent and fullError 0, the call returns 0 with no errno, which the cases
            // expect replaceFile to count as no room.
            if (n == 0 && fullError) {
                errno = fullError;
                return -1;
            }
            room -= n;
            return n > 0 ? ::write(fd, data, size_t(n)) : 0;
        };
    }
};

TEST(ReplaceFile, IsWholeOrLeavesTheOldFileByteForByte)
{
    // old is 100 × 22 = 2200 bytes and next is 300 × 21 = 6300, so a room of 4000 or 10 ends part
    // way through next.
    const QByteArray old = QByteArray("[General]\ntheme=ivory\n").repeated(100);
    const QByteArray next = QByteArray("[General]\ntheme=dawn\n").repeated(300);
    struct Case {
        const char* name;
        Device device;
        WriteFailure failure;
    };
    const Case cases[] = {
        {.name = "room enough", .device = {}, .failure = WriteFailure::None},
        {.name = "short writes and an interruption are carried on",
         .device = {.chunk = 1000, .interruptFirst = true},
         .failure = WriteFailure::None},
        // As a nearly full disk does it: part of the bytes, then no room.
        {.name = "a short write, then no room", .device = {.room = 4000}, .failure = WriteFailure::NoRoom},
        {.name = "a device that stops taking bytes",
         .device = {.room = 4000, .fullError = 0},
         .failure = WriteFailure::NoRoom},
        {.name = "quota", .device = {.room = 0, .fullError = EDQUOT}, .failure = WriteFailure::NoRoom},
        {.name = "an input/output error",
         .device = {.room = 10, .fullError = EIO},
         .failure = WriteFailure::Other},
    };
    // Case is copied each round because call() changes the Device while the array is const; each
    // case thus starts with its own room and call count.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Horalume.conf"));
        writeBytes(path, old);
        // With room 10 the first call writes 10 bytes and the second fails with EIO, so some bytes
        // were written before the failure, yet the old file must still be intact.
        EXPECT_EQ(replaceFile(path, next, c.device.call()), c.failure);
        EXPECT_EQ(fileBytes(path), c.failure == WriteFailure::None ? next : old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Horalume.conf")})
            << "nothing is left beside it";
    }
}

TEST(ReplaceFile, KeepsTheFilesPlaceAndPermissions)
{
    QTemporaryDir dir;
    // Missing folders are made.
    const QString fresh = dir.filePath(QStringLiteral("config/Horalume/Horalume.conf"));
    // The folders config/Horalume do not exist in the new temporary folder, so replaceFile with
    // its default write call has to create them.
    EXPECT_EQ(replaceFile(fresh, "a=1\n"), WriteFailure::None);
    EXPECT_EQ(fileBytes(fresh), "a=1\n");

    // A settings file kept elsewhere behind a link stays there, with the permissions it was given.
    const QString real = dir.filePath(QStringLiteral("dotfiles/Horalume.conf"));
    QDir().mkpath(QFileInfo(real).absolutePath());
    writeBytes(real, "a=1\n");
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner);
    const QString link = dir.filePath(QStringLiteral("Horalume.conf"));
    ASSERT_TRUE(QFile::link(real, link));
    // Replacing through the link must write the link's target, so the link stays a symbolic link
    // and the target keeps its mode.
    EXPECT_EQ(replaceFile(link, "a=2\n"), WriteFailure::None);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(real), "a=2\n");
    // The mask keeps only the owner, group and other bits, so the target must still be owner read
    // and write and nothing more.
    EXPECT_EQ(QFile::permissions(real) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

    // A folder path that runs through a file cannot be made.
    EXPECT_EQ(replaceFile(fresh + QStringLiteral("/below"), "x"), WriteFailure::NoFolder);
}

TEST(ReplaceFile, LeftoversOfKilledRunsAreRemovedButNotThoseOfLiveOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Horalume.conf"));
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    // The process is waited for until it has finished, so its id names no running process when the
    // leftovers are cleared.
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const QString dead = replacementFileName(path, deadPid);
    // The parent of the test process is still running, so a replacement named with its id counts
    // as live and must stay.
    const QString live = replacementFileName(path, ::getppid());
    // A name not built by replacementFileName must survive the clean-up even though it sits beside
    // the settings file.
    const QString other = dir.filePath(QStringLiteral("Horalume.conf.bak"));
    for (const QString& name : {dead, live, other})
        writeBytes(name, "half");

    removeStaleReplacements(path);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(other));
}

} // namespace
} // namespace hl
