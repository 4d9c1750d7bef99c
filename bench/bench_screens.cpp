// What the main screen costs while it moves, in CPU time of the whole process (Qt draws scaled pictures on
// pooled threads): a second of the open appearance panel with its thumbnails, and
// one frame of a pinch of the dial view.

#include "screens/main/appearance_panel.h"
#include "screens/main/view_zoom.h"
#include "screens/main/main_screen.h"
#include "support/screen_fixture.h"
#include "ui/dial_widget.h"
#include "ui/modal_overlay.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace hl {
namespace {

/// Counts the paint events a widget receives, to show that a benchmark measured real painting.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

/// Runs the repaints the last change asked for, as the event loop would before the next frame.
void flushPaints()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

struct Screen {
    explicit Screen(const char* dial)
    {
        fx.store.setFace(QString::fromLatin1(dial));
        screen.resize(760, 900);
        screen.show();
        // The window is exposed through the event loop before anything paints.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        flushPaints();
    }
    test::ScreenFixture fx;
    MainScreen screen{fx.services(), Navigation{[](hl::Screen) {}, {}}};
};

// One tick of the open panel on the animals pack: 23 live thumbnails and the dial behind.
void BM_PanelTick(benchmark::State& state)
{
    Screen s("animal-lamb");
    s.screen.openAppearance();
    s.fx.frames.advance(ModalOverlay::kFadeMs);
    flushPaints();
    PaintCounter counter;
    for (DialWidget* thumb : s.screen.appearancePanel()->thumbnails())
        thumb->installEventFilter(&counter);
    for (auto _ : state) {
        s.fx.clock.advance(1000);
        s.fx.ticker.fireTick();
        flushPaints();
    }
    state.counters["thumbPaints"] = counter.paints;
    state.counters["thumbnails"] = static_cast<double>(s.screen.appearancePanel()->thumbnails().size());
}
BENCHMARK(BM_PanelTick)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One frame of a pinch held at about scale 3.
void BM_PinchFrame(benchmark::State& state)
{
    Screen s("classic");
    GestureList gestures = s.screen.viewZoom()->gestures();
    const GestureSpec& pinch = gestures[0];
    const QPointF centre = QRectF(s.screen.zoomView()->rect()).center();
    PaintCounter counter;
    s.screen.zoomView()->installEventFilter(&counter);
    pinch.callbacks().start();
    double f = 3;
    for (auto _ : state) {
        f = f > 3 ? 2.99 : 3.01;
        pinch.callbacks().update(GestureEvent{.translationX = 0, .translationY = 0, .scale = f, .focalPoint = centre});
        flushPaints();
    }
    pinch.callbacks().end();
    state.counters["paints"] = counter.paints;
}
BENCHMARK(BM_PinchFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
} // namespace hl

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
