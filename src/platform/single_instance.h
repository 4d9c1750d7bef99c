#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace hl {

/// The name of this user's instance guard: the product id and the user (the uid on Unix, a hash of the home
/// folder elsewhere). On Linux it is a path in the user's runtime folder, which no other user can enter;
/// elsewhere Qt places it in the user's temporary folder.
QString singleInstanceName();

/// Keeps one running copy of the program per user: a second copy would ring every reminder twice.
///
/// The first instance to `claim` a name listens on a local socket of that name. A later one connects, asks it
/// to come to the front and is told to step aside. A socket left behind by a crashed instance, on which
/// nobody answers, is removed and taken over. When the name can be neither reached nor taken (a foreign file
/// in the way that cannot be removed), `claim` answers Primary without listening: running twice is better
/// than not running at all.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Role { Primary, Secondary };

    /// `name` as QLocalServer takes it: a plain name (in the temporary folder) or an absolute path.
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Decides this instance's role; blocks for at most about a second, and only when another instance is
    /// slow to answer. A Secondary has already delivered the "raise" request when this returns. Later calls
    /// return the first answer.
    Role claim();

    const QString& name() const { return m_name; }
    /// Whether this instance serves the name (a Primary that could take it).
    bool isListening() const;

    /// What a second start sends, as one line.
    static constexpr char kRaiseMessage[] = "raise";
    /// How long a second start waits for the running instance to take its request.
    static constexpr int kTimeoutMs = 1000;

signals:
    /// Another start of the program asked this one to bring its window to the front.
    void raiseRequested();

private:
    bool sendRaise();
    bool listen();
    void accept();
    void read(QLocalSocket* socket);

    QString m_name;
    QLocalServer* m_server = nullptr;
    std::optional<Role> m_role;
};

} // namespace hl
