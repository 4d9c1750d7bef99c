#pragma once

#include "util/enum_names.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

namespace hl {

/// The hour and minute marks around the face.
enum class Markers { None, Roman, Ticks, Quarter, Sketch };
/// The shape of the hands.
enum class Hands { Baton, Needle, Sketch };
/// What the middle of the face shows besides the verse: the digital time and date, or only the cross.
enum class Center { DigitalCross, Cross, Verse };
/// The calendar rings: at full width, at 0.62 of it, or none at all.
enum class Rings { Normal, Thin, Hidden };

template <> struct EnumNames<Markers> {
    static constexpr EnumName<Markers> table[] = {{Markers::None, "none"},       {Markers::Roman, "roman"},
                                                  {Markers::Ticks, "ticks"},     {Markers::Quarter, "quarter"},
                                                  {Markers::Sketch, "sketch"}};
};
template <> struct EnumNames<Hands> {
    static constexpr EnumName<Hands> table[] = {
        {Hands::Baton, "baton"}, {Hands::Needle, "needle"}, {Hands::Sketch, "sketch"}};
};
template <> struct EnumNames<Center> {
    static constexpr EnumName<Center> table[] = {
        {Center::DigitalCross, "digitalCross"}, {Center::Cross, "cross"}, {Center::Verse, "verse"}};
};
template <> struct EnumNames<Rings> {
    static constexpr EnumName<Rings> table[] = {
        {Rings::Normal, "normal"}, {Rings::Thin, "thin"}, {Rings::Hidden, "hidden"}};
};

/// The dial a first start shows, and the one every unknown id draws as.
inline constexpr QStringView kDefaultFaceKey = u"classic";

/// How the one dial renderer draws a dial. The last four fields are set only for catalogue dials; an empty
/// string means the field is absent.
struct FaceStyle {
    QString key;
    Markers markers = Markers::None;
    Hands hands = Hands::Baton;
    bool secondHand = false;
    Center center = Center::Cross;
    Rings rings = Rings::Normal;
    bool sketch = false;
    QString art;           ///< illustration kind drawn on the face
    QString emblem;        ///< glyph kind at twelve o'clock instead of the cross
    QString titleKey;      ///< message key of the dial's name, drawn on the face
    QString fixedVerseKey; ///< message key of the dial's own verse record

    bool operator==(const FaceStyle&) const = default;
};

/// One dial of the catalogue. Empty strings are absent fields.
struct DialEntry {
    QString id; ///< unique over the catalogue; what the settings keep as the current dial
    QString packId;
    QString nameKey;
    QString tagKey;        ///< core and apostle dials only
    QString emblem;        ///< apostle and festival dials only
    QString art;           ///< illustrated dials only
    QString fixedVerseKey; ///< every dial outside the core pack
};

struct DialPack {
    QString id;
    QString titleKey;
    std::vector<DialEntry> dials;
};

/// The five built-in styles: classic, minimal, rest, scripture, sketch.
std::span<const FaceStyle> faceStyles();
/// The built-in style of `key`; "classic" for a key the table lacks.
const FaceStyle& faceStyleOf(QStringView key);

/// The eight packs in catalogue order, 84 dials in all.
std::span<const DialPack> dialPacks();
/// Dial id -> entry over all 84 dials.
const QHash<QString, DialEntry>& dialIndex();
/// The entry of `id`; the first core dial, "classic", for an id the catalogue lacks.
const DialEntry& dialById(QStringView id);
/// The pack holding `id`, or null for an id in no pack.
const DialPack* packOfDial(QStringView id);
/// Every dial id, pack by pack in catalogue order.
const QStringList& allDialIds();

/// The style the renderer draws for dial `id`: a core dial's own style; an illustrated dial's full-face
/// "scripture" variant with hidden rings; an apostle or festival dial's thin-ringed "scripture" with its
/// emblem.
FaceStyle renderStyleOf(QStringView id);

} // namespace hl
