#include "platform/second_ticker.h"
#include "dial/geometry.h"
#include "scene/render_compare.h"
#include "support/manual_animation_driver.h"
#include "support/manual_clock.h"
#include "ui/card.h"
#include "ui/dial_widget.h"
#include "ui/modal_overlay.h"
#include "ui/text.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace hl {
namespace {

class DialWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dial.resize(500, 500);
        dial.setTranslator(Translator(u"en"));
        dial.setFace(renderStyleOf(u"classic"));
    }
    // Widget point of a dial point: the widget is square, so the dial fills it.
    QPoint at(QPointF dialPoint) const { return (dialPoint * 0.5).toPoint(); }

    test::ManualClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 9, 30))};
    SecondTicker ticker{clock};
    DialWidget dial{ticker, clock};
};

TEST_F(DialWidgetTest, TicksOnlyWhileShown)
{
    EXPECT_FALSE(dial.isTicking());
    dial.show();
    EXPECT_TRUE(dial.isTicking());
    EXPECT_EQ(ticker.subscriberCount(), 1);
    dial.hide();
    EXPECT_FALSE(dial.isTicking()) << "a hidden or minimised dial costs no redraws";
    EXPECT_EQ(ticker.state(), SecondTicker::State::Idle);
}

// Hidden (a panel of thumbnails closed, a screen left), a dial lets go of its pictures; shown again it draws
// itself afresh, as a new dial would at that moment.
TEST_F(DialWidgetTest, HiddenItKeepsNoPicturesAndShowsAgainAsNew)
{
    dial.show();
    dial.grab();
    const int first = dial.stillRedraws();
    dial.hide();
    clock.advance(5000);
    dial.show();
    const QImage again = dial.grab().toImage();
    EXPECT_EQ(dial.stillRedraws(), first + 1) << "the still picture was let go";
    DialWidget fresh{ticker, clock};
    fresh.resize(dial.size());
    fresh.setTranslator(Translator(u"en"));
    fresh.setFace(renderStyleOf(u"classic"));
    EXPECT_EQ(again, fresh.grab().toImage());
}

TEST_F(DialWidgetTest, TapsReportThePartUnderThePointer)
{
    dial.show();
    dial.grab(); // paints once, so there is a scene to pick from
    QSignalSpy spy(&dial, &DialWidget::picked);

    // Easter 2025 is today: its day on the date ring (band 458..424 for the default layers) reports "date";
    // Good Friday two days before reports its feast.
    const auto dayPoint = [](int day) { return polarPoint(441, (day - 1) / 30.0 * 360); };
    QTest::mouseClick(&dial, Qt::LeftButton, {}, at(dayPoint(20)));
    QTest::mouseClick(&dial, Qt::LeftButton, {}, at(dayPoint(18)));
    QTest::mouseClick(&dial, Qt::LeftButton, {}, at(QPointF(500, 3))); // the bezel: nothing to report
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<PickRecord>().kind, PickKind::Date);
    EXPECT_EQ(spy.at(1).at(0).value<PickRecord>(), (PickRecord{PickKind::Fest, {}, "goodfri"}));

    // A press that travels is a drag, not a tap.
    QTest::mousePress(&dial, Qt::LeftButton, {}, at(dayPoint(18)));
    QTest::mouseRelease(&dial, Qt::LeftButton, {}, at(dayPoint(18)) + QPoint(30, 0));
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(DialWidgetTest, KeepsTheStillPartBetweenTicks)
{
    dial.show();
    dial.grab();
    const int first = dial.stillRedraws();
    clock.advance(1000);
    dial.grab();
    clock.advance(1000);
    dial.grab();
    EXPECT_EQ(dial.stillRedraws(), first) << "only the hands move within the minute";
    for (int s = 0; s < 3; ++s) {
        clock.advance(1000);
        ticker.fireTick();
    }
    DialWidget fresh{ticker, clock};
    fresh.resize(dial.size());
    fresh.setTranslator(Translator(u"en"));
    fresh.setFace(renderStyleOf(u"classic"));
    EXPECT_EQ(dial.grab().toImage(), fresh.grab().toImage()) << "the ticked dial shows what a new one shows";
    EXPECT_EQ(dial.stillRedraws(), first);
    clock.advance(60'000); // the digital time shows the next minute
    dial.grab();
    EXPECT_EQ(dial.stillRedraws(), first + 1);
    Theme::apply(getThemePalette(u"ivory"));
    dial.grab();
    EXPECT_EQ(dial.stillRedraws(), first + 2) << "a new theme redraws everything";
}

// A second's repaint covers a few rectangles, each painted under a clip of its own and passing by the shapes
// outside it: every rectangle must come out as a whole repaint draws it, hands, hub and the rings beneath.
TEST_F(DialWidgetTest, ARepaintOfSomeRectanglesDrawsThemAsAWholeRepaintDoes)
{
    for (const char* face : {"classic", "sketch", "apostle-peter"}) {
        SCOPED_TRACE(face);
        dial.setFace(renderStyleOf(QString::fromLatin1(face)));
        dial.show();
        dial.grab();
        clock.advance(1000);
        ticker.fireTick();
        const QRegion region = dial.lastTickRegion() | QRect(0, 200, 40, 100) | QRect(380, 20, 90, 30);
        ASSERT_GT(region.rectCount(), 2);
        const QImage whole = dial.grab().toImage();
        QImage parts(whole.size(), whole.format());
        parts.fill(Qt::transparent);
        dial.render(&parts, region.boundingRect().topLeft(), region); // lands where the region lies
        // Qt's rasterisers round an edge a few shades differently under a clip; a missing or misplaced shape
        // is many shades off.
        for (const QRect& r : region)
            EXPECT_LE(test::largestChannelDifference(parts.copy(r), whole.copy(r)), 8)
                << "in " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

// A tick asks to repaint only where the hands were and are, and an illustrated dial, whose still part shows
// no time, never redraws that part on a tick.
TEST_F(DialWidgetTest, ATickRepaintsOnlyWhereTheHandsMove)
{
    struct Case {
        const char* dial;
        double maxShare; ///< of the widget's area
    };
    for (const Case& c : {Case{"classic", 0.25}, Case{"animal-lamb", 0.25}, Case{"minimal", 0.25}}) {
        SCOPED_TRACE(c.dial);
        dial.setFace(renderStyleOf(QString::fromLatin1(c.dial)));
        dial.show();
        dial.grab();
        const int still = dial.stillRedraws();
        clock.advance(1000);
        ticker.fireTick();
        const QRegion region = dial.lastTickRegion();
        ASSERT_FALSE(region.isEmpty());
        qint64 area = 0;
        for (const QRect& r : region)
            area += qint64(r.width()) * r.height();
        EXPECT_LT(area, c.maxShare * 500 * 500) << "the hands, not the dial";
        EXPECT_TRUE(region.boundingRect().contains(QRect(245, 245, 10, 10))) << "the hub";
        dial.grab();
        EXPECT_EQ(dial.stillRedraws(), still) << "a plain second tick keeps the still picture";
    }
}

TEST_F(DialWidgetTest, DescribesWhatItShowsAtMostOnceAMinute)
{
    int asked = 0;
    dial.setDescriber([&](const QDateTime& shown, const QDateTime& now) {
        ++asked;
        return now.toString(QStringLiteral("HH:mm")) + u' ' + shown.date().toString(Qt::ISODate);
    });
    dial.show();
    EXPECT_EQ(dial.accessibleName(), "10:09 2025-04-20");
    const int first = asked;
    for (int s = 0; s < 29; ++s) {
        clock.advance(1000);
        ticker.fireTick();
    }
    EXPECT_EQ(asked, first) << "the seconds are never announced";
    clock.advance(1000);
    ticker.fireTick();
    EXPECT_EQ(dial.accessibleName(), "10:10 2025-04-20");
    dial.setViewDate(QDateTime(QDate(2025, 12, 25), QTime(0, 0)));
    EXPECT_EQ(dial.accessibleName(), "10:10 2025-12-25") << "a previewed day is said at once";
}

// From the keyboard the arrows walk the dial's parts (centre, rings, prayer marks, the month's feasts), Enter
// reports the one highlighted as a tap would, and the highlight is drawn and described.
TEST_F(DialWidgetTest, ArrowsWalkThePartsAndEnterReportsTheHighlightedOne)
{
    dial.setFocusPolicy(Qt::StrongFocus);
    dial.setDetailer([](const QDateTime&, const std::optional<PickRecord>& part) {
        return part ? enumName(part->kind) + u' ' + part->key + part->season : QStringLiteral("nothing");
    });
    dial.show();
    dial.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dial));
    const QImage unfocused = dial.grab().toImage();
    dial.setFocus(Qt::TabFocusReason);

    const std::vector<DialWidget::Part> parts = dial.keyboardParts();
    std::vector<PickRecord> picks;
    for (const auto& part : parts) {
        picks.push_back(part.pick);
        EXPECT_FALSE(part.outline.isEmpty()) << enumName(part.pick.kind).toStdString();
    }
    // The default layers: months, days and prayer marks; Easter Day is today, so Good Friday and the other
    // feasts of April before and after it are marks of their own, in the order of their days.
    ASSERT_GE(picks.size(), 5u);
    EXPECT_EQ(picks[0], (PickRecord{PickKind::Face, {}, {}}));
    EXPECT_EQ(picks[1], (PickRecord{PickKind::Month, {}, {}}));
    EXPECT_EQ(picks[2], (PickRecord{PickKind::Date, {}, {}}));
    EXPECT_EQ(picks[3], (PickRecord{PickKind::Prayer, {}, {}}));
    EXPECT_TRUE(std::find(picks.begin(), picks.end(),
                          PickRecord{PickKind::Fest, {}, QStringLiteral("goodfri")}) != picks.end());
    for (std::size_t i = 4; i < picks.size(); ++i)
        EXPECT_EQ(picks[i].kind, PickKind::Fest);

    QSignalSpy spy(&dial, &DialWidget::picked);
    EXPECT_EQ(dial.highlightedPart(), picks[0]) << "the keyboard arrives at the centre";
    for (std::size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(i);
        QTest::keyClick(&dial, Qt::Key_Return);
        ASSERT_EQ(spy.count(), static_cast<int>(i) + 1);
        EXPECT_EQ(spy.last().at(0).value<PickRecord>(), picks[i]);
        EXPECT_TRUE(dial.accessibleDescription().startsWith(enumName(picks[i].kind)));
        QTest::keyClick(&dial, Qt::Key_Right);
    }
    EXPECT_EQ(dial.highlightedPart(), picks[0]) << "the last part leads round to the first";
    QTest::keyClick(&dial, Qt::Key_Left);
    EXPECT_EQ(dial.highlightedPart(), picks.back());
    QTest::keyClick(&dial, Qt::Key_Home);
    EXPECT_EQ(dial.highlightedPart(), picks[0]);
    QTest::keyClick(&dial, Qt::Key_End);
    EXPECT_EQ(dial.highlightedPart(), picks.back());
    QTest::keyClick(&dial, Qt::Key_Space);
    EXPECT_EQ(spy.last().at(0).value<PickRecord>(), picks.back());

    // The highlight and the ring show: the picture changes where the part lies, and a pointer user sees
    // neither.
    QTest::keyClick(&dial, Qt::Key_Home);
    QTest::keyClick(&dial, Qt::Key_Right); // the month ring
    const QImage highlighted = dial.grab().toImage();
    const QPointF monthLabel = polarPoint(470, 45) * 0.5; // between two labels of the month ring
    EXPECT_NE(highlighted.pixel(monthLabel.toPoint()), unfocused.pixel(monthLabel.toPoint()));
    const int still = dial.stillRedraws();
    clock.advance(1000);
    ticker.fireTick();
    EXPECT_EQ(dial.grab().toImage().pixel(monthLabel.toPoint()), highlighted.pixel(monthLabel.toPoint()));
    EXPECT_EQ(dial.stillRedraws(), still) << "the hands move over the highlight kept in the still picture";
    clock.setEpochMs(clock.epochMs() - 1000); // back to the second the pictures above show
    ticker.fireTick();
    QTest::mouseClick(&dial, Qt::LeftButton, {}, at(QPointF(500, 3))); // the pointer ends keyboard use
    // The still picture is drawn again through the coverage cache, whose hairlines may differ by a few
    // shades.
    EXPECT_LE(test::largestChannelDifference(dial.grab().toImage(), unfocused), 8);

    // To a screen reader it is a picture that takes the focus.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&dial);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_TRUE(accessible->state().focusable);
}

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// A card of the overlays' face that holds a live thumbnail, as the appearance panel's cards do.
struct Face final : QWidget {
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), themeColor(ThemeColor::Bg2));
    }
};

// A window that shows a dial, and what the window shows on screen (its backing store, not a fresh paint).
struct DialWindow {
    DialWindow()
    {
        window.resize(500, 500);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(dial);
        dial->setTranslator(Translator(u"en"));
        dial->setFace(renderStyleOf(u"classic"));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
    // Second ticks up to `seconds` later, each painted as the event loop does.
    void tick(int seconds, const std::function<void()>& each = {})
    {
        for (int s = 0; s < seconds; ++s) {
            clock.advance(1000);
            ticker.fireTick();
            QCoreApplication::processEvents();
            if (each) each();
        }
    }
    QImage onScreen() const { return window.screen()->grabWindow(window.winId()).toImage(); }
    // What a repaint of everything shows.
    QImage repainted()
    {
        window.repaint();
        return onScreen();
    }

    // Early in a minute, so that the ticks move only the hands.
    test::ManualClock clock{QDateTime(QDate(2025, 4, 20), QTime(10, 9, 0))};
    test::ManualAnimationDriver frames{clock};
    SecondTicker ticker{clock};
    QWidget window;
    DialWidget* dial = new DialWidget(ticker, clock);
};

// With a sheet open over the dial, the hands that move beneath its card repaint neither the card nor its
// text; where they pass outside it, beneath the backdrop, they still show; the window shows the same as a
// repaint of everything.
TEST(DialWidgetBeneathAnOverlay, TheOpaqueCardIsNotRepaintedForTheHandsBeneathIt)
{
    DialWindow w;
    ModalOverlay sheet(&w.window);
    auto* text =
        new TextBlock(QStringLiteral("In the beginning was the Word, and the Word was with God, and the "
                                     "Word was God. The same was in the beginning with God."),
                      textStyle(metrics::kTextBody, ThemeColor::Ink));
    sheet.setContent(text);
    sheet.open();
    w.frames.advance(ModalOverlay::kFadeMs);
    QCoreApplication::processEvents();
    ASSERT_FALSE(sheet.opaqueRegion().isEmpty());
    PaintCounter textPaints(text);
    const int built = text->layoutsBuilt();

    int ticksSeen = 0;
    w.tick(50, [&] { ticksSeen += w.dial->lastTickRegion().isEmpty() ? 0 : 1; });
    EXPECT_EQ(textPaints.paints, 0);
    EXPECT_EQ(text->layoutsBuilt(), built);
    EXPECT_GT(ticksSeen, 0) << "the hands outside the card still move";
    // Something in the card that repaints (a thumbnail's hands) has Qt repaint what lies beneath it too: the
    // dial, the backdrop and the card each paint only what shows there.
    text->update(text->rect().adjusted(10, 4, -10, -4));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.onScreen(), w.repainted());

    // Fading out, the card lets the dial show through again.
    sheet.close();
    w.frames.advance(ModalOverlay::kFadeMs / 2);
    EXPECT_TRUE(sheet.opaqueRegion().isEmpty());
}

// A card over every place the hands can reach leaves them be: no tick moves them or asks for a repaint; once
// the card has gone, the dial shows the present time.
TEST(DialWidgetBeneathAnOverlay, HandsWhollyBeneathTheCardWaitUntilItGoes)
{
    DialWindow w;
    ModalOverlay sheet(&w.window, CardShape{.widthShare = 0.98,
                                            .maxWidth = 500,
                                            .maxHeightShare = 0.98,
                                            .margins = {},
                                            .scrollShare = 0,
                                            .sideMargin = 4});
    auto* content = new QWidget;
    content->setMinimumHeight(480);
    sheet.setContent(content);
    sheet.open();
    w.frames.advance(ModalOverlay::kFadeMs);
    QCoreApplication::processEvents();
    ASSERT_TRUE((QRegion(50, 50, 400, 400) - sheet.opaqueRegion()).isEmpty());
    w.tick(2); // the first ticks learn how far the hands reach

    PaintCounter dialPaints(w.dial);
    w.tick(5, [&] { EXPECT_TRUE(w.dial->lastTickRegion().isEmpty()); });
    EXPECT_EQ(dialPaints.paints, 0);

    sheet.close();
    w.frames.advance(ModalOverlay::kFadeMs);
    QCoreApplication::processEvents();
    EXPECT_GT(dialPaints.paints, 0);
    EXPECT_EQ(w.onScreen(), w.repainted()) << "the hands of now, not of when the card came";
}

// A thumbnail scrolled out of sight moves no hands and asks for no repaint; back in sight, it shows the
// present time.
TEST(DialWidgetBeneathAnOverlay, AThumbnailOutOfSightIsNotRedrawn)
{
    DialWindow w;
    auto* face = new Face;
    face->setFixedSize(120, 120);
    auto* thumb = new DialWidget(w.ticker, w.clock, face);
    thumb->setGeometry(36, 36, 48, 48);
    thumb->setTranslator(Translator(u"en"));
    thumb->setFace(renderStyleOf(u"classic"));
    w.window.layout()->addWidget(face);
    w.dial->setFixedHeight(300);
    w.tick(2);
    ASSERT_FALSE(thumb->lastTickRegion().isEmpty());

    face->move(face->x(), 600); // below the window's edge
    QCoreApplication::processEvents();
    PaintCounter thumbPaints(thumb);
    w.tick(3);
    EXPECT_EQ(thumbPaints.paints, 0);
    EXPECT_TRUE(thumb->lastTickRegion().isEmpty());

    face->move(face->x(), 320);
    QCoreApplication::processEvents();
    Face other;
    auto* fresh = new DialWidget(w.ticker, w.clock, &other);
    fresh->setGeometry(thumb->geometry());
    fresh->setTranslator(Translator(u"en"));
    fresh->setFace(renderStyleOf(u"classic"));
    EXPECT_EQ(thumb->grab().toImage(), fresh->grab().toImage()) << "the time now, not when it left";
}

// On its ground the dial paints that colour itself and is opaque: the widget behind it is not repainted for
// a second's hands, the dial looks as a see-through one does over the same colour, and the window keeps
// showing what a repaint of everything shows. Suspended (a picture of it moving in its place), it lets what
// lies behind show again.
TEST(DialWidgetOnItsGround, PaintsItsGroundAndLeavesWhatLiesBehindAlone)
{
    DialWindow w;
    w.window.resize(640, 500); // the dial's square leaves strips at its sides, which are the ground's too
    QCoreApplication::processEvents();
    const QColor ground = themeColor(ThemeColor::Bg);

    QImage seeThrough(w.dial->size(), QImage::Format_ARGB32_Premultiplied);
    seeThrough.fill(ground);
    w.dial->render(&seeThrough, QPoint(), QRegion(), QWidget::DrawChildren);
    w.dial->setGround(ThemeColor::Bg);
    const QImage onGround = w.dial->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Drawn straight onto the ground, translucent layers are rounded once each where the see-through picture
    // is rounded again when laid over it: a few shades; a shape missing or the ground left out is many more.
    EXPECT_LE(test::largestChannelDifference(onGround, seeThrough), 6);

    w.repainted();
    PaintCounter behind(&w.window);
    w.tick(5);
    EXPECT_FALSE(w.dial->lastTickRegion().isEmpty());
    EXPECT_EQ(behind.paints, 0) << "the hands move on the dial's own ground";
    EXPECT_EQ(w.onScreen(), w.repainted());

    w.dial->setSuspended(true);
    const QImage suspended = w.repainted();
    const QPoint centre = w.dial->geometry().center();
    EXPECT_EQ(suspended.pixelColor(centre), w.window.palette().color(QPalette::Window))
        << "what lies behind shows";
}

} // namespace
} // namespace hl
