#pragma once

#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "platform/second_ticker.h"
#include "platform/share_service.h"
#include "platform/url_opener.h"
#include "screens/calendar_dialog.h"
#include "screens/screen_services.h"
#include "settings/settings_store.h"
#include "support/manual_animation_driver.h"
#include "support/manual_clock.h"
#include "support/memory_storage.h"
#include "support/recording_notifications.h"
#include "ui/modal_overlay.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace hl::test {

/// The services a screen is given, with a frozen clock, memory storage and a notification service that
/// denies (as the desktop's does without a session bus) and records what it is asked.
struct CalendarServices {
    explicit CalendarServices(const QDateTime& now)
        : clock(now)
    {
        store.loadPersistedSettings();
        // What loading asked of the service is not the calendar's doing.
        service.calls.clear();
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

    ManualClock clock;
    ManualAnimationDriver frames{clock};
    SecondTicker ticker{clock};
    UrlOpener urlOpener;
    ClipboardShare share;
    MemoryStorage storage;
    LanguageContext language{QStringLiteral("en")};
    RecordingNotifications service;
    NotificationLayer notifications{service, clock};
    SettingsStore store{storage, clock, notifications};
};

/// A window with a screen widget owning the calendar dialog, as the main screen does; today is `today` at
/// 10:00 local time.
struct CalendarFixture : CalendarServices {
    explicit CalendarFixture(QDate today = QDate(2024, 3, 5))
        : CalendarServices(QDateTime(today, QTime(10, 0)))
    {
        window.resize(760, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        dialog = new CalendarDialog(services(), screen);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void open()
    {
        dialog->open();
        frames.advance(ModalOverlay::kFadeMs);
        settle();
    }
    /// Lets Qt show new widgets and lay them out, as the event loop would before the next input.
    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents();
    }
    /// A key press where the keyboard focus is, as a person types it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        settle();
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the keyboard focus";
        QTest::keyClick(target, key, modifiers);
        settle();
    }
    static void click(QWidget* widget)
    {
        settle();
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible()) << "a hidden control cannot be clicked";
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    QWidget window;
    QWidget* screen = new QWidget;
    CalendarDialog* dialog = nullptr;
};

} // namespace hl::test
