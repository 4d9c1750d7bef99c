/*
 * Builds the text buttons' looks and draws them. The ButtonStyle factories start from the primary
 * look and change colours, weight, padding and kind. Button applies a style by setting its font,
 * checkability and size policy. It measures its wrapped text for its size hints and
 * height-for-width, and paints a card face, a focus ring and either the text or a turning arc
 * while busy. A looping 0–360 animation drives the arc and repaints on each value.
 */
#include "ui/button.h"

#include "ui/card.h"
#include "ui/focus_ring.h"
#include "ui/text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace hl {

// Horizontal padding is fixed at 14 px; only the vertical padding, text size and corner radius
// vary with the use.
ButtonStyle ButtonStyle::primary(double px, int padY, double radius)
{
    ButtonStyle s;
    s.textPx = px;
    s.padding = QMargins(14, padY, 14, padY);
    s.radius = radius;
    return s;
}

ButtonStyle ButtonStyle::destructive(double px, int padY, double radius)
{
    // Starts from primary so size, weight and padding match; only the colours change.
    ButtonStyle s = primary(px, padY, radius);
    s.text = ThemeColor::White;
    s.fill = ThemeColor::Red;
    return s;
}

ButtonStyle ButtonStyle::quiet(double px, int padY, double radius)
{
    ButtonStyle s = primary(px, padY, radius);
    s.kind = ButtonKind::Quiet;
    s.weight = metrics::kSemiBold;
    s.text = ThemeColor::Ink;
    // With no fill the quiet button shows only its outline, unless a caller sets a fill
    // afterwards.
    s.fill = std::nullopt;
    s.border = ThemeColor::Line;
    return s;
}

ButtonStyle ButtonStyle::link(ThemeColor color, double px, int weight)
{
    ButtonStyle s;
    s.kind = ButtonKind::Link;
    s.textPx = px;
    s.weight = weight;
    s.padding = QMargins(2, 2, 2, 2);
    s.radius = 6;
    s.text = color;
    s.fill = std::nullopt;
    s.align = Qt::AlignLeft;
    return s;
}

ButtonStyle ButtonStyle::pill()
{
    ButtonStyle s;
    s.kind = ButtonKind::Pill;
    s.textPx = metrics::kTextNote;
    s.weight = metrics::kRegular;
    s.padding = QMargins(14, 8, 14, 8);
    s.radius = metrics::kRadiusPill;
    s.text = ThemeColor::InkDim;
    s.fill = std::nullopt;
    s.border = ThemeColor::Line;
    return s;
}

Button::Button(const ButtonStyle& style, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The spinner's angle runs from 0 to 360 degrees every 800 ms, and a loop count of -1 repeats
    // it until setBusy(false) stops it.
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setDuration(kSpinMs);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Held down it fades; checked, a pill changes colour.
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
    setButtonStyle(style);
}

void Button::setButtonStyle(const ButtonStyle& style)
{
    m_style = style;
    // Only pills toggle; every other kind acts on a click alone.
    setCheckable(style.kind == ButtonKind::Pill);
    // Primary and quiet buttons may grow to what their row offers, while links and pills stay no
    // wider than their hint. The height is fixed but taken from heightForWidth, so wrapped text
    // gets its lines.
    QSizePolicy policy(style.kind == ButtonKind::Primary || style.kind == ButtonKind::Quiet
                           ? QSizePolicy::Preferred
                           : QSizePolicy::Maximum,
                       QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The font carries the style's size and weight; every later measurement uses it.
    setFont(styledFont(textStyle(style.textPx, style.text, style.weight), QFont()));
    // Makes layouts ask again for the size hints the new font and padding give.
    updateGeometry();
    update();
}

void Button::setBusy(bool busy)
{
    m_busy = busy;
    if (busy)
        m_spin.start();
    else
        m_spin.stop();
    update();
}

int Button::textFlags() const
{
    // Drawn centred vertically and wrapped; textHeight measures with the same horizontal alignment
    // and wrap.
    return static_cast<int>(m_style.align | Qt::AlignVCenter) | Qt::TextWordWrap;
}

int Button::textHeight(int width) const
{
    // Measured as it is drawn, wrapped at `width`, so the size asked for is the size the text takes.
    const QFontMetrics fm(font());
    // A 100000 px height leaves the text room to wrap, and the width is at least 1, so a zero or
    // negative width still measures.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, width), 100000),
                                    static_cast<int>(m_style.align) | Qt::TextWordWrap, text());
    // Empty text still gets one line's height.
    return std::max(fm.height(), r.height());
}

QSize Button::sizeHint() const
{
    const QMargins& p = m_style.padding;
    // Two pixels to spare, so a text measured in fractions never wraps at its own width.
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 2;
    // A 57.3 px text with primary padding gives 58 + 2 = 60 px of text width and 88 px overall;
    // the height is that text wrapped at 60 px plus 26.
    return {textWidth + p.left() + p.right(), textHeight(textWidth) + p.top() + p.bottom()};
}

QSize Button::minimumSizeHint() const
{
    // Narrower than its text it wraps, down to its longest word.
    const QFontMetricsF fm(font());
    double word = 0;
    // Splits on spaces only, so words joined by other characters count as one.
    for (const QString& w : text().split(u' ', Qt::SkipEmptyParts))
        word = std::max(word, fm.horizontalAdvance(w));
    const QMargins& p = m_style.padding;
    // Never wider than the hint, so a one-word text gets the same width as sizeHint.
    const int width =
        std::min(sizeHint().width(), static_cast<int>(std::ceil(word)) + 2 + p.left() + p.right());
    return {width, heightForWidth(width)};
}

int Button::heightForWidth(int width) const
{
    const QMargins& p = m_style.padding;
    // Removes the side padding before wrapping, then adds the top and bottom padding back.
    return textHeight(width - p.left() - p.right()) + p.top() + p.bottom();
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled button that keeps its text says so by fading; the spinner says it on its own.
    if (!isEnabled() && !m_busy) p.setOpacity(0.5);
    // Set after the disabled fade, so while held down the pressed opacity is the one used.
    if (isDown()) p.setOpacity(m_style.pressedOpacity);
    // Only a checkable button, in practice a pill, uses the checked colours.
    const bool checked = isCheckable() && isChecked();
    paintCard(p, rect(),
              {.fill = checked ? m_style.checkedFill : m_style.fill,
               .border = checked ? m_style.checkedBorder : m_style.border,
               .radius = m_style.radius});
    const QColor ink = themeColor(checked ? m_style.checkedText : m_style.text);
    // The ring goes on before the text or spinner, so they lie over it.
    if (showsFocusRing(this))
        paintFocusRing(p, rect(), m_style.radius, checked ? m_style.checkedFill : m_style.fill);
    if (m_busy) {
        const double s = kSpinnerPx;
        const QPointF c = QRectF(rect()).center();
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree, counter-clockwise for positive angles;
        // negating the angle makes the 270° arc turn clockwise as the animation advances.
        const int start = -static_cast<int>(m_spin.currentValue().toDouble() * 16);
        // A 20 px square centred on the button, shrunk by 1 px on each side.
        p.drawArc(QRectF(c.x() - s / 2 + 1, c.y() - s / 2 + 1, s - 2, s - 2), start, 270 * 16);
        // While busy, the text is not drawn at all.
        return;
    }
    p.setPen(ink);
    p.setFont(font());
    p.drawText(rect().marginsRemoved(m_style.padding), textFlags(), text());
}

void Button::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // Enabling or disabling repaints, so the half fade appears or goes.
    if (event->type() == QEvent::EnabledChange) update();
}

} // namespace hl
