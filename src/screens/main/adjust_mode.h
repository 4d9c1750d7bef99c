#pragma once

#include "settings/settings_store.h"
#include "ui/screen_services.h"

#include <QObject>
#include <QSize>

#include <functional>
#include <memory>

class QWidget;

namespace hl {

class Button;
class Card;
class GestureArea;
class TextBlock;
class Timer;

/// Adjust mode of the main screen: a transparent layer over the stage on which drag and pinch place the
/// illustration of the current dial (the arrow keys move it, plus and minus resize it, Escape is Done), and
/// the bar over the dock with the hint, "Reset" and "Done".
///
/// A drag moves the illustration by its distance over half the dial's size (1 when the dial has none), a
/// pinch scales it by its factor; the store holds the placement within its limits. While a gesture runs,
/// the placement reaches storage at most every kPlacementWriteMs, and once more when it ends.
class AdjustMode final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdjustMode)

public:
    /// The layer and the bar are children of `screen`; `dialSize` gives the dial's side in px.
    AdjustMode(const ScreenServices& services, QWidget* screen, std::function<int()> dialSize);
    ~AdjustMode() override;

    void setActive(bool on);
    bool isActive() const { return m_active; }
    GestureArea* layer() const { return m_layer; }
    QWidget* bar() const;

    /// Puts the layer over `stage` and the bar along the bottom of a screen `width` × `height`.
    void place(const QRect& stage, int width, int height);

    static constexpr int kPlacementWriteMs = 250;

signals:
    /// "Done" or Escape.
    void doneRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeBar();
    void moveArt(const ArtTransformPatch& patch, bool gestureEnded);
    void retranslate();

    ScreenServices m_services;
    std::function<int()> m_dialSize;
    bool m_active = false;
    QSize m_screenSize;
    GestureArea* m_layer = nullptr;
    Card* m_bar = nullptr;
    TextBlock* m_hint = nullptr;
    Button* m_reset = nullptr;
    Button* m_done = nullptr;
    ArtTransform m_start;
    std::unique_ptr<Timer> m_write;
    bool m_dirty = false;
};

} // namespace hl
