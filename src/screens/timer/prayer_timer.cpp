#include "screens/timer/prayer_timer.h"

#include "calendar/notifications.h"
#include "i18n/language_context.h"
#include "platform/clock.h"
#include "platform/wall_alarm.h"
#include "screens/timer/timer_views.h"
#include "ui/modal_overlay.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace hl {

namespace {

// The timer's sheet and dialog: 88 % of the width up to 420 px, 24 px inside on every side.
CardShape timerCardShape()
{
    CardShape shape;
    shape.widthShare = 0.88;
    shape.maxWidth = 420;
    shape.margins = QMargins(24, 24, 24, 24);
    return shape;
}

// The display reaches 00:00, and the timer finishes, once less than half a second is left.
constexpr qint64 kFinishBeforeEndMs = 499;

// Whole seconds from `nowMs` to `endMs`, halves rounded up, never below 0.
constexpr int secondsLeft(qint64 endMs, qint64 nowMs)
{
    const qint64 left = endMs - nowMs;
    return left <= 0 ? 0 : static_cast<int>((left + 500) / 1000);
}
// The end alarm rings exactly when the count first reads 0.
static_assert(secondsLeft(kFinishBeforeEndMs, 0) == 0 && secondsLeft(kFinishBeforeEndMs + 1, 0) == 1);

} // namespace

PrayerTimer::PrayerTimer(const ScreenServices& services, QWidget* screen)
    : QObject(screen)
    , m_services(services)
    , m_screen(screen)
    , m_end(services.clock.createWallAlarm())
    , m_sheet(new ModalOverlay(screen, timerCardShape()))
    , m_doneDialog(new ModalOverlay(screen, timerCardShape()))
    , m_sheetView(new TimerSheetView(services.language))
    , m_doneView(new TimerDoneView(services.language))
    , m_indicator(new TimerIndicator(services.language, screen))
{
    m_sheet->setObjectName(QStringLiteral("prayerTimerSheet"));
    m_doneDialog->setObjectName(QStringLiteral("prayerTimerDone"));
    m_indicator->hide();
    m_indicator->installEventFilter(this);
    connect(m_indicator, &TimerIndicator::openPressed, this, &PrayerTimer::open);
    connect(m_indicator, &TimerIndicator::stopPressed, this, &PrayerTimer::stop);
    connect(m_sheetView, &TimerSheetView::presetPicked, this, &PrayerTimer::start);
    connect(m_sheetView, &TimerSheetView::closePressed, m_sheet, &ModalOverlay::close);
    connect(m_sheetView, &TimerSheetView::stopPressed, this, &PrayerTimer::stop);
    m_sheet->setContent(m_sheetView);
    connect(m_doneView, &TimerDoneView::donePressed, m_doneDialog, &ModalOverlay::close);
    m_doneDialog->setContent(m_doneView);
    // The end of a prayer time tells rather than asks.
    m_doneDialog->setAlert(true);
    showState();

    screen->installEventFilter(this);
    watchWindow();
    connect(&services.language, &LanguageContext::languageChanged, this, [this] {
        m_sheet->setAccessibleName(m_services.language.t(u"timer.title"));
        m_doneDialog->setAccessibleName(m_services.language.t(u"timer.doneTitle"));
    });
}

PrayerTimer::~PrayerTimer()
{
    // Whoever ends the timer ends what it shows; with the screen these are going anyway.
    if (m_indicator) m_indicator->removeEventFilter(this);
    delete m_indicator;
    for (ModalOverlay* overlay : {m_sheet.data(), m_doneDialog.data()})
        if (overlay) {
            overlay->hide();
            overlay->deleteLater();
        }
}

QWidget* PrayerTimer::indicator() const
{
    return m_indicator;
}

void PrayerTimer::open()
{
    showState();
    m_sheet->open();
}

void PrayerTimer::start(int minutes)
{
    if (m_running || m_starting) return;
    m_starting = true;
    const int total = minutes * 60;
    // Each answer may come after the screen, and this timer with it, has gone.
    QPointer<PrayerTimer> self(this);
    m_services.notifications.ensureNotificationPermission([self, total, minutes](bool) {
        if (!self) return;
        NotificationLayer& layer = self->m_services.notifications;
        layer.cancelTimerNotification(self->m_notificationId);
        self->m_notificationId.reset();
        const Translator& tr = self->m_services.language.translator();
        layer.scheduleTimerNotification(total, tr.t(u"timer.doneTitle"),
                                        tr.t(u"timer.doneBody", {{QStringLiteral("min"), minutes}}),
                                        [self, total](std::optional<QString> id) {
                                            if (self) self->begin(total, std::move(id));
                                        });
    });
}

void PrayerTimer::begin(int totalSeconds, std::optional<QString> notificationId)
{
    m_starting = false;
    m_notificationId = std::move(notificationId);
    // Measured from the moment the notification was scheduled, so the two end together.
    m_endMs = m_services.clock.epochMs() + qint64(totalSeconds) * 1000;
    m_remaining = totalSeconds;
    setRunning(true);
    m_doneDialog->close();
    armEnd();
    showState();
    m_sheet->close();
}

void PrayerTimer::stop()
{
    m_end->stop();
    m_services.notifications.cancelTimerNotification(m_notificationId);
    m_notificationId.reset();
    m_remaining = 0;
    setRunning(false);
    m_doneDialog->close();
    // Closed before it changes, so the focus goes back to its opener before End (which has it) hides.
    m_sheet->close();
    showState();
}

void PrayerTimer::finish()
{
    m_end->stop();
    m_remaining = 0;
    setRunning(false);
    // The notification stays scheduled: it is what announces the end when the window is not in front.
    m_notificationId.reset();
    showState();
    m_doneDialog->open();
}

void PrayerTimer::sync()
{
    if (!m_running) return;
    const int left = secondsLeft(m_endMs, m_services.clock.epochMs());
    if (left == 0) {
        finish();
        return;
    }
    if (left == m_remaining) return;
    m_remaining = left;
    showRemaining();
}

void PrayerTimer::armEnd()
{
    // The alarm also comes early when the wall clock is set; the countdown then follows the new time and
    // waits again.
    m_end->start(m_endMs - kFinishBeforeEndMs, [this] {
        sync();
        if (m_running) armEnd();
    });
}

void PrayerTimer::showState()
{
    m_sheetView->showRunning(m_running);
    showRemaining();
    if (m_running != m_indicator->isVisibleTo(m_screen)) {
        m_indicator->setVisible(m_running);
        placeIndicator();
    }
}

void PrayerTimer::showRemaining()
{
    m_sheetView->showRemaining(m_remaining);
    m_indicator->showRemaining(m_remaining);
}

void PrayerTimer::setRunning(bool running)
{
    if (running == m_running) return;
    m_running = running;
    showState();
    followVisibility();
    emit runningChanged(running);
}

void PrayerTimer::placeIndicator()
{
    if (!m_screen || !m_indicator) return;
    m_indicator->move(m_screen->width() - kIndicatorRight - m_indicator->width(), kIndicatorTop);
    m_indicator->raise();
}

void PrayerTimer::watchWindow()
{
    QWidget* window = m_screen ? m_screen->window() : nullptr;
    if (window != m_window) {
        if (m_window && m_window != m_screen) m_window->removeEventFilter(this);
        m_window = window;
        if (window && window != m_screen) window->installEventFilter(this);
    }
    // The native window exists from the first show on; an unmapped window, or one wholly covered by the
    // desktop (another workspace), stays "visible" to its widgets, and only its exposure tells.
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (handle != m_windowHandle) {
        if (m_windowHandle) m_windowHandle->removeEventFilter(this);
        m_windowHandle = handle;
        if (handle) handle->installEventFilter(this);
    }
}

void PrayerTimer::followVisibility(std::optional<bool> exposure)
{
    if (exposure) m_exposed = *exposure;
    const bool minimised = m_window && (m_window->windowState() & Qt::WindowMinimized);
    const bool seen = m_running && m_screen && m_screen->isVisible() && !minimised && m_exposed;
    if (seen && !m_tick.isActive()) {
        m_tick = m_services.ticker.subscribeTick([this] { sync(); });
        // Back in view: the time now, not the time it was hidden.
        sync();
    } else if (!seen) {
        m_tick.reset();
    }
}

bool PrayerTimer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_screen && type == QEvent::Resize) placeIndicator();
    if (watched == m_indicator && type == QEvent::Resize) placeIndicator();
    if (watched == m_screen || watched == m_window) {
        if (type == QEvent::ParentChange || type == QEvent::Show) watchWindow();
        if (type == QEvent::Show) {
            followVisibility(true);
        } else if (type == QEvent::Hide || type == QEvent::WindowStateChange) {
            followVisibility();
        }
    }
    if (watched == m_windowHandle && type == QEvent::Expose) followVisibility(m_windowHandle->isExposed());
    return QObject::eventFilter(watched, event);
}

} // namespace hl
