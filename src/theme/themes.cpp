/*
 * Holds the built-in themes and builds their colour palettes from three static tables. kThemeRows
 * gives the picker order, swatch, accent, lightness and group of each theme. kExplicitPalettes
 * gives complete palettes for some themes, and kDerivedBases gives a few base colours from which
 * derivePalette computes the rest by mixing. tables and palettes turn these rows into Qt values
 * once, on first use, and the public lookups read those caches; an unknown key falls back to the
 * palette of kDefaultThemeKey.
 */
#include "theme/themes.h"

#include "util/css_color.h"

#include "i18n/catalogue.h"
#include "util/number_format.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hl {
namespace {

// Maps each palette field's name to its member. The order matters: each ExplicitRow lists its
// colours in this same order, and they are copied by index.
constexpr PaletteField kPaletteFields[] = {
    {"bg", &ThemePalette::bg},
    {"bg2", &ThemePalette::bg2},
    {"bgEdge", &ThemePalette::bgEdge},
    {"face", &ThemePalette::face},
    {"ink", &ThemePalette::ink},
    {"inkDim", &ThemePalette::inkDim},
    {"inkFaint", &ThemePalette::inkFaint},
    {"line", &ThemePalette::line},
    {"hair", &ThemePalette::hair},
    {"gold", &ThemePalette::gold},
    {"goldDim", &ThemePalette::goldDim},
    {"red", &ThemePalette::red},
    {"green", &ThemePalette::green},
    {"violet", &ThemePalette::violet},
    {"winter", &ThemePalette::winter},
    {"spring", &ThemePalette::spring},
    {"summer", &ThemePalette::summer},
    {"autumn", &ThemePalette::autumn},
    {"panel", &ThemePalette::panel},
};
// This count must match the 19 slots of ExplicitRow::colors, since colours are copied into fields
// by position.
static_assert(std::size(kPaletteFields) == 19);

struct ThemeRow {
    const char* key;
    const char* swatch;
    const char* accent;
    bool isLight;
    const char* group;
};

// The picker order; the group of each row is one of kGroups.
constexpr ThemeRow kThemeRows[] = {
    {"volcanic", "#16110f", "#e0703c", false, "classic"},
    {"deepspace", "#0e1322", "#c9a85e", false, "classic"},
    {"ivory", "#ece5d6", "#9c7a3e", true, "classic"},
    {"sakura", "#f6e2e6", "#c25a7a", true, "classic"},
    {"dawn", "#e3e8ef", "#3f618f", true, "classic"},
    {"advent", "#1a1326", "#b89bd9", false, "liturgical"},
    {"wine", "#241015", "#c8607a", false, "liturgical"},
    {"easter", "#f3ecd6", "#b8923a", true, "liturgical"},
    {"pentecost", "#221410", "#e2682f", false, "liturgical"},
    {"ordinary", "#e6ede0", "#4a7a4a", true, "liturgical"},
    {"forest", "#0f1a12", "#6fbf85", false, "nature"},
    {"moss", "#e7ede0", "#5a7a42", true, "nature"},
    {"ocean", "#0c1620", "#4f9fb0", false, "nature"},
    {"mist", "#e8ecef", "#5f7a8a", true, "nature"},
    {"desert", "#1c1610", "#cc9a52", false, "nature"},
    {"clay", "#efe4da", "#a5622f", true, "nature"},
    {"ruby", "#1e0d12", "#e0505a", false, "jewel"},
    {"sapphire", "#0d1220", "#6f8fd9", false, "jewel"},
    {"emerald", "#0b1a14", "#5fc090", false, "jewel"},
    {"amethyst", "#160f22", "#b89bd9", false, "jewel"},
    {"topaz", "#f2ead4", "#b8923a", true, "jewel"},
    {"onyx", "#101012", "#9aa0b0", false, "jewel"},
    {"midnight", "#0a0e1a", "#8a90c0", false, "daynight"},
    {"dusk", "#1a1420", "#c07a9a", false, "daynight"},
    {"snow", "#f2f4f7", "#5a78a0", true, "daynight"},
    {"parchment", "#f0e9d8", "#8a6a38", true, "daynight"},
};
static_assert(std::size(kThemeRows) == 26);

// The group order that themeGroups returns.
constexpr const char* kGroups[] = {"classic", "liturgical", "nature", "jewel", "daynight"};

// Hand-tuned palettes, used exactly as they stand; fields in the order of kPaletteFields.
struct ExplicitRow {
    const char* key;
    // colors[i] fills the member named by kPaletteFields[i].
    const char* colors[19];
};
constexpr ExplicitRow kExplicitPalettes[] = {
    {"volcanic",
     {"#16110f", "#201917", "#0b0807", "#1d1614", "#f2ebe5", "#9c8f86", "#6a5e56", "#473a33", "#332925",
      "#e0703c", "#a8542c", "#d8443a", "#5a9e70", "#9a6ab0", "#5a6ea0", "#5a9e68", "#d08a30", "#c0602c",
      "rgba(32,25,23,0.85)"}},
    {"deepspace",
     {"#0e1322", "#161d31", "#080b14", "#131a2b", "#e9edf7", "#8b94b2", "#59607e", "#36405f", "#28304a",
      "#c9a85e", "#90793f", "#d05a52", "#5a9e80", "#9a7ad0", "#5a78c0", "#5a9e88", "#c0a050", "#b07040",
      "rgba(22,29,49,0.86)"}},
    {"dawn",
     {"#eaeef3", "#dfe5ee", "#cdd6e1", "#f4f7fb", "#2b3440", "#5c6a7e", "#8e99a9", "#bfc9d6", "#d2dae4",
      "#3f618f", "#6a84aa", "#b5483f", "#3d7a55", "#6a4f8c", "#5a78b0", "#4a8a64", "#9a8030", "#9a5a2c",
      "rgba(244,247,251,0.92)"}},
    {"ivory",
     {"#f0ebe0", "#e8e0d0", "#d8cfc0", "#f5f2ea", "#3c2e18", "#6a5840", "#9a8870", "#c8b898", "#d8c8a8",
      "#7a5a28", "#9a7a48", "#782020", "#386838", "#6a3878", "#6878b0", "#4a8a58", "#9a7828", "#8a4818",
      "rgba(248,244,238,0.92)"}},
    {"sakura",
     {"#fbeef1", "#f6e2e7", "#ecd0d7", "#fdf5f7", "#4a2e38", "#8a5e6c", "#b58e99", "#e6c0ca", "#efd2d9",
      "#c25a7a", "#d488a0", "#c0405a", "#5a8a5e", "#9a5aa0", "#7a6ab0", "#5a9a64", "#c08a3a", "#c0703a",
      "rgba(253,245,247,0.92)"}},
    {"advent",
     {"#1a1326", "#241a33", "#100b1a", "#1f1530", "#ece6f5", "#9b8fb0", "#6a5e80", "#463a5f", "#322945",
      "#b89bd9", "#8a6fae", "#d05a72", "#6a9e80", "#b89bd9", "#6a78c0", "#6a9e78", "#c0a050", "#b07a8a",
      "rgba(36,26,51,0.86)"}},
    {"wine",
     {"#241015", "#311722", "#16080d", "#2c141b", "#f3e6ea", "#b08e98", "#7e5e68", "#5a3340", "#40232c",
      "#c8607a", "#9a4356", "#d8443a", "#6a9e70", "#a06ab0", "#7a6ab0", "#6a9e68", "#c08a40", "#c0602c",
      "rgba(49,23,34,0.86)"}},
    {"easter",
     {"#f3ecd6", "#ece2c8", "#ddd0b0", "#f8f3e4", "#3e3318", "#6e5c34", "#9c8a5e", "#cdb98c", "#ddcca0",
      "#b8923a", "#cba85e", "#9a3a2a", "#4a7a40", "#7a4f8c", "#5a78a0", "#4a8a50", "#9a7828", "#9a5a22",
      "rgba(248,243,228,0.92)"}},
    {"pentecost",
     {"#221410", "#2f1c15", "#140906", "#2a1812", "#f5e9e2", "#b09588", "#7e6256", "#5a3a2c", "#402a20",
      "#e2682f", "#a8542c", "#d8443a", "#5a9e70", "#9a6ab0", "#6a78b0", "#6a9e68", "#d08a30", "#c0602c",
      "rgba(47,28,21,0.86)"}},
    {"ordinary",
     {"#e6ede0", "#dce6d2", "#c8d4ba", "#f0f4ea", "#2c3826", "#586547", "#8a9a78", "#bdccae", "#d0dcc4",
      "#4a7a4a", "#6a9a68", "#a5443a", "#4a7a4a", "#6a5a8c", "#5a78a0", "#4a8a54", "#9a8030", "#9a5a2c",
      "rgba(240,244,234,0.92)"}},
};

// Inputs for derivePalette; a null red, green or violet takes derivePalette's light or dark
// default.
struct BaseRow {
    const char* key;
    const char* bg;
    const char* ink;
    const char* gold;
    bool isLight;
    const char* red;
    const char* green;
    const char* violet;
};
constexpr BaseRow kDerivedBases[] = {
    {"forest", "#0f1a12", "#e6f0e8", "#6fbf85", false, nullptr, "#6fbf85", nullptr},
    {"moss", "#e7ede0", "#2c3826", "#5a7a42", true, nullptr, nullptr, nullptr},
    {"ocean", "#0c1620", "#e2eef5", "#4f9fb0", false, nullptr, nullptr, nullptr},
    {"mist", "#e8ecef", "#333b42", "#5f7a8a", true, nullptr, nullptr, nullptr},
    {"desert", "#1c1610", "#f2e9db", "#cc9a52", false, nullptr, nullptr, nullptr},
    {"clay", "#efe4da", "#3e2e22", "#a5622f", true, nullptr, nullptr, nullptr},
    {"ruby", "#1e0d12", "#f5e2e6", "#d2687e", false, "#e0505a", nullptr, nullptr},
    {"sapphire", "#0d1220", "#e4e9f7", "#6f8fd9", false, nullptr, nullptr, "#8a9ad9"},
    {"emerald", "#0b1a14", "#e2f2ea", "#5fc090", false, nullptr, "#5fc090", nullptr},
    {"amethyst", "#160f22", "#ece4f5", "#b89bd9", false, nullptr, nullptr, "#b89bd9"},
    {"topaz", "#f2ead4", "#3e3318", "#b8923a", true, nullptr, nullptr, nullptr},
    {"onyx", "#101012", "#eceef2", "#9aa0b0", false, nullptr, nullptr, nullptr},
    {"midnight", "#0a0e1a", "#e6e9f2", "#8a90c0", false, nullptr, nullptr, "#8a90c0"},
    {"dusk", "#1a1420", "#f0e6ef", "#c07a9a", false, nullptr, nullptr, nullptr},
    {"snow", "#f2f4f7", "#2b3440", "#5a78a0", true, nullptr, nullptr, nullptr},
    {"parchment", "#f0e9d8", "#3a3220", "#8a6a38", true, nullptr, nullptr, nullptr},
};
// Every theme row needs either an explicit palette or a derived base; the assert compares counts
// only, not keys.
static_assert(std::size(kExplicitPalettes) + std::size(kDerivedBases) == std::size(kThemeRows));

std::optional<QString> optionalColor(const char* c)
{
    // Turns a null colour into nullopt, so derivePalette can tell "use the default" from a given
    // colour.
    return c ? std::optional<QString>(QString::fromLatin1(c)) : std::nullopt;
}

struct Tables {
    std::vector<ThemeEntry> themes;
    std::vector<QString> groups;
};

const Tables& tables()
{
    // A function-local static, initialised once on first call (C++ makes that initialisation
    // thread-safe); later calls return the same vectors, so the spans handed out stay valid.
    static const Tables t = [] {
        Tables out;
        for (const ThemeRow& r : kThemeRows)
            out.themes.push_back({QString::fromLatin1(r.key), QString::fromLatin1(r.swatch),
                                  QString::fromLatin1(r.accent), r.isLight, QString::fromLatin1(r.group)});
        for (const char* g : kGroups)
            out.groups.push_back(QString::fromLatin1(g));
        return out;
    }();
    return t;
}

const QHash<QString, ThemePalette>& palettes()
{
    // Explicit rows go in first, then derived ones; QHash::insert replaces an existing key, so a
    // key present in both tables would keep its derived palette.
    static const QHash<QString, ThemePalette> table = [] {
        QHash<QString, ThemePalette> out;
        for (const ExplicitRow& r : kExplicitPalettes) {
            ThemePalette p;
            // Copies by index through the member pointers, so r.colors[i] lands in
            // kPaletteFields[i].member.
            for (size_t i = 0; i < std::size(kPaletteFields); ++i)
                p.*(kPaletteFields[i].member) = QString::fromLatin1(r.colors[i]);
            out.insert(QString::fromLatin1(r.key), p);
        }
        for (const BaseRow& r : kDerivedBases) {
            const ThemeBase base{
                QString::fromLatin1(r.bg), QString::fromLatin1(r.ink), QString::fromLatin1(r.gold), r.isLight,
                optionalColor(r.red),      optionalColor(r.green),     optionalColor(r.violet)};
            out.insert(QString::fromLatin1(r.key), derivePalette(base));
        }
        return out;
    }();
    return table;
}

} // namespace

std::optional<QString> ThemePalette::field(QStringView name) const
{
    // A linear search over the field names; an unknown name gives nothing.
    for (const PaletteField& f : kPaletteFields)
        if (name == QLatin1String(f.name)) return this->*(f.member);
    return std::nullopt;
}

const QString& ThemePalette::feastColor(LiturgicalColor color) const
{
    // Gold, and any value not listed, falls through to the gold field.
    switch (color) {
    case LiturgicalColor::Red:
        return red;
    case LiturgicalColor::Green:
        return green;
    case LiturgicalColor::Violet:
        return violet;
    case LiturgicalColor::Gold:
        break;
    }
    return gold;
}

QString ThemeEntry::name() const
{
    // Looks up "theme." + key, e.g. "theme.ocean", through a Translator built for zh-CN.
    return Translator(u"zh-CN").t(QStringLiteral("theme.") + key);
}

QString ThemeEntry::tag() const
{
    // The same lookup with "Tag" appended, e.g. "theme.oceanTag".
    return Translator(u"zh-CN").t(QStringLiteral("theme.") + key + QStringLiteral("Tag"));
}

std::span<const PaletteField> paletteFields()
{
    return kPaletteFields;
}

std::span<const ThemeEntry> themeList()
{
    // Spans over the cached vectors, valid for the whole run.
    return tables().themes;
}

std::span<const QString> themeGroups()
{
    return tables().groups;
}

// A linear search that returns a pointer into the cache, or nullptr for an unknown key.
const ThemeEntry* themeEntry(QStringView key)
{
    for (const ThemeEntry& e : tables().themes)
        if (e.key == key) return &e;
    return nullptr;
}

const ThemePalette& getThemePalette(QStringView key)
{
    const QHash<QString, ThemePalette>& table = palettes();
    auto it = table.constFind(key.toString());
    if (it != table.cend()) return *it;
    // An unknown key falls back to the default theme; this dereference relies on kDefaultThemeKey
    // being one of the table's keys.
    return *table.constFind(kDefaultThemeKey.toString());
}

Rgb hexToRgb(QStringView hex)
{
    // Accepts hex with or without a leading "#", adding it when it is missing, so "ffffff" and
    // "#ffffff" both read as 255, 255, 255.
    const QColor c = hex.startsWith(u'#') ? cssColor(hex) : cssColor(u'#' + hex.toString());
    return {c.red(), c.green(), c.blue()};
}

QString rgbToHex(double r, double g, double b)
{
    auto channel = [](double v) {
        // Halves round up (127.5 -> 128), as the derived palettes were tuned with.
        const int n = std::clamp(static_cast<int>(std::floor(v + 0.5)), 0, 255);
        // Two lowercase hex digits, zero-padded, e.g. 10 gives 0a; values were clamped first, so
        // 300 gives ff and -4 gives 00.
        return QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0'));
    };
    return QLatin1Char('#') + channel(r) + channel(g) + channel(b);
}

QString mixHex(QStringView from, QStringView to, double t)
{
    const Rgb a = hexToRgb(from);
    const Rgb b = hexToRgb(to);
    // Each channel is mixed linearly: t 0 gives from and t 1 gives to. Mixing #000000 toward
    // #ffffff at 0.5 gives 127.5 per channel, which rounds up to 128, giving #808080.
    return rgbToHex(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
}

QString hexToRgba(QStringView hex, double alpha)
{
    const Rgb c = hexToRgb(hex);
    // Channels come from hexToRgb, and alpha is formatted by shortestNumber.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.r).arg(c.g).arg(c.b).arg(shortestNumber(alpha));
}

// Every other colour is derived from bg, ink and gold by mixing toward black, white or each other;
// the light flag picks the ratios and the fixed defaults.
ThemePalette derivePalette(const ThemeBase& base)
{
    static const QString white = QStringLiteral("#ffffff");
    static const QString black = QStringLiteral("#000000");
    const QString& bg = base.bg;
    const QString& ink = base.ink;
    const bool light = base.isLight;
    ThemePalette p;
    p.bg = bg;
    // Light themes darken the second background by 6 %, dark ones lighten it by 6 %.
    p.bg2 = light ? mixHex(bg, black, 0.06) : mixHex(bg, white, 0.06);
    // The edge darkens in both cases, far more on dark themes (40 % against 12 %).
    p.bgEdge = light ? mixHex(bg, black, 0.12) : mixHex(bg, black, 0.4);
    p.face = light ? mixHex(bg, white, 0.4) : mixHex(bg, white, 0.03);
    p.ink = ink;
    // The dim inks move ink 42 % and 62 % toward bg, so they fade into the background on either
    // kind of theme.
    p.inkDim = mixHex(ink, bg, 0.42);
    p.inkFaint = mixHex(ink, bg, 0.62);
    // Line and hair move from bg toward ink; hair moves less, so it is the fainter of the two.
    p.line = mixHex(bg, ink, light ? 0.28 : 0.22);
    p.hair = mixHex(bg, ink, light ? 0.16 : 0.12);
    p.gold = base.gold;
    p.goldDim = mixHex(base.gold, bg, 0.35);
    // A colour given in the base wins; otherwise the light or dark default is used.
    p.red = base.red.value_or(QLatin1String(light ? "#a5443a" : "#d8443a"));
    p.green = base.green.value_or(QLatin1String(light ? "#4a7a4a" : "#5a9e70"));
    p.violet = base.violet.value_or(QLatin1String(light ? "#6a5a8c" : "#9a6ab0"));
    // The four season colours are fixed per lightness and never taken from the base.
    p.winter = QLatin1String(light ? "#5a78a0" : "#6a78b0");
    p.spring = QLatin1String(light ? "#4a8a54" : "#6a9e68");
    p.summer = QLatin1String(light ? "#9a8030" : "#d08a30");
    p.autumn = QLatin1String(light ? "#9a5a2c" : "#c0602c");
    // Reads p.face or p.bg2, so it has to come after both are set: alpha 0.92 over the face for
    // light themes, 0.86 over bg2 for dark ones.
    p.panel = light ? hexToRgba(p.face, 0.92) : hexToRgba(p.bg2, 0.86);
    return p;
}

} // namespace hl
