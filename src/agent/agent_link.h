#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace hl {

class Clock;
class DbusSessionBus;

/// The window's side of the reminder agent: whether it runs (its name on the session bus), starting it when
/// there is work for it, and asking it to read the settings again after a change.
class ReminderAgentLink final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReminderAgentLink)

public:
    using Launch = std::function<bool(const QString& program, const QStringList& arguments)>;

    /// `program`: the agent's program (empty: none was found, and the window keeps ringing itself);
    /// `launch` starts it on its own (the desktop's: a detached process). `clock` must outlive the link.
    ReminderAgentLink(std::shared_ptr<DbusSessionBus> bus, const Clock& clock, QString program,
                      QString autostartPath, Launch launch = {}, QObject* parent = nullptr);
    ~ReminderAgentLink() override;

    /// Whether the agent owns its name on the bus; false while that is not known.
    bool isRunning() const { return m_running; }
    /// Whether the bus has told whether the agent runs (never without a bus).
    bool knowsWhetherRunning() const { return m_ownerKnown; }

    /// After every change of the reminders or of the switch, and once at start. `wanted`: the switch is on
    /// and a reminder notifies. A running agent is asked to read the settings again (it ends itself when
    /// there is nothing left for it); one not running is started when wanted, at most once in
    /// kRelaunchPauseMs; when not wanted, an autostart entry it left behind is removed. Until the bus has
    /// said whether the agent runs, this waits for the answer.
    void sync(bool wanted);

    /// How long after starting the agent another start waits, while it comes up.
    static constexpr qint64 kRelaunchPauseMs = 10'000;

signals:
    /// The agent came or went; the window hands it the reminders or takes them back.
    void runningChanged(bool running);

private:
    void onBusConnected();
    void setRunning(bool running);
    void act();

    std::shared_ptr<DbusSessionBus> m_bus;
    const Clock& m_clock;
    QString m_program;
    QString m_autostartPath;
    Launch m_launch;
    bool m_running = false;
    bool m_ownerSeen = false;
    bool m_ownerKnown = false;
    /// A sync waits for the bus's answer.
    bool m_syncWaiting = false;
    bool m_wanted = false;
    std::optional<qint64> m_launchedAtMs;
};

} // namespace hl
