#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hl {

namespace {

// mkdir -p that keeps the reason of a failure: 0 or an errno value.
int makeFolders(const QByteArray& folder)
{
    if (folder.isEmpty() || ::mkdir(folder.constData(), 0777) == 0) return 0;
    if (errno == EEXIST) return 0;
    if (errno != ENOENT) return errno;
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash <= 0) return ENOENT;
    if (const int error = makeFolders(folder.left(slash))) return error;
    return ::mkdir(folder.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

qint64 modifiedMs(const struct stat& st)
{
#ifdef __APPLE__
    const struct timespec& t = st.st_mtimespec;
#else
    const struct timespec& t = st.st_mtim;
#endif
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Where the bytes go: the file itself, or for a link the file it points to.
QString finalPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// Writes all of `bytes`, going on after a short write: 0 or the errno value that stopped it.
int writeAll(int fd, const QByteArray& bytes, const WriteCall& write)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = write ? write(fd, bytes.constData() + done, bytes.size() - done)
                               : ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A device that takes nothing and reports no error has no room left.
        if (n == 0) return ENOSPC;
        done += n;
    }
    return 0;
}

} // namespace

WriteFailure writeFailureOf(int error)
{
    switch (error) {
    case 0:
        return WriteFailure::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::NoRoom;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::NoPermission;
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::NoFolder;
    default:
        return WriteFailure::Other;
    }
}

QString replacementFileName(const QString& path, qint64 pid)
{
    return path + u'.' + QString::number(pid) + QStringLiteral(".new");
}

WriteFailure replaceFile(const QString& path, const QByteArray& bytes, const WriteCall& write)
{
    const QString target = finalPath(path);
    const QByteArray targetName = QFile::encodeName(target);
    if (const int error = makeFolders(QFile::encodeName(QFileInfo(target).absolutePath())))
        return writeFailureOf(error);

    struct stat old {};
    const bool hasOld = ::stat(targetName.constData(), &old) == 0;
    // A file the user made read-only is kept as it is, although its folder would allow replacing it.
    if (hasOld && ::access(targetName.constData(), W_OK) != 0) return writeFailureOf(errno);

    const QByteArray tempName = QFile::encodeName(replacementFileName(target, ::getpid()));
    ::unlink(tempName.constData());
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return writeFailureOf(errno);

    int error = hasOld && ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
    if (!error) error = writeAll(fd, bytes, write);
    if (!error && hasOld) {
        // Readers that notice a change by size and modification time to the millisecond, as QSettings does,
        // would take a same-sized file written within the same millisecond for the old one.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && modifiedMs(now) == modifiedMs(old)) {
            const qint64 ms = modifiedMs(old) + 1;
            const struct timespec times[2] = {
                {.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                {.tv_sec = time_t(ms / 1000), .tv_nsec = long(ms % 1000) * 1000000}};
            ::futimens(fd, times);
        }
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error && errno != EINTR) error = errno;
    if (!error && ::rename(tempName.constData(), targetName.constData()) != 0) error = errno;
    if (error) {
        ::unlink(tempName.constData());
        return writeFailureOf(error);
    }
    // The rename itself reaches the disk with its folder; the file is whole either way, so a failure here
    // costs at most this change after a power cut and is not reported.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return WriteFailure::None;
}

void removeStaleReplacements(const QString& path)
{
    const QFileInfo info(finalPath(path));
    const QString prefix = info.fileName() + u'.';
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("*.new")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = QStringView(name).mid(prefix.size()).chopped(4).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) QFile::remove(folder.filePath(name));
    }
}

} // namespace hl
