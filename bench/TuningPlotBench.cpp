// The tuning window's plot in the real window set, offscreen: what one sample costs while a trace is
// recorded (its store, its segments and, in circular display, the erasing and the marker, with the
// window's repaint every fifth sample as the 50 ms refresh gives at 100 samples a second), and what a
// full redraw of a 60 s trace costs, whole, zoomed with a reference beneath it, and with four earlier
// runs laid beneath it.
#include "FakeSerialPort.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"
#include "plot/PlotCanvas.h"
#include "tuning/GraphWin.h"
#include "tuning/TuningRuns.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

struct Windows {
    ScriptedPlatform platform;
    FakeSerialPort port;
    std::unique_ptr<MainEntry> main;

    Windows() : main(std::make_unique<MainEntry>(platform, port)) {
        main->SetDisplayVisible();
        QApplication::processEvents();
    }
    GraphWin& graph() { return main->graphWin(); }
    void click(const char* name) { graph().findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
};

double wave(long long i) {
    return 20.0 * std::sin(static_cast<double>(i) * 0.05);
}

void samples(benchmark::State& state, bool circular) {
    Windows w;
    if (circular)
        w.click("DisplayClearcb");
    w.click("Trace60scb"); // the middle and the end of a trace redraw it all; a 60 s trace has the fewest
    long long i = 0;
    for (auto _ : state) {
        w.graph().PutSample(0, wave(i), static_cast<float>(wave(i) / 10));
        if (++i % 5 == 0)
            QApplication::processEvents();
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations()));
}

void BM_SampleClearedDisplay(benchmark::State& state) {
    samples(state, false);
}
void BM_SampleCircularDisplay(benchmark::State& state) {
    samples(state, true);
}

void BM_RedrawSixtySeconds(benchmark::State& state) {
    Windows w;
    w.click("Trace60scb");
    for (int k = 0; k <= 6000; ++k) // a whole trace, then the display stopped on it
        w.graph().PutSample(0, wave(k), static_cast<float>(wave(k) / 10));
    w.click("StopTracecb");
    for (auto _ : state) {
        w.click("DefaultScalecb"); // the default ranges, and the whole plot drawn again
        QApplication::processEvents();
    }
}

// A stopped 60 s trace, zoomed in about its middle with the previous run held beneath it as the
// reference; each drag step pans it and draws the zoomed plot again.
void BM_ZoomedRedrawSixtySeconds(benchmark::State& state) {
    Windows w;
    w.click("Trace60scb");
    for (int k = 0; k <= 6000; ++k)
        w.graph().PutSample(0, wave(k), static_cast<float>(wave(k) / 10));
    w.click("RefHoldcb");
    for (int k = 0; k <= 6000; ++k)
        w.graph().PutSample(0, wave(k + 50), static_cast<float>(wave(k + 50) / 10));
    w.click("StopTracecb");
    PlotCanvas& canvas = *w.graph().Graphpb;
    const QPointF middle(canvas.width() / 2.0, canvas.height() / 2.0);
    QWheelEvent wheel(middle, canvas.mapToGlobal(middle), QPoint(), QPoint(0, 4 * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel); // about 40 % of the trace shown
    const auto mouse = [&canvas](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, canvas.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };
    mouse(QEvent::MouseButtonPress, middle, Qt::LeftButton);
    long long i = 0;
    for (auto _ : state) {
        const QPointF at = middle + QPointF((i++ % 2 == 0) ? 5 : -5, 0);
        mouse(QEvent::MouseMove, at, Qt::LeftButton);
        QApplication::processEvents();
    }
    if (!w.graph().zoom().zoomed())
        state.SkipWithError("the plot was not zoomed");
}

// A stopped 60 s trace with four earlier 60 s runs ticked beneath it, each drawn in its colour; the
// whole plot drawn again.
void runsBeneath(benchmark::State& state, bool spectrum, int ticked) {
    Windows w;
    w.click("Trace60scb");
    w.click("RunsShowcb");
    for (int run = 0; run < 5; ++run)
        for (int k = 0; k <= 6000; ++k)
            w.graph().PutSample(0, wave(k + 40 * run), static_cast<float>(wave(k + 40 * run) / 10));
    w.click("StopTracecb");
    auto* table = w.graph().findChild<QTableWidget*>(QStringLiteral("RunTable"));
    for (int row = 1; row <= ticked; ++row)
        table->item(row, 0)->setCheckState(Qt::Checked);
    if (w.graph().runs().overlays().overlays().size() != static_cast<std::size_t>(ticked)) {
        state.SkipWithError("the runs are not ticked");
        return;
    }
    if (spectrum)
        w.click("SpectrumViewcb");
    for (auto _ : state) {
        w.click("DefaultScalecb");
        QApplication::processEvents();
    }
}

void BM_RedrawSixtySecondsFourOverlays(benchmark::State& state) {
    runsBeneath(state, false, 4);
}
// The amplitude spectrum of the stopped 60 s trace's error in place of the plot, drawn again.
void BM_SpectrumSixtySeconds(benchmark::State& state) {
    runsBeneath(state, true, 0);
}
// The same with the spectra of four ticked 60 s runs beside it.
void BM_SpectrumSixtySecondsFourOverlays(benchmark::State& state) {
    runsBeneath(state, true, 4);
}

BENCHMARK(BM_SampleClearedDisplay)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SampleCircularDisplay)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RedrawSixtySeconds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZoomedRedrawSixtySeconds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RedrawSixtySecondsFourOverlays)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpectrumSixtySeconds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpectrumSixtySecondsFourOverlays)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
