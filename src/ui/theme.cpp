#include "ui/theme.h"

#include "settings/settings_store.h"
#include "util/css_color.h"

#include <QApplication>
#include <QWidget>

#include <optional>

namespace hl {

namespace {

// Each palette field with the name it goes by; White and Focus follow.
constexpr std::pair<ThemeColor, QString ThemePalette::*> kFieldOf[] = {
    {ThemeColor::Bg, &ThemePalette::bg},
    {ThemeColor::Bg2, &ThemePalette::bg2},
    {ThemeColor::BgEdge, &ThemePalette::bgEdge},
    {ThemeColor::Face, &ThemePalette::face},
    {ThemeColor::Ink, &ThemePalette::ink},
    {ThemeColor::InkDim, &ThemePalette::inkDim},
    {ThemeColor::InkFaint, &ThemePalette::inkFaint},
    {ThemeColor::Line, &ThemePalette::line},
    {ThemeColor::Hair, &ThemePalette::hair},
    {ThemeColor::Gold, &ThemePalette::gold},
    {ThemeColor::GoldDim, &ThemePalette::goldDim},
    {ThemeColor::Red, &ThemePalette::red},
    {ThemeColor::Green, &ThemePalette::green},
    {ThemeColor::Violet, &ThemePalette::violet},
    {ThemeColor::Winter, &ThemePalette::winter},
    {ThemeColor::Spring, &ThemePalette::spring},
    {ThemeColor::Summer, &ThemePalette::summer},
    {ThemeColor::Autumn, &ThemePalette::autumn},
    {ThemeColor::Panel, &ThemePalette::panel},
};
static_assert(std::size(kFieldOf) + 2 == kThemeColorCount, "every palette field has its name");

constexpr QRgb kWhite = 0xffffffff;

// Replaced in place, so a reference to the theme in force always reads the one in force.
std::optional<Theme>& inForce()
{
    static std::optional<Theme> theme;
    return theme;
}

} // namespace

Theme::Theme(const ThemePalette& palette)
    : m_palette(palette)
{
    for (const auto& [name, field] : kFieldOf)
        m_colors[static_cast<std::size_t>(name)] = cssColor(palette.*field);
    m_colors[static_cast<std::size_t>(ThemeColor::White)] = QColor::fromRgba(kWhite);
    m_colors[static_cast<std::size_t>(ThemeColor::Focus)] = color(ThemeColor::Ink);
}

const Theme& Theme::current()
{
    std::optional<Theme>& theme = inForce();
    if (!theme) theme.emplace(Theme(getThemePalette(kDefaultThemeKey)));
    return *theme;
}

void Theme::apply(const ThemePalette& palette)
{
    std::optional<Theme>& theme = inForce();
    if (theme && theme->m_palette == palette) return;
    const QPalette before = current().qtPalette();
    theme.emplace(Theme(palette));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    const QPalette after = theme->qtPalette();
    QApplication::setPalette(after);
    // Qt hands the new palette down from the windows only once its event loop runs; the theme is in force
    // before that too (at start, and where nothing runs the loop), so the windows are told here, and each
    // passes it on to its widgets.
    QEvent appChange(QEvent::ApplicationPaletteChange);
    for (QWidget* w : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(w, &appChange);
    // Two themes may share every colour Qt has a role for and differ in the rest; the widgets hear of it
    // all the same.
    if (after == before) {
        QEvent change(QEvent::PaletteChange);
        for (QWidget* w : QApplication::allWidgets())
            QCoreApplication::sendEvent(w, &change);
    }
}

QString Theme::text(ThemeColor name) const
{
    for (const auto& [n, field] : kFieldOf)
        if (n == name) return m_palette.*field;
    return name == ThemeColor::White ? QStringLiteral("#ffffff") : m_palette.ink;
}

bool Theme::isLight() const
{
    return color(ThemeColor::Bg).lightnessF() > color(ThemeColor::Ink).lightnessF();
}

QPalette Theme::qtPalette() const
{
    QPalette p;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const auto set = [&](QPalette::ColorRole role, ThemeColor name) {
            p.setColor(group, role, color(name));
        };
        set(QPalette::Window, ThemeColor::Bg);
        set(QPalette::WindowText, ThemeColor::Ink);
        set(QPalette::Base, ThemeColor::Face);
        set(QPalette::AlternateBase, ThemeColor::Bg2);
        set(QPalette::ToolTipBase, ThemeColor::Bg2);
        set(QPalette::ToolTipText, ThemeColor::Ink);
        set(QPalette::PlaceholderText, ThemeColor::InkFaint);
        set(QPalette::Text, ThemeColor::Ink);
        set(QPalette::Button, ThemeColor::Bg2);
        set(QPalette::ButtonText, ThemeColor::Ink);
        set(QPalette::BrightText, ThemeColor::White);
        set(QPalette::Light, ThemeColor::BgEdge);
        set(QPalette::Midlight, ThemeColor::Line);
        set(QPalette::Mid, ThemeColor::Line);
        set(QPalette::Dark, ThemeColor::Hair);
        set(QPalette::Shadow, ThemeColor::Bg);
        set(QPalette::Highlight, ThemeColor::GoldDim);
        set(QPalette::HighlightedText, ThemeColor::Ink);
        set(QPalette::Link, ThemeColor::Gold);
        set(QPalette::LinkVisited, ThemeColor::Gold);
    }
    return p;
}

ThemeColor feastThemeColor(LiturgicalColor color)
{
    switch (color) {
    case LiturgicalColor::Red:
        return ThemeColor::Red;
    case LiturgicalColor::Green:
        return ThemeColor::Green;
    case LiturgicalColor::Violet:
        return ThemeColor::Violet;
    case LiturgicalColor::Gold:
        break;
    }
    return ThemeColor::Gold;
}

void followStoreTheme(const SettingsStore& store, QObject* context)
{
    Theme::apply(getThemePalette(store.settings().themeKey));
    QObject::connect(&store, &SettingsStore::changed, context, [&store](SettingsFields fields) {
        if (fields.testFlag(SettingsField::Theme)) Theme::apply(getThemePalette(store.settings().themeKey));
    });
}

} // namespace hl
