#include "platform/single_instance.h"

#include "platform/session_lock.h"

#include "build_info.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace hl {

namespace {

// How long a start that finds the lock taken keeps trying to pass on its request.
constexpr int kListenGraceMs = 300;

// Beside the socket, so that whatever keeps the socket from listening rarely touches the lock; in the
// temporary folder when the socket's folder cannot hold it.
std::unique_ptr<SessionLock> takeLock(const QString& name)
{
    const QString beside =
        QDir::isAbsolutePath(name) ? name + QStringLiteral(".lock") : QDir::temp().filePath(name + ".lock");
    auto lock = std::make_unique<SessionLock>(beside);
    if (lock->state() != SessionLock::State::Unavailable) return lock;
    return std::make_unique<SessionLock>(QDir::temp().filePath(QFileInfo(name).fileName() + ".lock"));
}

// An absolute name is the socket's path; a plain one lies in the temporary folder.
QString socketPath(const QString& name)
{
    return QDir::isAbsolutePath(name) ? name : QDir::temp().filePath(name);
}

#ifdef Q_OS_UNIX
// A stream socket that no child process inherits; -1 when none can be had.
int unixSocket()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// The address of `path`; false when the path is longer than an address holds.
bool toAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}
#endif

} // namespace

QString singleInstanceName()
{
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = QString::fromLatin1(
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
#endif
    const QString base = QStringLiteral("%1-%2").arg(QString::fromUtf8(build::kAppId), user);
#ifdef Q_OS_LINUX
    // The runtime folder belongs to the user alone, so nobody else can squat the name or leave a file there
    // that we could not remove; the shared /tmp is only the fallback.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) return QDir(runtime).filePath(base);
#endif
    return base;
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

SingleInstance::~SingleInstance()
{
#ifdef Q_OS_UNIX
    // The listening socket and every caller not yet answered.
    for (QSocketNotifier* notifier : findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly))
        ::close(static_cast<int>(notifier->socket()));
    if (m_server) QFile::remove(socketPath(m_name));
#endif
}

SingleInstance::Role SingleInstance::claim(const QString& request)
{
    if (m_role) return *m_role;
    const QByteArray line = request.toUtf8().left(kMaxRequestBytes - 1);
    if (send(line)) return *(m_role = Role::Secondary);
    m_lock = takeLock(m_name);
    if (m_lock->state() == SessionLock::State::Busy) {
        // A live instance holds the session: it may be starting and listen in a moment (it locks just
        // before), or it may have no socket at all. Either way this start steps aside; the request goes
        // through if it can.
        const QDeadlineTimer deadline(kListenGraceMs);
        while (!send(line) && !deadline.hasExpired())
            QThread::msleep(20);
        m_lock.reset();
        return *(m_role = Role::Secondary);
    }
    if (!listen()) {
        // Without the lock, another start may have taken the name between our two tries; if so, it answers.
        if (!m_lock->isHeld() && send(line)) return *(m_role = Role::Secondary);
        // Nobody answers on the name, yet it is taken: a socket file left by an instance that crashed.
        QFile::remove(socketPath(m_name));
        listen();
    }
    return *(m_role = Role::Primary);
}

bool SingleInstance::isListening() const
{
    return m_server != nullptr;
}

bool SingleInstance::holdsLock() const
{
    return m_lock && m_lock->isHeld();
}

#ifdef Q_OS_UNIX

bool SingleInstance::send(const QByteArray& line)
{
    sockaddr_un address;
    if (!toAddress(socketPath(m_name), address)) return false;
    const int fd = unixSocket();
    if (fd < 0) return false;
    // A connect waits only while the running instance's queue of callers is full; neither it nor the
    // write waits longer than this.
    const timeval timeout{.tv_sec = kTimeoutMs / 1000, .tv_usec = (kTimeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
#ifdef SO_NOSIGPIPE
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
    int connected = 0;
    do {
        connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        // No file, or one that nobody listens on (left by an instance that crashed).
        ::close(fd);
        return false;
    }
    // Connected means an instance is alive, so this start steps aside even if the write below fails.
    const QByteArray message = line + '\n';
#ifdef MSG_NOSIGNAL
    constexpr int kFlags = MSG_NOSIGNAL;
#else
    constexpr int kFlags = 0;
#endif
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n =
            ::send(fd, message.constData() + sent, static_cast<std::size_t>(message.size() - sent), kFlags);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += n;
    }
    ::close(fd);
    return true;
}

bool SingleInstance::listen()
{
    sockaddr_un address;
    if (!toAddress(socketPath(m_name), address)) return false;
    const int fd = unixSocket();
    if (fd < 0) return false;
    // Accepting never blocks the window: the notifier says when a caller waits.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_server = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_server, &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

void SingleInstance::accept()
{
    for (;;) {
        const int fd = ::accept(static_cast<int>(m_server->socket()), nullptr, nullptr);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return; // no caller waits any more
        }
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        auto* caller = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        auto received = std::make_shared<QByteArray>();
        connect(caller, &QSocketNotifier::activated, this,
                [this, caller, received] { read(caller, *received); });
    }
}

void SingleInstance::read(QSocketNotifier* caller, QByteArray& received)
{
    const int fd = static_cast<int>(caller->socket());
    char chunk[kMaxRequestBytes + 1];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n > 0) received.append(chunk, n);
    const qsizetype end = received.indexOf('\n');
    if (end < 0 && n > 0 && received.size() <= kMaxRequestBytes) return; // the rest of the line is coming
    // A whole line, the caller gone, or more than any request: the call ends here.
    caller->setEnabled(false);
    ::close(fd);
    caller->setParent(nullptr); // so that the destructor does not close its number again
    caller->deleteLater();
    if (end < 0 || end >= kMaxRequestBytes) return;
    const QByteArray request = received.left(end).trimmed();
    if (request == kRaiseMessage) emit raiseRequested();
    if (!request.isEmpty()) emit requested(QString::fromUtf8(request));
}

#else

// Elsewhere the session lock alone keeps a second start out.
bool SingleInstance::send(const QByteArray&)
{
    return false;
}

bool SingleInstance::listen()
{
    return false;
}

void SingleInstance::accept() {}

void SingleInstance::read(QSocketNotifier*, QByteArray&) {}

#endif

} // namespace hl
