#include "platform/session_lock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace hl {

#ifdef Q_OS_UNIX

// flock() belongs to the open file, so the kernel releases it with the last descriptor: at exit, at a crash
// and at a kill alike. A second open of the same file in this process is refused like another process.
struct SessionLock::Handle {
    int fd = -1;
    ~Handle()
    {
        if (fd >= 0) ::close(fd);
    }
};

SessionLock::SessionLock(const QString& path)
    : m_path(path)
    , m_handle(std::make_unique<Handle>())
{
    m_handle->fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_handle->fd < 0) return;
    if (::flock(m_handle->fd, LOCK_EX | LOCK_NB) == 0)
        m_state = State::Held;
    else
        m_state = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
}

#else

// Without flock, Qt's lock file names its owner and is taken over once that process is gone.
struct SessionLock::Handle {
    explicit Handle(const QString& path)
        : file(path)
    {
    }
    QLockFile file;
};

SessionLock::SessionLock(const QString& path)
    : m_path(path)
    , m_handle(std::make_unique<Handle>(path))
{
    m_handle->file.setStaleLockTime(0);
    if (m_handle->file.tryLock(0))
        m_state = State::Held;
    else
        m_state = m_handle->file.error() == QLockFile::LockFailedError ? State::Busy : State::Unavailable;
}

#endif

SessionLock::~SessionLock() = default;

} // namespace hl
