// What a visible dial costs: a full frame (what a change of dial, theme or size asks for), one second of the
// live widget, the redraw a new minute brings, and answering taps. Every figure counts the CPU time of the
// whole process, Qt's pooled threads included.

#include "dial/dial_builder.h"
#include "platform/second_ticker.h"
#include "scene/layered_painter.h"
#include "scene/scene_render.h"
#include "support/manual_clock.h"
#include "ui/dial_widget.h"
#include "ui/theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace hl {
namespace {

const QDateTime kNow(QDate(2025, 4, 20), QTime(10, 9, 30));
constexpr int kSide = 760;

DialInputs inputsFor(QStringView dialId)
{
    DialInputs in;
    in.face = renderStyleOf(dialId);
    in.viewDate = kNow;
    in.translator = Translator(u"en");
    in.layers = Layers::defaults();
    in.layers.set(LayerKey::Season, true);
    in.layers.set(LayerKey::Week, true);
    in.bands = dialBandLayout(in.layers, in.face);
    return in;
}

// The busiest core dial, an apostle dial, and the two busiest illustrations.
const char* const kDials[] = {"classic", "apostle-peter", "animal-lamb", "animal-peacock"};

void BM_BuildScene(benchmark::State& state)
{
    const DialInputs in = inputsFor(QString::fromLatin1(kDials[state.range(0)]));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDial(in, kNow));
    state.SetLabel(kDials[state.range(0)]);
}
BENCHMARK(BM_BuildScene)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The whole dial built and painted at 760 px as a live view paints it when its look changes, here a new
// theme at every iteration: the still picture redrawn whole, the hands over it. The aim is 2 ms for every
// dial. Registered once per dial in main().
void BM_FullFrame(benchmark::State& state, const QString& dialId)
{
    DialInputs in = inputsFor(dialId);
    const ThemePalette themes[] = {getThemePalette(u"volcanic"), getThemePalette(u"ivory")};
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    LayeredPainter painter;
    int i = 0;
    for (auto _ : state) {
        in.tc = themes[i++ % 2];
        image.fill(Qt::transparent);
        const Scene scene = buildDial(in, kNow).scene;
        QPainter p(&image);
        painter.paint(p, scene, QRect(0, 0, kSide, kSide), 1);
    }
    state.counters["stillRedraws"] =
        benchmark::Counter(painter.stillRedraws(), benchmark::Counter::kAvgIterations);
}

/// The live widget at 760 px on a manual clock, shown offscreen, its first frame painted.
struct LiveDial {
    explicit LiveDial(const char* dialId)
    {
        dial.resize(kSide, kSide);
        dial.setTranslator(Translator(u"en"));
        Layers layers = Layers::defaults();
        layers.set(LayerKey::Season, true);
        layers.set(LayerKey::Week, true);
        dial.setLayers(layers);
        dial.setFace(renderStyleOf(QString::fromLatin1(dialId)));
        dial.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        flush();
    }
    /// Runs the repaints asked for, as the event loop does before the next frame.
    static void flush()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    /// Moves the clock on and lets the dial tick and repaint as the second ticker makes it.
    void tick(qint64 ms)
    {
        clock.advance(ms);
        ticker.fireTick();
        flush();
    }

    test::ManualClock clock{kNow};
    SecondTicker ticker{clock};
    DialWidget dial{ticker, clock};
};

// One second of a visible dial as the widget spends it: the hands move, the rest is kept.
void BM_WidgetSecond(benchmark::State& state)
{
    LiveDial live(kDials[state.range(0)]);
    const int before = live.dial.stillRedraws();
    for (auto _ : state) {
        live.tick(1000);
        // The minute turns every 60 iterations; those seconds are measured by BM_WidgetMinute.
        if (QTime t = live.clock.now().time(); t.second() == 59) {
            state.PauseTiming();
            live.tick(1000);
            state.ResumeTiming();
        }
    }
    state.counters["stillRedraws"] = live.dial.stillRedraws() - before;
    state.SetLabel(std::string(kDials[state.range(0)]) + " @" + std::to_string(kSide) + "px");
}
BENCHMARK(BM_WidgetSecond)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The tick that starts a new minute: the dial is built again, and its still part repainted where its look
// changed (the digital time of the classic dial).
void BM_WidgetMinute(benchmark::State& state)
{
    LiveDial live(kDials[state.range(0)]);
    const int before = live.dial.stillRedraws();
    for (auto _ : state)
        live.tick(60'000);
    state.counters["stillRedraws"] =
        benchmark::Counter(live.dial.stillRedraws() - before, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(kDials[state.range(0)]) + " @" + std::to_string(kSide) + "px");
}
BENCHMARK(BM_WidgetMinute)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A change of theme in the live widget: the dial is built again and all of it repainted in the new colours.
void BM_WidgetThemeChange(benchmark::State& state)
{
    LiveDial live(kDials[state.range(0)]);
    const ThemePalette themes[] = {getThemePalette(u"volcanic"), getThemePalette(u"ivory")};
    int i = 0;
    for (auto _ : state) {
        Theme::apply(themes[i++ % 2]);
        LiveDial::flush();
    }
    state.counters["stillRedraws"] =
        benchmark::Counter(live.dial.stillRedraws(), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(kDials[state.range(0)]) + " @" + std::to_string(kSide) + "px");
}
BENCHMARK(BM_WidgetThemeChange)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The frame a zoom ends with: the dial widget at a new size about four times the 760 x 900 view it shows a
// part of. Each iteration rests at another scale.
void BM_ZoomedFrame(benchmark::State& state)
{
    QWidget view;
    view.resize(kSide, 900);
    test::ManualClock clock{kNow};
    SecondTicker ticker{clock};
    DialWidget dial{ticker, clock, &view};
    dial.setTranslator(Translator(u"en"));
    dial.setFace(renderStyleOf(QString::fromLatin1(kDials[state.range(0)])));
    constexpr int kZoomed = 4 * kSide;
    view.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 97;
        const int side = kZoomed - 2 * step;
        dial.setGeometry((kSide - side) / 2, (900 - side) / 2, side, side);
        dial.repaint();
    }
    state.counters["stillRedraws"] =
        benchmark::Counter(dial.stillRedraws(), benchmark::Counter::kAvgIterations);
    state.SetLabel(std::string(kDials[state.range(0)]) + " x4");
}
BENCHMARK(BM_ZoomedFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A tap or a pointer move: the widget indexes each painted scene once, then answers every point from it.
void BM_Pick(benchmark::State& state)
{
    const Scene scene = buildDial(inputsFor(QString::fromLatin1(kDials[state.range(0)])), kNow).scene;
    const PickIndex index(scene);
    QRandomGenerator rng(42);
    std::vector<QPointF> points(1000);
    for (QPointF& p : points)
        p = QPointF(rng.bounded(1000.0), rng.bounded(1000.0));
    for (auto _ : state)
        for (const QPointF& p : points)
            benchmark::DoNotOptimize(index.pickAt(p));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
    state.SetLabel(std::string(kDials[state.range(0)]) + ", 1000 points");
}
BENCHMARK(BM_Pick)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The first pick after a repaint pays for the index.
void BM_PickIndexBuild(benchmark::State& state)
{
    const Scene scene = buildDial(inputsFor(QString::fromLatin1(kDials[state.range(0)])), kNow).scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(PickIndex(scene));
    state.SetLabel(kDials[state.range(0)]);
}
BENCHMARK(BM_PickIndexBuild)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
} // namespace hl

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const QString& id : hl::allDialIds())
        benchmark::RegisterBenchmark(("BM_FullFrame/" + id).toStdString().c_str(), hl::BM_FullFrame, id)
            ->Unit(benchmark::kMicrosecond)
            ->MeasureProcessCPUTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
