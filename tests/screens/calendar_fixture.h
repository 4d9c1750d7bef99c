#pragma once

#include "screens/calendar/calendar_dialog.h"
#include "support/screen_fixture.h"
#include "ui/modal_overlay.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace hl::test {

/// A window with a screen widget owning the calendar dialog, as the main screen does; today is `today` at
/// 10:00 local time.
struct CalendarFixture : ScreenFixture {
    explicit CalendarFixture(QDate today = QDate(2024, 3, 5))
        : ScreenFixture(QDateTime(today, QTime(10, 0)))
    {
        // What loading asked of the notification service is not the calendar's doing.
        service.calls.clear();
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

    RecordingNotifications& service = notificationService;
    QWidget window;
    QWidget* screen = new QWidget;
    CalendarDialog* dialog = nullptr;
};

} // namespace hl::test
