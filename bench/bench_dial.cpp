// What one second of a visible dial costs: building its scene, painting it, and answering taps.

#include "dial/dial_builder.h"
#include "scene/layered_painter.h"
#include "scene/scene_render.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace hl {
namespace {

const QDateTime kNow(QDate(2025, 4, 20), QTime(10, 9, 30));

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

// The dials measured: the busiest core dial, an apostle dial, and the two busiest illustrations.
const char* const kDials[] = {"classic", "apostle-peter", "animal-lamb", "animal-peacock"};

void BM_BuildScene(benchmark::State& state)
{
    const DialInputs in = inputsFor(QString::fromLatin1(kDials[state.range(0)]));
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDial(in, kNow));
    state.SetLabel(kDials[state.range(0)]);
}
BENCHMARK(BM_BuildScene)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// One tick of the window: build the scene and paint it at the given size, as the widget does.
void BM_BuildAndPaint(benchmark::State& state)
{
    const DialInputs in = inputsFor(QString::fromLatin1(kDials[state.range(0)]));
    const int side = static_cast<int>(state.range(1));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        const Scene scene = buildDial(in, kNow).scene;
        QPainter p(&image);
        paintScene(scene, p, QRectF(0, 0, side, side));
    }
    state.SetLabel(std::string(kDials[state.range(0)]) + " @" + std::to_string(side) + "px");
}
BENCHMARK(BM_BuildAndPaint)->ArgsProduct({{0, 1, 2, 3}, {760, 1000}})->Unit(benchmark::kMillisecond);

// A tap or a pointer move: the widget indexes each painted scene once, then answers every point from it.
// One second of a visible dial as the widget spends it: build the scene, then paint it with the still part
// kept from the previous tick (only the hands are drawn anew).
void BM_Tick(benchmark::State& state)
{
    const DialInputs in = inputsFor(QString::fromLatin1(kDials[state.range(0)]));
    const int side = static_cast<int>(state.range(1));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    LayeredPainter painter;
    QDateTime now = kNow;
    for (auto _ : state) {
        now = now.addMSecs(1000);
        image.fill(Qt::transparent);
        const Scene scene = buildDial(in, now).scene;
        QPainter p(&image);
        painter.paint(p, scene, QRect(0, 0, side, side), 1);
    }
    state.counters["stillRedraws"] = painter.stillRedraws();
    state.SetLabel(std::string(kDials[state.range(0)]) + " @" + std::to_string(side) + "px");
}
BENCHMARK(BM_Tick)->ArgsProduct({{0, 1, 2, 3}, {760}})->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Pick)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The first pick after a repaint pays for the index.
void BM_PickIndexBuild(benchmark::State& state)
{
    const Scene scene = buildDial(inputsFor(QString::fromLatin1(kDials[state.range(0)])), kNow).scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(PickIndex(scene));
    state.SetLabel(kDials[state.range(0)]);
}
BENCHMARK(BM_PickIndexBuild)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace hl

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
