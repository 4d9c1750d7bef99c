#pragma once

#include "dial/dial_builder.h"
#include "platform/second_ticker.h"
#include "scene/layered_painter.h"
#include "scene/scene.h"
#include "scene/scene_render.h"
#include "ui/theme.h"

#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <limits>
#include <optional>

namespace hl {

class Clock;

/// The live dial: draws buildDial() square and centred in its rectangle, redraws on the shared second tick
/// while it is visible, and reports taps on its parts.
///
/// A tick repaints only the area the moving part (the hands) covered and now covers, less what an open
/// overlay's opaque card hides; the rest is repainted only when its look changes (the digital time once a
/// minute). A hidden dial holds no subscription, so it costs nothing, and it shows the right time in its
/// first frame when shown again; one scrolled out of sight moves no hands until it is back. Hidden, it also
/// lets go of its pictures (the still part, the kept coverage, the last scene), so a panel of thumbnails or
/// a screen that was left keeps no memory for them; showing it again draws it afresh.
///
/// A tap on a pickable part is consumed and reported through `picked`; a tap elsewhere is ignored. The cursor
/// becomes a pointing hand over pickable parts.
///
/// From the keyboard the same parts are reached one by one: with the focus on the dial, the arrow keys (and
/// Home, End) move a highlight through the centre, each season, the month, day and weekday rings, the prayer
/// marks and each feast of the shown month; Enter or Space reports the highlighted part as a tap would. A
/// screen reader sees an image named by the describer, described by the detailer with the highlighted part.
///
/// It draws in the theme in force and follows a change of it.
class DialWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialWidget)

public:
    DialWidget(SecondTicker& ticker, const Clock& clock, QWidget* parent = nullptr);
    ~DialWidget() override;

    void setLayers(const Layers& layers);
    /// The date shown; an invalid QDateTime follows the clock (the dial always shows today).
    void setViewDate(const QDateTime& viewDate);
    void setFace(const FaceStyle& face);
    void setVerseOffset(int offset);
    void setBgFill(bool on);
    /// The theme's colour the dial stands on, when what lies behind it is that plain colour: the dial then
    /// paints it itself, around its disc and beneath it, and is opaque, so the widgets behind it are not
    /// painted again each second beneath the hands, and its picture is copied rather than blended. None (the
    /// default) leaves it see-through, for a dial over anything else (a card, a window of its own).
    void setGround(std::optional<ThemeColor> ground);
    std::optional<ThemeColor> ground() const { return m_ground; }
    void setArtXform(const ArtTransform& xform);
    void setTranslator(const Translator& translator);
    void setCalendar(const CalendarChoices& calendar);
    /// Whether taps report picks (off while the illustration is being placed).
    void setPickable(bool on);
    /// While suspended it draws nothing, as when a view moves a picture of it in its place; it stays where it
    /// is and what it is to the pointer and to screen readers.
    void setSuspended(bool suspended);
    bool isSuspended() const { return m_suspended; }
    /// Gives the dial's accessible name from the moment it shows; asked again when the minute changes, never
    /// more often, so a screen reader is not told every second.
    void setDescriber(std::function<QString(const QDateTime& shown, const QDateTime& now)> describer);
    /// Gives the dial's accessible description: what the shown day brings, and the part the keyboard
    /// highlights (none while the dial has no keyboard highlight). Asked when the minute, the inputs or the
    /// highlight change.
    void
    setDetailer(std::function<QString(const QDateTime& shown, const std::optional<PickRecord>& highlighted)>
                    detailer);

    /// A part of the dial the keyboard reaches: what choosing it reports, and the outline its highlight
    /// draws, in dial units.
    struct Part {
        PickRecord pick;
        QPainterPath outline;
    };
    /// The parts of the dial as it stands, in the order the arrow keys visit them.
    std::vector<Part> keyboardParts() const;
    /// The part the keyboard highlights, while the dial has the focus from the keyboard.
    std::optional<PickRecord> highlightedPart() const;

    const DialInputs& inputs() const { return m_inputs; }
    /// The dial as it stands at this moment, for export.
    Scene currentScene() const;
    /// Whether the widget holds a tick subscription (it does only while shown).
    bool isTicking() const { return m_tick.isActive(); }

    /// The square the dial occupies inside the widget, on whole pixels so its picture is never resampled.
    QRect dialRect() const;
    /// How many times the still part of the dial has been drawn (the hands are drawn every tick).
    int stillRedraws() const { return m_painter.stillRedraws(); }
    /// What the last tick asked to repaint, in widget coordinates.
    const QRegion& lastTickRegion() const { return m_lastTickRegion; }
    /// The pick under a point of the widget, if any.
    std::optional<PickRecord> pickAtWidgetPoint(QPointF point) const;

signals:
    void picked(const hl::PickRecord& pick);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialInputs inputsNow(const QDateTime& now) const;
    void inputsChanged();
    /// Builds the dial for this moment and remembers when.
    void rebuild(const QDateTime& now);
    void tick();
    /// The widget area the moving part of the last scene covers, grown by a pixel for antialiasing. Kept
    /// until the scene or the dial's square changes: a tick's "where the hands were" is the last tick's
    /// "where they are".
    QRegion movingRegion() const;
    void describe(const QDateTime& now);
    /// The keyboard's focus ring around `area` (the dial's square) and the highlighted part within it.
    void paintKeyboardHighlight(QPainter& painter, const QRectF& area,
                                const std::optional<PickRecord>& highlighted) const;
    /// Moves the keyboard highlight `steps` parts on (wrapping), or to the first or last part.
    void moveHighlight(int steps);
    void detail();
    /// Opaque while it paints its own ground and is not suspended.
    void followOpacity();
    /// Holds a tick subscription exactly while someone can see the dial: shown, and its window on screen.
    /// `exposureKnown`: the window has just said whether it is on screen (before its first word, shown counts
    /// as seen).
    void followVisibility(bool exposureKnown = false);

    SecondTicker& m_ticker;
    const Clock& m_clock;
    DialInputs m_inputs;
    QDateTime m_viewDate;
    TickSubscription m_tick;
    DialScene m_last;
    qint64 m_lastSecond = std::numeric_limits<qint64>::min(); ///< the wall-clock second m_last shows
    QDateTime m_lastBuilt;      ///< the moment m_last was last built whole; its still part shows that minute
    std::size_t m_stillKey = 0; ///< m_last's still hash
    bool m_stale = true;        ///< inputs changed since m_last was built
    QRegion m_lastTickRegion;
    quint64 m_sceneVersion = 0; ///< counts the changes of m_last
    mutable struct {
        quint64 sceneVersion = ~quint64(0);
        QRect square;
        QRegion region;
    } m_movingRegion;
    /// How far from the dial's centre the hands may reach at any angle, in dial widths; 0 when not known.
    double m_handsReach = 0;
    QPointer<QWindow> m_watchedWindow;
    bool m_pickable = true;
    bool m_suspended = false;
    std::optional<ThemeColor> m_ground;
    std::function<QString(const QDateTime&, const QDateTime&)> m_describer;
    qint64 m_describedMinute = std::numeric_limits<qint64>::min();
    std::function<QString(const QDateTime&, const std::optional<PickRecord>&)> m_detailer;
    /// Kept as a record rather than an index, so the highlight stays on its part when the dial is rebuilt.
    std::optional<PickRecord> m_highlight;
    LayeredPainter m_painter;
    /// Built on the first pick after a repaint and kept until the next one, so pointer moves stay cheap.
    mutable std::optional<PickIndex> m_pickIndex;
    std::optional<QPointF> m_pressAt;
    /// A press that moves further than this is a drag, not a tap.
    static constexpr double kTapSlop = 8;
};

} // namespace hl
