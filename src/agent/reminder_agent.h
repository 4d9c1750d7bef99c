#pragma once

#include "agent/ring_record.h"
#include "calendar/reminder.h"
#include "i18n/catalogue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace hl {

class Clock;
class DbusNotificationService;
class DbusSessionBus;
class KeyValueStorage;
class NotificationLayer;

/// What the agent works with; the program's main gives the desktop's, tests their own.
struct AgentSetup {
    const Clock& clock;
    std::shared_ptr<DbusSessionBus> bus;
    /// Opens the settings for one read; the agent never writes them.
    std::function<std::unique_ptr<KeyValueStorage>()> openSettings;
    /// The settings file, watched for changes; empty: not watched.
    QString settingsFile;
    QString statePath;
    QString autostartPath;
    /// The agent's own program, which the autostart entry starts.
    QString program;
    /// The window's program, started to open the calendar; empty: not found.
    QString windowProgram;
    /// Starts `program` with `arguments` on its own; the desktop's starts a detached process.
    std::function<void(const QString& program, const QStringList& arguments)> launch = {};
    /// Where wall times are read; the system's zone when absent.
    std::optional<QTimeZone> zone = std::nullopt;
    /// The language when none is stored ("system"); the machine's when empty.
    QString systemLanguage = {};
};

/// The reminder agent: rings the user's reminders while the window is closed, from login on.
///
/// It reads the reminders, the interface language and the "reminders when closed" switch from the settings,
/// and builds the schedule with the window's own notification layer on the desktop notification service.
/// At start it first rings, once each, the moments it missed while it did not run (`missedReminders`, from
/// the ring record). It reads again when the window asks over the bus (`Reload` on its object) or the
/// settings file changes, and writes its autostart entry while it has work. When the switch is off or no
/// reminder notifies, it removes the entry and `finished` is emitted.
///
/// On the session bus it owns `agent::busName()` once the bus is there; a name owned already means another
/// agent runs, and this one finishes too.
class ReminderAgent final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderAgent)

public:
    explicit ReminderAgent(AgentSetup setup, QObject* parent = nullptr);
    ~ReminderAgent() override;

    /// Reads the settings and, when there is work, rings what was missed and schedules the rest. False when
    /// there is none (the entry is removed; `finished` follows on the event loop).
    bool start();
    /// Reads the settings again and rebuilds the schedule when they changed; at the next turn of the event
    /// loop, so that a burst of changes is read once.
    void reload();

    bool isFinished() const { return m_finished; }
    DbusNotificationService& service() const { return *m_service; }

signals:
    /// Nothing is left to ring, or another agent runs: the program ends.
    void finished();

private:
    struct Read {
        QString remindersText;
        QList<Reminder> reminders;
        QString language;
        bool whenClosed = true;
        bool operator==(const Read&) const = default;
    };
    Read read() const;
    /// Applies what was read; false when there is nothing to ring.
    bool apply(const Read& read, bool atStart);
    void finish();
    void onBusConnected();
    void watchSettings();

    AgentSetup m_setup;
    RingRecord m_record;
    std::unique_ptr<DbusNotificationService> m_service;
    std::unique_ptr<NotificationLayer> m_layer;
    Translator m_translator;
    std::optional<Read> m_last;
    QFileSystemWatcher* m_watcher = nullptr;
    bool m_reloadPending = false;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace hl
