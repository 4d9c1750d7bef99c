/*
 * Tests how the main window chooses, restores and saves its place on screen. The pure functions
 * windowPlaceFromJson, windowPlaceToJson and fitsOnAScreen are checked against tables. MainWindow
 * is then built over an in-memory key-value storage and a manual clock, so each test can move time
 * by hand and see exactly which keys were written. The tests follow a fixed order of calls:
 * placeInitially before show, then moves or resizes, then either advancing the clock past
 * kSaveDelayMs or closing the window to cause a write. firstRunRect gives the place chosen when
 * there is no storage, and the cases that must not restore are compared against it.
 */
#include "app/main_window.h"
#include "app/root_navigator.h"
#include "support/manual_clock.h"
#include "support/memory_storage.h"
#include "support/qt_printers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

// Prints a rect as WxH+X+Y in failure messages. It sits in the global namespace because QRect is a
// global type, so gtest finds it there.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}

namespace hl {

// Found through argument lookup in hl. It prints the rect through the global overload and appends
// a word only when maximized, so the first stored-text case prints 400x500+10+-20.
inline void PrintTo(const WindowPlace& p, std::ostream* os)
{
    ::PrintTo(p.rect, os);
    if (p.maximized) *os << " maximised";
}

namespace {

// Where the window goes does not depend on what it shows: an empty screen will do.
std::unique_ptr<MainWindow> makeWindow(KeyValueStorage* storage, const Clock* clock)
{
    // The navigator's page factory returns a blank widget for every screen, and its translator
    // returns the key unchanged, so no real content is built.
    auto* navigator = new RootNavigator([](Screen, const Navigation&) { return new QWidget; },
                                        [](const QString& key) { return key; });
    return std::make_unique<MainWindow>(navigator, storage, clock);
}

QRect availableArea()
{
    // The primary screen's available area, which leaves out reserved regions such as task bars.
    // The restore cases are placed inside it.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The place a first start chooses, for comparison (before the window is shown and framed).
QRect firstRunRect()
{
    // Built without storage or clock, so no stored place can be read; the result is the place a
    // first start would choose.
    auto window = makeWindow(nullptr, nullptr);
    window->placeInitially();
    return window->geometry();
}

TEST(WindowPlace, StoredTextIsReadBackOrIgnored)
{
    struct Case {
        const char* text;
        std::optional<WindowPlace> place;
    };
    // Rejected texts cover a width one below the accepted 380, a missing key, a fractional number,
    // a quoted number, a huge number, an array instead of an object, a string that is not JSON,
    // and empty text.
    const Case cases[] = {
        {.text = R"({"x":10,"y":-20,"w":400,"h":500})", .place = WindowPlace{.rect = {10, -20, 400, 500}}},
        {.text = R"({"x":0,"y":0,"w":380,"h":480,"maximized":true})",
         .place = WindowPlace{.rect = {0, 0, 380, 480}, .maximized = true}},
        {.text = R"({"x":0,"y":0,"w":379,"h":480})", .place = std::nullopt}, // below the minimum size
        {.text = R"({"x":0,"y":0,"w":400})", .place = std::nullopt},
        {.text = R"({"x":0.5,"y":0,"w":400,"h":500})", .place = std::nullopt},
        {.text = R"({"x":"0","y":0,"w":400,"h":500})", .place = std::nullopt},
        {.text = R"({"x":0,"y":0,"w":1e300,"h":500})", .place = std::nullopt},
        {.text = R"([0,0,400,500])", .place = std::nullopt},
        {.text = "AdnQywADAAAAAAAA", .place = std::nullopt},
        {.text = "", .place = std::nullopt},
    };
    for (const Case& c : cases) {
        // Puts the text into every failure message from this iteration.
        SCOPED_TRACE(c.text);
        const std::optional<WindowPlace> read = windowPlaceFromJson(QString::fromUtf8(c.text));
        EXPECT_EQ(read, c.place);
        if (read) {
            // Any place that parses must come back unchanged after being written and read again,
            // so writer and reader agree on the format.
            EXPECT_EQ(windowPlaceFromJson(windowPlaceToJson(*read)), read) << "written as read";
        }
    }
}

TEST(WindowPlace, FitsOnlyWhollyInsideOneScreen)
{
    // Two screens side by side. The second starts at x 1920 and is shorter, 1024 against 1050.
    const QList<QRect> twoScreens{{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    struct Case {
        QRect rect;
        bool fits;
    };
    // Traced: at (1500,50) the rect spans x 1500 to 2260 and crosses the 1920 boundary. At
    // (100,200) its foot reaches y 1100, which is past 1050. Both fail even though they overlap a
    // screen.
    const Case cases[] = {
        {.rect = {100, 100, 760, 900}, .fits = true},
        {.rect = {2000, 50, 760, 900}, .fits = true},   // on the second screen
        {.rect = {1500, 50, 760, 900}, .fits = false},  // across both
        {.rect = {100, 200, 760, 900}, .fits = false},  // its foot below the first screen's area
        {.rect = {-10, 100, 760, 900}, .fits = false},  // off the left edge
        {.rect = {3400, 100, 760, 900}, .fits = false}, // where a third screen was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x() << "," << c.rect.y());
        EXPECT_EQ(fitsOnAScreen(c.rect, twoScreens), c.fits);
    }
    EXPECT_FALSE(fitsOnAScreen({0, 0, 400, 500}, {})) << "no screen at all";
}

TEST(MainWindowPlace, RestoresTheStoredPlaceOnlyWhereItStillFits)
{
    const QRect area = availableArea();
    // A 400x480 rect placed 10 and 12 pixels in from the corner of the area, assumed to fit on the
    // primary screen.
    const QRect inside(area.x() + 10, area.y() + 12, 400, 480);
    struct Case {
        const char* name;
        std::optional<QString> stored;
        bool restored;
        bool maximized = false;
    };
    // Shifted right by the area width minus 100, the 400-pixel-wide rect overhangs the right edge.
    // Shifted by the width plus 200, it starts entirely beyond the area.
    const Case cases[] = {
        {.name = "fits", .stored = windowPlaceToJson({.rect = inside}), .restored = true},
        {.name = "maximised",
         .stored = windowPlaceToJson({.rect = inside, .maximized = true}),
         .restored = true,
         .maximized = true},
        {.name = "nothing stored", .stored = std::nullopt, .restored = false},
        {.name = "partly off its screen",
         .stored = windowPlaceToJson({.rect = inside.translated(area.width() - 100, 0)}),
         .restored = false},
        {.name = "on a screen that is gone",
         .stored = windowPlaceToJson({.rect = inside.translated(area.width() + 200, 0)}),
         .restored = false},
        {.name = "not a place", .stored = QStringLiteral("{\"x\":"), .restored = false},
    };
    const QString key = QString::fromLatin1(MainWindow::kGeometryKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MemoryStorage storage;
        if (c.stored) storage.set(key, *c.stored);
        // Seeding the store is itself logged, so the log is cleared before the window exists.
        // Afterwards it holds only what the window writes.
        storage.clearWrites();
        test::ManualClock clock;
        auto window = makeWindow(&storage, &clock);
        window->placeInitially();
        // Before show, the geometry is either exactly the stored rect or the same place a first
        // start without storage picks.
        EXPECT_EQ(window->geometry(), c.restored ? inside : firstRunRect());
        window->show();
        EXPECT_EQ(window->isMaximized(), c.maximized);
        if (c.restored) {
            // Even when shown maximised, the normal geometry keeps the stored rect, so
            // un-maximising returns to it.
            EXPECT_EQ(window->normalGeometry(), inside);
        }
        // Ten save delays pass, so any save timer started by showing would already have fired.
        clock.advance(10 * MainWindow::kSaveDelayMs);
        EXPECT_TRUE(storage.writes().isEmpty()) << "showing the window is no reason to write";
        window->close();
        // Neither a restored place nor one the program chose is the user's doing: nobody moved the window,
        // so closing it leaves the settings file alone, and a place stored for a screen now gone is kept.
        EXPECT_TRUE(storage.writes().isEmpty());
        // Whatever was stored, including text that did not parse, is still there unchanged.
        EXPECT_EQ(storage.get(key), c.stored);
    }
}

TEST(MainWindowPlace, WritesThePlaceOnceTheUserStopsMovingAndOnClose)
{
    test::MemoryStorage storage;
    test::ManualClock clock;
    auto window = makeWindow(&storage, &clock);
    window->placeInitially();
    window->show();
    const QRect area = availableArea();
    const QString key = QString::fromLatin1(MainWindow::kGeometryKey);
    // Reads the stored place back. A missing key becomes an empty string, which the parser
    // rejects.
    const auto stored = [&] { return windowPlaceFromJson(storage.get(key).value_or(QString())); };

    // A drag: many moves and a resize, each well within the delay of the one before.
    for (int step = 1; step <= 5; ++step) {
        // Each move is followed by one millisecond less than the delay, so every change restarts
        // the wait before it runs out. The delay therefore counts from the last change, not the
        // first.
        window->move(area.topLeft() + QPoint(step * 4, step * 2));
        clock.advance(MainWindow::kSaveDelayMs - 1);
    }
    window->resize(420, 500);
    clock.advance(MainWindow::kSaveDelayMs - 1);
    EXPECT_TRUE(storage.writes().isEmpty()) << "nothing is written while the window is still moving";
    // This millisecond completes a full kSaveDelayMs after the resize, and exactly one write of
    // the geometry key follows.
    clock.advance(1);
    ASSERT_EQ(storage.writes(), QStringList{key});
    EXPECT_EQ(stored(), WindowPlace{.rect = window->geometry()});
    EXPECT_EQ(window->geometry().size(), QSize(420, 500));

    // Closed before the delay is up: the last place is written all the same, once.
    storage.clearWrites();
    window->move(area.topLeft() + QPoint(30, 40));
    const QRect last = window->geometry();
    // Closing writes the pending place at once instead of waiting for the timer.
    window->close();
    ASSERT_EQ(storage.writes(), QStringList{key});
    EXPECT_EQ(stored(), WindowPlace{.rect = last});
    clock.advance(10 * MainWindow::kSaveDelayMs);
    EXPECT_EQ(storage.writes().size(), 1) << "no second write for the same place";

    // The next start finds it there.
    auto next = makeWindow(&storage, &clock);
    // A new window over the same storage takes the rect the closed one saved.
    next->placeInitially();
    EXPECT_EQ(next->geometry(), last);
}

TEST(MainWindowPlace, MaximisedWindowKeepsItsNormalPlace)
{
    test::MemoryStorage storage;
    test::ManualClock clock;
    auto window = makeWindow(&storage, &clock);
    window->placeInitially();
    window->show();
    const QRect normal = window->geometry();
    window->showMaximized();
    QCoreApplication::processEvents(); // the platform reports the new size as an event
    ASSERT_TRUE(window->isMaximized());
    ASSERT_NE(window->geometry(), normal);
    // One delay after maximising, the saved record keeps the rect from before maximising and sets
    // the flag, so a restore shows the normal size underneath.
    clock.advance(MainWindow::kSaveDelayMs);
    const std::optional<QString> stored = storage.get(QString::fromLatin1(MainWindow::kGeometryKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(windowPlaceFromJson(*stored), (WindowPlace{.rect = normal, .maximized = true}));
}

TEST(MainWindowPlace, AnotherStartBringsTheWindowBack)
{
    auto window = makeWindow(nullptr, nullptr);
    window->placeInitially();
    window->show();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    // bringToFront undoes minimising without a separate show.
    window->bringToFront();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());

    // A hidden window is shown again and must also become active within one second.
    window->hide();
    window->bringToFront();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), 1000));
}

} // namespace
} // namespace hl
