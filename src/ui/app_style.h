#pragma once

#include <QProxyStyle>

class QApplication;

namespace hl {

/// What Qt paints itself, in the interface's look: the scroll bars of the screens are a thin `line` bar
/// that shows where the page stands, with no arrows; Qt's own focus rectangles are not drawn, since every
/// control draws the interface's focus ring itself, and only for a keyboard user.
class AppStyle final : public QProxyStyle {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppStyle)

public:
    AppStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;

    static constexpr int kScrollBarWidth = 8;
    static constexpr int kMinSliderLength = 32;
};

/// Makes AppStyle the application's style (once; the application owns it).
void installAppStyle(QApplication& app);

} // namespace hl
