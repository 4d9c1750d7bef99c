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

struct Planned {
    NotificationItem item;
    NotificationContent content;
};

struct Rebuild {
    std::weak_ptr<NotificationLayerState> shared;
    quint64 generation = 0;
    std::vector<Planned> items;
    size_t next = 0;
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
    while (run->next < run->items.size()) {
        const auto shared = run->shared.lock();
        if (!shared || shared->generation != run->generation) break;
        const qint64 now = shared->clock.monotonicMs();
        if (!sliceStart) sliceStart = now;
        if (now - *sliceStart >= NotificationLayer::kSliceMs) {
            // A frame's worth done: the interface draws and answers, and the rebuild goes on after.
            QTimer::singleShot(0, [run] { scheduleNext(run); });
            break;
        }
        const Planned& planned = run->items[run->next++];
        // "Now" is read at each step: with a slow service a one-off may pass while earlier items wait.
        const std::optional<NotificationTrigger> trigger = triggerFor(planned.item, shared->clock.now());
        if (!trigger) continue;
        run->answeredAtOnce = false;
        shared->service.scheduleNotification(planned.content, *trigger,
                                             [run](const std::optional<QString>& id) {
                                                 if (id) scheduleNext(run);
                                             });
        // Answered later (or failed): the answer resumes the rebuild, or nothing does.
        if (!run->answeredAtOnce) break;
    }
    run->stepping = false;
}

} // namespace

NotificationContent reminderContent(const Reminder& reminder, const NotificationItem& item,
                                    const Translator& tr)
{
    const QString time =
        QStringLiteral("%1:%2").arg(item.hour, 2, 10, QChar(u'0')).arg(item.minute, 2, 10, QChar(u'0'));
    return {.title = item.title,
            .body = item.body,
            .sound = QStringLiteral("default"),
            .tag = reminder.id,
            .lateBody = tr.t(u"notify.dueAt", {{QStringLiteral("time"), time}}),
            .snoozeLabel = tr.t(u"notify.snooze"),
            .openLabel = tr.t(u"notify.open")};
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
    auto run = std::make_shared<Rebuild>();
    run->shared = m_shared;
    run->generation = ++m_shared->generation;
    const Translator tr = m_translator();
    if (!m_remindersElsewhere)
        for (const Reminder& r : reminders)
            if (std::optional<NotificationItem> item = reminderItem(r, tr)) {
                NotificationContent content = reminderContent(r, *item, tr);
                run->items.push_back({.item = std::move(*item), .content = std::move(content)});
            }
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
