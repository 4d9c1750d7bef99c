/*
 * Gives the trigger kinds their text names and builds the notification service this build can
 * offer. With D-Bus support that is the session-bus service. Otherwise it is one that answers
 * every call at once and never shows anything.
 */
#include "platform/notification_service.h"

#ifdef HORALUME_HAS_DBUS
#include "platform/dbus_notification_service.h"
#include "platform/dbus_session_bus.h"
#endif

namespace hl {

QString triggerTypeName(TriggerType type)
{
    switch (type) {
    case TriggerType::Date:
        return QStringLiteral("date");
    case TriggerType::Daily:
        return QStringLiteral("daily");
    case TriggerType::Weekly:
        return QStringLiteral("weekly");
    case TriggerType::Monthly:
        return QStringLiteral("monthly");
    case TriggerType::Yearly:
        return QStringLiteral("yearly");
    case TriggerType::TimeInterval:
        return QStringLiteral("timeInterval");
    }
    // Reached only for a value outside the six enumerators, which then gets an empty name.
    return {};
}

void DeniedNotificationService::getNotificationPermission(PermissionDone done)
{
    done({.status = QStringLiteral("denied"), .granted = false});
}

void DeniedNotificationService::requestNotificationPermission(PermissionDone done)
{
    done({.status = QStringLiteral("denied"), .granted = false});
}

void DeniedNotificationService::scheduleNotification(const NotificationContent&, const NotificationTrigger&,
                                                     ScheduleDone done)
{
    // An empty identifier rather than nothing, so the caller counts the scheduling as succeeded.
    done(QString());
}

void DeniedNotificationService::cancelNotification(const QString&, Done done)
{
    // Nothing was ever scheduled here, so cancelling reports success.
    done(true);
}

void DeniedNotificationService::cancelAllNotifications(Done done)
{
    done(true);
}

// Only the D-Bus branch reads both parameters, so they go unused in the other build.
std::unique_ptr<NotificationService> createNotificationService([[maybe_unused]] const Clock& clock,
                                                               [[maybe_unused]] NotificationEvents events)
{
#ifdef HORALUME_HAS_DBUS
    return std::make_unique<DbusNotificationService>(DbusSessionBus::session(), clock, std::move(events));
#else
    return std::make_unique<DeniedNotificationService>();
#endif
}

} // namespace hl
