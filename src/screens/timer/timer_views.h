#pragma once

#include <QWidget>

class QAbstractButton;

namespace hl {

class Button;
class LanguageContext;
class PressableCard;
class TextBlock;

/// The preset lengths in minutes, in the order the sheet offers them.
inline constexpr int kPrayerPresets[] = {5, 10, 15, 20, 30};

/// Whole seconds as minutes and seconds, each at least two digits: 900 -> "15:00", 59 -> "00:59".
QString formatCountdown(int seconds);

/// The prayer timer's sheet: the title, then either the five presets (idle) or the countdown with "Close"
/// and "End" (running). Its texts follow the language.
class TimerSheetView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerSheetView)

public:
    explicit TimerSheetView(const LanguageContext& language, QWidget* parent = nullptr);

    void showRunning(bool running);
    void showRemaining(int seconds);

    QList<QAbstractButton*> presetButtons() const { return m_presets; }
    QAbstractButton* closeButton() const;
    QAbstractButton* stopButton() const;

signals:
    void presetPicked(int minutes);
    void closePressed();
    void stopPressed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    const LanguageContext& m_language;
    bool m_running = false;
    TextBlock* m_title = nullptr;
    TextBlock* m_sub = nullptr;
    QWidget* m_presetRow = nullptr;
    QList<TextBlock*> m_presetUnits;
    QWidget* m_runningPanel = nullptr;
    TextBlock* m_countdown = nullptr;
    Button* m_close = nullptr;
    Button* m_stop = nullptr;
    QList<QAbstractButton*> m_presets;
};

/// The closing dialog: "🕊", "Time to rest", the amen line and "Done".
class TimerDoneView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerDoneView)

public:
    explicit TimerDoneView(const LanguageContext& language, QWidget* parent = nullptr);
    QAbstractButton* doneButton() const;

signals:
    void donePressed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    const LanguageContext& m_language;
    TextBlock* m_title = nullptr;
    TextBlock* m_amen = nullptr;
    Button* m_done = nullptr;
};

/// The running indicator, a pill of "🕊", the time and "✕": the "✕" is a button of its own that stops
/// the timer, the rest of the pill reopens the sheet. Its size is that of the widest time, measured once
/// for the font in force, so a new second only repaints the figures.
class TimerIndicator final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TimerIndicator)

public:
    explicit TimerIndicator(const LanguageContext& language, QWidget* parent = nullptr);

    void showRemaining(int seconds);

    QAbstractButton* openButton() const;
    QAbstractButton* stopButton() const;
    /// The time as shown, without the dove.
    QString timeText() const;

signals:
    void openPressed();
    void stopPressed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    /// Sizes the time and the pill for the widest time the countdown shows.
    void fixSize();

    const LanguageContext& m_language;
    int m_seconds = 0;
    PressableCard* m_pill = nullptr;
    PressableCard* m_stop = nullptr;
    TextBlock* m_time = nullptr;
};

} // namespace hl
