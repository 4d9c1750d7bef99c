#pragma once

#include <QPainter>
#include <QRegion>

namespace hl {

/// Runs `paint` once for each rectangle of `region`, with the painter clipped to that rectangle alone.
///
/// Under a clip of several rectangles Qt's raster engine fills by spans and, past a hundred or so of them,
/// hands them to its thread pool: a second's repaint of the few rectangles the hands cover woke two threads
/// several times over, each fill a round of futexes, which cost more than the pixels. Under one rectangle Qt
/// stays on its straight memory fills and copies, on this thread.
///
/// A single rectangle is clipped to as well: what paints through the scene painter passes by the shapes
/// outside it.
template <class Paint> void paintRectByRect(QPainter& painter, const QRegion& region, Paint&& paint)
{
    for (const QRect& r : region) {
        painter.setClipRect(r);
        paint();
    }
    painter.setClipping(false);
}

} // namespace hl
