#include "calendar/notifications.h"

#include "platform/clock.h"

#include <QTimer>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace hl {

namespace detail {

// What the answers of the service need of the layer.
struct NotificationLayerState {
    NotificationService& service;
    const Clock& clock;
    /// Bumped by every rebuild; a rebuild whose number is no longer current stops at its next step.
    quint64 generation = 0;
};

} // namespace detail

using detail::NotificationLayerState;

namespace {

struct Rebuild {
    std::weak_ptr<NotificationLayerState> shared;
    quint64 generation = 0;
    /// Worded one by one as the rebuild reaches them, so that starting a rebuild costs the same for any list.
    QList<Reminder> reminders;
    ReminderWording wording;
    qsizetype next = 0;
    /// True while scheduleNext is on the stack: an answer that comes at once is only noted, and the running
    /// loop goes on, so a service that answers inside the call never deepens the stack.
    bool stepping = false;
    bool answeredAtOnce = false;
};

void scheduleNext(const std::shared_ptr<Rebuild>& run)
{
    if (run->stepping) {
        run->answeredAtOnce = true;
        return;
    }
    run->stepping = true;
    std::optional<qint64> sliceStart;
    QDateTime now;
    while (run->next < run->reminders.size()) {
        const auto shared = run->shared.lock();
        if (!shared || shared->generation != run->generation) break;
        const qint64 monotonic = shared->clock.monotonicMs();
        if (!sliceStart) {
            sliceStart = monotonic;
            // "Now" is read for each slice, and again after an answer that came later: with a slow service a
            // one-off may pass while earlier items wait. Reading the local time every item would cost more
            // than the rest of the step.
            now = shared->clock.now();
        }
        if (monotonic - *sliceStart >= NotificationLayer::kSliceMs) {
            // A frame's worth done: the interface draws and answers, and the rebuild goes on after.
            QTimer::singleShot(0, [run] { scheduleNext(run); });
            break;
        }
        const Reminder& reminder = run->reminders.at(run->next++);
        const std::optional<NotificationItem> item = reminderItem(reminder, run->wording.translator());
        if (!item) continue;
        const std::optional<NotificationTrigger> trigger = triggerFor(*item, now);
        if (!trigger) continue;
        run->answeredAtOnce = false;
        shared->service.scheduleNotification(run->wording.content(reminder, *item), *trigger,
                                             [run](const std::optional<QString>& id) {
                                                 if (id) scheduleNext(run);
                                             });
        // Answered later (or failed): the answer resumes the rebuild, or nothing does.
        if (!run->answeredAtOnce) break;
    }
    run->stepping = false;
}

} // namespace

ReminderWording::ReminderWording(Translator tr)
    : m_tr(std::move(tr))
    , m_snooze(m_tr.t(u"notify.snooze"))
    , m_open(m_tr.t(u"notify.open"))
{
}

NotificationContent ReminderWording::content(const Reminder& reminder, const NotificationItem& item) const
{
    const int minute = item.hour * 60 + item.minute;
    auto dueAt = m_dueAt.constFind(minute);
    if (dueAt == m_dueAt.constEnd()) {
        const QString time =
            QStringLiteral("%1:%2").arg(item.hour, 2, 10, QChar(u'0')).arg(item.minute, 2, 10, QChar(u'0'));
        dueAt = m_dueAt.insert(minute, m_tr.t(u"notify.dueAt", {{QStringLiteral("time"), time}}));
    }
    return {.title = item.title,
            .body = item.body,
            .sound = QStringLiteral("default"),
            .tag = reminder.id,
            .lateBody = *dueAt,
            .snoozeLabel = m_snooze,
            .openLabel = m_open};
}

NotificationLayer::NotificationLayer(NotificationService& service, const Clock& clock,
                                     TranslatorSource translator)
    : m_service(service)
    , m_translator(translator ? std::move(translator) : TranslatorSource([] { return Translator(u"en"); }))
    , m_shared(std::make_shared<NotificationLayerState>(
          NotificationLayerState{.service = service, .clock = clock}))
{
}

NotificationLayer::~NotificationLayer() = default;

void NotificationLayer::ensureNotificationPermission(std::function<void(bool granted)> done)
{
    std::weak_ptr<NotificationLayerState> weak = m_shared;
    m_service.getNotificationPermission(
        [weak, done = std::move(done)](const NotificationPermission& current) {
            const auto shared = weak.lock();
            if (!shared) return;
            if (current.granted) {
                done(true);
                return;
            }
            shared->service.requestNotificationPermission([weak, done](const NotificationPermission& asked) {
                if (weak.lock()) done(asked.granted);
            });
        });
}

void NotificationLayer::rescheduleNotifications(const QList<Reminder>& reminders)
{
    auto run =
        std::make_shared<Rebuild>(Rebuild{.shared = m_shared,
                                          .generation = ++m_shared->generation,
                                          .reminders = m_remindersElsewhere ? QList<Reminder>() : reminders,
                                          .wording = ReminderWording(m_translator())});
    m_service.cancelAllNotifications([run](bool ok) {
        if (ok) scheduleNext(run);
    });
}

void NotificationLayer::scheduleTimerNotification(double seconds, const QString& title, const QString& body,
                                                  std::function<void(std::optional<QString> id)> done)
{
    NotificationTrigger trigger;
    trigger.type = TriggerType::TimeInterval;
    // A NaN fails both comparisons and ends at the floor of one second.
    const double rounded = std::round(seconds);
    constexpr double kLongest = static_cast<double>(std::numeric_limits<qint32>::max());
    trigger.seconds = static_cast<qint64>(rounded >= 1 ? std::min(rounded, kLongest) : 1);
    std::weak_ptr<NotificationLayerState> weak = m_shared;
    m_service.scheduleNotification({.title = title, .body = body, .sound = QStringLiteral("default")},
                                   trigger, [weak, done = std::move(done)](const std::optional<QString>& id) {
                                       if (weak.lock()) done(id);
                                   });
}

void NotificationLayer::cancelTimerNotification(const std::optional<QString>& id)
{
    if (!id || id->isEmpty()) return;
    m_service.cancelNotification(*id, [](bool) {});
}

} // namespace hl
