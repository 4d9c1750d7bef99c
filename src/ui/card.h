#pragma once

#include "ui/theme.h"

#include <QAbstractButton>
#include <QRegion>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QPainter;

namespace hl {

/// Where a card draws its border: all round, or only a 1 px rule along its top or bottom edge.
enum class CardFrame { Box, TopRule, BottomRule };

/// How a framed area looks, in colours of the theme by name. No fill or no border paints nothing there.
struct CardLook {
    std::optional<ThemeColor> fill = std::nullopt;
    int fillAlpha = 255; ///< a tint of the fill colour: 0x28 for the preview banner
    std::optional<ThemeColor> border = std::nullopt;
    double radius = 0; ///< corner radius; half the height or more makes the ends round
    CardFrame frame = CardFrame::Box;
};

/// Paints `look` over `area`: the face, then the 1 px border on whole pixels. With `dirty` (what a repaint
/// asks for), a rectangle of it that lies wholly inside the face, away from the border and the corners, is
/// filled plainly: what the rounded shape gives there, without rasterising all of it once more.
void paintCard(QPainter& painter, const QRectF& area, const CardLook& look, const QRegion& dirty = QRegion());

/// A static framed area that holds a layout: cards, list rows, bars.
class Card final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Card)

public:
    explicit Card(const CardLook& look, QWidget* parent = nullptr);
    void setLook(const CardLook& look);
    const CardLook& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardLook m_look;
};

/// A framed area that acts as one button: its content is only shown (it takes no input), the whole area
/// answers the pointer, Space and Enter, and it fades to `pressedOpacity` with its content while held down.
/// With the keyboard in use, its focus shows as the focus ring along its edge. It has no text of its own, so
/// it must be given an accessible name.
class PressableCard final : public QAbstractButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressableCard)

public:
    explicit PressableCard(const CardLook& look, double pressedOpacity = 0.7, QWidget* parent = nullptr);

    /// Makes everything inside transparent to the pointer; call after filling the layout.
    void freezeContent();
    void setLook(const CardLook& look);
    const CardLook& look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardLook m_look;
    QGraphicsOpacityEffect* m_pressedFade = nullptr;
};

} // namespace hl
