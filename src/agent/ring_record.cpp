#include "agent/ring_record.h"

#include "platform/notification_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace hl {

namespace {

std::optional<qint64> moment(const QJsonValue& v)
{
    // Whole milliseconds within the years a clock can show; anything else was not written by us.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    if (!(d > 0 && d < 1e15) || d != static_cast<double>(static_cast<qint64>(d))) return std::nullopt;
    return static_cast<qint64>(d);
}

// The window and the agent each read, merge and write the file; one at a time, so neither writes over a note
// the other made in between. Held for the few milliseconds of a write.
class WriteLock {
public:
    explicit WriteLock(const QString& path)
    {
#ifdef Q_OS_UNIX
        m_fd = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
#endif
    }
    ~WriteLock()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0) ::close(m_fd);
#endif
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int m_fd = -1;
};

} // namespace

RingRecord::RingRecord(QString path)
    : m_path(std::move(path))
{
}

QString RingRecord::defaultPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QStringLiteral("horalume/reminders.json"));
}

std::optional<qint64> RingRecord::handledUntil() const
{
    return read().handledUntil;
}

std::optional<qint64> RingRecord::lastRung(const QString& id) const
{
    const State state = read();
    const auto it = state.rung.constFind(id);
    if (it == state.rung.constEnd()) return std::nullopt;
    return *it;
}

void RingRecord::noteRung(const QString& id, qint64 dueMs, qint64 nowMs)
{
    update([&](State& s) {
        s.rung[id] = std::max(s.rung.value(id, dueMs), dueMs);
        // Older notes no longer decide anything: nothing older than the missed window rings.
        s.rung.removeIf([nowMs](const auto& entry) { return entry.value() < nowMs - kMissedWindowMs; });
    });
}

void RingRecord::noteHandledUntil(qint64 ms)
{
    update([ms](State& s) { s.handledUntil = std::max(s.handledUntil.value_or(ms), ms); });
}

RingRecord::State RingRecord::read() const
{
    State state;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return state;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    state.handledUntil = moment(root.value(QStringLiteral("handledUntil")));
    const QJsonObject rung = root.value(QStringLiteral("rung")).toObject();
    for (auto it = rung.begin(); it != rung.end(); ++it)
        if (const std::optional<qint64> m = moment(it.value())) state.rung.insert(it.key(), *m);
    return state;
}

void RingRecord::update(const std::function<void(State&)>& change)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const WriteLock lock(m_path);
    State state = read();
    change(state);
    QJsonObject root;
    if (state.handledUntil) root.insert(QStringLiteral("handledUntil"), double(*state.handledUntil));
    QJsonObject rung;
    for (auto it = state.rung.cbegin(); it != state.rung.cend(); ++it)
        rung.insert(it.key(), double(it.value()));
    root.insert(QStringLiteral("rung"), rung);
    // A failed write leaves the old file whole; the next note tries again.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    file.commit();
}

} // namespace hl
