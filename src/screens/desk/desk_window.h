#pragma once

#include "platform/second_ticker.h"
#include "screens/sheets/sheets.h"
#include "ui/screen_services.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QMenu;

namespace hl {

class DialWidget;
class Timer;

/// Desk mode's window: the live dial alone on the desktop, frameless and round, 160 to 600 px. The dial is
/// lent to it, not copied: the same widget, state and tick as on the main screen, which keeps feeding it the
/// settings. It fills the window, whose shape is the dial's disc: a translucent window where a compositor
/// blends it, a window mask where none does (the mask's edge pixels fall on the disc's own rim colour, so no
/// other colour shows around it).
///
/// Dragging anywhere moves it; Ctrl+wheel or a pinch resizes it about its centre. A double-click, Escape or
/// "Open Horalume" in its context menu (right click, the Menu key, Shift+F10) ask for the full window. A tap
/// on a ring or the centre opens its sheet in a small framed window beside the dial. Place, size, layering
/// and opacity are the store's; the place is written when a drag or a resize ends.
///
/// Hidden or minimised it costs what the hidden dial costs: nothing. A running prayer timer shows on the dial
/// as a small badge with the time left, which alone is repainted each second.
class DeskWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeskWindow)

public:
    /// How the disc is cut out of the desktop.
    enum class Shape { Translucent, Mask };

    /// `shape` is fixed for the window's life, since a window's translucency is chosen when it is made;
    /// none takes what the platform offers (shapeForPlatform).
    explicit DeskWindow(const ScreenServices& services, std::optional<Shape> shape = std::nullopt,
                        QWidget* parent = nullptr);
    ~DeskWindow() override;

    /// Translucent on Wayland and macOS, whose windows are always composited, and on X11 while a compositing
    /// manager runs; a mask otherwise.
    static Shape shapeForPlatform();
    /// Whether the desktop lets a window ask to stay above the others (X11 does, Wayland does not).
    static bool canKeepAbove();

    /// Takes the dial in as the window's whole content, focusable, with its accessible name.
    void hold(DialWidget* dial);
    /// Gives the dial back, unparented; the window keeps nothing of it.
    DialWidget* release();
    DialWidget* dial() const { return m_dial; }

    Shape shape() const { return m_shape; }
    /// The dial's side in px; setSide clamps it to 160..600, keeps the centre where it is and stores both.
    int side() const { return width(); }
    void setSide(int px);

    /// Opens `request`'s sheet in the framed window beside the dial (after a double-click's interval, so
    /// the first click of a double-click opens nothing).
    void requestSheet(const SheetRequest& request);
    void showSheet(const SheetRequest& request);
    /// The framed sheet window while one is open.
    QWidget* sheetWindow() const;

    /// The context menu, its state read from the store when it opens.
    QMenu* contextMenu() const { return m_menu; }
    void popupMenu(QPoint globalPos);
    QAction* openAction() const { return m_open; }
    QAction* aboveAction() const { return m_above; }
    QAction* timerAction() const { return m_timer; }
    QAction* quitAction() const { return m_quit; }
    /// The opacity and size choices, in menu order.
    QList<QAction*> opacityActions() const;
    QList<QAction*> sizeActions() const;

    /// A running prayer timer's end on the wall clock (ms since the Unix epoch); none while idle.
    void setTimerEnd(std::optional<qint64> endMs);
    /// The badge that shows the time left; hidden while no timer runs.
    QWidget* timerBadge() const;

    /// The offered sizes in px.
    static constexpr int kSizes[] = {160, 220, 300, 420, 600};
    /// One wheel notch resizes by this much.
    static constexpr int kWheelStep = 20;

signals:
    /// The full window is wanted back.
    void openRequested();
    void prayerTimerRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void retranslate();
    void applySettings();
    void applyAbove(bool on);
    void resizeAboutCentre(int px);
    void placeBadge();
    void cutToDisc();
    void tickBadge();
    void followBadge();
    bool handleDialEvent(QEvent* event);

    ScreenServices m_services;
    Shape m_shape;
    QPointer<DialWidget> m_dial;

    QMenu* m_menu = nullptr;
    QAction* m_open = nullptr;
    QAction* m_above = nullptr;
    QAction* m_aboveNote = nullptr;
    QMenu* m_opacityMenu = nullptr;
    QMenu* m_sizeMenu = nullptr;
    QAction* m_timer = nullptr;
    QAction* m_quit = nullptr;

    QPointer<QWidget> m_sheetWindow;
    std::unique_ptr<Timer> m_sheetDelay;

    class TimerBadge;
    TimerBadge* m_badge = nullptr;
    std::optional<qint64> m_timerEndMs;
    TickSubscription m_badgeTick;

    std::optional<QPoint> m_pressGlobal;
    QPoint m_pressWindowPos;
    bool m_dragging = false;
    int m_wheelRest = 0; ///< wheel angle not yet turned into a step, in eighths of a degree
    double m_pinchSide = 0;
};

} // namespace hl
