#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>

namespace hl {

/// Blends a capsule (every point within `radius` of the segment from `a` to `b`; a disc when they meet) of
/// one premultiplied colour straight into the pixels of `image` inside `clip`, in device pixels. Each pixel
/// takes the share of its square the shape covers, found from the straight edge nearest its centre, and is
/// blended as Qt's raster engine blends a coverage span (source over). `image` must be RGB32 or
/// ARGB32_Premultiplied.
///
/// A hand drawn so is one shape, in one pass over the rows it crosses: Qt draws it as a line and two discs,
/// each rasterised over its whole length before the clip is applied, several times the work each second.
void fillCapsule(QImage& image, const QRect& clip, QPointF a, QPointF b, double radius, QRgb color);

} // namespace hl
