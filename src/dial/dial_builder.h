#pragma once

#include "dial/dial_catalogue.h"
#include "dial/geometry.h"
#include "scene/scene.h"
#include "i18n/catalogue.h"
#include "theme/art_transform.h"
#include "theme/layers.h"
#include "theme/themes.h"

#include <QDateTime>

#include <optional>

namespace hl {

/// Everything a dial is drawn from besides the current time.
struct DialInputs {
    ThemePalette tc = getThemePalette(u"volcanic");
    Layers layers = Layers::defaults();
    QDateTime viewDate; ///< the shown date: today, or a previewed day
    FaceStyle face = faceStyleOf(u"classic");
    int verseOffset = 0;   ///< added to the day's index into the verse list; a fixed verse ignores it
    bool bgFill = false;   ///< paint the whole square in `bg` first
    ArtTransform artXform; ///< placement of the illustration
    Translator translator; ///< the interface language's texts
    /// The ring layout for these layers and this style, when the caller keeps it between redraws; computed
    /// from `layers` and `face.rings` when absent.
    std::optional<BandLayout> bands;
};

/// The ring layout a dial uses: the shown rings at 0.62 scale for "thin" styles, none for "hidden" ones.
BandLayout dialBandLayout(const Layers& layers, const FaceStyle& face);

/// The whole dial in the 1000 x 1000 drawing space, back to front, with pick records on its tappable parts.
/// The hands, the digital time and the prayer marks follow `now`; everything calendar-related follows
/// `inputs.viewDate`, except the date ring's badge, which marks the real today only.
Scene buildDial(const DialInputs& inputs, const QDateTime& now);

} // namespace hl
