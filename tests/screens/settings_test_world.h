/*
 * Builds the application's services the way start-up wires them, but on a manual clock, in-memory
 * storage and recording doubles, so a test can move time and read which URLs were opened. The
 * constructor creates each service after the ones it takes by reference, then loads the persisted
 * settings and the language preference. `window()` builds and shows a real main window on that
 * context. `clock` and `urls` are non-owning pointers into services that `context` owns, so they
 * are valid only while this world exists.
 */
#pragma once

#include "app/app_context.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "support/manual_animation_driver.h"
#include "support/manual_clock.h"
#include "support/recording_url_opener.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"
#include "support/recording_notifications.h"

#include <QCoreApplication>
#include <QList>
#include <QUrl>

#include <memory>

namespace hl::test {

// Share double that reports every share as accepted and keeps nothing.
class IgnoringShare final : public ShareService {
public:
    bool shareText(const QString&) override { return true; }
};

/// The application's services as start-up wires them, on a frozen clock, memory storage, a machine language
/// of the test's choice and recording doubles; `window()` builds the real main window on them.
struct AppWorld {
    explicit AppWorld(const QString& detected = QStringLiteral("en"),
                      const QDateTime& now = QDateTime(QDate(2025, 6, 1), QTime(9, 30)),
                      SettingsStore::RandomSource random = {})
    {
        // The raw pointer is taken before ownership moves into the context, so tests can still
        // advance the clock afterwards.
        auto manual = std::make_unique<ManualClock>(now);
        clock = manual.get();
        context.clock = std::move(manual);
        // The ticker takes the clock by reference, so it must be built after the clock is in
        // place.
        context.ticker = std::make_unique<SecondTicker>(*context.clock);
        auto opener = std::make_unique<RecordingUrlOpener>();
        urls = opener.get();
        context.urlOpener = std::move(opener);
        context.share = std::make_unique<IgnoringShare>();
        context.storage = std::make_unique<MemoryStorage>();
        context.language = std::make_unique<LanguageContext>(detected, context.storage.get());
        context.notificationService = std::make_unique<RecordingNotifications>();
        // The lambda holds a raw pointer rather than a translator copy, so the notification layer
        // gets the translator current at each call and follows later language changes.
        LanguageContext* language = context.language.get();
        context.notifications = std::make_unique<NotificationLayer>(
            *context.notificationService, *context.clock, [language] { return language->translator(); });
        // The store is built last because it takes the storage, clock and notification layer it
        // depends on.
        context.store = std::make_unique<SettingsStore>(*context.storage, *context.clock,
                                                        *context.notifications, std::move(random));
        // Loading happens only once every service exists, because loading may reach the clock and
        // notifications through the store.
        context.store->loadPersistedSettings();
        context.language->loadPreference();
    }

    /// The main window, shown, on "Main".
    std::unique_ptr<MainWindow> window(QSize size = {760, 900})
    {
        auto w = createMainWindow(context);
        w->resize(size);
        w->show();
        return w;
    }

    ScreenServices services() const { return context.services(); }
    SettingsStore& store() { return *context.store; }
    LanguageContext& language() { return *context.language; }

    /// Lets screens that were left go (they are deleted later).
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the raw pointers, which start null and are set in the constructor body once
    // the context owns their targets.
    AppContext context;
    ManualClock* clock = nullptr;
    RecordingUrlOpener* urls = nullptr;
};

} // namespace hl::test
