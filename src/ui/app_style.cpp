/*
 * Restyles what Qt draws on its own, on top of the Fusion style. Scroll bars become a thin rounded
 * handle with no arrows and no visible groove, and Qt's focus rectangle is skipped. pixelMetric
 * sets the bar's thickness and the handle's least length. subControlRect lays the handle and the
 * page areas out along the bar from the slider's range, page step and position, and
 * drawComplexControl paints only the handle it returns. installAppStyle puts the style on the
 * application once.
 */
#include "ui/app_style.h"

#include "ui/theme.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>

namespace hl {

// Everything not overridden below falls through to Fusion, the proxy's base style.
AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarWidth;
    case PM_ScrollBarSliderMin:
        return kMinSliderLength;
    // A scroll view keeps no gap between its content and its bar, and the bar does not overlap the
    // content.
    case PM_ScrollView_ScrollBarSpacing:
    case PM_ScrollView_ScrollBarOverlap:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // Focus rectangles draw nothing; every other primitive goes to the base style.
    if (element == PE_FrameFocusRect) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ScrollBar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The groove is the page itself; only the handle shows, 4 px wide with round ends.
    const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(2, 2, -2, -2);
    // An 8 px bar leaves a 4 px handle after the 2 px inset on each side; a bar 4 px or less
    // across leaves no area and nothing is drawn.
    if (handle.isEmpty()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(themeColor(ThemeColor::Line));
    // Half the shorter side makes the ends fully round: a 4 px wide handle gets r = 2.
    const double r = std::min(handle.width(), handle.height()) / 2.0;
    painter->drawRoundedRect(handle, r, r);
    painter->restore();
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                               const QWidget* widget) const
{
    // Only a scroll bar's slider option carries range, page step and position; anything else is
    // laid out by the base style.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = bar->rect;
    const bool vertical = bar->orientation == Qt::Vertical;
    const int length = vertical ? r.height() : r.width();
    const int range = bar->maximum - bar->minimum;
    int sliderLength = length;
    // The handle takes the page's share of the bar. A 400 px bar with range 0–300 and pageStep 100
    // gives 400*100/400 = 100 px. It is clamped to at least 32 px (or the whole bar if that is
    // shorter) and at most the bar. qint64 keeps length*pageStep from overflowing int; with no
    // range the handle fills the bar.
    if (range > 0)
        sliderLength = std::clamp(static_cast<int>(qint64(length) * bar->pageStep / (range + bar->pageStep)),
                                  std::min(kMinSliderLength, length), length);
    // Maps the position into the room left beside the handle, reversed for upside-down bars:
    // position 150 of 0–300 with 300 px of room gives 150.
    const int at = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                           length - sliderLength, bar->upsideDown);
    // Builds a rectangle along the bar's axis from an offset and a length, across the bar's whole
    // thickness.
    const auto span = [&](int from, int size) {
        return vertical ? QRect(r.x(), r.y() + from, r.width(), size)
                        : QRect(r.x() + from, r.y(), size, r.height());
    };
    switch (sub) {
    case SC_ScrollBarSlider:
        return span(at, sliderLength);
    // The page areas before and after the handle fill the rest of the bar between them.
    case SC_ScrollBarSubPage:
        return span(0, at);
    case SC_ScrollBarAddPage:
        return span(at + sliderLength, length - at - sliderLength);
    case SC_ScrollBarGroove:
        return r;
    default:
        // No arrows at the ends.
        return {};
    }
}

void installAppStyle(QApplication& app)
{
    // A second call finds AppStyle already installed and returns, so only one instance is created;
    // setStyle gives the application ownership of it.
    if (qobject_cast<AppStyle*>(QApplication::style())) return;
    Q_UNUSED(app);
    QApplication::setStyle(new AppStyle);
}

} // namespace hl
