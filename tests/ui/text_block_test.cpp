#include "ui/text.h"

#include "support/pixels.h"
#include "theme/themes.h"
#include "ui/theme.h"

#include <QImage>

#include <gtest/gtest.h>

namespace hl {
namespace {

// A wrapping paragraph keeps its laid-out lines from one repaint to the next, and lays them out again (and
// draws them right) exactly when what they depend on changed.
TEST(TextBlock, RepaintsFromTheKeptLinesUntilTheTextThemeOrWidthChanges)
{
    Theme::apply(getThemePalette(kDefaultThemeKey));
    TextBlock block(QStringLiteral("In the beginning was the Word, and the Word was with God."),
                    textStyle(metrics::kTextBody, ThemeColor::Ink));
    block.resize(160, block.heightForWidth(160));
    block.show();
    block.grab();
    const int built = block.layoutsBuilt();
    const QImage first = block.grab().toImage();
    block.grab();
    EXPECT_EQ(block.layoutsBuilt(), built) << "a repaint of the same text builds no layout";

    struct Case {
        const char* change;
        void (*apply)(TextBlock&);
    };
    const Case cases[] = {
        {"new text", [](TextBlock& b) { b.setPlain(QStringLiteral("The same was in the beginning.")); }},
        {"new width", [](TextBlock& b) { b.resize(220, b.height()); }},
        {"new theme", [](TextBlock&) { Theme::apply(getThemePalette(u"ivory")); }},
        {"new font", [](TextBlock& b) {
             QFont f = b.font();
             f.setFamily(QStringLiteral("monospace"));
             b.setFont(f);
         }},
    };
    QImage before = first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const int was = block.layoutsBuilt();
        c.apply(block);
        const QImage after = block.grab().toImage();
        EXPECT_GT(block.layoutsBuilt(), was);
        EXPECT_NE(after, before) << "drawn from the new layout, not the kept one";
        const int now = block.layoutsBuilt();
        block.grab();
        EXPECT_EQ(block.layoutsBuilt(), now) << "and kept again";
        before = after;
    }
    EXPECT_TRUE(test::showsColor(before, themeColor(ThemeColor::Ink))) << "in the new theme's ink";
    Theme::apply(getThemePalette(kDefaultThemeKey));
}

} // namespace
} // namespace hl
