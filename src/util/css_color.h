#pragma once

#include <QColor>
#include <QStringView>

namespace hl {

/// A palette colour string as a QColor: "#rgb", "#rrggbb", "#rrggbbaa" (alpha last, as CSS writes it),
/// "rgb(r,g,b)" and "rgba(r,g,b,a)". "none", "transparent" and anything unreadable give a transparent colour.
QColor cssColor(QStringView text);

/// `color` with a two-hex-digit alpha appended, the way a few overlays tint a palette colour ("#e0703c" +
/// 0x33).
QString withAlpha(QStringView color, int alpha);

} // namespace hl
