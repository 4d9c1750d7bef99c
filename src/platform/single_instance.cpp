#include "platform/single_instance.h"

#include "build_info.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace hl {

namespace {

// A request is one short line; a peer that sends more without a line break is not a start of ours.
constexpr qint64 kMaxRequestBytes = 64;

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

SingleInstance::Role SingleInstance::claim()
{
    if (m_role) return *m_role;
    if (sendRaise()) return *(m_role = Role::Secondary);
    if (!listen()) {
        // Another start may have taken the name between our two tries; if so, it answers now.
        if (sendRaise()) return *(m_role = Role::Secondary);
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

bool SingleInstance::sendRaise()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kTimeoutMs)) return false;
    // Connected means an instance is alive, so this start steps aside even if the write below fails.
    socket.write(kRaiseMessage);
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
}

} // namespace hl
