/*
 * Draws a round button with one glyph. The widget is a square whose side is the diameter plus
 * twice touchMargin, with the visible circle centred in it. setLook stores the look, sets the
 * font's pixel size and fixes the widget's size to sizeHint, so a new look can resize the button.
 * Painting dims the button while it is held down, then draws the circle, the focus ring and the
 * glyph.
 */
#include "ui/glyph_button.h"

#include "ui/focus_ring.h"

#include <QPainter>

#include <cmath>

namespace hl {

GlyphButton::GlyphButton(const QString& glyph, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(glyph);
    setAccessibleName(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setLook({});
    // The look changes while held down.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
}

void GlyphButton::setLook(const Look& look)
{
    m_look = look;
    QFont f = font();
    f.setPixelSize(static_cast<int>(std::lround(look.glyphPx)));
    setFont(f);
    // sizeHint reads m_look, so the look must be stored first; a diameter of 36 with touchMargin 4
    // fixes the widget at 44 × 44.
    setFixedSize(sizeHint());
    update();
}

QRect GlyphButton::circleRect() const
{
    const int d = m_look.diameter;
    // Integer division rounds down: a width of 45 with a diameter of 36 puts the circle at x = 4.
    return {(width() - d) / 2, (height() - d) / 2, d, d};
}

QSize GlyphButton::sizeHint() const
{
    const int side = m_look.diameter + 2 * m_look.touchMargin;
    return {side, side};
}

bool GlyphButton::hitButton(const QPoint& pos) const
{
    // The whole widget, touch margin included, takes presses, not just the circle.
    return rect().contains(pos);
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity also dims the ring and the glyph painted after it.
    if (isDown()) p.setOpacity(m_look.pressedOpacity);
    // Shrinking by half a pixel keeps the 1 px ring, which is stroked centred on the path, inside
    // circleRect.
    const QRectF circle = QRectF(circleRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_look.border ? QPen(themeColor(*m_look.border), 1) : QPen(Qt::NoPen));
    p.setBrush(m_look.fill ? QBrush(themeColor(*m_look.fill)) : QBrush(Qt::NoBrush));
    if (m_look.fill || m_look.border) p.drawEllipse(circle);
    if (showsFocusRing(this)) paintFocusRing(p, circleRect(), m_look.diameter / 2.0, m_look.fill);
    p.setPen(themeColor(m_look.glyph));
    p.drawText(circleRect(), Qt::AlignCenter, text());
}

} // namespace hl
