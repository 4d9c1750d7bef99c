#pragma once

#include "platform/second_ticker.h"
#include "platform/share_service.h"
#include "platform/url_opener.h"
#include "platform/clock.h"
#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "platform/key_value_storage.h"
#include "settings/settings_store.h"
#include "ui/screen_services.h"

#include <memory>

namespace hl {

/// The services of one run, created once at start-up in dependency order and handed to the screens. Members
/// are destroyed in reverse order, so each outlives everything that refers to it.
struct AppContext {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<SecondTicker> ticker;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<ShareService> share;
    std::unique_ptr<KeyValueStorage> storage;
    std::unique_ptr<LanguageContext> language;
    std::unique_ptr<NotificationService> notificationService;
    std::unique_ptr<NotificationLayer> notifications;
    std::unique_ptr<SettingsStore> store;

    /// The services as the screens receive them; valid while this context lives.
    ScreenServices services() const
    {
        return {.clock = *clock,
                .ticker = *ticker,
                .urlOpener = *urlOpener,
                .notifications = *notifications,
                .language = *language,
                .store = *store,
                .share = *share};
    }
};

} // namespace hl
