#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

namespace hl {

/// How the one dial renderer draws a dial. The last four fields are set only for catalogue dials; an empty
/// string means the field is absent.
struct FaceStyle {
    QString key;
    QString markers; ///< "roman", "ticks", "quarter", "sketch"; any other value draws no marks
    QString hands;   ///< "baton", "needle", "sketch"; any other value draws batons
    bool secondHand = false;
    QString center; ///< "digitalCross", "cross", "verse"
    QString rings;  ///< "normal", "thin" (bands x 0.62) or "hidden" (no calendar ring at all)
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
