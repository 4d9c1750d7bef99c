#pragma once

#include "scene/scene.h"
#include "theme/themes.h"

#include <QStringList>
#include <QStringView>

namespace hl {

/// Adds the illustration `kind` (one of the 59 pictures of the illustrated dials) centred at (cx, cy) with
/// unit `size`, in the colours of `tc`: one group translated to the centre whose default outline is `ink` at
/// 0.05 x size with round caps and joins. A kind that is not one of the 59 adds nothing; a size of 0
/// collapses the picture onto its centre. Returns the added group, or null.
Node* addIllustration(Node& parent, QStringView kind, double cx, double cy, double size,
                      const ThemePalette& tc);

/// The illustration `kind` alone on the face colour, at the size a full-face dial gives it (0.4 of the face
/// radius 490) and centred: a square of 500 units, or more where the picture reaches further, so that all of
/// it shows. An empty scene for a kind that is not one of the 59.
Scene illustrationPicture(QStringView kind, const ThemePalette& tc);

/// Whether `kind` names an illustration.
bool isIllustrationKind(QStringView kind);

/// Every illustration kind, pack by pack (animals, plants, tabernacle, symbols, creation).
QStringList illustrationKinds();

} // namespace hl
