#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace hl {

class SessionLock;

/// The name of this user's instance guard: the product id and the user (the uid on Unix, a hash of the home
/// folder elsewhere). On Linux it is a path in the user's runtime folder, which no other user can enter;
/// elsewhere Qt places it in the user's temporary folder.
QString singleInstanceName();

/// Keeps one running copy of the program per user: a second copy would ring every reminder twice.
///
/// The first instance to `claim` a name locks the file `name` + ".lock" (a session lock, which the system
/// releases when the process ends) and listens on a Unix-domain socket of that name (a plain socket of the
/// system, so that the window loads no networking library for it). A later one connects, passes
/// on its request (by default: come to the front) and is told to step aside. A socket left behind by a
/// crashed instance, on which nobody answers, is removed and taken over.
///
/// When the socket cannot listen (a folder in the way, a path longer than a socket address takes), the lock
/// alone still keeps a second start out, though it cannot pass on its request. Only when neither the lock nor
/// the socket can be had (a lock beside the name, or failing that in the temporary folder) does `claim`
/// answer Primary unguarded: running twice is better than not running at all.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    enum class Role { Primary, Secondary };

    /// `name`: a plain name (in the temporary folder) or an absolute path.
    explicit SingleInstance(QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// Decides this instance's role; blocks for at most about a second, and only when another instance is
    /// slow to answer. A Secondary has already delivered `request` (one line of printable text, at most
    /// kMaxRequestBytes) when this returns, where the running instance can be reached. Later calls return the
    /// first answer.
    Role claim(const QString& request = QString::fromLatin1(kRaiseMessage));

    const QString& name() const { return m_name; }
    /// Whether this instance serves the name (a Primary that could take it).
    bool isListening() const;
    /// Whether this instance holds the session lock (a Primary that could take it).
    bool holdsLock() const;

    /// What a plain second start sends, as one line.
    static constexpr char kRaiseMessage[] = "raise";
    /// The longest request line.
    static constexpr qint64 kMaxRequestBytes = 64;
    /// How long a second start waits for the running instance to take its request.
    static constexpr int kTimeoutMs = 1000;

signals:
    /// Another start of the program asked this one to bring its window to the front.
    void raiseRequested();
    /// Another start sent `request` (the raise request included), trimmed.
    void requested(const QString& request);

private:
    bool send(const QByteArray& line);
    bool listen();
    void accept();
    /// Reads what a caller sent so far; at a whole line, at its end or at too much, hangs up.
    void read(QSocketNotifier* caller, QByteArray& received);

    QString m_name;
    QSocketNotifier* m_server = nullptr; ///< watches the listening socket
    std::unique_ptr<SessionLock> m_lock;
    std::optional<Role> m_role;
};

} // namespace hl
