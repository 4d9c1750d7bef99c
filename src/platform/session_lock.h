#pragma once

#include <QString>

#include <memory>

namespace hl {

/// An exclusive lock on a file, held while this object lives. The system drops it when the process ends,
/// however it ends, so a crash leaves no lock behind that would keep the next start out. The file itself
/// stays (empty): removing it while another start may be about to lock it would let two hold it at once.
class SessionLock {
public:
    enum class State {
        Held,       ///< this object holds the lock
        Busy,       ///< a live process holds it
        Unavailable ///< the file cannot be created or locked at all
    };

    /// Tries once, without waiting; the folder of `path` must exist.
    explicit SessionLock(const QString& path);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    State state() const { return m_state; }
    bool isHeld() const { return m_state == State::Held; }
    const QString& path() const { return m_path; }

private:
    struct Handle;
    QString m_path;
    State m_state = State::Unavailable;
    std::unique_ptr<Handle> m_handle;
};

} // namespace hl
