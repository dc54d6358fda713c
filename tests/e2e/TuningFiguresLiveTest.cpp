#include "SimulatorWindowSet.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "tuning/GraphWin.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The step figures of traces that the simulated driver's tuning drive makes: the same gains give the
// same figures, run after run.
class TuningFiguresLive : public SimulatorWindowSet {
protected:
    QPushButton& button(const char* name) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = top->findChild<QPushButton*>(QString::fromLatin1(name)))
                return *b;
        throw std::runtime_error(std::string("no button named ") + name);
    }
    GraphWin& graph() { return main->graphWin(); }

    /// The window set with twice the configured P, at which the axis overshoots and rings after every
    /// step, the tuning drive on and the Step trigger armed for "Single" on traces of "10s".
    void startWithTheDrive(const QStringList& simArguments) {
        startWith(simArguments);
        ASSERT_TRUE(waitFor([&] { return main->isVisible() && label("MemReqtb") == QLatin1String("OK"); },
                            kSlowStartMs));
        main->mnuGraphicalTuning->trigger();
        button("MotorSelcb_0").click();
        for (int i = 0; i < 10; ++i)
            button("PInccb_1").click();
        button("TestDrivecb_0").click();
        ASSERT_TRUE(
            waitFor([&] { return Colours::backColour(&button("TestDrivecb_0")) == Colours::kGreen; }, 3000));
        button("Trace10scb").click();
        button("RepeatTrigcb").click(); // idle: only the armed Single records
        button("StepTrigcb").click();
    }
    /// One trace of "10s" that the Step trigger starts: five of the drive's steps at 100 a second.
    StepResponse::Figures recordStepTrace() {
        // A trace running from before (the window starts in Repeat) ends first.
        EXPECT_TRUE(waitFor([&] { return !graph().recorder().trigger.TraceRunning; }, 40000));
        button("NowTrigcb").click();
        EXPECT_TRUE(waitFor([&] { return graph().recorder().trigger.TraceRunning; }, 8000))
            << "a step of the tuning drive starts the trace";
        EXPECT_TRUE(waitFor([&] { return !graph().recorder().trigger.TraceRunning; }, 30000))
            << "the trace never ended";
        return graph().lastTrace() ? graph().lastTrace()->figures : StepResponse::Figures{};
    }
};

TEST_F(TuningFiguresLive, fiveRunsOfTheSameGainsGiveTheSameFigures) {
    startWithTheDrive({});
    std::vector<StepResponse::Figures> runs;
    for (int run = 0; run < 5; ++run)
        runs.push_back(recordStepTrace());
    std::vector<double> overshoot, settling, hz;
    for (const StepResponse::Figures& f : runs) {
        ASSERT_GE(f.all.steps, 3) << "the drive's steps of the trace";
        ASSERT_TRUE(f.overshootPercent && f.settlingMs && f.dominantHz);
        EXPECT_NEAR(f.sampleMs, 10.0, 0.2) << "as the telemetry arrived";
        overshoot.push_back(*f.overshootPercent);
        settling.push_back(*f.settlingMs);
        hz.push_back(*f.dominantHz);
    }
    const auto [lowOvershoot, highOvershoot] = std::ranges::minmax(overshoot);
    EXPECT_LE(highOvershoot - lowOvershoot, 3.0) << lowOvershoot << " to " << highOvershoot << " %";
    const auto [lowSettling, highSettling] = std::ranges::minmax(settling);
    EXPECT_LE(highSettling, 1.2 * lowSettling) << lowSettling << " to " << highSettling << " ms";
    const auto [lowHz, highHz] = std::ranges::minmax(hz);
    EXPECT_LE(highHz, 1.05 * lowHz) << lowHz << " to " << highHz << " Hz";
}

// At 235 samples a second the same axis rises in the same time: the figures count the trace's own
// interval, as its samples arrived, not 10 ms a sample.
TEST_F(TuningFiguresLive, atAnotherTelemetryRateTheFiguresAreInTrueTime) {
    startWithTheDrive({QStringLiteral("--rate"), QStringLiteral("235")});
    const StepResponse::Figures f = recordStepTrace();
    EXPECT_NEAR(f.sampleMs, 1000.0 / 235.0, 0.2);
    ASSERT_TRUE(f.riseMs && f.overshootPercent);
    EXPECT_NEAR(*f.riseMs, 34.0, 0.15 * 34.0) << "as at 100 samples a second";
    EXPECT_NEAR(*f.overshootPercent, 26.5, 3.0);
}

} // namespace
