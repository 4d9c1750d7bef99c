/*
 * Watches every application event through a filter to record whether keys or a pointer were used
 * last, in one file-level flag that showsFocusRing reads. The painting side picks a ring colour by
 * contrast: translucent colours are blended onto an opaque backing, relative luminance is computed
 * per channel, and focusRingColor tries candidates in order until one reaches 3:1 against what
 * lies behind.
 */
#include "ui/focus_ring.h"

#include "ui/metrics.h"
#include "ui/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace hl {

namespace {

// Written only by InputModality::set; read by isKeyboardInUse and showsFocusRing.
bool g_keyboardInUse = false;

class InputModality final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        // A key that a shortcut takes (F1, Ctrl+,) comes only as the override asked before it.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // A modifier alone is no sign of working with the keys (it may go with a click).
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
                set(true);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            set(false);
            break;
        default:
            break;
        }
        // The filter only watches: every event still reaches its target.
        return false;
    }

private:
    static void set(bool keyboard)
    {
        // Repaints only when the mode really flips, not on every key or click.
        if (keyboard == g_keyboardInUse) return;
        g_keyboardInUse = keyboard;
        // Only the focused widget can show a ring, so it alone is redrawn.
        if (QWidget* focus = QApplication::focusWidget()) focus->update();
    }
};

} // namespace

void trackInputModality(QCoreApplication& app)
{
    static const QString kName = QStringLiteral("inputModality");
    // The tracker is recognised by its object name among the application's direct children, so a
    // second call returns before installing another filter.
    if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* tracker = new InputModality(&app);
    tracker->setObjectName(kName);
    app.installEventFilter(tracker);
}

bool isKeyboardInUse()
{
    return g_keyboardInUse;
}

bool showsFocusRing(const QWidget* widget)
{
    return g_keyboardInUse && widget->hasFocus();
}

namespace {

// Blends by front's alpha and ignores back's, giving an opaque colour: white at alpha 0.5 over
// black gives grey at 0.5 per channel.
QColor over(const QColor& front, const QColor& back)
{
    const double a = front.alphaF();
    const auto mix = [a](double f, double b) { return f * a + b * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(front.redF(), back.redF())),
                            static_cast<float>(mix(front.greenF(), back.greenF())),
                            static_cast<float>(mix(front.blueF(), back.blueF())));
}

double luminance(const QColor& c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

constexpr double kLeastContrast = 3.0;

} // namespace

double contrastRatio(const QColor& front, const QColor& back)
{
    // A translucent background is first laid over black so both colours are opaque.
    const QColor opaqueBack = back.alpha() < 255 ? over(back, Qt::black) : back;
    const double a = luminance(over(front, opaqueBack));
    const double b = luminance(opaqueBack);
    // The 0.05 added to both keeps the ratio finite: white on black gives 1.05 / 0.05 = 21, equal
    // colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor focusRingColor(const QColor& background)
{
    const QColor bg = themeColor(ThemeColor::Bg);
    // A translucent fill is judged as it looks over the window's bg.
    const QColor behind = background.alpha() < 255 ? over(background, bg) : background;
    for (const QColor& c : {themeColor(ThemeColor::Focus), bg})
        if (contrastRatio(c, behind) >= kLeastContrast) return over(c, behind);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie black wins.
    return contrastRatio(black, behind) >= contrastRatio(white, behind) ? black : white;
}

void paintFocusRing(QPainter& painter, const QRectF& area, double radius, std::optional<ThemeColor> on)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Opacity is forced to 1 so a caller's faded painter does not dim the ring; save and restore
    // keep the caller's state.
    painter.setOpacity(1);
    const double w = metrics::kFocusRingWidth;
    // Inset by half the pen width so the whole stroke stays inside area.
    const QRectF ring = area.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    // The radius shrinks by the same half width so the stroke follows the outer curve, and is
    // capped at half the shorter side: with width 2, a 24 px tall area with radius 12 gives a 22
    // px ring with radius 11.
    const double r = std::clamp(radius - w / 2, 0.0, std::min(ring.width(), ring.height()) / 2);
    painter.setPen(QPen(on ? focusRingColor(themeColor(*on)) : themeColor(ThemeColor::Focus), w));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, r, r);
    painter.restore();
}

} // namespace hl
