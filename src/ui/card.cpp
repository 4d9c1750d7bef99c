/*
 * Paints the theme's framed areas and hosts them as widgets. paintCard draws a face and border as
 * a box, a top rule or a bottom rule. For a box with a dirty region, it fills the rectangles that
 * fall wholly in the flat interior directly. It paints only the rest as the antialiased rounded
 * shape, clipped so nothing is filled twice. Card paints its look over each repaint's region;
 * PressableCard does the same as a button, takes its sizes from its layout, fades through an
 * opacity effect while held down and draws the focus ring.
 */
#include "ui/card.h"

#include "ui/accessible_parts.h"
#include "ui/column.h"
#include "ui/focus_ring.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace hl {

void paintCard(QPainter& painter, const QRectF& area, const CardLook& look, const QRegion& dirty)
{
    QColor fill;
    if (look.fill) {
        fill = themeColor(*look.fill);
        // fillAlpha scales the colour's own alpha: an opaque colour with fillAlpha 0x28 becomes
        // alpha 40.
        fill.setAlpha(fill.alpha() * look.fillAlpha / 255);
    }
    const QColor border = look.border ? themeColor(*look.border) : QColor();
    // The half-pixel inset puts the 1 px pen on whole pixels.
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius larger than half a side is cut down: a 30 px tall area with radius 100 gets 14.5.
    const double radius = std::min({look.radius, r.width() / 2, r.height() / 2});
    QRegion edges = dirty;
    if (look.frame == CardFrame::Box && !dirty.isEmpty()) {
        // Inside the border's ring of pixels and a pixel clear of the corners' arcs the face is one colour.
        const QRectF inside = area.adjusted(1, 1, -1, -1);
        // k keeps the flat bands a pixel clear of the arcs. With radius 8 on a 100×40 card, across
        // spans x 10–90 over the full inner height, and down spans y 10–30 over the full inner
        // width.
        const double k = radius + 1;
        const QRectF across = inside.adjusted(k, 0, -k, 0);
        const QRectF down = inside.adjusted(0, k, 0, -k);
        edges = QRegion();
        for (const QRect& part : dirty) {
            if (across.contains(QRectF(part)) || down.contains(QRectF(part))) {
                // An absent or fully transparent fill leaves these parts unpainted.
                if (fill.isValid() && fill.alpha() > 0) painter.fillRect(part, fill);
            } else {
                edges += part;
            }
        }
        // Every dirty part was flat interior, so there is no shape left to draw.
        if (edges.isEmpty()) return;
    }
    painter.save();
    // Each part of the repaint is filled once: a translucent face painted twice would darken.
    if (edges != dirty) painter.setClipRegion(edges, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.frame != CardFrame::Box) {
        if (fill.isValid()) painter.fillRect(area, fill);
        // The rule sits on the area's top row or its last row.
        const double y = look.frame == CardFrame::TopRule ? area.top() : area.bottom() - 1;
        if (border.isValid()) painter.fillRect(QRectF(area.left(), y, area.width(), 1), border);
        painter.restore();
        return;
    }
    // A transparent border draws no pen at all.
    painter.setPen(border.isValid() && border.alpha() > 0 ? QPen(border, 1) : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(r, radius, radius);
    painter.restore();
}

Card::Card(const CardLook& look, QWidget* parent)
    : QWidget(parent)
    , m_look(look)
{
}

void Card::setLook(const CardLook& look)
{
    m_look = look;
    update();
}

void Card::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // Passing the event's region lets paintCard fill the interior parts plainly.
    paintCard(p, rect(), m_look, event->region());
}

PressableCard::PressableCard(const CardLook& look, double pressedOpacity, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(look)
    , m_pressedFade(new QGraphicsOpacityEffect(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A button's own policy keeps it at least as wide as its unwrapped text; this one wraps with its width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_pressedFade->setOpacity(pressedOpacity);
    // The effect stays off until pressed, so the card is drawn at full opacity otherwise.
    m_pressedFade->setEnabled(false);
    setGraphicsEffect(m_pressedFade);
    // The whole card with its content fades, as a touch on a card does.
    connect(this, &QAbstractButton::pressed, this, [this] { m_pressedFade->setEnabled(true); });
    connect(this, &QAbstractButton::released, this, [this] { m_pressedFade->setEnabled(false); });
}

void PressableCard::freezeContent()
{
    // Only the children present now are affected; widgets added later still take the pointer.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    markContentShownOnly(this);
}

void PressableCard::setLook(const CardLook& look)
{
    m_look = look;
    update();
}

QSize PressableCard::sizeHint() const
{
    // Sizes come from the layout holding the content; without one, from the button's defaults.
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

QSize PressableCard::minimumSizeHint() const
{
    return layout() ? layout()->minimumSize() : QAbstractButton::minimumSizeHint();
}

bool PressableCard::hasHeightForWidth() const
{
    return layout() && layout()->hasHeightForWidth();
}

int PressableCard::heightForWidth(int width) const
{
    // -1 means no height for width, matching hasHeightForWidth being false without a layout.
    return layout() ? heightAt(layout(), width) : -1;
}

void PressableCard::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    paintCard(p, rect(), m_look, event->region());
    // The ring follows the card's corner radius and is given its fill.
    if (showsFocusRing(this)) paintFocusRing(p, rect(), m_look.radius, m_look.fill);
}

} // namespace hl
