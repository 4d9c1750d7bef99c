#pragma once

#include "platform/notification_service.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace hl {

struct AppContext;
class KeyValueStorage;
class MainWindow;
class NotificationLayer;
class ReminderAgentLink;
class SettingsStore;

/// Exit status of a run whose start-up failed.
inline constexpr int kStartupFailureStatus = 101;

/// A notification service made only when `start` is called. Calls made before wait, unanswered, and are
/// passed on in their order then; later calls go straight through. So connecting to the session bus can
/// wait until the window is on screen without losing a reminder scheduled while the settings load.
class DeferredNotificationService final : public NotificationService {
public:
    using Factory = std::function<std::unique_ptr<NotificationService>()>;

    explicit DeferredNotificationService(Factory factory);
    ~DeferredNotificationService() override;
    DeferredNotificationService(const DeferredNotificationService&) = delete;
    DeferredNotificationService& operator=(const DeferredNotificationService&) = delete;

    /// Makes the service and passes on the waiting calls; does nothing the second time.
    void start();
    bool isStarted() const { return m_service != nullptr; }

    void getNotificationPermission(PermissionDone done) override;
    void requestNotificationPermission(PermissionDone done) override;
    void scheduleNotification(const NotificationContent& content, const NotificationTrigger& trigger,
                              ScheduleDone done) override;
    void cancelNotification(const QString& id, Done done) override;
    void cancelAllNotifications(Done done) override;

private:
    void call(std::function<void(NotificationService&)> operation);

    Factory m_factory;
    std::unique_ptr<NotificationService> m_service;
    std::vector<std::function<void(NotificationService&)>> m_waiting;
    bool m_passingOn = false;
};

/// When the platform's notification service is made: at once, or (for the program's own start) when
/// `startNotifications` is called.
enum class NotificationStart { Immediate, Deferred };

/// Creates the services in start-up order and loads the stored settings and language before returning, so
/// the first frame already shows them. `storage` replaces the user's settings file (tests pass their own);
/// `events` is what the desktop's notification service reports to.
std::unique_ptr<AppContext>
createAppContext(std::unique_ptr<KeyValueStorage> storage = nullptr,
                 NotificationStart notificationStart = NotificationStart::Immediate,
                 NotificationEvents events = {});
/// Makes the notification service of a context created with NotificationStart::Deferred and passes it the
/// calls made so far; nothing for any other context.
void startNotifications(AppContext& context);

/// Builds the window on the given services: the root navigator on "Main", themed, not yet shown.
std::unique_ptr<MainWindow> createMainWindow(AppContext& context);

/// Brings the window to the front on the main screen with the calendar open on `day`: where a reminder's
/// notification leads.
void openCalendarOn(MainWindow& window, QDate day);

/// The day of "--calendar YYYY-MM-DD" on the command line, which a reminder's notification starts the
/// program with; nothing without one, or when the date does not read.
std::optional<QDate> calendarDayArgument(const QStringList& arguments);
/// The single-instance request that asks a running window to open its calendar on `day`, and the day such a
/// request names.
QString calendarRequest(QDate day);
std::optional<QDate> calendarRequestDay(const QString& request);

/// While the reminder agent runs it rings the reminders and the window does not: the window hands them over
/// when the agent comes and takes them back when it goes. After every change of the reminders or of the
/// "reminders when closed" switch, and now, the agent hears of it, or is started when it has work.
void connectReminderAgent(ReminderAgentLink& link, NotificationLayer& layer, SettingsStore& store);

/// Runs `startUp` and gives its status; an exception thrown by it becomes one report line on standard error
/// and kStartupFailureStatus. Nothing else is written.
int guardStartup(const std::function<int()>& startUp);

/// What the program prints, without opening a window, for `arguments` (the program name first): the name and
/// version for "--version" or "-v", the usage for "--help" or "-h". Nothing for any other command line, whose
/// options are left to Qt.
std::optional<QString> infoText(const QStringList& arguments);

/// The GUI program: "--version" and "--help" answered without a display (status 1 and one line on standard
/// error when the answer cannot be written); else start-up, the window, the event loop, which SIGTERM,
/// SIGINT and SIGHUP end as Quit does. A start while another instance of the same user runs brings that one's
/// window to the front and returns 0 at once, before any setting is read. A start-up failure writes one line
/// to standard error and returns kStartupFailureStatus.
int runApplication(int argc, char** argv);

} // namespace hl
