#pragma once

#include "calendar/reminder.h"
#include "theme/art_transform.h"
#include "theme/layers.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace hl {

/// Dial id -> placement of its illustration. A dial without an entry uses the designed placement.
using ArtXforms = std::map<QString, ArtTransform>;

/// The stored text of "layers": compact JSON, the keys in the record's order (the six known ones first, then
/// any kept from storage), each a JSON boolean.
QString layersToJson(const Layers& layers);

/// `base` with a stored "layers" text merged over it: every key of the stored object whose value is a JSON
/// boolean overrides the same key of `base`, or is appended after the others in the order the text lists it.
/// Keys with any other value are skipped. Nothing when the text is not a JSON object.
std::optional<Layers> mergeStoredLayers(const Layers& base, const QString& text);

/// The stored text of "artXforms": compact JSON object, dial ids in id order, each {"scale","offX","offY"}.
QString artXformsToJson(const ArtXforms& xforms);

/// A stored "artXforms" text read tolerantly: nothing when it is not a JSON object; an entry that is not an
/// object is dropped, and a field that is missing or not a number takes the designed value (1, 0, 0). The
/// values are returned as stored, not clamped.
std::optional<ArtXforms> artXformsFromJson(const QString& text);

/// A stored "reminders" text: nothing when it is not a JSON list; otherwise its object entries read one by
/// one with the tolerances of `remindersFromJson`.
std::optional<QList<Reminder>> remindersFromStoredJson(const QString& text);

} // namespace hl
