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
        {"new font",
         [](TextBlock& b) {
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

// A counting time (the prayer timer's) that changes only digits keeps its layout and draws the new figures
// from their glyphs where the layout placed the old ones: what a text laid out afresh shows. A time of
// another shape is laid out anew.
TEST(TextBlock, ACountingTimeDrawsItsNewDigitsAsAFreshLayoutDoes)
{
    Theme::apply(getThemePalette(kDefaultThemeKey));
    TextStyle figures = textStyle(metrics::kTextBody, ThemeColor::Ink, metrics::kSemiBold);
    figures.tabular = true;
    const auto runs = [&](const char* time) {
        return QList<TextRun>{
            TextRun{.text = QStringLiteral("\U0001F54A Left"), .style = textStyle(11, ThemeColor::Gold)},
            TextRun::spacer(6), TextRun{.text = QString::fromLatin1(time), .style = figures}};
    };
    const auto laidOutAfresh = [&](const char* time, Qt::Alignment align, QSize size) {
        TextBlock fresh(runs(time), align);
        fresh.setWrapping(false);
        fresh.resize(size);
        return fresh.grab().toImage();
    };
    for (const Qt::Alignment align : {Qt::AlignLeft, Qt::AlignHCenter}) {
        SCOPED_TRACE(align == Qt::AlignLeft ? "left" : "centred");
        TextBlock block(runs("30:00"), align);
        block.setWrapping(false);
        block.setCounting(true);
        block.resize(block.sizeHint() + QSize(align == Qt::AlignLeft ? 0 : 40, 0));
        block.show();
        block.grab();
        const int built = block.layoutsBuilt();
        for (const char* time : {"29:59", "28:41", "10:07", "07:11", "00:00"}) {
            SCOPED_TRACE(time);
            block.setRuns(runs(time));
            const QImage counted = block.grab().toImage();
            EXPECT_EQ(block.layoutsBuilt(), built) << "no layout for new digits";
            EXPECT_EQ(counted, laidOutAfresh(time, align, block.size()));
        }
        block.setRuns(runs("1:00:00"));
        EXPECT_EQ(block.grab().toImage(), laidOutAfresh("1:00:00", align, block.size()));
        EXPECT_GT(block.layoutsBuilt(), built) << "another shape is laid out anew";
    }
}

} // namespace
} // namespace hl
