/*
 * Painting and font helpers for the calendar's small controls. pixelFont and its label wrapper set
 * size, weight and letter spacing, and setTextColor writes one colour into a palette's text roles.
 * TextButton is a QAbstractButton that paints itself from a Look: an optional rounded fill and
 * border, the text elided to fit inside the padding, a focus ring or underline, and checked
 * colours. RoundedPanel paints only a rounded box behind its children. Both draw on half-pixel
 * rectangles and cap the corner radius at half the shorter side.
 */
#include "screens/calendar/calendar_widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace hl {

namespace {

bool isActivationKey(int key)
{
    // Covers Return and Enter; Space is left to QAbstractButton's own handling.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Half a pixel in, so 1 px lines fall on whole pixels.
QRectF lineRect(const QRect& r)
{
    return QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
}

double clampedRadius(double radius, const QRectF& r)
{
    // Stops opposite corners from overlapping: a radius of 20 on a box 30 px tall becomes 15,
    // which gives fully round ends.
    return std::min(radius, std::min(r.width(), r.height()) / 2);
}

} // namespace

QFont pixelFont(const QFont& base, int px, int weight, double letterSpacing)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(static_cast<QFont::Weight>(weight));
    // AbsoluteSpacing adds letterSpacing pixels to each character's advance.
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

void setLabelFont(QLabel* label, int px, int weight, double letterSpacing)
{
    label->setFont(pixelFont(label->font(), px, weight, letterSpacing));
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    // A label inside a button takes the button's roles, so it reads ButtonText.
    pal.setColor(QPalette::ButtonText, color);
    widget->setPalette(pal);
}

TextButton::TextButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Held down, the button fades a little; checked, a chip changes colour.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

void TextButton::setLook(const Look& look)
{
    m_look = look;
    // Only size and weight come from the look; letter spacing is reset to 0.
    setFont(pixelFont(font(), look.textPx, look.weight));
    // Size hints depend on the font and padding, so the layout must ask again.
    updateGeometry();
    update();
}

QSize TextButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const QMargins& p = m_look.padding;
    // Width is the text's advance plus side padding and 2 px: 60 px of text with 14 px on each
    // side gives 90 px.
    return {fm.horizontalAdvance(text()) + p.left() + p.right() + 2, fm.height() + p.top() + p.bottom()};
}

QSize TextButton::minimumSizeHint() const
{
    const QMargins& p = m_look.padding;
    // The minimum leaves out the text width, so a layout can shrink the button until paintEvent
    // elides the text.
    return {p.left() + p.right(), QFontMetrics(font()).height() + p.top() + p.bottom()};
}

void TextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Opacity applies to everything painted after it, fill and text alike.
    if (isDown()) p.setOpacity(m_look.pressedOpacity);
    // The checked colours are used only when checkedText is valid, so a checkable button without
    // them keeps its normal look.
    const bool checkedLook = isChecked() && m_look.checkedText.isValid();
    const QColor fill = checkedLook ? m_look.checkedFill : m_look.fill;
    const QColor border = checkedLook ? m_look.checkedBorder : m_look.border;
    const QColor ink = checkedLook ? m_look.checkedText : m_look.text;
    const QRectF box = lineRect(rect());
    const double radius = clampedRadius(m_look.radius, box);
    p.setPen(border.isValid() ? QPen(border, 1) : Qt::NoPen);
    p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
    // With neither fill nor border, no box is drawn.
    if (fill.isValid() || border.isValid()) p.drawRoundedRect(box, radius, radius);
    const QRect textBox = rect().marginsRemoved(m_look.padding);
    const QFontMetrics fm(font());
    const QString shown = fm.elidedText(text(), Qt::ElideRight, textBox.width());
    // Measured with the same text and flags as drawText, so the underline below falls under the
    // text actually shown.
    const QRect drawn = fm.boundingRect(textBox, static_cast<int>(m_look.align | Qt::AlignVCenter), shown);
    if (hasFocus()) {
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        if (!fill.isValid() && !border.isValid() && m_look.padding.isNull()) {
            // A bare link has no box to ring, so it is underlined instead.
            p.drawLine(QPointF(drawn.left(), drawn.bottom()), QPointF(drawn.right(), drawn.bottom()));
        } else {
            // The ring sits 1.5 px inside the box so the 2 px pen stays within the widget; its
            // radius shrinks by the same 1.5 px.
            const QRectF ring = box.adjusted(1.5, 1.5, -1.5, -1.5);
            const double r = clampedRadius(std::max(0.0, radius - 1.5), ring);
            p.drawRoundedRect(ring, r, r);
        }
    }
    p.setPen(ink);
    p.setFont(font());
    p.drawText(textBox, static_cast<int>(m_look.align | Qt::AlignVCenter), shown);
}

void TextButton::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is ignored, so holding Enter clicks only once.
    if (isActivationKey(event->key()) && !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

RoundedPanel::RoundedPanel(QWidget* parent)
    : QWidget(parent)
{
}

void RoundedPanel::setLook(const QColor& fill, const QColor& border, double radius)
{
    m_fill = fill;
    m_border = border;
    m_radius = radius;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
    p.setBrush(m_fill.isValid() ? QBrush(m_fill) : Qt::NoBrush);
    const QRectF box = lineRect(rect());
    const double r = clampedRadius(m_radius, box);
    // Drawn even when both colours are invalid, in which case nothing shows.
    p.drawRoundedRect(box, r, r);
}

} // namespace hl
