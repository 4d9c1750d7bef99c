#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace hl {

/// What rang and when the reminders were last looked after, kept between runs so that a reminder missed
/// while nothing ran rings once, and nothing rings twice: the reminder agent's small state file, which the
/// window also notes its own rings in while the agent is off.
///
/// The file is JSON: {"handledUntil": ms, "rung": {"<reminder id>": ms, ...}}, moments in milliseconds since
/// the Unix epoch. Every change reads the file afresh, merges and writes it whole under a short lock, through
/// a temporary file renamed over it, so the window and the agent never lose each other's notes and a crash
/// never leaves half a file. A file or a value that cannot be read counts as absent; moments older than the
/// missed window are forgotten.
class RingRecord {
public:
    /// `path`: the file; its folder is made on the first write.
    explicit RingRecord(QString path);

    /// `$XDG_STATE_HOME/horalume/reminders.json` (`~/.local/state/...` when the variable is unset).
    static QString defaultPath();

    const QString& path() const { return m_path; }

    /// Until when the reminders were looked after; nothing before the first run.
    std::optional<qint64> handledUntil() const;
    /// The latest moment rung for the reminder `id`.
    std::optional<qint64> lastRung(const QString& id) const;

    /// Notes that the reminder `id` rang for `dueMs`; earlier moments never replace later ones.
    void noteRung(const QString& id, qint64 dueMs, qint64 nowMs);
    /// Notes that the reminders were looked after until `ms`, which never moves back.
    void noteHandledUntil(qint64 ms);

private:
    struct State {
        std::optional<qint64> handledUntil;
        QHash<QString, qint64> rung;
    };
    State read() const;
    /// Reads, lets `change` work on the state, writes; under the lock.
    void update(const std::function<void(State&)>& change);

    QString m_path;
};

} // namespace hl
