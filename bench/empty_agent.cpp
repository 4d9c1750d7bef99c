// The yardstick of bench/agent-cost.sh: a Qt Core program that connects to the session bus and waits,
// doing nothing; what any such program costs before it does anything of its own.

#include <QCoreApplication>
#include <QDBusConnection>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() ? QCoreApplication::exec() : 1;
}
