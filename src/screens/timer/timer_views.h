#pragma once

#include "i18n/catalogue.h"
#include "theme/themes.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace hl {

class FlowRow;
class PressableFrame;
class TextBlock;

/// The preset lengths in minutes, in the order the sheet offers them.
inline constexpr int kPrayerPresets[] = {5, 10, 15, 20, 30};

/// Whole seconds as minutes and seconds, each at least two digits: 900 -> "15:00", 59 -> "00:59".
QString formatCountdown(int seconds);

/// The prayer timer's sheet: the title, then either the five presets (idle) or the countdown with "Close"
/// and "End" (running). Built for one language and palette; the timer builds it again when either changes.
class TimerSheetView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerSheetView)

public:
    TimerSheetView(const Translator& tr, const ThemePalette& tc, QWidget* parent = nullptr);

    void showRunning(bool running);
    void showRemaining(int seconds);

    QList<QAbstractButton*> presetButtons() const { return m_presets; }
    QAbstractButton* closeButton() const;
    QAbstractButton* stopButton() const;

signals:
    void presetPicked(int minutes);
    void closePressed();
    void stopPressed();

private:
    Translator m_tr;
    TextBlock* m_sub = nullptr;
    FlowRow* m_presetRow = nullptr;
    QWidget* m_runningPanel = nullptr;
    TextBlock* m_countdown = nullptr;
    PressableFrame* m_close = nullptr;
    PressableFrame* m_stop = nullptr;
    QList<QAbstractButton*> m_presets;
    ThemePalette m_tc;
};

/// The closing dialog: "🕊", "Time to rest", the amen line and "Done".
class TimerDoneView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerDoneView)

public:
    TimerDoneView(const Translator& tr, const ThemePalette& tc, QWidget* parent = nullptr);
    QAbstractButton* doneButton() const;

signals:
    void donePressed();

private:
    PressableFrame* m_done = nullptr;
};

/// The running indicator, a pill of "🕊", the time and "✕": the "✕" is a button of its own that stops
/// the timer, the rest of the pill reopens the sheet.
class TimerIndicator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerIndicator)

public:
    explicit TimerIndicator(QWidget* parent = nullptr);

    /// Rebuilds the look and the accessible names.
    void restyle(const Translator& tr, const ThemePalette& tc);
    void showRemaining(int seconds);

    QAbstractButton* openButton() const;
    QAbstractButton* stopButton() const;
    /// The time as shown, without the dove.
    QString timeText() const;

signals:
    void openPressed();
    void stopPressed();

private:
    Translator m_tr;
    ThemePalette m_tc;
    int m_seconds = 0;
    PressableFrame* m_pill = nullptr;
    PressableFrame* m_stop = nullptr;
    TextBlock* m_time = nullptr;
    TextBlock* m_cross = nullptr;
};

} // namespace hl
