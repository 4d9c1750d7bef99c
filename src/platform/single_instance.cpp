#include "platform/single_instance.h"

#include "platform/session_lock.h"

#include "build_info.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#ifdef Q_OS_UNIX
#include <unistd.h>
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

SingleInstance::~SingleInstance() = default;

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
        QLocalServer::removeServer(m_name);
        listen();
    }
    return *(m_role = Role::Primary);
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::holdsLock() const
{
    return m_lock && m_lock->isHeld();
}

bool SingleInstance::send(const QByteArray& line)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs)) return false;
    // Connected means an instance is alive, so this start steps aside even if the write below fails.
    socket.write(line);
    socket.write("\n");
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kTimeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    auto* server = new QLocalServer(this);
    if (!server->listen(m_name)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    m_server = server;
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        read(socket);
    }
}

void SingleInstance::read(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes) socket->abort();
        return;
    }
    const QByteArray request = socket->readLine(kMaxRequestBytes).trimmed();
    socket->disconnectFromServer();
    if (request == kRaiseMessage) emit raiseRequested();
    if (!request.isEmpty()) emit requested(QString::fromUtf8(request));
}

} // namespace hl
