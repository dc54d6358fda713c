/*
 * Measures the receive parser's throughput in bytes per second on a prebuilt stream of valid
 * frames. One parser serves all iterations, and as the stream holds whole frames, each pass starts
 * at a frame boundary.
 */
#include "link/FrameParser.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// One second of a 100 Hz direct telemetry stream: 100 frames of 49 bytes on the wire.
std::vector<std::uint8_t> telemetrySecond() {
    std::vector<std::uint8_t> stream;
    for (int f = 0; f < 100; ++f) {
        stream.push_back(0x5A);
        int sum = 48 + 121;
        stream.push_back(48);
        stream.push_back(121);
        for (int i = 2; i < 47; ++i) {
            // Payload bytes can equal the start byte: f = 3, i = 25 gives 21 + 325 = 346, whose
            // low byte is 0x5A.
            const auto b = static_cast<std::uint8_t>((f * 7 + i * 13) & 255);
            stream.push_back(b);
            sum += b;
        }
        stream.push_back(static_cast<std::uint8_t>(sum & 255));
    }
    return stream;
}

void parseAndCheckTelemetry(benchmark::State& state) {
    const auto stream = telemetrySecond();
    int good = 0;
    FrameParser parser;
    parser.setDispatch([&] { good += CheckMessage(parser.buffer()) ? 1 : 0; });
    for (auto _ : state) {
        for (std::uint8_t b : stream)
            parser.ReceiveByte(b);
        // Makes the count observable, so the compiler cannot discard the checking as unused work.
        benchmark::DoNotOptimize(good);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(parseAndCheckTelemetry);

} // namespace

BENCHMARK_MAIN();
