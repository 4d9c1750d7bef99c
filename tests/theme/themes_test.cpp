/*
 * Pins the theme tables and the colour helpers they rest on: derived and listed palettes field by
 * field against fixed values, the fallback for unknown keys, the agreement of the theme list with
 * its groups, palettes and translated names, and the hex, rgba and mixing arithmetic. Palettes are
 * compared through fieldsOf, which flattens one into name and value pairs, so a whole palette can
 * be checked in one comparison.
 */
#include "theme/themes.h"
#include "support/qt_printers.h"
#include "util/css_color.h"

#include <QSet>

#include <gtest/gtest.h>

namespace hl {
namespace {

// Reads each field through its pointer to member, so the result follows the order of
// paletteFields, and the expected lists below must follow that order too.
std::vector<std::pair<QString, QString>> fieldsOf(const ThemePalette& p)
{
    std::vector<std::pair<QString, QString>> out;
    for (const PaletteField& f : paletteFields())
        out.emplace_back(QString::fromLatin1(f.name), p.*(f.member));
    return out;
}

TEST(Themes, DerivedPalettesMatchTheWorkedExamples)
{
    struct Case {
        const char* key;
        std::vector<std::pair<QString, QString>> expected;
    };
    const Case cases[] = {
        {"forest",
         {{"bg", "#0f1a12"},
          {"bg2", "#1d2820"},
          {"bgEdge", "#09100b"},
          {"face", "#162119"},
          {"ink", "#e6f0e8"},
          {"inkDim", "#8c968e"},
          {"inkFaint", "#616b63"},
          {"line", "#3e4941"},
          {"hair", "#29342c"},
          {"gold", "#6fbf85"},
          {"goldDim", "#4d855d"},
          {"red", "#d8443a"},
          {"green", "#6fbf85"},
          {"violet", "#9a6ab0"},
          {"winter", "#6a78b0"},
          {"spring", "#6a9e68"},
          {"summer", "#d08a30"},
          {"autumn", "#c0602c"},
          {"panel", "rgba(29,40,32,0.86)"}}},
        {"moss",
         {{"bg", "#e7ede0"},
          {"bg2", "#d9dfd3"},
          {"bgEdge", "#cbd1c5"},
          {"face", "#f1f4ec"},
          {"ink", "#2c3826"},
          {"inkDim", "#7b8474"},
          {"inkFaint", "#a0a899"},
          {"line", "#b3baac"},
          {"hair", "#c9d0c2"},
          {"gold", "#5a7a42"},
          {"goldDim", "#8ba279"},
          {"red", "#a5443a"},
          {"green", "#4a7a4a"},
          {"violet", "#6a5a8c"},
          {"winter", "#5a78a0"},
          {"spring", "#4a8a54"},
          {"summer", "#9a8030"},
          {"autumn", "#9a5a2c"},
          {"panel", "rgba(241,244,236,0.92)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The whole list is compared, so a field added to paletteFields without a matching
        // expected pair fails here as well.
        EXPECT_EQ(fieldsOf(getThemePalette(QString::fromLatin1(c.key))), c.expected);
    }
    // Ruby is checked on three fields only: its own red, and the gold and goldDim beside it.
    const ThemePalette& ruby = getThemePalette(u"ruby");
    EXPECT_EQ(ruby.red, "#e0505a") << "a given red is kept";
    EXPECT_EQ(ruby.gold, "#d2687e");
    EXPECT_EQ(ruby.goldDim, "#934858");
}

TEST(Themes, ExplicitPalettesAreUsedAsListed)
{
    const ThemePalette& volcanic = getThemePalette(u"volcanic");
    EXPECT_EQ(volcanic.bg, "#16110f");
    EXPECT_EQ(volcanic.panel, "rgba(32,25,23,0.85)") << "volcanic's panel alpha is 0.85, not 0.86";
    EXPECT_EQ(getThemePalette(u"ordinary").goldDim, "#6a9a68") << "not what the derivation would give";
    EXPECT_EQ(getThemePalette(u"dawn").face, "#f4f7fb");
}

TEST(Themes, UnknownKeysFallBackToVolcanic)
{
    // Lookup is exact: a different case, a trailing space, an empty key and an unknown one all
    // give volcanic's palette.
    for (const char* key : {"", "Volcanic", "neon", "forest "}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(getThemePalette(QString::fromLatin1(key)), getThemePalette(u"volcanic"));
    }
    // Without this check, a lookup that always returned volcanic would pass the loop above.
    EXPECT_NE(getThemePalette(u"forest"), getThemePalette(u"volcanic"));
}

TEST(Themes, ListGroupsAndPalettesAgree)
{
    ASSERT_EQ(themeList().size(), 26u);
    QSet<QString> keys;
    for (const ThemeEntry& e : themeList()) {
        SCOPED_TRACE(e.key.toStdString());
        keys.insert(e.key);
        EXPECT_TRUE(std::find(themeGroups().begin(), themeGroups().end(), e.group) != themeGroups().end());
        const ThemePalette& p = getThemePalette(e.key);
        EXPECT_TRUE(e.key == u"volcanic" || p != getThemePalette(u"volcanic"))
            << "every theme has its own palette";
        // The swatch is the background but for three light themes, the accent the gold but for two.
        if (e.key != u"ivory" && e.key != u"sakura" && e.key != u"dawn") {
            EXPECT_EQ(e.swatch, p.bg);
        }
        if (e.key != u"ivory" && e.key != u"ruby") {
            EXPECT_EQ(e.accent, p.gold);
        }
        // A result that still begins with the catalogue prefix is taken as a name with no
        // translation.
        EXPECT_FALSE(e.name().startsWith(u"theme.")) << "the Chinese name comes from the zh-CN catalogue";
        EXPECT_FALSE(e.tag().startsWith(u"theme.")) << e.key.toStdString();
    }
    // A set of the 26 keys with 26 members means no key is listed twice.
    EXPECT_EQ(keys.size(), 26);
    EXPECT_EQ(themeList().front().name(), "火山");
    EXPECT_EQ(std::vector<QString>(themeGroups().begin(), themeGroups().end()),
              (std::vector<QString>{"classic", "liturgical", "nature", "jewel", "daynight"}));
}

TEST(Themes, ColourArithmetic)
{
    // 0 mixed halfway to 255 gives 127.5, written as 0x80.
    EXPECT_EQ(mixHex(u"#000000", u"#ffffff", 0.5), "#808080") << "127.5 rounds up";
    EXPECT_EQ(mixHex(u"#123456", u"#abcdef", 0), "#123456");
    EXPECT_EQ(mixHex(u"#123456", u"#abcdef", 1), "#abcdef");
    // -20 clamps to 0, 300 clamps to 255, and 15.5 rounds to 16, which is 0x10.
    EXPECT_EQ(rgbToHex(-20, 300, 15.5), "#00ff10") << "clamped, halves up";
    EXPECT_EQ(hexToRgb(u"#e0703c"), (Rgb{224, 112, 60}));
    EXPECT_EQ(hexToRgb(u"e0703c"), (Rgb{224, 112, 60}));
    EXPECT_EQ(hexToRgba(u"#201917", 0.8), "rgba(32,25,23,0.8)");
    EXPECT_EQ(getThemePalette(u"volcanic").feastColor(LiturgicalColor::Violet), "#9a6ab0");
    EXPECT_EQ(getThemePalette(u"volcanic").feastColor(LiturgicalColor::Gold), "#e0703c");
    // field looks a value up by its name and gives an empty optional for a name that no palette
    // has.
    EXPECT_EQ(getThemePalette(u"volcanic").field(u"winter"), QString("#5a6ea0"));
    EXPECT_FALSE(getThemePalette(u"volcanic").field(u"sepia").has_value());
}

TEST(Themes, PaletteStringsReadAsColours)
{
    EXPECT_EQ(cssColor(u"#e0703c"), QColor(224, 112, 60));
    EXPECT_EQ(cssColor(u"#e0703c33"), QColor(224, 112, 60, 0x33)) << "the alpha comes last, as CSS writes it";
    EXPECT_EQ(cssColor(withAlpha(u"#e0703c", 0x33)), QColor(224, 112, 60, 0x33));
    const QColor panel = cssColor(u"rgba(32,25,23,0.85)");
    EXPECT_EQ(panel.rgb(), QColor(32, 25, 23).rgb());
    // 0.85 stored in eight bits is 217, which reads back as about 0.851.
    EXPECT_NEAR(panel.alphaF(), 0.85, 0.005);
    for (const char* unreadable : {"none", "", "#12", "rgba(1,2,3)", "#gggggg"}) {
        SCOPED_TRACE(unreadable);
        // Unreadable input, including rgba with only three numbers, gives a colour whose alpha is
        // 0.
        EXPECT_EQ(cssColor(QString::fromLatin1(unreadable)).alpha(), 0);
    }
}

} // namespace
} // namespace hl
