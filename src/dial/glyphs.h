#pragma once

#include "scene/scene.h"

#include <QStringView>

namespace hl {

/// Adds the glyph `kind` (one of the 21 line icons: cross, sunrise, sunset, moon, snow, leaf, star, flame,
/// sun, keys, saltire, shell, chalice, breadcross, knife, square, purse, saw, boat, fish, axe) centred at (x,
/// y), filling a `size` square, in `color`. Stroked glyphs use a width of 0.13 x size; moon, star and flame
/// are filled. A kind that is not one of these adds nothing. Returns the added group, or null.
Node* addGlyph(Node& parent, QStringView kind, double x, double y, double size, const QString& color);

/// Whether `kind` names a glyph.
bool isGlyphKind(QStringView kind);

} // namespace hl
