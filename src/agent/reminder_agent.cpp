#include "agent/reminder_agent.h"

#include "agent/agent_names.h"
#include "agent/autostart_entry.h"
#include "calendar/missed_reminders.h"
#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "i18n/language_detection.h"
#include "platform/clock.h"
#include "platform/dbus_notification_service.h"
#include "platform/dbus_session_bus.h"
#include "platform/key_value_storage.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QTimer>

namespace hl {

namespace {

// The agent's object on the bus: one call, "read the settings again", which the window makes after every
// change to the reminders or the switch.
class AgentBusObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.horalume.Reminders")

public:
    explicit AgentBusObject(ReminderAgent& agent)
        : QObject(&agent)
        , m_agent(agent)
    {
    }

public Q_SLOTS:
    void Reload() { m_agent.reload(); }

private:
    ReminderAgent& m_agent;
};

void launchDetached(const QString& program, const QStringList& arguments)
{
    QProcess::startDetached(program, arguments);
}

} // namespace

ReminderAgent::ReminderAgent(AgentSetup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_record(m_setup.statePath)
{
    static_assert(sizeof(agent::kInterface) > 1);
    if (!m_setup.launch) m_setup.launch = launchDetached;
    NotificationEvents events{
        .rang = [this](const QString& tag,
                       qint64 dueMs) { m_record.noteRung(tag, dueMs, m_setup.clock.epochMs()); },
        .openRequested =
            [this](QDate day) {
                // The window's single-instance path: a running window opens its calendar, else a new one
                // starts on it.
                if (!m_setup.windowProgram.isEmpty())
                    m_setup.launch(m_setup.windowProgram,
                                   {QStringLiteral("--calendar"), day.toString(Qt::ISODate)});
            }};
    m_service = std::make_unique<DbusNotificationService>(m_setup.bus, m_setup.clock, std::move(events),
                                                          m_setup.zone);
    m_layer = std::make_unique<NotificationLayer>(*m_service, m_setup.clock, [this] { return m_translator; });
}

ReminderAgent::~ReminderAgent()
{
    // What passed while it ran was rung or held by the service; the next start looks back only to here.
    if (m_started && !m_finished) m_record.noteHandledUntil(m_setup.clock.epochMs());
}

bool ReminderAgent::start()
{
    if (m_started) return !m_finished;
    m_started = true;
    if (!apply(read(), true)) return false;
    if (m_setup.bus->isConnected())
        onBusConnected();
    else
        connect(m_setup.bus.get(), &DbusSessionBus::connected, this, &ReminderAgent::onBusConnected);
    watchSettings();
    return true;
}

void ReminderAgent::reload()
{
    if (m_reloadPending || m_finished) return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        m_reloadPending = false;
        if (m_finished) return;
        const Read now = read();
        if (m_last && now == *m_last) return;
        apply(now, false);
    });
}

ReminderAgent::Read ReminderAgent::read() const
{
    Read r;
    const std::unique_ptr<KeyValueStorage> settings = m_setup.openSettings();
    if (!settings) return r;
    r.remindersText = settings->get(QString::fromLatin1(kRemindersStorageKey)).value_or(QString());
    // A list that does not read is no list, as the window's store takes it.
    r.reminders = remindersFromStoredJson(r.remindersText).value_or(QList<Reminder>());
    r.whenClosed =
        remindersWhenClosedFromStored(settings->get(QString::fromLatin1(kRemindersWhenClosedStorageKey)));
    LanguageContext language(
        m_setup.systemLanguage.isEmpty() ? detectSystemLanguage() : m_setup.systemLanguage, settings.get());
    language.loadPreference();
    r.language = language.lang();
    return r;
}

bool ReminderAgent::apply(const Read& read, bool atStart)
{
    m_last = read;
    if (!read.whenClosed || !hasNotifyingReminders(read.reminders)) {
        AutostartEntry::remove(m_setup.autostartPath);
        finish();
        return false;
    }
    AutostartEntry::ensure(m_setup.autostartPath, m_setup.program);
    m_translator = Translator(read.language);
    const qint64 now = m_setup.clock.epochMs();
    if (atStart) {
        // The first run ever has missed nothing: whatever passed before rang in the window, or not at all.
        const qint64 since = m_record.handledUntil().value_or(now);
        const QTimeZone zone = m_setup.zone.value_or(QTimeZone::systemTimeZone());
        const ReminderWording wording(m_translator);
        for (const MissedReminder& m : missedReminders(
                 read.reminders, m_translator, since, now,
                 [this](const QString& id) { return m_record.lastRung(id); }, zone))
            m_service->ringLate(wording.content(m.reminder, m.item), m.dueMs);
    }
    m_layer->rescheduleNotifications(read.reminders);
    m_record.noteHandledUntil(now);
    return true;
}

void ReminderAgent::finish()
{
    if (m_finished) return;
    m_finished = true;
    QTimer::singleShot(0, this, &ReminderAgent::finished);
}

void ReminderAgent::onBusConnected()
{
    if (m_finished) return;
    QDBusConnection connection = m_setup.bus->connection();
    connection.registerObject(agent::objectPath(), new AgentBusObject(*this),
                              QDBusConnection::ExportAllSlots);
    // Not queued behind another owner: a second agent has nothing to do.
    QDBusConnectionInterface* bus = connection.interface();
    if (!bus || bus->registerService(agent::busName(), QDBusConnectionInterface::DontQueueService,
                                     QDBusConnectionInterface::DontAllowReplacement)
                        .value() != QDBusConnectionInterface::ServiceRegistered)
        finish();
}

void ReminderAgent::watchSettings()
{
    if (m_setup.settingsFile.isEmpty()) return;
    // The folder too: a file written through a temporary file and renamed is a new file, which a watch on
    // the old one does not see.
    const QFileInfo file(m_setup.settingsFile);
    m_watcher = new QFileSystemWatcher(this);
    if (file.exists()) m_watcher->addPath(file.absoluteFilePath());
    if (file.absoluteDir().exists()) m_watcher->addPath(file.absolutePath());
    const auto changed = [this, path = file.absoluteFilePath()] {
        if (QFileInfo::exists(path) && !m_watcher->files().contains(path)) m_watcher->addPath(path);
        reload();
    };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
}

} // namespace hl

#include "reminder_agent.moc"
