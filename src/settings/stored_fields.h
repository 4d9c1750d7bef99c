#pragma once

#include "calendar/reminder.h"
#include "calendar/traditions.h"
#include "dial/dial_catalogue.h"
#include "theme/art_transform.h"
#include "theme/layers.h"
#include "theme/themes.h"

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QPoint>
#include <QString>

#include <map>
#include <optional>
#include <span>

namespace hl {

/// Dial id -> placement of its illustration. A dial without an entry uses the designed placement.
using ArtXforms = std::map<QString, ArtTransform>;

/// Every user choice and the user's reminders. Only SettingsStore changes it.
struct Settings {
    QString themeKey = kDefaultThemeKey.toString(); ///< not validated: unknown paints as the default
    QString faceKey = kDefaultFaceKey.toString();   ///< not validated: unknown draws as the default
    ArtXforms artXforms;                                       ///< each within the ArtTransform ranges
    Layers layers = Layers::defaults();
    QDateTime viewDate;        ///< the day the dial shows; not stored
    bool randomFace = false;   ///< a new random dial each day
    QString randomFaceDate;    ///< YYYY-MM-DD of the last pick, or empty
    QList<Reminder> reminders; ///< in order of creation
    /// The church tradition's stored word, kept as stored: one this version does not know shows the Western
    /// calendar (see calendarChoices) and is written back unchanged.
    QString tradition = enumName(Tradition::Western);
    bool moreFeasts = false;
    SeasonRing seasonRing = SeasonRing::Nature;
    Hemisphere hemisphere = Hemisphere::North;
    /// Reminders ring while the window is closed (the reminder agent runs while one notifies).
    bool remindersWhenClosed = true;
    /// The dial alone on the desktop instead of the window; the next start opens as it was left.
    bool deskMode = false;
    int deskSize = kDeskSizeDefault; ///< the desk dial's side in px, kDeskSizeMin..kDeskSizeMax
    /// The desk dial's top left corner on the desktop; none until it is first moved or resized.
    std::optional<QPoint> deskPlace;
    bool deskAbove = false;              ///< the desk dial stays above other windows
    int deskOpacity = kDeskOpacities[0]; ///< percent, one of kDeskOpacities

    static constexpr int kDeskSizeMin = 160;
    static constexpr int kDeskSizeMax = 600;
    static constexpr int kDeskSizeDefault = 300;
    static constexpr int kDeskOpacities[] = {100, 85, 70, 50};

    bool operator==(const Settings&) const = default;
};

/// How the church year is kept and shown under `settings`; an unknown tradition reads as Western.
CalendarChoices calendarChoices(const Settings& settings);

/// One bit per field of Settings, to say which fields an update changed.
enum class SettingsField {
    Theme = 1 << 0,
    Face = 1 << 1,
    ArtXforms = 1 << 2,
    Layers = 1 << 3,
    ViewDate = 1 << 4,
    RandomFace = 1 << 5,
    RandomFaceDate = 1 << 6,
    Reminders = 1 << 7,
    Tradition = 1 << 8,
    MoreFeasts = 1 << 9,
    SeasonRing = 1 << 10,
    Hemisphere = 1 << 11,
    RemindersWhenClosed = 1 << 12,
    DeskMode = 1 << 13,
    DeskSize = 1 << 14,
    DeskPlace = 1 << 15,
    DeskAbove = 1 << 16,
    DeskOpacity = 1 << 17,
};
Q_DECLARE_FLAGS(SettingsFields, SettingsField)
Q_DECLARE_OPERATORS_FOR_FLAGS(SettingsFields)
/// The fields that change which feasts and seasons are shown.
inline constexpr SettingsFields kCalendarFields = SettingsField::Tradition | SettingsField::MoreFeasts |
                                                  SettingsField::SeasonRing | SettingsField::Hemisphere;

/// One field of Settings: its flag, its storage key (null for a field that is not stored), how two settings
/// compare on it, how its stored text is taken in at start-up and how it is written.
struct StoredField {
    SettingsField flag;
    const char* key;
    bool (*same)(const Settings& a, const Settings& b);
    /// Takes the stored text into `s` when it is usable; otherwise leaves the field as it is.
    void (*load)(Settings& s, const QString& text);
    QString (*save)(const Settings& s);
};

/// Every field of Settings; an action that writes several writes them in this order.
std::span<const StoredField> storedFields();
/// The fields in which `a` and `b` differ.
SettingsFields differences(const Settings& a, const Settings& b);

/// The stored text of "deskPlace": compact JSON {"x","y"}; and the point such a text names, nothing when it
/// is not one (a missing, fractional or far-off coordinate).
QString deskPlaceToJson(QPoint place);
std::optional<QPoint> deskPlaceFromJson(const QString& text);

/// `xform` with `scale` in 0.5..1.9 and each offset in -0.5..0.5.
ArtTransform clampArtTransform(ArtTransform xform);

/// The stored text of "layers": compact JSON, the six known keys in order (each a boolean, or the text a
/// stored record gave it), then the unknown keys kept from storage.
QString layersToJson(const Layers& layers);
/// `base` with a stored "layers" text merged over it as JavaScript spreads one object over another: each
/// stored key overrides the same key of `base` (a value counts as on when it is truthy and keeps its text),
/// unknown keys are appended in stored order. Nothing when the text is not a JSON object.
std::optional<Layers> mergeStoredLayers(const Layers& base, const QString& text);

/// The stored text of "artXforms": compact JSON object, dial ids in id order, each {"scale","offX","offY"}.
QString artXformsToJson(const ArtXforms& xforms);
/// A stored "artXforms" text read tolerantly: nothing when it is not a JSON object; an entry that is not an
/// object is dropped, and a field that is missing or not a number takes the designed value (1, 0, 0). The
/// values are returned as stored, not clamped.
std::optional<ArtXforms> artXformsFromJson(const QString& text);

} // namespace hl
