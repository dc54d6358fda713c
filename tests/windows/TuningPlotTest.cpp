/*
 * Drives the tuning window with samples, clicks and key presses, then reads the result back from
 * the plot's pixels, the labels and button colours, and the recorder. Samples enter by two paths:
 * straight through PutSample, or as telemetry fed to the port, which also covers the way from the
 * link to the plot. The fixtures build on each other: TuningPlot brings the window up and reads
 * its picture, CircularDisplay adds sweeps that can be told apart by their side of the zero line,
 * and TuningControls adds access to buttons and their colours. The order of calls matters, because
 * each sample continues the sweep that earlier ones began, and a click changes how later samples
 * are drawn.
 */
#include "LiveFrames.h"
#include "PlotColours.h"
#include "TestFiles.h"
#include "WindowTest.h"
#include "platform/Colours.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "tuning/GraphWin.h"

#include <QPushButton>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <utility>

namespace {

using namespace PlotColours;

// The tuning window on screen as the first telemetry brings it up.
class TuningPlot : public WindowTest {
protected:
    // The base set-up runs first because main is used straight after it. Waiting for exposure lets
    // the window get its real size and first drawing before a test reads pixels.
    void SetUp() override {
        WindowTest::SetUp();
        main->SetDisplayVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph()));
    }
    GraphWin& graph() { return main->graphWin(); }
    // Hands out a reference to the canvas's picture, in device pixels. Whoever needs a state to
    // outlast further drawing must take a copy(), as faultsWhileRecording does.
    const QImage& picture() { return graph().Graphpb->picture(); }
    // Counts exact colour matches over the whole picture, so a pixel blended with its neighbour
    // would not be counted.
    int countOf(const QColor& colour) {
        int n = 0;
        const QImage& p = picture();
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.pixelColor(x, y) == colour)
                    ++n;
        return n;
    }
};

TEST_F(TuningPlot, theGridHasBrightCentreLinesOnTheBackground) {
    const QImage& p = picture();
    ASSERT_FALSE(p.isNull());
    const double dx = p.width() / 10.0;
    const double dy = p.height() / 10.0;
    const int y = static_cast<int>(dy * 2.5); // between two horizontal lines
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 5), y), kCentre) << "the middle vertical line";
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 3), y), kGrid);
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 2.5), static_cast<int>(dy * 3)), kGrid);
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 2.5), static_cast<int>(dy * 5)), kError)
        << "the store's zeros lie on the zero line, the error drawn last";
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 2.5), y), kBackground);
}

TEST_F(TuningPlot, labelsShowTheDefaultRangesWithOneDecimal) {
    // Ten divisions over ±30 are 6 apiece, so the first line below the top edge stands at 30 - 6 =
    // 24, the fifth at 0 and the ninth at -24. For the error, ±2 gives 0.4 a division and 2 - 0.4
    // = 1.6.
    EXPECT_EQ(control<QLabel>("Y1lb_0").text(), QStringLiteral("24.0")) << "±30: the top inner line";
    EXPECT_EQ(control<QLabel>("Y1lb_4").text(), QStringLiteral("0.0"));
    EXPECT_EQ(control<QLabel>("Y1lb_8").text(), QStringLiteral("-24.0"));
    EXPECT_EQ(control<QLabel>("Y2lb_0").text(), QStringLiteral("1.6")) << "±2 for the error";
}

TEST_F(TuningPlot, aRateAboveTheRangeRunsFortyTwipsInsideTheTopEdge) {
    // At the default length of 1000, a hundred samples reach about a tenth of the way across,
    // which leaves room for more than 50 pixels of clipped line.
    for (int i = 0; i < 100; ++i)
        graph().PutSample(0, 100.0, 0.0f); // far above ±30
    const QImage& p = picture();
    int top = 0;
    int elsewhere = 0;
    for (int y = 0; y < p.height(); ++y) {
        // The picture is in device pixels while the 40 twips are logical, so the row is scaled
        // back first. At a ratio of 2, device row 5 is logical row 2.5 and counts as top.
        const double row = y / p.devicePixelRatio(); // 40 twips is 2.7 pixels
        // The conditional picks which counter is incremented: a rate pixel outside the expected
        // band goes to elsewhere, which has to stay 0.
        for (int x = 0; x < p.width(); ++x)
            if (p.pixelColor(x, y) == kRate)
                ++(row >= 2 && row < 4 ? top : elsewhere);
    }
    EXPECT_GT(top, 50);
    EXPECT_EQ(elsewhere, 0);
}

// The first argument of PutSample is the motor. A rate of 20 lies well within ±30, so it would be
// visible if motor 1's samples reached the plot.
TEST_F(TuningPlot, theOtherMotorsSamplesAreNotDrawn) {
    for (int i = 0; i < 50; ++i)
        graph().PutSample(1, 20.0, 1.0f);
    EXPECT_EQ(countOf(kRate), 0);
}

TEST_F(TuningPlot, eachTraceStartsOnAClearedPlotWithDisplayClearOn) {
    control<QPushButton>("Trace5scb").click();
    // Indices 0 to 400 are 401 samples, both ends of a sweep of length 400 included. One fewer
    // would leave the sweep open, and the sample after the count would finish it instead of
    // beginning the next.
    for (int i = 0; i <= 400; ++i)
        graph().PutSample(0, 10.0, 0.0f);
    const int fullTrace = countOf(kRate);
    EXPECT_GT(fullTrace, picture().width() / 2);
    graph().PutSample(0, 10.0, 0.0f); // the next trace begins
    EXPECT_LT(countOf(kRate), 10) << "the previous trace is gone";
}

TEST_F(TuningPlot, inCircularModeAWhiteMarkerRunsJustAheadOfTheNewestSample) {
    // The button starts as On, so one click turns clearing off and a new sweep overwrites the old
    // one in place.
    control<QPushButton>("DisplayClearcb").click(); // off: circular
    control<QPushButton>("Trace5scb").click();
    // A full sweep at +10, then a quarter of one at -10: the two lie on different rows, so a
    // pixel's row tells which sweep it came from.
    for (int i = 0; i <= 400; ++i)
        graph().PutSample(0, 10.0, 0.0f);
    for (int i = 0; i < 100; ++i)
        graph().PutSample(0, -10.0, 0.0f);
    const QImage& p = picture();
    const double perSample = p.width() / 400.0;
    // The second sweep's hundred samples have indices 0 to 99. On a plot 800 pixels wide a sample
    // takes 2 pixels, which puts the newest at column 198.
    const int newest = static_cast<int>(99 * perSample);
    // Starting from an empty range leaves maxX at -1 when no white pixel exists, so the assertion
    // below stops the test before the bounds are compared.
    int minX = p.width();
    int maxX = -1;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.pixelColor(x, y) == QColor(255, 255, 255)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0) << "a marker is drawn";
    EXPECT_GT(minX, newest);
    // Twelve samples plus 3 pixels bound the marker from above, allowing for its width and for
    // rounding. White further right would be a marker left behind by an earlier position.
    EXPECT_LT(maxX, newest + static_cast<int>(12 * perSample) + 3) << "a few samples ahead, and only there";
    // Behind the marker the old trace still shows, ahead of it the new one has replaced it.
    const auto rowOf = [&](double value) { return static_cast<int>(p.height() * (30 - value) / 60); };
    // On a plot 300 pixels high, rowOf gives row 200 for -10 and row 100 for +10. The first probe
    // lies halfway back along the new sweep, the second halfway between the newest sample and the
    // right edge.
    EXPECT_EQ(p.pixelColor(newest / 2, rowOf(-10)), kRate);
    EXPECT_EQ(p.pixelColor((newest + p.width()) / 2, rowOf(10)), kRate);
    EXPECT_NE(p.pixelColor(newest / 2, rowOf(10)), kRate) << "erased just behind the marker";
}

// Takes the whole path from port to plot: one frame fed is one sample stored, hence index 20 after
// 20 frames.
TEST_F(TuningPlot, theSelectedMotorsRateIsDrawnAsItsSamplesArrive) {
    EXPECT_EQ(countOf(kRate), 0);
    for (int i = 0; i < 20; ++i)
        port.feed(directTelemetry());
    EXPECT_TRUE(graph().recorder().trigger.TraceRunning) << "repeat mode starts a trace at once";
    EXPECT_EQ(graph().recorder().store.SampleIndex, 20);
    EXPECT_GT(countOf(kRate), 0);
}

TEST_F(TuningPlot, theWindowShowsThePictureAsDrawnOnceTheRefreshHasPainted) {
    // The short wait after each frame runs the event loop, so paints take place between samples
    // and not just once at the end.
    for (int i = 0; i < 30; ++i) {
        port.feed(changingTelemetry(i));
        QTest::qWait(5);
    }
    // The plot's pixels are copied into the window without a painter; they must be the picture's own.
    PlotCanvas& canvas = *graph().Graphpb;
    // Painting is asynchronous, so the comparison is repeated for up to two seconds until the
    // window has caught up with the picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowPixels(canvas) == canvas.picture(); }, 2000));
    EXPECT_GT(countOf(kRate), 0);
}

} // namespace

namespace {

// White tells the marker from the traces and the grid, so one pixel's colour is enough to
// recognise it.
const QColor kMarker(255, 255, 255);

// The circular display over sweeps that lie on either side of the zero line, so that every pixel shows
// which sweep it belongs to.
class CircularDisplay : public TuningPlot {
protected:
    // Clearing is turned off after the base set-up, since the button exists and is On by then.
    void SetUp() override {
        TuningPlot::SetUp();
        control<QPushButton>("DisplayClearcb").click(); // off
    }
    void click(const char* name) { control<QPushButton>(name).click(); }
    // Both ends are included, so sweep(0, 400, ...) puts in 401 samples. The index k feeds the
    // wave alone; where a sample lands is up to the recorder, so a call with 191 to 390 continues
    // a sweep that stopped at 190.
    template <typename Wave> void sweep(int from, int to, Wave wave) {
        for (int k = from; k <= to; ++k) {
            const auto [rate, error] = wave(k);
            graph().PutSample(0, rate, error);
        }
    }
    // The rate stays within 6 to 24 and the error within 0.2 to 0.6, both clear of the zero line.
    static std::pair<double, float> above(int k) {
        return {15 + 9 * std::sin(k * 0.07), static_cast<float>(0.4 + 0.2 * std::cos(k * 0.05))};
    }
    // The rate stays within -24 to -16. The error runs from -0.6 up to 0, which it reaches near k
    // = 121, so this sweep can touch the zero line itself.
    static std::pair<double, float> below(int k) {
        return {-20 + 4 * std::sin(k * 0.11), static_cast<float>(-0.3 + 0.3 * std::sin(k * 0.013))};
    }

    enum class Side { Above, Below };

    // What stays wrong on the plot while the sample newest is the latest of a sweep on the given side of
    // the zero line. The picture is compared with the empty plot (cleared with its grid at the end):
    // behind the newest sample only this sweep may show, and it shows all along; the marker is a few
    // samples ahead and nowhere else; no pixel of a grid line or of the border is left in the
    // background colour.
    struct Faults {
        int staleBehind = 0;  ///< behind the newest sample, a pixel neither of the plot nor of this sweep
        int gapsInSweep = 0;  ///< behind it, two neighbouring columns without this sweep's rate or error
        int strayMarker = 0;  ///< a white pixel away from the current marker
        int markerPixels = 0; ///< white pixels of the current marker
        int holesInGrid = 0;  ///< a pixel of a grid line or the border in the background colour
    };
    // Call it in the middle of a sweep with the index of the last sample put in. It leaves the
    // plot cleared, though the recorder keeps its samples, so what a later check finds behind the
    // newest sample depends on what has been drawn or redrawn since.
    Faults faultsWhileRecording(int newest, Side side = Side::Below) {
        const int length = graph().recorder().store.TraceLength;
        // The copy has to come before InitGraphFull, which draws over the same picture. The
        // reference taken afterwards then shows the empty plot, and both images have the same
        // size.
        const QImage shown = picture().copy();
        graph().InitGraphFull();
        const QImage& empty = picture();
        const double ratio = shown.devicePixelRatio();
        const auto column = [&](double sample) { return static_cast<int>(shown.width() * sample / length); };
        const int behind = column(newest);
        // For 800 pixels, length 400 and newest 190 this is 800 * 198 / 400 = 396, sixteen pixels
        // past the newest sample's column 380.
        const double marker = shown.width() * (newest + 8.0) / length; // the middle of its 2 pixels
        const int zero = shown.height() / 2;
        Faults f;
        // Starting as true forgives a lone missing column at the left edge, as it would be
        // forgiven elsewhere.
        bool presentBefore = true;
        for (int x = 0; x < shown.width(); ++x) {
            bool rate = false;
            bool error = false;
            for (int y = 0; y < shown.height(); ++y) {
                const QColor is = shown.pixelColor(x, y);
                const QColor was = empty.pixelColor(x, y);
                // One logical pixel across the zero row is allowed, because the below wave's error
                // rises to 0 and its line has a thickness.
                const bool onItsSide = side == Side::Below ? y >= zero - ratio : y <= zero + ratio;
                // Both sweeps share their colours, so the side has to decide whose pixel it is.
                const bool ofThisSweep = (is == kRate || is == kError) && onItsSide;
                // Limited to the columns behind the newest sample: further right the previous
                // sweep is still meant to be seen.
                if (x < behind && is != was && !ofThisSweep)
                    ++f.staleBehind;
                rate |= is == kRate && ofThisSweep;
                error |= is == kError && ofThisSweep;
                // Pixel centres are compared. With the middle at 396 and a ratio of 1 the
                // tolerance is 1.5, so columns 394 to 397 belong to the marker and white elsewhere
                // is stray.
                if (is == kMarker)
                    ++(std::abs(x + 0.5 - marker) <= ratio + 0.5 ? f.markerPixels : f.strayMarker);
                // A grid pixel covered by a trace or the marker is no hole; one that has turned to
                // background was erased and not drawn again.
                if ((was == kGrid || was == kCentre) && is == kBackground)
                    ++f.holesInGrid;
            }
            // A line of segments narrower than a pixel may miss a single column, wherever it is drawn.
            const bool present = rate && error;
            // Counts from the second missing column in a row: one alone adds nothing, three in a
            // row add 2.
            if (x < behind && !present && !presentBefore)
                ++f.gapsInSweep;
            presentBefore = present;
        }
        return f;
    }
    // Non-fatal checks, so one run reports all the kinds of fault together. The marker count must
    // be above 0, or a plot without a marker would pass as having no stray white.
    void expectClean(const Faults& f) {
        EXPECT_EQ(f.staleBehind, 0) << "pieces of the previous sweep behind the newest sample";
        EXPECT_EQ(f.gapsInSweep, 0) << "columns where the sweep being recorded was wiped";
        EXPECT_EQ(f.strayMarker, 0) << "white left where the marker was";
        EXPECT_GT(f.markerPixels, 0) << "the marker runs ahead of the newest sample";
        EXPECT_EQ(f.holesInGrid, 0) << "grid lines and border whole";
    }
};

TEST_F(CircularDisplay, aRescaledSweepGivesWayToTheNextLeavingNeitherPiecesNorMarksNorHoles) {
    click("Trace5scb");
    sweep(0, 400, above);
    click("AutoScalecb"); // the first sweep drawn again at its own scale
    // Stops at 190, short of the middle at 200, so this check sees the sweep before its rescale.
    sweep(0, 190, below);
    {
        SCOPED_TRACE("before the middle of the sweep");
        expectClean(faultsWhileRecording(190));
    }
    // The check before left the plot empty. Samples 0 to 190 can show again because passing 200
    // redraws the sweep from its stored samples.
    sweep(191, 390, below); // rescaled and redrawn at the middle on the way
    {
        SCOPED_TRACE("after its rescale");
        expectClean(faultsWhileRecording(390));
    }
    // Completes the sweep's 401 samples; without these ten the above wave would continue the old
    // sweep and not start a new one.
    sweep(391, 400, below);
    sweep(0, 190, above); // straight after, as repeat mode goes on
    {
        SCOPED_TRACE("the sweep after");
        expectClean(faultsWhileRecording(190, Side::Above));
    }
}

TEST_F(CircularDisplay, aSixtySecondSweepOfManySamplesAPixelKeepsItselfAndTheGridWhole) {
    click("Trace60scb");
    // With 6000 samples on a plot 600 pixels wide, ten share a column, so erasing ahead of one
    // sample can easily touch what its neighbours have just drawn. Index 2900 is just short of the
    // middle at 3000.
    sweep(0, 6000, above);
    sweep(0, 2900, below);
    expectClean(faultsWhileRecording(2900));
}

TEST_F(CircularDisplay, aLoadedTraceGivesWayToTheFirstSweepAfterStart) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("above.qtf"));
    // The second line carries the gains together with the first sample: 15.00 and 0.60 are
    // above(0), since 15 + 9 * sin 0 = 15 and 0.4 + 0.2 * cos 0 = 0.6. The loop therefore starts
    // at 1 and the file holds 401 samples.
    QByteArray text = "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n"
                      "15.00,0.60,150.00,20.00,2.50,80.00,1.00,3.00,100.00,0,0\r\n";
    for (int k = 1; k <= 400; ++k) {
        const auto [rate, error] = above(k);
        text += QByteArray::number(rate, 'f', 2) + ',' + QByteArray::number(error, 'f', 2) + "\r\n";
    }
    ASSERT_TRUE(writeFile(file, text));
    click("Trace5scb");
    graph().LoadTuningFileOnInit(file);
    ASSERT_EQ(control<QPushButton>("StopTracecb").text(), QStringLiteral("START"));
    // Loading has left the recorder stopped, and samples put in while stopped are lost, so START
    // comes before the sweep.
    click("StopTracecb");
    sweep(0, 190, below);
    expectClean(faultsWhileRecording(190));
}

} // namespace

namespace {

class TuningControls : public TuningPlot {
protected:
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    // Reads the background colour, which is how the window marks a choice as active.
    QColor colour(const char* name) { return Colours::backColour(&button(name)); }
};

// Pins the state the other tests here start from: running, repeat mode, and a length of 1000.
TEST_F(TuningControls, startInRepeatModeWithTenSecondTracesAndTheDisplayClearedEachSweep) {
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("STOP"));
    EXPECT_EQ(colour("StopTracecb"), Colours::kRed);
    EXPECT_EQ(colour("RepeatTrigcb"), Colours::kGreen);
    EXPECT_EQ(colour("NowTrigcb"), Colours::kLightGrey);
    EXPECT_EQ(button("DisplayClearcb").text(), QStringLiteral("On"));
    EXPECT_EQ(colour("DisplayClearcb"), Colours::kGreen);
    for (const char* name : {"AutoScalecb", "DefaultScalecb", "MotorSelcb_0", "MotorSelcb_1"})
        EXPECT_EQ(colour(name), Colours::kLightGrey) << name;
    EXPECT_EQ(colour("Trace10scb"), Colours::kGreen);
    EXPECT_EQ(graph().recorder().store.TraceLength, 1000);
    // No link yet counts as a direct one: the legend names the motor.
    EXPECT_EQ(control<QLabel>("AxisRatelb").text(), QStringLiteral("Motor 1 Axis Rate"));
    EXPECT_EQ(control<QLabel>("AxisAnglelb").text(), QStringLiteral("Motor 1 Axis Error"));
}

TEST_F(TuningControls, eachDurationSetsItsLengthAndAloneTurnsGreen) {
    struct Case {
        const char* name;
        int length;
    };
    const Case cases[] = {
        {"Trace5scb", 400}, {"Trace10scb", 1000}, {"Trace30scb", 3000}, {"Trace60scb", 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button(c.name).click();
        EXPECT_EQ(graph().recorder().store.TraceLength, c.length);
        // Comparing the name pointers is enough, as both loops walk the same array and an entry
        // meets its own pointer.
        for (const Case& other : cases)
            EXPECT_EQ(colour(other.name), other.name == c.name ? Colours::kGreen : Colours::kLightGrey)
                << other.name;
    }
}

// Five frames, one while stopped and one after the restart give index 6, not 7: the stopped frame
// leaves no gap.
TEST_F(TuningControls, stopFreezesTheTraceAndStartGoesOnAtTheSameIndex) {
    for (int i = 0; i < 5; ++i)
        port.feed(directTelemetry());
    button("StopTracecb").click();
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("START"));
    EXPECT_EQ(colour("StopTracecb"), Colours::kGreen);
    port.feed(directTelemetry());
    EXPECT_EQ(graph().recorder().store.SampleIndex, 5) << "samples while stopped are lost";
    button("StopTracecb").click();
    port.feed(directTelemetry());
    EXPECT_EQ(graph().recorder().store.SampleIndex, 6);
}

TEST_F(TuningControls, theSpaceBarTogglesStopFromAFocusedControlAndStillReachesIt) {
    QPushButton& focused = button("Trace30scb");
    // A widget has keyboard focus only while its window is active, so the window is activated
    // before the focus is set and waited for.
    QApplication::setActiveWindow(&graph());
    focused.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused.hasFocus(); }, 1000));
    int clicks = 0;
    QObject::connect(&focused, &QPushButton::clicked, [&] { ++clicks; });
    // Sends press and release. The window toggles the trace and the button still makes its click,
    // so both effects are checked after the one key.
    QTest::keyClick(&focused, Qt::Key_Space);
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("START")) << "toggled once, not once per parent";
    EXPECT_EQ(clicks, 1) << "the focused button still got the key";
    QTest::keyClick(&focused, Qt::Key_Space);
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("STOP"));
}

TEST_F(TuningControls, singleDuringARepeatRecordingEndsAfterThisSweep) {
    port.feed(directTelemetry());
    ASSERT_TRUE(graph().recorder().trigger.TraceRunning);
    button("NowTrigcb").click();
    EXPECT_EQ(colour("NowTrigcb"), Colours::kLightGrey);
    EXPECT_EQ(colour("RepeatTrigcb"), Colours::kLightGrey);
    button("Trace5scb").click();
    // With the sample fed earlier these make 401, a whole trace of length 400. The frame after
    // them would start another sweep if repeat mode were still on.
    for (int i = 0; i < 400; ++i)
        port.feed(directTelemetry());
    EXPECT_FALSE(graph().recorder().trigger.TraceRunning);
    port.feed(directTelemetry());
    EXPECT_FALSE(graph().recorder().trigger.TraceRunning) << "no further trace follows";
}

TEST_F(TuningControls, autoRescalesAtOnceAndDefaultRestoresTheDefaultRanges) {
    for (int i = 0; i < 10; ++i)
        port.feed(directTelemetry());
    // Over ±2.5 a division is 0.5, so the top inner line reads 2.5 - 0.5 = 2.0.
    button("AutoScalecb").click();
    EXPECT_EQ(colour("AutoScalecb"), Colours::kGreen);
    // A steady rate of 2.5: the first sample sets the minimum, the others the maximum, so ±2.5.
    EXPECT_EQ(control<QLabel>("Y1lb_0").text(), QStringLiteral("2.0"));
    button("DefaultScalecb").click();
    EXPECT_EQ(control<QLabel>("Y1lb_0").text(), QStringLiteral("24.0"));
    EXPECT_EQ(colour("AutoScalecb"), Colours::kGreen) << "Default leaves Auto on";
}

TEST_F(TuningControls, theWindowLaysOutAgainWhenResizedAndFullWidthTakesTheScreensWidth) {
    const QRect plotBefore = graph().Graphpb->geometry();
    // The plot takes up the whole of both increases, while the frames below it keep their distance
    // to the bottom.
    graph().resize(graph().width() + 150, graph().height() + 60);
    EXPECT_EQ(graph().Graphpb->width(), plotBefore.width() + 150);
    EXPECT_EQ(graph().Graphpb->height(), plotBefore.height() + 60);
    EXPECT_EQ(graph().Graphpb->y(), 16) << "240 twips below the frame's top";
    const QRect gain = control<QWidget>("Gainfr").geometry();
    EXPECT_EQ(control<QWidget>("Controlsfr").y(), gain.y());
    EXPECT_EQ(control<QWidget>("MemoryFr").y(), gain.y());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 for the edge. The
    // tolerance of 1 absorbs the rounding of 100 twips, about 6.7 pixels.
    EXPECT_NEAR(gain.bottom() + 1 + Twips::toPixels(100), graph().Graphfr->height(), 1)
        << "pixels rounded from twips";
    EXPECT_EQ(graph().Graphpb->picture().size(), graph().Graphpb->size() * graph().devicePixelRatio())
        << "redrawn at the new size, in device pixels";

    // Far too narrow for the layout: the plot stops shrinking at 1000 twips and does not reach a
    // zero or negative width.
    graph().resize(100, graph().height());
    EXPECT_EQ(graph().Graphpb->width(), Twips::toPixels(1000));

    // The screen size is given in twips, 15 to a pixel here: 20490 / 15 = 1366. The left edge is
    // noted first because widening must not move the window.
    platform.setScreenSize({20490, 14400}); // 1366 pixels
    const int left = graph().x();
    button("FullWidthcb").click();
    EXPECT_EQ(graph().frameGeometry().width(), 1366);
    EXPECT_EQ(graph().x(), left);
}

} // namespace
