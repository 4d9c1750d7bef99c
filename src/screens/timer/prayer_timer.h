#pragma once

#include "platform/second_ticker.h"
#include "screens/timer/timer_views.h"
#include "ui/screen_services.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QWidget;
class QWindow;

namespace hl {

class ModalOverlay;
class WallAlarm;

/// The countdown for quiet prayer that the main screen's "🕊" opens: a sheet of five lengths, a running
/// indicator on the screen while it counts, and a closing dialog when the time is up. It belongs to the
/// screen (its QObject parent) and goes with it, countdown and all.
///
/// The countdown follows the wall clock through its end moment. While someone can see the window it
/// recomputes the remaining whole seconds (halves rounded up) on the shared second tick, so the pill and the
/// dial's hands move together; hidden or minimised it holds no tick at all, only a wall-clock alarm for the
/// moment less than half a second is left, which finishes it (and the scheduled notification announces the
/// end), also when that moment passed while the machine slept. Coming back into view shows the time at once.
///
/// Start asks for notification permission (the answer does not matter), cancels a notification left from
/// before, schedules the end notification and only then begins counting; stopping cancels it, finishing
/// leaves it to fire.
class PrayerTimer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrayerTimer)

public:
    /// The indicator is a child of `screen`, kept 52 px from its top and 16 px from its right edge; its
    /// width is fixed for the font in force, so counting neither measures nor moves it.
    /// `services` must outlive the screen.
    PrayerTimer(const ScreenServices& services, QWidget* screen);
    ~PrayerTimer() override;

    /// Shows the timer's sheet: the presets when idle, the countdown when running.
    void open();

    bool isRunning() const { return m_running; }
    /// Whole seconds left; 0 when idle.
    int remainingSeconds() const { return m_remaining; }
    /// The wall-clock moment the countdown ends, in ms since the Unix epoch; 0 when idle. For a view that
    /// shows the countdown away from the screen (desk mode), which counts on its own tick.
    qint64 endMs() const { return m_running ? m_endMs : 0; }
    QWidget* indicator() const;

    /// The sheet and the closing dialog, for the screen's tests and tools.
    ModalOverlay* sheet() const { return m_sheet; }
    ModalOverlay* doneDialog() const { return m_doneDialog; }
    TimerSheetView* sheetView() const { return m_sheetView; }
    TimerDoneView* doneView() const { return m_doneView; }
    TimerIndicator* timerIndicator() const { return m_indicator; }

    static constexpr int kIndicatorTop = 52;
    static constexpr int kIndicatorRight = 16;

signals:
    /// The countdown began or ended; the indicator shows exactly while it runs.
    void runningChanged(bool running);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start(int minutes);
    /// Step 5 on of the start, once the notification is scheduled.
    void begin(int totalSeconds, std::optional<QString> notificationId);
    void stop();
    void finish();
    /// Recomputes the remaining seconds from the wall clock; finishes at 0.
    void sync();
    /// Arms the alarm for the moment the display reaches 00:00.
    void armEnd();
    void showState();
    void showRemaining();
    void setRunning(bool running);
    void placeIndicator();
    void watchWindow();
    /// Holds the second tick exactly while the countdown runs and someone can see it: the screen shown, its
    /// window neither minimised nor off screen. `exposure` is the window's word on whether it is on screen
    /// (before its first word, shown counts as seen).
    void followVisibility(std::optional<bool> exposure = std::nullopt);

    ScreenServices m_services;
    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_windowHandle;
    std::unique_ptr<WallAlarm> m_end;
    TickSubscription m_tick;
    bool m_exposed = true;

    bool m_running = false;
    bool m_starting = false;
    int m_remaining = 0;
    qint64 m_endMs = 0;
    std::optional<QString> m_notificationId;

    QPointer<ModalOverlay> m_sheet;
    QPointer<ModalOverlay> m_doneDialog;
    QPointer<TimerSheetView> m_sheetView;
    QPointer<TimerDoneView> m_doneView;
    QPointer<TimerIndicator> m_indicator;
};

} // namespace hl
