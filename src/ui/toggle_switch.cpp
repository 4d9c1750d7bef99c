#include "ui/toggle_switch.h"

#include "ui/animated_value.h"
#include "ui/focus_ring.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace hl {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
    , m_position(new AnimatedValue(0, this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kWidth, kHeight);
    updateOnChange(this, {m_position});
    // A change made elsewhere (the store, the keyboard) shows as the same glide as a click; a switch not yet
    // on screen simply stands where it belongs.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (isVisible())
            m_position->animateTo(on ? 1 : 0, kGlideMs);
        else
            m_position->setValue(on ? 1 : 0);
    });
}

QSize ToggleSwitch::sizeHint() const
{
    return {kWidth, kHeight};
}

bool ToggleSwitch::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = std::clamp(m_position->value(), 0.0, 1.0);
    const QColor on = themeColor(ThemeColor::Gold);
    const QColor off = themeColor(ThemeColor::Line);
    // The thumb is the lightest colour of the palette: the text colour on a dark theme, the page on a light
    // one, so it stands out of both tracks.
    const QColor thumb = themeColor(Theme::current().isLight() ? ThemeColor::Bg : ThemeColor::Ink);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double r = track.height() / 2;
    const auto mix = [t](double from, double to) { return from + (to - from) * t; };
    const QColor fill = QColor::fromRgbF(mix(off.redF(), on.redF()), mix(off.greenF(), on.greenF()),
                                         mix(off.blueF(), on.blueF()), mix(off.alphaF(), on.alphaF()));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, r, r);
    const double inset = 2;
    const double d = height() - 2 * inset;
    const double x = inset + t * (width() - 2 * inset - d);
    p.setBrush(thumb);
    p.drawEllipse(QRectF(x, inset, d, d));
    if (showsFocusRing(this)) paintFocusRing(p, rect(), r, t >= 0.5 ? ThemeColor::Gold : ThemeColor::Line);
}

} // namespace hl
