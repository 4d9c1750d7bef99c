#pragma once

#include "theme/layers.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>

#include <map>
#include <memory>

class QAbstractButton;

namespace hl {

class AnimatedValue;
class Button;
class Clock;
class LanguageContext;
class Timer;

/// The date read-out of the dock: the shown date and its weekday. A press toggles the layer row; held for
/// kLongPressMs (or Shift+Enter / the menu key from the keyboard) it asks for the calendar instead, and then
/// the press does nothing more.
class ReadoutButton final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadoutButton)

public:
    explicit ReadoutButton(const Clock& clock, QWidget* parent = nullptr);
    ~ReadoutButton() override;

    /// "2025.03.07" and "Friday" (with " · Today" when it is today).
    void setTexts(const QString& date, const QString& weekday);
    QString dateText() const { return text(); }
    QString weekdayText() const { return m_weekday; }
    QSize sizeHint() const override;

    static constexpr int kLongPressMs = 350;

signals:
    /// A short press (mouse, touch, Enter or Space).
    void activated();
    void longPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Timer> m_hold;
    bool m_long = false;
    QString m_weekday;
};

/// The dock at the bottom of the main screen, on the theme's `panel` with a `line` along its top: the row of
/// layer toggles (while open; it wraps onto a second line when the window is too narrow for it) above the
/// date read-out.
///
/// It starts hidden, translated below its place by its height + 8 px (140 px before its first layout); the
/// screen keeps its place in the column either way. `reveal` slides it in over 240 ms and (re)starts the
/// 5 s hide timer; the readout toggles the layer row, which closes by itself 6 s after it opened; layer
/// presses restart the hide timer but not the row's. Neither goes while the keyboard's focus is on it; Escape
/// puts the dock away. Out of sight, nothing of it is a Tab stop.
class Dock final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dock)

public:
    Dock(const Clock& clock, const LanguageContext& language, QWidget* parent = nullptr);
    ~Dock() override;

    /// Rings are offered only when the dial shows rings; prayer and verse always.
    void setRingsOffered(bool offered);
    void setLayers(const Layers& layers);
    /// The shown date; `isToday` adds the "Today" suffix.
    void setShownDate(const QDate& date, bool isToday);

    bool isShown() const { return m_shown; }
    bool isLayerRowShown() const { return m_rowShown; }
    /// The downward translation now, in px.
    double offset() const;
    double hiddenOffset() const { return m_hiddenOffset; }
    ReadoutButton* readout() const { return m_readout; }
    QAbstractButton* layerButton(LayerKey key) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    void reveal();
    /// What the hide timer does: slides away and closes the layer row.
    void hideDock();

    static constexpr int kSlideMs = 240;
    static constexpr int kHideMs = 5000;
    static constexpr int kRowMs = 6000;
    static constexpr int kRevealStrip = 32;

signals:
    void offsetChanged();
    void layerToggled(hl::LayerKey key);
    void calendarRequested();
    /// The dock's height changed (the layer row opened or closed).
    void heightChanged();
    /// It began to slide away; `hadFocus`: the focus was on it, and must go somewhere a person can see.
    void putAway(bool hadFocus);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Whether the keyboard's focus is on one of the dock's controls.
    bool holdsKeyboardFocus() const;
    void setRowShown(bool shown);
    void armRowTimer();
    void restartHideTimer();
    void retranslate();

    const LanguageContext& m_language;
    QWidget* m_row = nullptr;
    std::map<LayerKey, Button*> m_layerButtons;
    ReadoutButton* m_readout = nullptr;
    AnimatedValue* m_offset = nullptr;
    std::unique_ptr<Timer> m_hideTimer;
    std::unique_ptr<Timer> m_rowTimer;
    QDate m_date;
    bool m_today = false;
    bool m_shown = false;
    bool m_rowShown = false;
    double m_hiddenOffset = 140;
};

} // namespace hl
