#pragma once

#include "app/second_ticker.h"
#include "app/url_opener.h"
#include "calendar/clock.h"
#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "settings/key_value_storage.h"
#include "settings/settings_store.h"

#include <memory>

namespace hl {

/// The services of one run, created once at start-up in dependency order and handed to the screens. Members
/// are destroyed in reverse order, so each outlives everything that refers to it.
struct AppContext {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<SecondTicker> ticker;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<KeyValueStorage> storage;
    std::unique_ptr<NotificationService> notificationService;
    std::unique_ptr<NotificationLayer> notifications;
    std::unique_ptr<LanguageContext> language;
    std::unique_ptr<SettingsStore> store;
};

} // namespace hl
