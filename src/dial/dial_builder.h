#pragma once

#include "calendar/traditions.h"
#include "dial/dial_catalogue.h"
#include "dial/geometry.h"
#include "scene/scene.h"
#include "util/enum_names.h"
#include "i18n/catalogue.h"
#include "theme/art_transform.h"
#include "theme/layers.h"
#include "theme/themes.h"

#include <QDateTime>

#include <optional>

namespace hl {

/// The parts of the dial a tap can land on.
enum class PickKind { Season, Month, Fest, Date, Week, Face, Prayer };
template <> struct EnumNames<PickKind> {
    static constexpr EnumName<PickKind> table[] = {{PickKind::Season, "season"}, {PickKind::Month, "month"},
                                                   {PickKind::Fest, "fest"},     {PickKind::Date, "date"},
                                                   {PickKind::Week, "week"},     {PickKind::Face, "face"},
                                                   {PickKind::Prayer, "prayer"}};
};

/// What a tap on a part of the dial reports.
struct PickRecord {
    PickKind kind = PickKind::Face;
    QString season; ///< for a season pick: the season key
    QString key;    ///< for a feast pick: the feast key

    bool operator==(const PickRecord&) const = default;
};

/// What a node of the dial's scene stands for (Node::role), for tools and tests that look for a part.
enum class DialRole {
    None,
    FaceDisc,
    RingOutline,
    ProgressPointer,
    FeastMark,
    Badge,
    Emblem,
    Illustration,
    Title,
    DigitalTime,
    Verse,
    PrayerMark,
    Hand,
    Hub,
};

/// A built dial: its scene, and the pick records its node tags index.
struct DialScene {
    Scene scene;
    std::vector<PickRecord> picks;

    /// Registers a record and returns the tag that stands for it.
    int addPick(PickRecord record);
    /// The record of a tag that pickAt answered, if any.
    std::optional<PickRecord> pickOf(std::optional<int> tag) const;
    /// The record a tap at `point` (in dial units) reports.
    std::optional<PickRecord> pickAt(QPointF point) const;
};

/// The font families the dial's texts are drawn in (Latin first, then the CJK faces), before the platform's
/// sans-serif.
const QStringList& dialFontFamilies();

/// Everything a dial is drawn from besides the current time.
struct DialInputs {
    ThemePalette tc = getThemePalette(kDefaultThemeKey);
    Layers layers = Layers::defaults();
    QDateTime viewDate; ///< the shown date: today, or a previewed day
    FaceStyle face = faceStyleOf(kDefaultFaceKey);
    int verseOffset = 0;   ///< added to the day's index into the verse list; a fixed verse ignores it
    bool bgFill = false;   ///< paint the whole square in `bg` first
    ArtTransform artXform; ///< placement of the illustration
    Translator translator; ///< the interface language's texts
    /// Which feasts the date ring marks and what the season ring shows.
    CalendarChoices calendar;
    /// The ring layout for these layers and this style, when the caller keeps it between redraws; computed
    /// from `layers` and `face.rings` when absent.
    std::optional<BandLayout> bands;
};

/// The ring layout a dial uses: the shown rings at 0.62 scale for thin-ringed styles, none for hidden ones.
BandLayout dialBandLayout(const Layers& layers, const FaceStyle& face);

/// The whole dial in the 1000 x 1000 drawing space, back to front, with pick records on its tappable parts.
/// The hands, the digital time and the prayer marks follow `now`; everything calendar-related follows
/// `inputs.viewDate`, except the date ring's badge, which marks the real today only.
DialScene buildDial(const DialInputs& inputs, const QDateTime& now);

/// Brings the hands of `dial` to `now`, leaving the rest as it is. The rest of a dial follows `now` only to
/// the minute, so for a dial built from the same inputs earlier in the same local minute the result equals
/// `buildDial(inputs, now)`; a live dial's second tick costs the hands alone.
void moveHands(DialScene& dial, const DialInputs& inputs, const QDateTime& now);

} // namespace hl
