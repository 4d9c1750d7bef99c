#include "ui/focus_ring.h"

#include "ui/button.h"
#include "ui/card.h"
#include "ui/glyph_button.h"
#include "ui/header_bar.h"
#include "ui/settings_row.h"
#include "ui/theme.h"
#include "ui/toggle_switch.h"

#include <QApplication>
#include <QPainter>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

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
        back = new BackButton;
        elsewhere = new Button(ButtonStyle::link(ThemeColor::Gold), QStringLiteral("Elsewhere"));
        for (QWidget* w : all())
            column->addWidget(w);
        column->addWidget(elsewhere);
        window.resize(400, 500);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QList<QWidget*> all() const { return {primary, quiet, card, glyph, row, toggle, back}; }
    /// The fill each control draws its ring over, where it has one of its own.
    std::optional<ThemeColor> fillOf(const QWidget* w) const
    {
        if (w == primary) return ThemeColor::Gold;
        if (w == card) return ThemeColor::Face;
        if (w == toggle) return ThemeColor::Line;
        return std::nullopt;
    }

    QWidget window;
    Button* primary = nullptr;
    Button* quiet = nullptr;
    PressableCard* card = nullptr;
    GlyphButton* glyph = nullptr;
    SettingsRow* row = nullptr;
    ToggleSwitch* toggle = nullptr;
    BackButton* back = nullptr;
    Button* elsewhere = nullptr;
};

// A pointer user sees no ring; once a key is pressed, the control with the focus shows the one ring, in the
// theme's focus colour or, over a fill it would not stand out of, in the colour that does; a press of the
// pointer hides it again.
TEST(FocusRing, ShowsOnlyAfterKeyboardUseAndInOneColour)
{
    Controls c;
    for (QWidget* w : c.all()) {
        SCOPED_TRACE(w->metaObject()->className());
        const std::optional<ThemeColor> fill = c.fillOf(w);
        const QColor focus = fill ? focusRingColor(themeColor(*fill)) : themeColor(ThemeColor::Focus);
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

// A key taken by a shortcut (Ctrl+, to the settings, whose Back then has the focus) is keyboard use too.
TEST(FocusRing, AKeyTakenByAShortcutIsKeyboardUse)
{
    Controls c;
    int fired = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), &c.window);
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++fired; });
    QTest::mouseClick(c.elsewhere, Qt::LeftButton);
    c.quiet->setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(isKeyboardInUse());
    QTest::keyClick(c.quiet, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(isKeyboardInUse());
    EXPECT_TRUE(showsFocusRing(c.quiet));
}

// The ring stands out by 3:1 or more from whatever it is drawn over, in every theme: the surfaces of the
// screens (the window and header, a card, a dialog, a panel) in the theme's focus colour, and the fills of
// the controls in the colour chosen for each.
TEST(FocusRing, StandsOutOfEverythingItIsDrawnOverInEveryTheme)
{
    const ThemeColor surfaces[] = {ThemeColor::Bg, ThemeColor::Bg2, ThemeColor::Face, ThemeColor::Panel};
    const ThemeColor fills[] = {ThemeColor::Gold,  ThemeColor::Red, ThemeColor::Face,
                                ThemeColor::Panel, ThemeColor::Bg2, ThemeColor::Line};
    ASSERT_EQ(themeList().size(), 26U);
    for (const ThemeEntry& theme : themeList()) {
        SCOPED_TRACE(theme.key.toStdString());
        Theme::apply(getThemePalette(theme.key));
        const QColor bg = themeColor(ThemeColor::Bg);
        // A translucent surface shows the window's colour through it.
        const auto behind = [&](ThemeColor c) {
            QImage pixel(1, 1, QImage::Format_ARGB32);
            pixel.fill(bg);
            QPainter(&pixel).fillRect(0, 0, 1, 1, themeColor(c));
            return pixel.pixelColor(0, 0);
        };
        for (const ThemeColor surface : surfaces)
            EXPECT_GE(contrastRatio(themeColor(ThemeColor::Focus), behind(surface)), 3.0)
                << "surface " << static_cast<int>(surface);
        for (const ThemeColor fill : fills)
            EXPECT_GE(contrastRatio(focusRingColor(themeColor(fill)), behind(fill)), 3.0)
                << "fill " << static_cast<int>(fill);
    }
    Theme::apply(getThemePalette(kDefaultThemeKey));
}

TEST(FocusRing, ContrastRatioAsTheGuidelinesDefineIt)
{
    struct Case {
        QColor front;
        QColor back;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0, 0, 0, 0), Qt::white, 1.0}, // a clear colour is the colour beneath
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front.name(QColor::HexArgb).toStdString());
        EXPECT_NEAR(contrastRatio(c.front, c.back), c.ratio, 0.01);
        EXPECT_NEAR(contrastRatio(c.back, c.front.alpha() ? c.front : c.back), c.ratio, 0.01);
    }
}

} // namespace
} // namespace hl
