// What the church year costs a dial at each redraw: the month's feasts of a tradition, and the season ring
// drawn by the seasons of nature or of the church year.

#include "calendar/church_seasons.h"
#include "calendar/liturgical.h"
#include "dial/dial_builder.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace hl {
namespace {

const QDateTime kNow(QDate(2026, 4, 12), QTime(10, 9, 30));

void BM_FeastsOfMonth(benchmark::State& state)
{
    const auto tradition = static_cast<Tradition>(state.range(0));
    const CalendarChoices choices{.tradition = tradition, .moreFeasts = true};
    for (auto _ : state)
        benchmark::DoNotOptimize(feastsOfMonth(2026, 3, choices));
    state.SetLabel(enumName(tradition).toStdString());
}
BENCHMARK(BM_FeastsOfMonth)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_ChurchSeasonsInYear(benchmark::State& state)
{
    const auto tradition = static_cast<Tradition>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(churchSeasonsInYear(2026, tradition));
    state.SetLabel(enumName(tradition).toStdString());
}
BENCHMARK(BM_ChurchSeasonsInYear)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The classic dial with every ring, its season ring showing nature (0) or the church year (1).
void BM_BuildDialWithSeasonRing(benchmark::State& state)
{
    DialInputs in;
    in.face = renderStyleOf(u"classic");
    in.viewDate = kNow;
    in.translator = Translator(u"en");
    in.layers.set(LayerKey::Season, true);
    in.layers.set(LayerKey::Week, true);
    in.bands = dialBandLayout(in.layers, in.face);
    in.calendar.seasonRing = state.range(0) ? SeasonRing::Church : SeasonRing::Nature;
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDial(in, kNow));
    state.SetLabel(state.range(0) ? "church" : "nature");
}
BENCHMARK(BM_BuildDialWithSeasonRing)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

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
