#include "TelemetryDecoding.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

namespace {

// Runs the factory setup with motor 0's block changed by edit, and returns the direct telemetry.
std::vector<WireFrame> runWithMotor0(const std::function<void(QByteArray&)>& edit, int ms,
                                     const QByteArray& command = {}) {
    QByteArray image = imageWithP(100);
    edit(image);
    SimHarness sim;
    sim.send(frameWithCheck(QByteArray(1, char(63)) + QByteArray(1, char(113)) + image));
    sim.send(command);
    sim.advance(ms);
    return framesOfType(sim.takeFrames(), 121);
}

} // namespace

TEST(MotorSettings, powerRisesFromV1ToV2AsTheErrorReachesPowerError) {
    // V1 2 V, V2 8 V, PowerError 5 degrees; the tuning drive makes errors of every size.
    const auto frames = runWithMotor0(
        [](QByteArray& image) {
            image[4] = 0;
            image[5] = 2;
            image[6] = 0;
            image[7] = 8;
        },
        6000, frameWithCheck({4, 117, 1}));
    int low = 255, high = 0;
    for (const WireFrame& f : frames) {
        const double error = std::abs(f.word(4) / 128.0);
        const double volts = 2.0 + 6.0 * std::min(error / 5.0, 1.0);
        EXPECT_NEAR(f.byte(14), volts / 12.0 * 256.0, 1.5) << "error " << error;
        low = std::min(low, f.byte(14));
        high = std::max(high, f.byte(14));
    }
    EXPECT_LT(low, 60);
    EXPECT_EQ(high, 171);
}

TEST(MotorSettings, axisOffLeavesTheMotorUnpowered) {
    const auto frames = runWithMotor0([](QByteArray& image) { image[16] = 3; }, 1000);
    ASSERT_FALSE(frames.empty());
    for (const WireFrame& f : frames) {
        EXPECT_EQ(f.byte(14), 0);
        EXPECT_EQ(f.word(6), 0);   // P term
        EXPECT_EQ(f.byte(29), 85); // motor 1 still driven
    }
}

TEST(MotorSettings, reverseBitOnANormallyWiredMotorMakesTheAxisRunAway) {
    const auto frames = runWithMotor0([](QByteArray& image) { image[16] = char(0x80); }, 3000);
    ASSERT_EQ(frames.size(), 300u);
    const std::vector<WireFrame> lastSecond(frames.end() - 100, frames.end());
    EXPECT_GT(errorStats(lastSecond, 0).peak, 20.0);
    EXPECT_LT(errorStats(lastSecond, 1).peak, 2.5);
}
