#include "ui/focus_ring.h"

#include "ui/button.h"
#include "ui/card.h"
#include "ui/glyph_button.h"
#include "ui/settings_row.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

namespace hl {
namespace {

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Every control the kit makes, in a window with a plain button to click elsewhere.
struct Controls {
    Controls()
    {
        Theme::apply(getThemePalette(kDefaultThemeKey));
        auto* column = new QVBoxLayout(&window);
        primary = new Button(ButtonStyle::primary(), QStringLiteral("Save"));
        quiet = new Button(ButtonStyle::quiet(), QStringLiteral("Close"));
        card = new PressableCard({.fill = ThemeColor::Face, .radius = 14});
        card->setMinimumSize(200, 60);
        glyph = new GlyphButton(QStringLiteral("\u2699"), QStringLiteral("Settings"));
        row = new SettingsRow(SettingsRow::Kind::Leads);
        row->setLabel(QStringLiteral("Language"));
        toggle = new ToggleSwitch;
        elsewhere = new Button(ButtonStyle::link(ThemeColor::Gold), QStringLiteral("Elsewhere"));
        for (QWidget* w : all())
            column->addWidget(w);
        column->addWidget(elsewhere);
        window.resize(400, 500);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QList<QWidget*> all() const { return {primary, quiet, card, glyph, row, toggle}; }

    QWidget window;
    Button* primary = nullptr;
    Button* quiet = nullptr;
    PressableCard* card = nullptr;
    GlyphButton* glyph = nullptr;
    SettingsRow* row = nullptr;
    ToggleSwitch* toggle = nullptr;
    Button* elsewhere = nullptr;
};

// A pointer user sees no ring; once a key is pressed, the control with the focus shows the one ring, in the
// theme's focus colour whatever the control; a press of the pointer hides it again.
TEST(FocusRing, ShowsOnlyAfterKeyboardUseAndInOneColour)
{
    Controls c;
    const QColor focus = themeColor(ThemeColor::Focus);
    for (QWidget* w : c.all()) {
        SCOPED_TRACE(w->metaObject()->className());
        QTest::mouseClick(c.elsewhere, Qt::LeftButton);
        w->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(w->hasFocus());
        EXPECT_FALSE(isKeyboardInUse());
        EXPECT_FALSE(showsFocusRing(w)) << "no ring for a pointer user";
        const QImage without = w->grab().toImage();

        QTest::keyClick(w, Qt::Key_F13);
        EXPECT_TRUE(showsFocusRing(w)) << "a ring once the keys are in use";
        const QImage with = w->grab().toImage();
        ASSERT_EQ(with.size(), without.size());
        int ringPixels = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const QColor now = with.pixelColor(x, y);
                const QColor before = without.pixelColor(x, y);
                if (now == before) continue;
                // Antialiased edges blend; every pixel the ring changes moves toward the focus colour.
                EXPECT_LE(distance(now, focus), distance(before, focus)) << x << "," << y;
                if (distance(now, focus) <= 6) ++ringPixels;
            }
        EXPECT_GT(ringPixels, 20) << "the ring is drawn in the focus colour";
    }
    QTest::mouseClick(c.elsewhere, Qt::LeftButton);
    EXPECT_FALSE(isKeyboardInUse()) << "the pointer ends keyboard use";
}

} // namespace
} // namespace hl
