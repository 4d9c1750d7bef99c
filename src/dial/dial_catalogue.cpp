/*
 * Holds the dial catalogue as constant tables and expands them once, on first use, into face
 * styles, packs of dial entries and lookups by id. Each pack's rule supplies the id prefix and the
 * message-key patterns. Each row of that pack supplies its id and, for emblem or art packs, the
 * emblem or art kind. Every public lookup reads the one static Catalogue; faceStyleOf and dialById
 * fall back to the first style or dial for an unknown key. renderStyleOf joins both halves,
 * turning any dial id into the style it is drawn with.
 */
#include "dial/dial_catalogue.h"

#include <array>

namespace hl {

namespace {

// One face style per row. The key is also the id of the core dial of that name, since
// renderStyleOf looks up a core dial's style by its id.
struct StyleRow {
    const char* key;
    Markers markers;
    Hands hands;
    bool secondHand;
    Center center;
    Rings rings;
    bool sketch;
};

// The first row, "classic", is what faceStyleOf returns for an unknown key.
constexpr StyleRow kStyleRows[] = {
    {"classic", Markers::Roman, Hands::Baton, true, Center::DigitalCross, Rings::Normal, false},
    {"minimal", Markers::Quarter, Hands::Needle, false, Center::Cross, Rings::Hidden, false},
    {"rest", Markers::None, Hands::Needle, false, Center::Cross, Rings::Hidden, false},
    {"scripture", Markers::Ticks, Hands::Needle, false, Center::Verse, Rings::Thin, false},
    {"sketch", Markers::Sketch, Hands::Sketch, true, Center::DigitalCross, Rings::Normal, true},
};

// How a pack turns its rows into dial entries: the id prefix and the message namespaces of the dials.
struct PackRule {
    const char* id;
    const char* idPrefix;
    // For the festivals rule, row "easter" gives the name key "fest.easter.name".
    const char* nameNs; ///< name key = nameNs + row id + nameSuffix
    const char* nameSuffix;
    // For the core rule, "classic" gives the tag key "face.classicTag"; for apostles, "peter"
    // gives "apostleRole.peter".
    const char* tagNs; ///< tag key = tagNs + row id + tagSuffix; null: no tag
    const char* tagSuffix;
    const char* verseNs; ///< fixed verse key = verseNs + row id; null: the verse of the day
    // Nothing leaves both emblem and art empty. Emblem puts the row's extra into emblem, and Art
    // puts it into art.
    enum { Nothing, Emblem, Art } rowGives;
};

// Packs, and so allDialIds, follow this order. Keeping "core" first makes its first dial,
// "classic", the fallback of dialById.
constexpr PackRule kPackRules[] = {
    {"core", "", "face.", "", "face.", "Tag", nullptr, PackRule::Nothing},
    {"apostles", "apostle-", "apostle.", "", "apostleRole.", "", "apostleVerse.", PackRule::Emblem},
    {"festivals", "fest-", "fest.", ".name", nullptr, "", "festVerse.", PackRule::Emblem},
    {"animals", "animal-", "animal.", "", nullptr, "", "animalVerse.", PackRule::Art},
    {"plants", "plant-", "plant.", "", nullptr, "", "plantVerse.", PackRule::Art},
    {"tabernacle", "tab-", "tab.", "", nullptr, "", "tabVerse.", PackRule::Art},
    {"symbols", "sym-", "sym.", "", nullptr, "", "symVerse.", PackRule::Art},
    {"creation", "cre-", "cre.", "", nullptr, "", "creVerse.", PackRule::Art},
};

struct Row {
    const char* pack;
    const char* id;
    const char* extra; ///< the emblem or art kind, as the pack's rule says
};

// Where a row gives an art kind it is the row id itself, except for the days of creation.
constexpr Row kRows[] = {
    {"core", "classic", nullptr},
    {"core", "minimal", nullptr},
    {"core", "rest", nullptr},
    {"core", "scripture", nullptr},
    {"core", "sketch", nullptr},

    {"apostles", "peter", "keys"},
    {"apostles", "andrew", "saltire"},
    {"apostles", "jamesGreater", "shell"},
    {"apostles", "john", "chalice"},
    {"apostles", "philip", "breadcross"},
    {"apostles", "bartholomew", "knife"},
    {"apostles", "thomas", "square"},
    {"apostles", "matthew", "purse"},
    {"apostles", "jamesLess", "saw"},
    {"apostles", "thaddaeus", "boat"},
    {"apostles", "simon", "fish"},
    {"apostles", "matthias", "axe"},

    {"festivals", "epiphany", "star"},
    {"festivals", "ash", "cross"},
    {"festivals", "palm", "leaf"},
    {"festivals", "goodfri", "cross"},
    {"festivals", "easter", "sun"},
    {"festivals", "ascension", "star"},
    {"festivals", "pentecost", "flame"},
    {"festivals", "christmas", "star"},

    {"animals", "lamb", "lamb"},
    {"animals", "dove", "dove"},
    {"animals", "lion", "lion"},
    {"animals", "fish", "fish"},
    {"animals", "eagle", "eagle"},
    {"animals", "deer", "deer"},
    {"animals", "ox", "ox"},
    {"animals", "donkey", "donkey"},
    {"animals", "rooster", "rooster"},
    {"animals", "camel", "camel"},
    {"animals", "serpent", "serpent"},
    {"animals", "whale", "whale"},
    {"animals", "ram", "ram"},
    {"animals", "horse", "horse"},
    {"animals", "goat", "goat"},
    {"animals", "owl", "owl"},
    {"animals", "raven", "raven"},
    {"animals", "butterfly", "butterfly"},
    {"animals", "elephant", "elephant"},
    {"animals", "rabbit", "rabbit"},
    {"animals", "peacock", "peacock"},
    {"animals", "ark", "ark"},
    {"animals", "pig", "pig"},

    {"plants", "vine", "vine"},
    {"plants", "olive", "olive"},
    {"plants", "wheat", "wheat"},
    {"plants", "fig", "fig"},
    {"plants", "lily", "lily"},
    {"plants", "mustard", "mustard"},
    {"plants", "palm", "palm"},
    {"plants", "cedar", "cedar"},
    {"plants", "pomegranate", "pomegranate"},
    {"plants", "thorns", "thorns"},
    {"plants", "almond", "almond"},
    {"plants", "treeoflife", "treeoflife"},
    {"plants", "burningbush", "burningbush"},

    {"tabernacle", "arkcov", "arkcov"},
    {"tabernacle", "menorah", "menorah"},
    {"tabernacle", "incense", "incense"},
    {"tabernacle", "showbread", "showbread"},
    {"tabernacle", "laver", "laver"},
    {"tabernacle", "tablets", "tablets"},
    {"tabernacle", "shofar", "shofar"},
    {"tabernacle", "temple", "temple"},

    {"symbols", "crosslatin", "crosslatin"},
    {"symbols", "ichthys", "ichthys"},
    {"symbols", "chirho", "chirho"},
    {"symbols", "alphaomega", "alphaomega"},
    {"symbols", "anchor", "anchor"},
    {"symbols", "chalicebread", "chalicebread"},
    {"symbols", "loavesfish", "loavesfish"},
    {"symbols", "trinityshield", "trinityshield"},

    {"creation", "day1", "day1light"},
    {"creation", "day2", "day2firmament"},
    {"creation", "day3", "day3land"},
    {"creation", "day4", "day4lights"},
    {"creation", "day5", "day5fishbirds"},
    {"creation", "day6", "day6beasts"},
    {"creation", "day7", "day7rest"},
};
// Pins the table at 84 rows: 5 core, 12 apostles, 8 festivals, 23 animals, 13 plants, 8
// tabernacle, 8 symbols and 7 creation. Adding or removing a row fails the build until this count
// is changed too.
static_assert(std::size(kRows) == 84);

// A null pointer gives a null QString, so an absent extra leaves the entry's field empty.
QString latin(const char* s)
{
    return s ? QString::fromLatin1(s) : QString();
}

// index and packOf are both keyed by the full dial id; packOf holds the position in packs.
struct Catalogue {
    std::vector<FaceStyle> styles;
    std::vector<DialPack> packs;
    QHash<QString, DialEntry> index;
    QHash<QString, int> packOf;
    QStringList ids;
};

const Catalogue& catalogue()
{
    // A function-local static is initialised once, on the first call to any lookup, and C++ makes
    // that initialisation thread-safe.
    static const Catalogue c = [] {
        Catalogue out;
        // The four trailing empty braces leave FaceStyle's remaining fields default. renderStyleOf
        // sets art, emblem, titleKey and fixedVerseKey on copies.
        for (const StyleRow& s : kStyleRows)
            out.styles.push_back({latin(s.key),
                                  s.markers,
                                  s.hands,
                                  s.secondHand,
                                  s.center,
                                  s.rings,
                                  s.sketch,
                                  {},
                                  {},
                                  {},
                                  {}});
        for (const PackRule& rule : kPackRules) {
            DialPack pack{latin(rule.id), QStringLiteral("pack.") + latin(rule.id), {}};
            // Each pack scans all rows and keeps those naming it, so rows keep their table order
            // within a pack. A row naming no rule's id is never used.
            for (const Row& row : kRows) {
                if (qstrcmp(row.pack, rule.id) != 0) continue;
                const QString rowId = latin(row.id);
                DialEntry e;
                // For example, rule "animals" with row "lamb" gives id "animal-lamb", name key
                // "animal.lamb", no tag, fixed verse key "animalVerse.lamb" and art "lamb".
                e.id = latin(rule.idPrefix) + rowId;
                e.packId = pack.id;
                e.nameKey = latin(rule.nameNs) + rowId + latin(rule.nameSuffix);
                if (rule.tagNs) e.tagKey = latin(rule.tagNs) + rowId + latin(rule.tagSuffix);
                if (rule.verseNs) e.fixedVerseKey = latin(rule.verseNs) + rowId;
                if (rule.rowGives == PackRule::Emblem) e.emblem = latin(row.extra);
                if (rule.rowGives == PackRule::Art) e.art = latin(row.extra);
                pack.dials.push_back(e);
            }
            out.packs.push_back(std::move(pack));
        }
        for (int p = 0; p < static_cast<int>(out.packs.size()); ++p) {
            for (const DialEntry& e : out.packs[static_cast<size_t>(p)].dials) {
                // Duplicate ids are caught only where Q_ASSERT is active. Otherwise insert keeps
                // the later entry and ids lists the id twice.
                Q_ASSERT(!out.index.contains(e.id));
                out.index.insert(e.id, e);
                out.packOf.insert(e.id, p);
                out.ids << e.id;
            }
        }
        return out;
    }();
    return c;
}

} // namespace

std::span<const FaceStyle> faceStyles()
{
    // The span views the static catalogue, so it stays valid for the rest of the program.
    return catalogue().styles;
}

const FaceStyle& faceStyleOf(QStringView key)
{
    for (const FaceStyle& s : catalogue().styles)
        if (s.key == key) return s;
    // An unknown key falls back to the first row's style, "classic".
    return catalogue().styles.front();
}

std::span<const DialPack> dialPacks()
{
    return catalogue().packs;
}

const QHash<QString, DialEntry>& dialIndex()
{
    return catalogue().index;
}

const DialEntry& dialById(QStringView id)
{
    const Catalogue& c = catalogue();
    auto it = c.index.constFind(id.toString());
    // An unknown id falls back to the first dial of the first pack, the core "classic".
    return it != c.index.cend() ? *it : c.packs.front().dials.front();
}

const DialPack* packOfDial(QStringView id)
{
    const Catalogue& c = catalogue();
    auto it = c.packOf.constFind(id.toString());
    // Unlike dialById, an unknown id gives null here rather than a fallback.
    return it != c.packOf.cend() ? &c.packs[static_cast<size_t>(*it)] : nullptr;
}

const QStringList& allDialIds()
{
    return catalogue().ids;
}

FaceStyle renderStyleOf(QStringView id)
{
    const DialEntry& dial = dialById(id);
    // Because dialById falls back to "classic", an unknown id also renders in the classic style.
    if (dial.packId == u"core") return faceStyleOf(dial.id);
    // Every pack dial starts from the scripture style: ticks, needle hands, no second hand, a
    // verse in the centre and thin rings.
    FaceStyle style = faceStyleOf(u"scripture");
    if (!dial.art.isEmpty()) {
        // The illustration takes the whole face: no rings, four quarter marks, the default cross on top.
        style.markers = Markers::Quarter;
        style.rings = Rings::Hidden;
        style.art = dial.art;
    } else {
        // Emblem dials keep the scripture style's ticks and thin rings and add the row's emblem.
        style.emblem = dial.emblem;
    }
    // For example, "apostle-peter" gets the title key "apostle.peter" and the fixed verse key
    // "apostleVerse.peter".
    style.titleKey = dial.nameKey;
    style.fixedVerseKey = dial.fixedVerseKey;
    return style;
}

} // namespace hl
