// Path data from anywhere (a hand-edited dial, a conformance file) must parse to a finite path without
// undefined behaviour, however broken or extreme it is.

#include "scene/scene_render.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString d = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QPainterPath path = hl::parseSvgPath(d);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) std::abort();
    }
    // The cache and the chord flattening see the same data the painter would.
    (void)hl::cachedSvgPath(d);
    return 0;
}
