#pragma once

namespace hl {

class Clock;
class LanguageContext;
class NotificationLayer;
class SecondTicker;
class SettingsStore;
class ShareService;
class UrlOpener;

/// What the screens are given by the application: its services for one run, each outliving every screen.
struct ScreenServices {
    const Clock& clock;
    SecondTicker& ticker;
    UrlOpener& urlOpener;
    NotificationLayer& notifications;
    LanguageContext& language;
    SettingsStore& store;
    ShareService& share;
};

} // namespace hl
