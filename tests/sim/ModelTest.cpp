#include "TelemetryDecoding.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A memory image with the factory settings and the given P for both motors (P 100 % is 128).
QByteArray imageWithP(int pPercent) {
    QByteArray image;
    for (int m = 0; m < 2; ++m) {
        QByteArray block = QByteArray::fromHex("000088130004000480005014260050000064"
                                               "0e000100400000"
                                               "0000000000");
        const int raw = pPercent * 128 / 100;
        block[8] = static_cast<char>(raw & 0xFF);
        block[9] = static_cast<char>(raw >> 8);
        block[16] = static_cast<char>(m);
        image += block;
    }
    return image;
}

struct ErrorStats {
    double rms = 0;
    double peak = 0;
};

// Axis error of one motor (positions 4-5 or 19-20, ÷ 128) over the frames.
ErrorStats errorStats(const std::vector<WireFrame>& frames, int motor) {
    ErrorStats s;
    for (const WireFrame& f : frames) {
        const double e = f.word(motor == 0 ? 4 : 19) / 128.0;
        s.rms += e * e;
        s.peak = std::max(s.peak, std::abs(e));
    }
    s.rms = std::sqrt(s.rms / std::max<size_t>(frames.size(), 1));
    return s;
}

class GainRun : public ::testing::TestWithParam<quint32> {
protected:
    // Runs 5 s to let the start-up pass, then reports the error over the next 10 s.
    std::vector<WireFrame> run(int pPercent) {
        SimOptions o;
        o.seed = GetParam();
        SimHarness sim(o);
        sim.send(frameWithCheck(QByteArray(1, char(63)) + QByteArray(1, char(113)) + imageWithP(pPercent)));
        sim.advance(5000);
        sim.takeFrames();
        sim.advance(10000);
        return framesOfType(sim.takeFrames(), 121);
    }
};

} // namespace

TEST_P(GainRun, factoryGainsSettleTheAxisError) {
    const auto frames = run(100);
    ASSERT_EQ(frames.size(), 1000u);
    for (const int motor : {0, 1}) {
        const ErrorStats s = errorStats(frames, motor);
        EXPECT_LT(s.rms, 0.6) << "motor " << motor;
        EXPECT_LT(s.peak, 2.5) << "motor " << motor;
        // Settled does not mean frozen: the disturbances still show.
        EXPECT_GT(s.rms, 0.01) << "motor " << motor;
    }
}

TEST_P(GainRun, tenTimesThePRings) {
    const auto frames = run(1000);
    ASSERT_EQ(frames.size(), 1000u);
    for (const int motor : {0, 1}) {
        const ErrorStats s = errorStats(frames, motor);
        EXPECT_GT(s.rms, 3.0) << "motor " << motor;
        // Sustained: the last second swings as widely as the whole run.
        const std::vector<WireFrame> lastSecond(frames.end() - 100, frames.end());
        EXPECT_GT(errorStats(lastSecond, motor).peak, 5.0) << "motor " << motor;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GainRun, ::testing::Values(1u, 2u, 42u));
