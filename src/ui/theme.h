#pragma once

#include "calendar/liturgical.h"
#include "theme/themes.h"

#include <QColor>
#include <QPalette>

#include <array>

class QObject;

namespace hl {

class SettingsStore;

/// A colour of the theme by name: the nineteen palette fields, and two the screens derive from them.
enum class ThemeColor {
    Bg,
    Bg2,
    BgEdge,
    Face,
    Ink,
    InkDim,
    InkFaint,
    Line,
    Hair,
    Gold,
    GoldDim,
    Red,
    Green,
    Violet,
    Winter,
    Spring,
    Summer,
    Autumn,
    Panel,
    White, ///< text on a `red` fill, the same in every theme
    Focus, ///< every keyboard focus ring: `ink`, which stands out of every fill and face the screens use
};
inline constexpr std::size_t kThemeColorCount = static_cast<std::size_t>(ThemeColor::Focus) + 1;

/// The theme in force for the whole window: its palette as colours, made once when it is put in force.
///
/// Widgets read their colours from here by name, at paint time, so a change needs no forwarding: `apply`
/// sets the application palette from the same colours (Window `bg`, WindowText/Text/ButtonText `ink`, Base
/// `face`, Button/AlternateBase `bg2`, PlaceholderText `inkFaint`, Highlight `goldDim`, Link `gold`, Mid
/// `line`, Dark `hair`), and Qt delivers QEvent::PaletteChange to every widget. A widget whose look depends
/// on more than its paint (a rebuilt scene, a cached picture) redoes it in changeEvent. The dial's scene
/// keeps the colours as texts, for SVG: `palette()`.
class Theme final {
public:
    /// The theme in force; "volcanic" until the first `apply`.
    static const Theme& current();
    /// Puts `palette` in force: every widget receives QEvent::PaletteChange, also when the colours Qt knows
    /// of stay the same. Nothing happens when it is already in force.
    static void apply(const ThemePalette& palette);

    QColor color(ThemeColor name) const { return m_colors[static_cast<std::size_t>(name)]; }
    /// The colour as a palette text ("#rrggbb" or "rgba(...)"), for drawings made of scene nodes.
    QString text(ThemeColor name) const;
    const ThemePalette& palette() const { return m_palette; }
    bool isLight() const;
    /// The application palette made from these colours.
    QPalette qtPalette() const;

private:
    explicit Theme(const ThemePalette& palette);

    ThemePalette m_palette;
    std::array<QColor, kThemeColorCount> m_colors;
};

/// Theme::current().color(name).
inline QColor themeColor(ThemeColor name)
{
    return Theme::current().color(name);
}

/// The colour a feast or mark of `color` is painted in: the field of its name; `gold` for any other.
ThemeColor feastThemeColor(LiturgicalColor color);

/// Puts the theme of `store` in force now and whenever it changes, for as long as `context` lives.
void followStoreTheme(const SettingsStore& store, QObject* context);

} // namespace hl
