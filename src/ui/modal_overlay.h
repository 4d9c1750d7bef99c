#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QScrollArea;
class QVBoxLayout;

namespace hl {

class AnimatedValue;

/// How an overlay's card is sized: a share of the window's width up to a maximum, at most a share of its
/// height, with inner margins, and (when `scrollShare` is above 0) the content scrolling without a scroll bar
/// once it is taller than that share of the window's height.
struct CardShape {
    double widthShare = 0.92;
    int maxWidth = 560;
    double maxHeightShare = 0.86;
    QMargins margins{20, 20, 20, 24};
    double scrollShare = 0.7;
    int sideMargin = 20; ///< the least room kept between the card and the window's edges
};

/// A modal layer over the whole window: a black backdrop, a centred card in the theme's `bg2` with a 1 px
/// `line` border and 20 px corners, a fade in and out over 300 ms. A click on the backdrop or the Escape key
/// closes it; a click inside the card never does. While it is open, Tab and Shift+Tab stay inside the card,
/// and nothing beneath it takes input; when it closes, the focus goes back to where it was when it opened.
///
/// The sheets, the appearance panel, the calendar, the prayer timer, the language and export dialogs and the
/// notice dialog are all overlays; only their sizes and content differ. An overlay belongs to the widget
/// that creates it (it goes when that widget goes) but covers that widget's whole window while open.
class ModalOverlay : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModalOverlay)

public:
    explicit ModalOverlay(QWidget* owner, CardShape shape = CardShape());
    ~ModalOverlay() override;

    /// The widget shown in the card (the overlay takes it over; a previous content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    /// Replaces the content without closing or fading, as when a sheet leads to another.
    void replaceContent(QWidget* content) { setContent(content); }

    /// A new size for the card, as when a dialog turns to a view that scrolls sooner.
    void setShape(const CardShape& shape);
    /// The backdrop's black: 0.4 for most dialogs, 0.55 for the export dialog.
    void setBackdropOpacity(double opacity);
    /// A "✕" at the card's top right (28 px circle, 14 px from the top, 16 px from the right) that closes it;
    /// `accessibleName` names it for screen readers.
    void setCloseButton(bool shown, const QString& accessibleName = {});
    QAbstractButton* closeButton() const { return m_close; }
    /// Whether a click on the backdrop closes the overlay (true by default).
    void setClosesOnBackdrop(bool closes) { m_closesOnBackdrop = closes; }

    /// A screen reader announces an open overlay as a modal dialog, or as an alert when it tells of a
    /// failure or an end (a notice), named by its accessible name or else by the text in it marked as its
    /// title (markDialogTitle), and described by its accessible description or else by the text marked as
    /// its message. What lies beneath an open overlay is not exposed at all.
    void setAlert(bool alert) { m_alert = alert; }
    bool isAlert() const { return m_alert; }

    bool isOpen() const { return m_open; }
    /// The card's rectangle in the overlay, for tests and tools.
    QRect cardGeometry() const;
    /// The part of the overlay its card hides whole, so that nothing beneath shows through: the card less
    /// its rounded corners (and its border where that is translucent), once it has faded in; empty while it
    /// fades or when the theme's card colour lets anything through.
    QRegion opaqueRegion() const;
    /// The area the content scrolls in.
    QScrollArea* scrollArea() const { return m_scroll; }

    static constexpr int kFadeMs = 300;
    static constexpr int kCornerRadius = 20;

public slots:
    /// Fades in over the owner's window and moves the focus into the card.
    void open();
    /// Fades out, then hides; `closed` follows at once so the caller's state is current.
    void close();

signals:
    void opened();
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layoutCard();
    void applyFade();

    CardShape m_shape;
    double m_backdrop = 0.4;
    bool m_open = false;
    bool m_closesOnBackdrop = true;
    bool m_alert = false;
    bool m_pressOnBackdrop = false;
    QWidget* m_card = nullptr;
    QVBoxLayout* m_cardLayout = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QAbstractButton* m_close = nullptr;
    QGraphicsOpacityEffect* m_cardFade = nullptr;
    AnimatedValue* m_fade = nullptr;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focusBefore;
};

/// The part of `widget` (in its own coordinates) that open overlays hide whole, so that nothing painted there
/// can show: overlays among its own children and among the later siblings of it and of each of its ancestors.
QRegion regionUnderOpenOverlays(const QWidget* widget);

} // namespace hl
