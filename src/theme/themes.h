#pragma once

#include "calendar/liturgical.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

namespace hl {

/// The theme a first start shows, and the one every unknown key paints as.
inline constexpr QStringView kDefaultThemeKey = u"volcanic";

/// The nineteen colours of a theme. Solid colours are "#rrggbb" (lower case); `panel` is "rgba(r,g,b,a)".
struct ThemePalette {
    QString bg, bg2, bgEdge, face, ink, inkDim, inkFaint, line, hair, gold, goldDim, red, green, violet,
        winter, spring, summer, autumn, panel;

    /// The field of that name ("gold", "winter", ...), or nothing for a name the palette lacks.
    std::optional<QString> field(QStringView name) const;
    /// The field a feast or mark of that liturgical colour is painted in.
    const QString& feastColor(LiturgicalColor color) const;

    bool operator==(const ThemePalette&) const = default;
};

/// One palette field: its name and where it lives, so code that walks fields by name has one table to read.
struct PaletteField {
    const char* name;
    QString ThemePalette::*member;
};
std::span<const PaletteField> paletteFields();

struct ThemeEntry {
    QString key;
    /// The name and tagline in Simplified Chinese: the zh-CN catalogue's `theme.<key>` and `theme.<key>Tag`,
    /// read from there so the words live in one place. The interface shows names through the current
    /// language's catalogue instead, so these read that catalogue only when asked: listing the themes must
    /// not load a language nobody chose.
    QString name() const;
    QString tag() const;
    QString swatch;
    QString accent;
    bool isLight = false;
    QString group;
};

/// The 26 themes in picker order.
std::span<const ThemeEntry> themeList();
/// The five group keys in display order: classic, liturgical, nature, jewel, daynight.
std::span<const QString> themeGroups();
/// The theme row of `key`, or nothing.
const ThemeEntry* themeEntry(QStringView key);

/// The palette of `key`; every key the theme list lacks (empty, misspelt, from another version) gives
/// "volcanic".
const ThemePalette& getThemePalette(QStringView key);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

/// "#rrggbb" (the hash optional) to its three channels.
Rgb hexToRgb(QStringView hex);
/// Channels rounded half up, clamped to 0..255, as "#rrggbb".
QString rgbToHex(double r, double g, double b);
/// The linear mix of two solid colours; `t` is the share of `to`.
QString mixHex(QStringView from, QStringView to, double t);
/// "rgba(r,g,b,alpha)" with the alpha in its shortest decimal form.
QString hexToRgba(QStringView hex, double alpha);

/// The base colours a derived palette is built from; absent extras take the light or dark default.
struct ThemeBase {
    QString bg, ink, gold;
    bool isLight = false;
    std::optional<QString> red, green, violet;
};
ThemePalette derivePalette(const ThemeBase& base);

} // namespace hl
