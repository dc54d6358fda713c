/*
 * Exercises the tuning window with synthetic traces: samples go straight into the graph through
 * PutSample, and the results are read from the recorder, the labels and the pixels of the drawn
 * plot. The fixture selects a trace of 400 samples, a hundredth of a second apart, and
 * recordStepTrace() fills one with a computed step answer whose overshoot is known beforehand. On
 * that base the tests cover the step trigger, the figures, the held or loaded reference, zoom,
 * cursor and the saved picture. Most checks need a finished or stopped trace, because a running
 * one shows neither a cursor readout nor a zoom.
 */
#include "LiveFrames.h"
#include "PlotColours.h"
#include "TestFiles.h"
#include "WindowTest.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "plot/PlotCanvas.h"
#include "tuning/GainPanel.h"
#include "tuning/GraphWin.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QWheelEvent>

namespace {

using PlotColours::kReferenceError;
using PlotColours::kReferenceRate;
// The colour of the marks on the plot. countOf() looks for exact matches, so this has to equal
// what the plot draws.
const QColor kMark(255, 96, 255);

// The tuning window's step trigger, reference, figures, time labels, cursor, zoom and picture.
class TuningInsight : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main->SetDisplayVisible();
        // The tests send mouse events and read widget positions and drawn pixels, which need a
        // window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph()));
        button("Trace5scb").click(); // 400 samples: 40 of them before a step
    }
    GraphWin& graph() { return main->graphWin(); }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    const TraceRecorder& recorder() { return graph().recorder(); }

    /// An underdamped answer to a step of 2 degrees at sample `at`, the error swinging back through zero.
    static float stepError(int k, int at, double damping) {
        // The error is zero before the step and exactly 2 at sample `at`, where the exponential
        // and the cosine are 1 and the sine is 0.
        if (k < at)
            return 0.0f;
        const double t = (k - at) * 0.01;
        // The standard second-order step answer. The damping must stay below 1, since the root of
        // 1 - damping² is used as a divisor below. The share of overshoot is exp(-pi * damping /
        // sqrt(1 - damping²)) and does not depend on wn: 37 % for 0.3 and 9 % for 0.6, the numbers
        // the tests expect.
        const double wn = 12.0;
        const double wd = wn * std::sqrt(1 - damping * damping);
        return static_cast<float>(
            2.0 * std::exp(-damping * wn * t) *
            (std::cos(wd * t) + damping / std::sqrt(1 - damping * damping) * std::sin(wd * t)));
    }
    /// Feeds a whole Single trace with a step after 100 quiet samples; the rate follows the error.
    void recordStepTrace(double damping) {
        button("NowTrigcb").click();
        // Samples 0 to 100 are fed whatever the recorder's state; after that the loop goes on only
        // while the trace runs, to 500 samples at the most. The step is at sample 100, which is
        // 1.00 s.
        for (int k = 0; k < 100 + 400 && (k < 100 || recorder().trigger.TraceRunning || k == 100); ++k)
            graph().PutSample(0, 10.0 * stepError(k, 100, damping), stepError(k, 100, damping));
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_FALSE(recorder().trigger.TraceRunning) << "the trace has ended";
    }
    int countOf(const QColor& colour) {
        const QImage& p = graph().Graphpb->picture();
        int n = 0;
        // Only exact matches count, so a pixel blended with its surroundings is left out. The
        // tests therefore ask for a minimum number of pixels, or for none.
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                n += p.pixelColor(x, y) == colour;
        return n;
    }
    void wheel(int notches, double xFraction) {
        PlotCanvas& canvas = *graph().Graphpb;
        const QPointF at(canvas.width() * xFraction, canvas.height() / 2.0);
        // Qt reports one notch of a usual wheel as 120 units. The event goes directly to the
        // canvas and has been handled when sendEvent returns.
        QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &event);
    }
    QPoint plotPoint(double xFraction) {
        const PlotCanvas& canvas = *graph().Graphpb;
        return {static_cast<int>(canvas.width() * xFraction), canvas.height() / 2};
    }
    float xMin() { return graph().zoom().first(); }
    /// The figures beside the plot as the user reads them, without their colours.
    QString figuresText() {
        // The label holds HTML. A test that checks a colour reads the label's raw text instead.
        return QTextDocumentFragment::fromHtml(labelText("StepFigureslb")).toPlainText();
    }
    float xMax() { return graph().zoom().last(); }
};

// With the step trigger on, the Now button arms the recorder instead of starting a trace. The
// recorder keeps the latest samples meanwhile: of the 80 noise samples the last 40 become samples
// 0 to 39, and the jump lands at index 40, a tenth of 400, so the next free index is 41.
TEST_F(TuningInsight, theStepButtonArmsATraceThatStartsAtTheErrorJumpWithATenthBeforeIt) {
    button("StepTrigcb").click();
    EXPECT_EQ(Colours::backColour(&button("StepTrigcb")), Colours::kGreen);
    button("NowTrigcb").click();
    for (int k = 0; k < 80; ++k)
        graph().PutSample(0, 0.0, 0.01f * float(k % 3)); // noise below the 1 degree threshold
    EXPECT_FALSE(recorder().trigger.TraceRunning) << "no step yet";
    graph().PutSample(0, 0.0, 3.0f);
    ASSERT_TRUE(recorder().trigger.TraceRunning);
    EXPECT_EQ(recorder().stepIndex(), 40);
    EXPECT_EQ(recorder().store.TraceError[40], 3.0f) << "the step at a tenth of the trace";
    EXPECT_EQ(recorder().store.SampleIndex, 41);

    button("StepTrigcb").click();
    EXPECT_EQ(Colours::backColour(&button("StepTrigcb")), Colours::kLightGrey);
}

TEST_F(TuningInsight, theTuningDriveBitStartsNoTraceTheFirstErrorStepAfterItDoes) {
    button("StepTrigcb").click();
    button("NowTrigcb").click();
    DirectFields quiet;
    for (int k = 0; k < 60; ++k)
        port.feed(directTelemetry(quiet));
    // Only the status differs from the quiet fields, so the error does not move when the drive
    // comes on. A trace started during these 60 frames could come from the bit alone.
    DirectFields driving;
    driving.status = 0x81 | 0x10; // motor 1's tuning drive on
    for (int k = 0; k < 60; ++k)
        port.feed(directTelemetry(driving));
    EXPECT_FALSE(recorder().trigger.TraceRunning) << "the setpoint has not moved yet";
    // A jump of 5 degrees starts the trace, and enough samples have gone by to fill the 40 before
    // it.
    graph().PutSample(0, 0.0, 5.0f, true);
    EXPECT_TRUE(recorder().trigger.TraceRunning);
    EXPECT_EQ(recorder().stepIndex(), 40);
}

TEST_F(TuningInsight, theThresholdIsEnteredInDegreesAndDecidesWhatIsAStep) {
    // Each reply is set before the click that asks for it. The box proposes the present threshold,
    // 1.00 at first; 500 and an empty reply both leave 2.5 in force.
    platform.answerInput(QStringLiteral("2.5"));
    clickWidget(control<QWidget>("StepLeveltb"));
    ASSERT_EQ(platform.shown().back().proposed, QStringLiteral("1.00"));
    EXPECT_EQ(labelText("StepLeveltb"), QString::fromUtf8("2.5°"));
    platform.answerInput(QStringLiteral("500")); // out of range: kept
    clickWidget(control<QWidget>("StepLeveltb"));
    platform.answerInput(QString()); // cancelled: kept
    clickWidget(control<QWidget>("StepLeveltb"));
    EXPECT_EQ(labelText("StepLeveltb"), QString::fromUtf8("2.5°"));

    button("StepTrigcb").click();
    button("NowTrigcb").click();
    for (int k = 0; k < 50; ++k)
        graph().PutSample(0, 0.0, 0.0f);
    graph().PutSample(0, 0.0, 2.0f);
    EXPECT_FALSE(recorder().trigger.TraceRunning) << "a jump of 2 degrees is below 2.5";
    // From 2 to 5 is a jump of 3 degrees, above the threshold, while the earlier one from 0 to 2
    // was not.
    graph().PutSample(0, 0.0, 5.0f);
    EXPECT_TRUE(recorder().trigger.TraceRunning);
}

TEST_F(TuningInsight, figuresAreShownAtTheEndOfATraceAndSayNoStepForAFlatOne) {
    EXPECT_TRUE(labelText("StepFigureslb").isEmpty()) << "nothing recorded yet";
    recordStepTrace(0.3);
    const QString figures = figuresText();
    EXPECT_TRUE(figures.startsWith(QStringLiteral("This trace\nStep 2.00 deg at 1.00 s")))
        << figures.toStdString();
    // Follows from the damping of 0.3: exp(-pi * 0.3 / sqrt(0.91)) is about 0.372.
    EXPECT_TRUE(figures.contains(QStringLiteral("Overshoot 37 %"))) << figures.toStdString();

    button("NowTrigcb").click();
    graph().PutSample(0, 0.0, 0.0f);
    EXPECT_TRUE(figuresText().startsWith(QStringLiteral("Last trace (the next is recording)\nStep 2.00 deg")))
        << "while the next records, the figures say whose they are";
    // With the sample above these make 401, indexes 0 to 400, which completes the trace. It is
    // flat, so the figures must drop the previous step and not keep showing it.
    for (int k = 0; k < 400; ++k)
        graph().PutSample(0, 0.0, 0.0f);
    EXPECT_TRUE(figuresText().startsWith(QStringLiteral("This trace\nno step")));
}

TEST_F(TuningInsight, aHeldReferenceIsDrawnDimmedWithItsGainsAndItsFiguresBesideTheNext) {
    recordStepTrace(0.3);
    // No pixel has this colour yet, so whatever is counted later comes from the reference.
    EXPECT_EQ(countOf(kReferenceRate), 0);
    button("RefHoldcb").click();
    EXPECT_EQ(labelText("RefLegendlb"), QStringLiteral("Ref P 0% I 0 IA 0.00 D 0% G 0% V1 1.0 V2 1.0"));
    EXPECT_EQ(countOf(kReferenceError), 0) << "the same trace, drawn over it, hides it";

    // The stronger damping gives 9 % against the reference's 37 %, hence the -28 points. The
    // curves now part, and the reference shows wherever the new trace does not cover it.
    recordStepTrace(0.6);
    const QString figures = figuresText();
    EXPECT_TRUE(figures.contains(QStringLiteral("Overshoot 9 % (ref 37 %, -28 points)")))
        << figures.toStdString();
    EXPECT_TRUE(labelText("StepFigureslb").contains(QStringLiteral("color:#006400\">(ref 37 %, -28 points)")))
        << "less overshoot is better: green";
    EXPECT_GT(countOf(kReferenceRate), 50) << "beneath the new trace, where it differs";
    EXPECT_GT(countOf(kReferenceError), 10);

    button("RefClearcb").click();
    EXPECT_TRUE(labelText("RefLegendlb").isEmpty());
    EXPECT_EQ(countOf(kReferenceRate), 0);
    EXPECT_FALSE(figuresText().contains(QStringLiteral("ref")));
}

TEST_F(TuningInsight, marksShowWhereTheFiguresComeFromUntilTheyAreSwitchedOff) {
    EXPECT_EQ(Colours::backColour(&button("Markscb")), Colours::kGreen) << "on at first";
    EXPECT_EQ(button("Markscb").parentWidget(), button("ZoomResetcb").parentWidget()) << "beside Whole";
    recordStepTrace(0.3);
    EXPECT_GT(countOf(kMark), 20) << "crossings, peak, band and settling time";

    button("NowTrigcb").click();
    graph().PutSample(0, 0.0, 0.0f);
    // Forces the plot to be drawn anew, as marks left over from the last drawing would otherwise
    // prove nothing about the trace now recording.
    button("AutoScalecb").click(); // a redraw while the next trace records
    EXPECT_EQ(countOf(kMark), 0) << "the marks are the last trace's, not this one's";
    // One sample is already in, so these 400 complete the trace, and the marks return with its own
    // figures.
    for (int k = 0; k < 400; ++k)
        graph().PutSample(0, 10.0 * stepError(k, 100, 0.3), stepError(k, 100, 0.3));

    EXPECT_GT(countOf(kMark), 20);
    button("Markscb").click();
    EXPECT_EQ(Colours::backColour(&button("Markscb")), Colours::kLightGrey);
    EXPECT_EQ(countOf(kMark), 0);
}

// "Fit" and "Auto" hold the reference too; "Fit" also shows the time around the steps.
TEST_F(TuningInsight, fitScalesToTheTraceAndTheReferenceAndShowsTheTimeAroundTheSteps) {
    button("NowTrigcb").click();
    // The error starts at 6 degrees here and at 2 in the trace recorded after it. A scale fitted
    // to the newer trace alone would cut the reference off.
    for (int k = 0; k <= 400; ++k)
        graph().PutSample(0, 30.0 * stepError(k, 100, 0.3), 3.0f * stepError(k, 100, 0.3));
    button("RefHoldcb").click(); // three times the error: a softer run
    recordStepTrace(0.3);

    EXPECT_EQ(button("FitScalecb").parentWidget(), button("ZoomResetcb").parentWidget()) << "with the view";
    button("FitScalecb").click();
    // The step is at sample 100. The view may begin up to 40 samples before it but not after it,
    // and runs to the end of the trace.
    EXPECT_GE(graph().zoom().first(), 60.0f);
    EXPECT_LE(graph().zoom().first(), 100.0f) << "a little before the step";
    EXPECT_EQ(graph().zoom().last(), 400.0f);
    EXPECT_GE(control<QLabel>("Y2lb_0").text().toDouble(), 4.0) << "the reference's 6 degrees fit";

    // Back to the whole trace and the default scale first, so that the scale checked at the end is
    // the work of Auto and not what Fit left behind.
    button("ZoomResetcb").click();
    button("DefaultScalecb").click();
    EXPECT_EQ(control<QLabel>("Y2lb_0").text(), QStringLiteral("2")) << "the described default, +-2";
    button("AutoScalecb").click();
    EXPECT_GE(control<QLabel>("Y2lb_0").text().toDouble(), 4.0) << "Auto holds the reference too";
}

TEST_F(TuningInsight, inTheCircularDisplayTheReferenceStaysWhereThePreviousTraceIsTakenAway) {
    button("DisplayClearcb").click(); // off: circular
    button("RepeatTrigcb").click();   // idle
    // Records a constant rate, which draws a horizontal line whose row can be worked out. 401
    // samples fill a trace; fewer leave it running with its marker part-way.
    const auto record = [this](double rate, int samples) {
        button("NowTrigcb").click();
        for (int k = 0; k < samples; ++k)
            graph().PutSample(0, rate, 0.0f);
    };
    record(10.0, 401);
    button("RefHoldcb").click();
    record(-10.0, 401);
    record(20.0, 150); // before the middle's redraw: behind the marker the -10 trace is gone
    const QImage& p = graph().Graphpb->picture();
    // The plot's rate scale runs from 30 at the top to -30, 60 in all, so the reference's rate of
    // 10 lies (30 - 10) / 60, or a third, of the way down.
    const int referenceRow = static_cast<int>(p.height() * (30 - 10) / 60.0);
    int shown = 0;
    // 150 of 400 samples put the marker at about 37 % of the width. The columns looked at, from 10
    // % to 30 %, are thus all behind it, and one row either side allows for rounding.
    for (int x = p.width() / 10; x < p.width() * 3 / 10; ++x)
        for (int dy = -1; dy <= 1; ++dy)
            shown += p.pixelColor(x, referenceRow + dy) == kReferenceRate;
    EXPECT_GT(shown, p.width() / 10) << "the dimmed reference along the erased part";
}

TEST_F(TuningInsight, aLoadedReferenceLeavesTheGainsTheMemoriesAndTheLiveDisplayAsTheyWere) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.qtf"));
    recordStepTrace(0.3);
    platform.answerFile(file);
    button("SaveTracecb").click();
    ASSERT_TRUE(QFile::exists(file));

    // The recorder now holds a trace different from the one in the file, so a load that wrote into
    // the live store would show up against the copies taken next.
    recordStepTrace(0.6);
    const WorkingGains gains = graph().gainPanel().workingGains();
    const std::array<float, TraceStore::kSamples> before = recorder().store.TraceError;
    const QColor memoryBefore = Colours::backColour(graph().gainPanel().MemStorecb[0]);
    platform.answerFile(file);
    button("RefLoadcb").click();

    ASSERT_TRUE(graph().reference().has_value());
    EXPECT_TRUE(graph().reference()->figures.step.has_value());
    EXPECT_EQ(labelText("RefLegendlb"), QStringLiteral("Ref P 0% I 0 IA 0.00 D 0% G 0% V1 1.0 V2 1.0"));
    EXPECT_TRUE(graph().gainPanel().workingGains() == gains);
    EXPECT_EQ(Colours::backColour(graph().gainPanel().MemStorecb[0]), memoryBefore) << "memory 1 untouched";
    EXPECT_TRUE(recorder().store.TraceError == before);
    EXPECT_FALSE(recorder().trigger.DisplayStopped) << "the live display goes on";
    // The file was saved from the trace with a damping of 0.3, so its overshoot of 37 % must come
    // back as the reference's figure.
    EXPECT_TRUE(figuresText().contains(QStringLiteral("(ref 37 %")));

    // The file does not exist, so the load fails with a box, and the reference loaded before has
    // to survive it.
    platform.answerFile(dir.filePath(QStringLiteral("missing.qtf")));
    platform.answerBox(MsgResult::Ok);
    button("RefLoadcb").click();
    EXPECT_EQ(platform.boxes().back().title, QStringLiteral("File Read"));
    EXPECT_TRUE(graph().reference().has_value()) << "a failed load keeps the reference";
}

TEST_F(TuningInsight, timeLabelsStandUnderThePlotInSeconds) {
    const PlotCanvas& canvas = *graph().Graphpb;
    const QLabel& first = control<QLabel>("Timelb_0");
    const QLabel& second = control<QLabel>("Timelb_1");
    // The number of decimals is left open; only a first label of zero seconds is required.
    EXPECT_TRUE(QStringList({"0 s", "0.0 s", "0.00 s"}).contains(first.text())) << first.text().toStdString();
    EXPECT_TRUE(second.text().endsWith(QStringLiteral(" s")));
    EXPECT_GT(first.y(), canvas.geometry().bottom()) << "under the plot";
    // The label is centred on the plot's left edge, give or take 2 pixels. Both positions are
    // relative to the parent widget, so the comparison takes the label and the canvas to share
    // one.
    EXPECT_NEAR(first.geometry().center().x(), canvas.x(), 2);
    EXPECT_EQ(labelText("AxisRateUnitlb"), QStringLiteral("deg/s"));
    EXPECT_EQ(labelText("AxisAngleUnitlb"), QStringLiteral("deg"));
}

TEST_F(TuningInsight, theCursorShowsTheSampleUnderTheMouseOnlyOnAFinishedTrace) {
    button("NowTrigcb").click();
    // Rate and error are simple multiples of the index, so a readout tells which sample it came
    // from: a quarter of 400 is sample 100, which gives 1.00 s, 100.0 deg/s and 1.00 deg.
    for (int k = 0; k < 100; ++k)
        graph().PutSample(0, k, 0.01f * k);
    QTest::mouseMove(graph().Graphpb, plotPoint(0.1));
    EXPECT_TRUE(labelText("Cursorlb").isEmpty()) << "a running trace shows no readout";
    for (int k = 100; k <= 400; ++k)
        graph().PutSample(0, k, 0.01f * k);
    QTest::mouseMove(graph().Graphpb, plotPoint(0.25));
    EXPECT_EQ(labelText("Cursorlb"), QStringLiteral("t 1.00 s  rate 100.0 deg/s  error 1.00 deg"));
}

TEST_F(TuningInsight, theCursorReadoutGoesWhenTheMouseLeavesThePlotAndOnWhole) {
    button("NowTrigcb").click();
    for (int k = 0; k <= 400; ++k)
        graph().PutSample(0, k, 0.01f * k);
    // Moves the mouse and tells whether a readout appeared. Each call uses another fraction, so
    // the mouse really changes its place.
    const auto pointAt = [this](double fraction) {
        QTest::mouseMove(graph().Graphpb, plotPoint(fraction));
        return !labelText("Cursorlb").isEmpty();
    };
    ASSERT_TRUE(pointAt(0.27));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(graph().Graphpb, &leave);
    EXPECT_TRUE(labelText("Cursorlb").isEmpty()) << "the mouse left the plot";

    ASSERT_TRUE(pointAt(0.33));
    wheel(2, 0.33);
    ASSERT_TRUE(pointAt(0.52));
    button("ZoomResetcb").click();
    EXPECT_TRUE(labelText("Cursorlb").isEmpty()) << "the whole trace, and no sample under the mouse yet";
    ASSERT_TRUE(pointAt(0.61));
    // The trace is already shown whole, so the zoom does not change here, yet the readout must
    // still be cleared.
    button("ZoomResetcb").click();
    EXPECT_TRUE(labelText("Cursorlb").isEmpty()) << "\"Whole\" on the whole trace";
}

TEST_F(TuningInsight, theWheelZoomsAStoppedTraceAboutTheCursorAndADragPansIt) {
    button("StopTracecb").click(); // stopped
    wheel(2, 0.25);
    ASSERT_TRUE(graph().zoom().zoomed());
    // Each notch keeps 0.8 of the range, so two leave 400 * 0.64 = 256 samples. Sample 100 stays
    // at a quarter of the width, which makes the view run from 100 - 64 = 36 to 292.
    EXPECT_NEAR(xMax() - xMin(), 400 * 0.64, 0.5);
    EXPECT_NEAR((100 - xMin()) / (xMax() - xMin()), 0.25, 0.01) << "sample 100 stays under the cursor";
    EXPECT_EQ(control<QLabel>("Timelb_0").text().endsWith(QStringLiteral(" s")), true);

    const float before = xMin();
    QTest::mousePress(graph().Graphpb, Qt::LeftButton, {}, plotPoint(0.5));
    QTest::mouseMove(graph().Graphpb, plotPoint(0.4));
    // QTest::mouseMove takes no button, so this event states that the left one is held, which is
    // what makes the move a drag. It covers a tenth of the width, to the left.
    QMouseEvent move(QEvent::MouseMove, plotPoint(0.4), graph().Graphpb->mapToGlobal(plotPoint(0.4)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(graph().Graphpb, &move);
    QTest::mouseRelease(graph().Graphpb, Qt::LeftButton, {}, plotPoint(0.4));
    EXPECT_GT(xMin(), before) << "dragged left, later samples come into view";

    QTest::mouseDClick(graph().Graphpb, Qt::LeftButton, {}, plotPoint(0.5));
    EXPECT_FALSE(graph().zoom().zoomed()) << "a double-click shows the whole trace";
    wheel(1, 0.5);
    ASSERT_TRUE(graph().zoom().zoomed());
    button("ZoomResetcb").click();
    EXPECT_FALSE(graph().zoom().zoomed());
}

TEST_F(TuningInsight, aRunningDisplayIsNeverZoomed) {
    // In repeat mode a sample is enough to start a trace, with no press of the Now button.
    graph().PutSample(0, 1.0, 0.0f); // repeat mode: recording
    ASSERT_TRUE(recorder().trigger.TraceRunning);
    wheel(3, 0.5);
    EXPECT_FALSE(graph().zoom().zoomed());

    button("StopTracecb").click();
    wheel(3, 0.5);
    ASSERT_TRUE(graph().zoom().zoomed());
    button("StopTracecb").click(); // START: the trace goes on, shown whole
    EXPECT_FALSE(graph().zoom().zoomed());
}

TEST_F(TuningInsight, thePictureHoldsThePlotAtItsDevicePixelsAndGoesToAFileOrTheClipboard) {
    recordStepTrace(0.3);
    button("RefHoldcb").click();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plot.png"));
    platform.answerFile(file);
    button("SavePlotcb").click();
    EXPECT_EQ(platform.shown().back().dialog.defaultExtension, QStringLiteral("png"));
    QImage saved(file);
    ASSERT_FALSE(saved.isNull()) << "a PNG the reader takes";
    const QImage& plot = graph().Graphpb->picture();
    // The saved picture is larger than the plot alone, so the plot's rectangle within it is needed
    // to compare the two pixel by pixel.
    const QRect area = graph().plotPictureArea();
    ASSERT_EQ(area.size(), plot.size()) << "the plot at its device pixels";
    EXPECT_EQ(saved.size(), graph().plotPicture().size());
    // QImage takes images of different formats as unequal, and the one read from the PNG may
    // differ from the canvas's, so both are brought to one format first.
    EXPECT_TRUE(saved.copy(area).convertToFormat(QImage::Format_RGB32) ==
                plot.convertToFormat(QImage::Format_RGB32));

    control<QAction>("mnuCopyPicture").trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), saved.size());

    platform.answerFile(std::nullopt); // cancelled: nothing written
    control<QAction>("mnuSavePicture").trigger();
}

TEST_F(TuningInsight, aReferenceFromAFileThatIsNoTuningFileNamesTheFileInItsBox) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    QFile notes(file);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a trace\r\n");
    // Closed, and so flushed, before the window reads it. The text is shorter than the header of a
    // tuning file, which is the reason the box gives after the file's name.
    notes.close();
    platform.answerFile(file);
    platform.answerBox(MsgResult::Ok);
    button("RefLoadcb").click();
    ASSERT_FALSE(platform.boxes().empty());
    EXPECT_EQ(platform.boxes().back().title, QStringLiteral("File Read"));
    EXPECT_EQ(platform.boxes().back().text, QStringLiteral("Error reading file: ") + file +
                                                QStringLiteral(": the file ends within its header"));
    EXPECT_FALSE(graph().reference().has_value());
}

} // namespace
