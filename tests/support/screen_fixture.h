#pragma once

#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "platform/second_ticker.h"
#include "platform/share_service.h"
#include "platform/url_opener.h"
#include "ui/screen_services.h"
#include "settings/settings_store.h"
#include "support/manual_animation_driver.h"
#include "support/manual_clock.h"
#include "support/recording_url_opener.h"
#include "support/memory_storage.h"
#include "support/recording_share.h"
#include "support/recording_notifications.h"
#include "ui/language_events.h"
#include "ui/theme.h"

#include <QStringList>

namespace hl::test {

/// Everything a screen is given, on test doubles: a manual clock that also drives the animations, storage in
/// memory, notifications recorded, English unless the test says otherwise.
struct ScreenFixture {
    explicit ScreenFixture(const QDateTime& now = QDateTime(QDate(2025, 4, 20), QTime(10, 9, 30)),
                           QHash<QString, QString> stored = {})
        : clock(now)
        , storage(std::move(stored))
    {
        store.loadPersistedSettings();
        language.loadPreference();
        // As the program wires its window: the store's theme is in force and a new language reaches every
        // widget.
        followStoreTheme(store, &wiring);
        followLanguage(language, &wiring);
    }

    ScreenServices services()
    {
        return {.clock = clock,
                .ticker = ticker,
                .urlOpener = urlOpener,
                .notifications = notifications,
                .language = language,
                .store = store,
                .share = share};
    }

    /// Lets `ms` pass with the second tick on every whole second, as the program's ticker gives it.
    void pass(qint64 ms)
    {
        const qint64 until = clock.epochMs() + ms;
        while (clock.epochMs() + msUntilNextWholeSecond(clock.epochMs()) <= until) {
            clock.advance(msUntilNextWholeSecond(clock.epochMs()));
            ticker.fireTick();
        }
        clock.advance(until - clock.epochMs());
    }

    ManualClock clock;
    ManualAnimationDriver frames{clock};
    SecondTicker ticker{clock};
    MemoryStorage storage;
    RecordingNotifications notificationService;
    LanguageContext language{QStringLiteral("en"), &storage};
    NotificationLayer notifications{notificationService, clock, [this] { return language.translator(); }};
    RecordingUrlOpener urlOpener;
    RecordingShare share;
    SettingsStore store{storage, clock, notifications, [] { return 0.5; }};
    QObject wiring;
};

} // namespace hl::test
