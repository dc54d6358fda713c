#include "SimulatorWindowSet.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "plot/PlotCanvas.h"
#include "tuning/GraphWin.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr char kLiveGainsType = 0x73;

// The tuning window against the simulated driver: live gains on the wire, a recorded trace, its file.
class TuningLive : public SimulatorWindowSet {
protected:
    template <typename W> W& control(const char* name) {
        W* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if ((w = top->findChild<W*>(QString::fromLatin1(name))))
                break;
        if (!w)
            throw std::runtime_error(std::string("no control named ") + name);
        return *w;
    }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    GraphWin& graph() { return main->graphWin(); }

    /// Live-gain frames the tool wrote since the given offset into everything it wrote.
    int liveGainFramesSince(qsizetype offset) {
        const QByteArray written = port->written().mid(offset);
        int frames = 0;
        for (qsizetype i = 0; i + 2 < written.size(); ++i)
            if (written[i] == char(0x5a) && written[i + 1] == char(0x10) && written[i + 2] == kLiveGainsType)
                ++frames;
        return frames;
    }
    /// Records one 4 s trace with "Single" and returns its axis rates.
    std::vector<float> recordFourSeconds() {
        button("Trace5scb").click();
        button("NowTrigcb").click();
        const bool started = waitFor([&] { return graph().recorder().trigger.TraceRunning; }, 2000);
        EXPECT_TRUE(started);
        const bool ended = waitFor([&] { return !graph().recorder().trigger.TraceRunning; }, 12000);
        EXPECT_TRUE(ended) << "the trace never ended";
        const auto& rate = graph().recorder().store.TraceRate;
        return {rate.begin(), rate.begin() + 401};
    }
    /// The root mean square of a trace: how far the axis swings.
    static double rms(const std::vector<float>& samples) {
        double sum = 0;
        for (float v : samples)
            sum += double(v) * v;
        return std::sqrt(sum / double(samples.size()));
    }
};

TEST_F(TuningLive, steppedGainsReachTheDriverEvery40msAndTheRecordedTraceIsSavedWithTheMotion) {
    startWith({});
    ASSERT_TRUE(
        waitFor([&] { return main->isVisible() && label("MemReqtb") == QLatin1String("OK"); }, kSlowStartMs));
    main->mnuGraphicalTuning->trigger();
    button("MotorSelcb_0").click();
    ASSERT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("100%"));

    // The tuning drive steps the setpoint; with the configured gains the motor follows it.
    button("TestDrivecb_0").click();
    ASSERT_TRUE(
        waitFor([&] { return Colours::backColour(&button("TestDrivecb_0")) == Colours::kGreen; }, 3000))
        << "the driver reports its tuning drive";
    const std::vector<float> settled = recordFourSeconds();

    // Ten times the P: the first step switches live use on, and the driver swings.
    for (int i = 0; i < 90; ++i)
        button("PInccb_1").click();
    EXPECT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("1000%"));
    EXPECT_TRUE(control<QCheckBox>("Enablecb").isChecked());
    const qsizetype mark = port->written().size();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitFor([&] { return liveGainFramesSince(mark) >= 20; }, 5000)) << "live gains keep coming";
    EXPECT_GE(clock.elapsed(), 19 * 40 - 40) << "not faster than one every 40 ms";
    const std::vector<float> swinging = recordFourSeconds();
    EXPECT_GT(rms(swinging), 3 * rms(settled))
        << "the rate swings: " << rms(settled) << " against " << rms(swinging) << " degrees per second";

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("swing.qtf"));
    platform.answerFile(name);
    button("SaveTracecb").click();
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 403) << "402 lines of a 4 s trace, each ended by CR LF";
    EXPECT_EQ(lines[1].split(',')[2], "1000.00") << "the working P on the gain line";
    for (int k = 0; k <= 400; ++k) {
        const float rate = lines[k + 1].split(',')[0].toFloat();
        ASSERT_NEAR(rate, swinging[static_cast<std::size_t>(k)], 0.0051) << "sample " << k;
    }
}

/// Records one 4 s trace that the Step trigger starts and returns its error samples' figures.
class TuningSteps : public TuningLive {
protected:
    StepResponse::Figures recordStepTrace() {
        // A repeat trace running from before ends first: "Single" during it would only disarm.
        EXPECT_TRUE(waitFor([&] { return !graph().recorder().trigger.TraceRunning; }, 12000));
        button("NowTrigcb").click();
        const bool started = waitFor([&] { return graph().recorder().trigger.TraceRunning; }, 6000);
        EXPECT_TRUE(started) << "a step of the tuning drive starts the trace";
        const bool ended = waitFor([&] { return !graph().recorder().trigger.TraceRunning; }, 12000);
        EXPECT_TRUE(ended) << "the trace never ended";
        return graph().lastTrace() ? graph().lastTrace()->figures : StepResponse::Figures{};
    }
    /// Where the error jumps most between neighbouring samples near the start of the stored trace.
    int largestJumpNearTheStart() {
        const auto& error = graph().recorder().store.TraceError;
        int at = 1;
        for (int k = 1; k < 120; ++k)
            if (std::abs(error[k] - error[k - 1]) > std::abs(error[at] - error[at - 1]))
                at = k;
        return at;
    }
};

TEST_F(TuningSteps, stepTriggeredTracesStartAtTheirStepAndAHigherPShowsMoreOvershootBesideTheReference) {
    startWith({});
    ASSERT_TRUE(
        waitFor([&] { return main->isVisible() && label("MemReqtb") == QLatin1String("OK"); }, kSlowStartMs));
    main->mnuGraphicalTuning->trigger();
    button("MotorSelcb_0").click();
    ASSERT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("100%"));
    button("TestDrivecb_0").click();
    ASSERT_TRUE(
        waitFor([&] { return Colours::backColour(&button("TestDrivecb_0")) == Colours::kGreen; }, 3000));
    button("Trace5scb").click();
    button("RepeatTrigcb").click(); // idle: only the armed Single records
    button("StepTrigcb").click();

    // Both runs begin a tenth of the trace before their step, within one sample.
    const StepResponse::Figures first = recordStepTrace();
    EXPECT_NEAR(largestJumpNearTheStart(), 40, 1);
    const StepResponse::Figures second = recordStepTrace();
    EXPECT_NEAR(largestJumpNearTheStart(), 40, 1);
    ASSERT_TRUE(!first.steps.empty() && !second.steps.empty());
    EXPECT_NEAR(first.steps.front().step.index, 40, 1) << "the first of the trace's steps";
    EXPECT_NEAR(second.steps.front().step.index, 40, 1);
    ASSERT_TRUE(second.overshootPercent.has_value()) << "the motor settles after the step";
    button("RefHoldcb").click();

    // Four times the P: the axis overshoots more, and the first run's figures stand beside.
    for (int i = 0; i < 30; ++i)
        button("PInccb_1").click();
    ASSERT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("400%"));
    ASSERT_TRUE(waitFor([&] { return liveGainFramesSince(0) >= 5; }, 3000)) << "the driver uses the new P";
    QTest::qWait(500);
    const StepResponse::Figures stiffer = recordStepTrace();
    ASSERT_TRUE(stiffer.step && stiffer.overshootPercent);
    EXPECT_GT(*stiffer.overshootPercent, *second.overshootPercent + 1.0);
    const QString figures = control<QLabel>("StepFigureslb").text();
    EXPECT_TRUE(figures.contains(QStringLiteral("Overshoot")) && figures.contains(QStringLiteral("(ref ")))
        << figures.toStdString();
    EXPECT_EQ(control<QLabel>("RefLegendlb").text().left(10), QStringLiteral("Ref P 100%"));

    // The picture of the plot, written as a PNG through the save dialog.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("step.png"));
    platform.answerFile(name);
    button("SavePlotcb").click();
    QImage png(name);
    ASSERT_FALSE(png.isNull()) << "a valid PNG";
    const QImage& plot = graph().Graphpb->picture();
    EXPECT_EQ(plot.size(), graph().Graphpb->size() * graph().Graphpb->devicePixelRatioF());
    const QRect area = graph().plotPictureArea();
    EXPECT_EQ(area.size(), plot.size()) << "the plot at its device size";
    EXPECT_TRUE(QRect(QPoint(0, 0), png.size()).contains(area));
}

} // namespace
