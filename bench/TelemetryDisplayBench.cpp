#include "FakeSerialPort.h"
#include "Frames.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// One second of direct telemetry at 100 Hz with changing values, through the real window set: parser,
// dispatch, decoding, every current-value label and the layout step of each message.
QByteArray telemetrySecond() {
    QByteArray stream;
    for (int f = 0; f < 100; ++f) {
        QByteArray payload(45, '\0');
        for (int i = 0; i < 30; ++i)
            payload[i] = char((f * 7 + i * 13) & 255);
        payload[30] = char(f & 255); // voltage, low byte
        payload[31] = 0x0C;
        payload[32] = char(0x80); // status: HSL valid
        payload[43] = 5;          // firmware 1.05
        payload[44] = 1;
        stream += typedFrame(121, payload);
    }
    return stream;
}

void directTelemetryThroughTheWindows(benchmark::State& state) {
    ScriptedPlatform platform;
    FakeSerialPort port;
    MainEntry main(platform, port);
    port.feed(typedFrame(120, QByteArray(60, 0))); // a loaded configuration: no read request per message
    const QByteArray second = telemetrySecond();
    port.feed(second); // the first message brings up the windows
    QApplication::processEvents();
    for (auto _ : state) {
        port.feed(second);
        QApplication::processEvents(); // repaints, as the event loop would run them
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 100);
}
BENCHMARK(directTelemetryThroughTheWindows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
