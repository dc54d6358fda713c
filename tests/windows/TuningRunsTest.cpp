/*
 * Records synthetic traces in the tuning window and checks what becomes of them: table rows,
 * overlays, a reference, saved files and a spectrum, besides the stepping of gains and the memory
 * line. Most tests build an error curve, feed it as one Single trace of 401 samples, and then
 * compare table cells, label texts or whole pictures before and after an action. Rows stand newest
 * first, so a run's row number grows as further runs are recorded. File names and typed values are
 * given to the platform before the click that asks for them. What the driver would receive is read
 * from the bytes written to the port, which the tests empty first so that older frames do not
 * count.
 */
#include "tuning/TuningRuns.h"
#include "ConfigWindowTest.h"
#include "PlotColours.h"
#include "analysis/StepFiguresText.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotOverlays.h"
#include "tuning/GainKeys.h"
#include "tuning/GainPanel.h"
#include "tuning/GraphWin.h"
#include "tuning/RunText.h"

#include <QFile>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

// The frame type by which the keyboard test picks the live gains out of the bytes written to the
// port.
constexpr int kLiveGains = 0x73;

// The tuning window's runs: the table of completed traces, overlays, the reference chosen from a row, a
// run saved, the table written, the error's spectrum; gains stepped from the keyboard; memory lines.
class TuningRuns_ : public ConfigWindowTest {
protected:
    // The driver's memory is fed in first, so that selecting the motor finds gains to show.
    // takeWritten() discards what the start has sent. The short duration sets a length of 400,
    // which record() relies on for its 401 samples.
    void SetUp() override {
        ConfigWindowTest::SetUp();
        port.feed(memoryResponse(driverMemory()));
        port.takeWritten();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph()));
        button("Trace5scb").click();
        button("MotorSelcb_0").click(); // P 150
    }
    GraphWin& graph() { return main->graphWin(); }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    QTableWidget& table() { return control<QTableWidget>("RunTable"); }
    // Looks the column up by its heading, so the tests survive a change of column order. The
    // heading must be one of RunHistory::columns(): indexOf gives -1 for another, and there is no
    // item to read there.
    QString cell(int row, const char* column) {
        const int c = static_cast<int>(RunHistory::columns().indexOf(QString::fromLatin1(column)));
        return table().item(row, c)->text();
    }
    // The check box belongs to the item in the first column; changing its state is what lays the
    // run over the plot or takes it off.
    void tick(int row, bool on) { table().item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    // Selecting is separate from ticking: the Ref and Save buttons act on the selected row, the
    // overlays follow the ticks.
    void choose(int row) { table().selectRow(row); }

    /// An underdamped answer to a 2 degree step at sample 40, ringing at hz.
    static float ringing(int k, double hz, double damping) {
        // The zeros before sample 40 give the step a level to start from; at sample 40 the error
        // jumps to 2, as the exponential and the cosine are both 1 there.
        if (k < 40)
            return 0.0f;
        const double t = (k - 40) * 0.01;
        const double wd = 2 * std::numbers::pi * hz;
        // The caller names the frequency that can be seen in the trace, so the undamped one is
        // derived from it. For 3 Hz and a damping of 0.3, wd is 18.85 and wn is 18.85 / 0.954 =
        // 19.76 rad/s. Damping must stay below 1, or the root is zero or not a number.
        const double wn = wd / std::sqrt(1 - damping * damping);
        return static_cast<float>(
            2.0 * std::exp(-damping * wn * t) *
            (std::cos(wd * t) + damping / std::sqrt(1 - damping * damping) * std::sin(wd * t)));
    }
    /// A whole Single trace of 401 samples; the rate follows the error.
    void record(const std::function<float(int)>& error) {
        // Choosing Single makes the trace stop after its sweep, so the 401 samples yield exactly
        // one run and no second trace begins.
        button("NowTrigcb").click();
        // The curve is called twice for each sample and so has to depend on k alone. Ten times the
        // largest error of 2 is a rate of 20, inside the default ±30.
        for (int k = 0; k < 401; ++k)
            graph().PutSample(0, 10.0 * error(k), error(k));
        // A fatal assertion in a helper ends the helper and not the test that called it, so later
        // checks still run after a failure here.
        ASSERT_FALSE(graph().recorder().trigger.TraceRunning) << "the trace has ended";
    }
    void recordRinging(double hz, double damping = 0.3) {
        record([=](int k) { return ringing(k, hz, damping); });
    }
    // A copy, because the canvas goes on drawing into its own picture while the tests compare
    // earlier states with later ones.
    QImage plot() { return graph().Graphpb->picture().copy(); }
    int countOf(const QImage& p, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                n += p.pixelColor(x, y) == colour;
        return n;
    }
    // Relative luminance as used for accessibility contrast: each channel is taken from its sRGB
    // encoding to linear light, then weighted. The weights add up to 1, so white gives 1 and black
    // 0.
    static double luminance(const QColor& c) {
        const auto linear = [](double v) {
            v /= 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    }
    // The order of the two colours does not matter, as the lighter is divided by the darker. It
    // ranges from 1 for equal colours to 1.05 / 0.05 = 21 for black on white.
    static double contrast(const QColor& a, const QColor& b) {
        const double la = luminance(a) + 0.05;
        const double lb = luminance(b) + 0.05;
        return std::max(la, lb) / std::min(la, lb);
    }
};

TEST_F(TuningRuns_, theRunsAreHiddenUntilAskedAndShowingThemLeavesThePlotAsItWas) {
    recordRinging(3.0);
    // Fixes the ranges before the picture is taken, so that a later difference can come from the
    // table alone.
    button("DefaultScalecb").click();
    const QRect plotBefore = graph().Graphpb->geometry();
    const QImage before = plot();
    const int heightBefore = graph().height();
    EXPECT_FALSE(control<QWidget>("RunTablefr").isVisible());
    EXPECT_FALSE(control<QWidget>("OverlayLegendlb").isVisible());

    button("RunsShowcb").click();
    EXPECT_TRUE(control<QWidget>("RunTablefr").isVisible());
    EXPECT_GT(graph().height(), heightBefore) << "the window grows by the rows under its frames";
    EXPECT_EQ(graph().Graphpb->geometry(), plotBefore);
    // Whole pictures are compared: opening the table must neither resize nor redraw the plot
    // differently, down to the pixel.
    EXPECT_EQ(plot(), before);
    EXPECT_GE(control<QWidget>("RunTablefr").y(), graph().Graphfr->geometry().bottom());

    button("RunsShowcb").click();
    EXPECT_FALSE(control<QWidget>("RunTablefr").isVisible());
    // Hiding gives back exactly the height that showing added; otherwise the window would creep
    // with each pair of clicks.
    EXPECT_EQ(graph().height(), heightBefore);
    EXPECT_EQ(graph().Graphpb->geometry(), plotBefore);
}

TEST_F(TuningRuns_, everyCompletedTraceBecomesARowNewestFirstWithTheGainsItUsedAndItsFigures) {
    button("RunsShowcb").click();
    for (int run = 0; run < 3; ++run) {
        // Ringing at 3, 4 and 5 Hz gives the runs different rise times, which the last check
        // needs. The damping of 0.05 makes them overshoot clearly, so that cell has something to
        // show.
        recordRinging(3.0 + run, 0.05);
        // Pressed after the recording, so a run carries the gains from before the step: 150, 160
        // and 170 in order of recording.
        button("PInccb_1").click(); // the next run with 10 more
    }
    ASSERT_EQ(table().rowCount(), 3);
    EXPECT_EQ(table().horizontalHeaderItem(13)->text(), QStringLiteral("Oscillation"));
    // Listed by row, the newest on top: row 0 is run 3 with 170, row 2 is run 1 with 150.
    const char* const p[] = {"170%", "160%", "150%"};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cell(row, "No."), QString::number(3 - row));
        EXPECT_EQ(cell(row, "P"), QString::fromLatin1(p[row]));
        EXPECT_EQ(cell(row, "Steps"), QStringLiteral("1"));
        EXPECT_TRUE(cell(row, "Rise").endsWith(QStringLiteral(" ms")));
        EXPECT_FALSE(cell(row, "Overshoot").isEmpty());
    }
    EXPECT_TRUE(
        control<QLabel>("StepFigureslb").text().contains(QStringLiteral("Rise time ") + cell(0, "Rise")))
        << "the newest row's figures are those shown beside the plot";
    EXPECT_NE(cell(0, "Rise"), cell(2, "Rise")) << "each run its own";
}

TEST_F(TuningRuns_, twoTickedRunsAreDrawnBeneathTheLiveTracesInTheirColoursAndUntickingRestoresThePlot) {
    // Straight-line distance in RGB, where black and white are about 441 apart. The 100 demanded
    // below keeps an overlay from being taken for a trace, the grid or another overlay.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    const auto& colours = PlotOverlays::colours();
    for (std::size_t k = 0; k < colours.size(); ++k) {
        const QColor& c = colours[k];
        EXPECT_GE(contrast(c, PlotColours::kBackground), 3.0) << c.name().toStdString();
        for (const QColor& other :
             {PlotColours::kRate, PlotColours::kError, QColor(Qt::white), PlotColours::kGrid,
              PlotColours::kCentre, QColor(48, 150, 150), QColor(150, 150, 40)})
            EXPECT_GT(distance(c, other), 100)
                << c.name().toStdString() << " near " << other.name().toStdString();
        // Compares with the colours before it, which covers each pair once and leaves out a colour
        // against itself.
        for (std::size_t j = 0; j < k; ++j)
            EXPECT_GT(distance(c, colours[j]), 100) << c.name().toStdString();
    }
    button("RunsShowcb").click();
    record([](int k) { return ringing(k, 3.0, 0.2); });
    button("PInccb_1").click();
    // The sign and the frequency differ from run 1, so neither curve hides the other and both
    // colours can be counted.
    record([](int k) { return -ringing(k, 6.0, 0.2); });
    button("PInccb_1").click();
    record([](int) { return 0.3f; }); // the live trace: steady
    // Fixed ranges again, so that ticking and unticking cannot change the scale between the
    // pictures compared.
    button("DefaultScalecb").click();
    const QImage before = plot();

    // With three runs recorded, row 0 is run 3 and row 2 is run 1. Colours go by the order of
    // ticking: run 2 is ticked first and takes the first colour.
    tick(1, true); // run 2
    tick(2, true); // run 1
    const QImage laid = plot();
    EXPECT_GT(countOf(laid, colours[0]), 100) << "run 2 in the first colour";
    EXPECT_GT(countOf(laid, colours[1]), 100) << "run 1 in the second";
    EXPECT_EQ(countOf(laid, colours[2]), 0);
    EXPECT_GT(countOf(laid, PlotColours::kError), 100) << "the live trace over them";
    // One legend line per overlay, in the same order as the colours, so the line's index also
    // names the colour it must contain.
    const QStringList legend = control<QLabel>("OverlayLegendlb").text().split(QStringLiteral("<br>"));
    ASSERT_EQ(legend.size(), 2);
    EXPECT_TRUE(legend[0].contains(QStringLiteral("Run 2 P 160% I ")) &&
                legend[0].contains(colours[0].name()))
        << legend[0].toStdString();
    EXPECT_TRUE(legend[1].contains(QStringLiteral("Run 1 P 150% I ")) &&
                legend[1].contains(colours[1].name()));

    tick(0, true); // a third: the live trace's own, hidden under it
    EXPECT_EQ(control<QLabel>("OverlayLegendlb").text().split(QStringLiteral("<br>")).size(), 3);

    for (int row = 0; row < 3; ++row)
        tick(row, false);
    // Equality of the whole picture shows that the live trace and the grid beneath the overlays
    // came back as well.
    EXPECT_EQ(plot(), before) << "no run ticked: the plot as it was";
    EXPECT_FALSE(control<QWidget>("OverlayLegendlb").isVisible());
}

TEST_F(TuningRuns_, aFifthTickIsTakenBack) {
    button("RunsShowcb").click();
    // Five flat errors from 0.1 to 0.5 give five rows with curves at separate heights.
    for (int run = 0; run < 5; ++run)
        record([run](int) { return 0.1f * static_cast<float>(run + 1); });
    // Rows 0 to 3 use up the places. The tick on row 4 is undone in the table too, so the boxes
    // keep agreeing with what is drawn.
    for (int row = 0; row < 5; ++row)
        tick(row, true);
    EXPECT_EQ(table().item(4, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(graph().runs().overlays().overlays().size(), PlotOverlays::kMost);
    tick(0, false);
    tick(4, true);
    EXPECT_EQ(table().item(4, 0)->checkState(), Qt::Checked) << "once one is free";
}

TEST_F(TuningRuns_, aRowMadeTheReferenceIsWhatTheFiguresCompareWith) {
    button("RunsShowcb").click();
    recordRinging(3.0, 0.6);
    // Moves P well away from 150, so the reference's gains can be told from those of the newer
    // run.
    for (int i = 0; i < 25; ++i)
        button("PInccb_1").click();
    recordRinging(3.0, 0.2);
    EXPECT_FALSE(control<QLabel>("StepFigureslb").text().contains(QStringLiteral("(ref ")));
    // Row 1 is the first, better damped run; row 0 is the one whose figures stand beside the plot
    // and get compared.
    choose(1);
    button("RunRefcb").click();
    // Ten characters are exactly "Ref P 150%"; the other gains that follow are left out of the
    // comparison.
    EXPECT_EQ(control<QLabel>("RefLegendlb").text().left(10), QStringLiteral("Ref P 150%"));
    EXPECT_TRUE(control<QLabel>("StepFigureslb").text().contains(QStringLiteral("(ref ")));
    // Fatal, because the next line reads through the reference and there must be one.
    ASSERT_TRUE(graph().reference());
    EXPECT_EQ(graph().reference()->gains.P, 150);
    EXPECT_EQ(cell(1, "No."), QStringLiteral("Ref 1"));
    EXPECT_TRUE(table().item(1, 0)->font().bold());

    // The row itself stays; its mark as the reference goes, and the number stands alone again.
    button("RefClearcb").click();
    EXPECT_EQ(cell(1, "No."), QStringLiteral("1"));
}

// The fuzzer brings one window back to where a new one stands between its inputs.
TEST_F(TuningRuns_, forgottenTracesLeaveNoFiguresRunsReferenceOrOverlaysAndRunsCountFromOneAgain) {
    button("RunsShowcb").click();
    button("DefaultScalecb").click();
    // Taken before the first recording and at the default ranges, so that it can be compared with
    // the plot after everything is forgotten.
    const QImage empty = plot();
    recordRinging(3.0);
    recordRinging(5.0);
    // One run is made both overlay and reference, so the plot has both beneath the live trace when
    // the window is told to forget.
    tick(1, true);
    choose(1);
    button("RunRefcb").click();
    ASSERT_TRUE(graph().reference());
    ASSERT_FALSE(control<QLabel>("StepFigureslb").text().isEmpty());

    graph().forgetTracesAndGains();
    EXPECT_FALSE(graph().reference());
    EXPECT_FALSE(graph().insight().lastTrace());
    EXPECT_EQ(table().rowCount(), 0);
    EXPECT_TRUE(graph().runs().overlays().overlays().empty());
    EXPECT_FALSE(control<QWidget>("OverlayLegendlb").isVisible());
    EXPECT_EQ(control<QLabel>("StepFigureslb").text(), QString());
    EXPECT_EQ(control<QLabel>("RefLegendlb").text(), QString());
    EXPECT_EQ(plot(), empty) << "no reference or overlay beneath the empty plot";

    // A recording afterwards shows that the numbering has started over and that no hidden
    // reference is still being compared with.
    recordRinging(3.0);
    ASSERT_EQ(table().rowCount(), 1);
    EXPECT_EQ(cell(0, "No."), QStringLiteral("1"));
    EXPECT_FALSE(control<QLabel>("StepFigureslb").text().contains(QStringLiteral("(ref ")));
}

TEST_F(TuningRuns_, aRunIsSavedAsATuningFileWithItsOwnGainsAndTheTableAsTheStatsColumns) {
    button("RunsShowcb").click();
    recordRinging(3.0);
    // Puts the working P at 160 before the second run, so that saving run 1 shows whether its own
    // gains are written or the working ones.
    button("PInccb_1").click();
    recordRinging(4.0);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("calm.qtf"));
    choose(1);
    // The answer is left ready first, because the click asks for the file name and returns once
    // the file is written.
    platform.answerFile(name);
    button("RunSavecb").click();
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QList<QByteArray> lines = text.split('\n');
    // The text ends with a line feed, so splitting adds an empty last piece: 1 header + 401
    // samples + 1 = 403.
    ASSERT_EQ(lines.size(), 403) << "a 4 s trace: header, 401 samples, each line ended by CR LF";
    EXPECT_EQ(lines[0], "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r");
    // Fields 0 and 1 are the rate and the error, so P is field 2. The gains stand on the first
    // sample's line.
    EXPECT_EQ(lines[1].split(',')[2], "150.00") << "the gains run 1 used, not the working 160";
    EXPECT_EQ(cell(1, "No."), QStringLiteral("1 calm.qtf"));

    const QString csv = dir.filePath(QStringLiteral("runs.csv"));
    platform.answerFile(csv);
    button("RunCsvcb").click();
    // This local name hides the fixture's table() for the rest of the test; cell() is a member and
    // still reaches the widget.
    QFile table(csv);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = table.readAll().split('\n');
    // A header, two runs and the empty piece after the last line end. The runs are in the table's
    // order, newest first, and the saved one carries its file name.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], RunText::csvHeader().toUtf8() + '\r');
    EXPECT_TRUE(rows[1].startsWith("Run 2,160.00,")) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith("Run 1 calm.qtf,150.00,")) << rows[2].toStdString();

    // Loaded again, the file is a row named by it.
    platform.answerFile(name);
    button("LoadTracecb").click();
    EXPECT_EQ(cell(0, "No."), QStringLiteral("calm.qtf"));
    EXPECT_EQ(cell(0, "P"), QStringLiteral("150%"));
    // Holding takes the trace on the plot, which is the loaded one, so the mark goes to the file's
    // row and not to run 1, from which the file was saved.
    button("RefHoldcb").click(); // the loaded trace held: its row is the reference
    EXPECT_EQ(cell(0, "No."), QStringLiteral("Ref calm.qtf"));
}

TEST_F(TuningRuns_, theSpectrumOfA3HzRingingPeaksThereAndTheSecondPressGivesTheTimePlotBack) {
    button("RunsShowcb").click();
    // The 7 Hz run comes first and so ends up in row 1 as the overlay; the 3 Hz run is the trace
    // whose peak is reported.
    recordRinging(7.0, 0.05);
    recordRinging(3.0, 0.05);
    button("DefaultScalecb").click();
    const QImage timePlot = plot();
    // Shows the spectrum with nothing ticked and switches back at once. It is the counter-check:
    // the overlay's colour must be missing here and present once the 7 Hz run is ticked.
    const QImage untickedSpectrum = [this] {
        button("SpectrumViewcb").click();
        const QImage shown = plot();
        button("SpectrumViewcb").click();
        return shown;
    }();
    tick(1, true); // the 7 Hz run beside it
    const QImage timePlotWithOverlay = plot();
    // The error labels are reused for the spectrum's amplitudes, so the text is kept to see that
    // the time plot's value returns.
    const QString label4 = control<QLabel>("Y2lb_4").text();

    button("SpectrumViewcb").click();
    const QString peak = control<QLabel>("SpectrumPeaklb").text();
    // The pattern is anchored at both ends and wants two decimals, so it checks the label's format
    // as well as giving the number.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Peak (\\d+\\.\\d\\d) Hz$")).match(peak);
    ASSERT_TRUE(m.hasMatch()) << peak.toStdString();
    EXPECT_NEAR(m.captured(1).toDouble(), 3.0, 0.1);
    // The samples are 0.01 s apart, 100 a second, and a spectrum reaches up to half of that.
    EXPECT_EQ(control<QLabel>("SpectrumHzlb_10").text(), QStringLiteral("50 Hz")) << "up to half the rate";
    EXPECT_TRUE(control<QLabel>("SpectrumHzlb_1").isVisible());
    EXPECT_FALSE(control<QLabel>("Timelb_0").isVisible());
    const QImage spectrum = plot();
    EXPECT_NE(spectrum, timePlot);
    EXPECT_GT(countOf(spectrum, PlotColours::kError), 50) << "the error's spectrum in its colour";
    EXPECT_EQ(countOf(spectrum, PlotColours::kRate), 0) << "no time trace";
    EXPECT_GT(countOf(spectrum, PlotOverlays::colours()[0]), 50) << "the ticked run's spectrum in its colour";
    EXPECT_EQ(countOf(untickedSpectrum, PlotOverlays::colours()[0]), 0);

    button("SpectrumViewcb").click();
    EXPECT_EQ(plot(), timePlotWithOverlay) << "the second press gives the time plot back";
    button("SpectrumViewcb").click();
    EXPECT_EQ(plot(), spectrum);

    // Live samples leave the spectrum as it is until their trace is complete.
    button("NowTrigcb").click();
    for (int k = 0; k < 100; ++k)
        graph().PutSample(0, 0.0, 0.0f);
    EXPECT_EQ(plot(), spectrum);
    // The remaining 301 samples complete the 401, and with that the trace takes its place as the
    // one analysed.
    for (int k = 100; k < 401; ++k)
        graph().PutSample(0, 0.0, 0.0f);

    button("SpectrumLogcb").click();
    EXPECT_NE(plot(), spectrum) << "the logarithmic amplitude";
    button("SpectrumViewcb").click();
    EXPECT_FALSE(control<QLabel>("SpectrumHzlb_1").isVisible());
    EXPECT_TRUE(control<QLabel>("Timelb_0").isVisible());
    // Leaving the spectrum from its logarithmic view must restore the labels too, not just the
    // picture.
    EXPECT_EQ(control<QLabel>("Y2lb_4").text(), label4);
    EXPECT_GT(countOf(plot(), PlotColours::kGrid), 100);
}

// The picture of the spectrum carries the spectrum's own axes: amplitudes on the error's side, its
// frequencies under it, no rate values or rate legend that it does not show.
TEST_F(TuningRuns_, thePictureOfTheSpectrumHasItsAmplitudesAndFrequenciesNotTheTimePlotsAxes) {
    recordRinging(3.0, 0.05);
    // Counts pixels of the rate's colour in the margins, where the rate's values and its legend
    // stand. The plot area is left out, as the trace itself has that colour.
    const auto rateOutsideThePlot = [this](const QImage& picture) {
        const QRect plotArea = graph().plotPictureArea();
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += !plotArea.contains(x, y) && picture.pixelColor(x, y) == PlotColours::kRate;
        return n;
    };
    const QImage timePicture = graph().plotPicture();
    // Proves that the counter finds something on the time plot; without it the 0 expected for the
    // spectrum would say little.
    EXPECT_GT(rateOutsideThePlot(timePicture), 20) << "the rate's values and legend beside the time plot";

    button("SpectrumViewcb").click();
    const QImage spectrumPicture = graph().plotPicture();
    EXPECT_EQ(rateOutsideThePlot(spectrumPicture), 0);
    const PictureAxes& axes = graph().runs().spectrumAxes();
    ASSERT_FALSE(axes.ticks.empty());
    for (const TimeAxis::Tick& tick : axes.ticks)
        EXPECT_TRUE(tick.text.endsWith(QStringLiteral(" Hz"))) << tick.text.toStdString();
    EXPECT_EQ(axes.ticks.back().text, QStringLiteral("50 Hz"));
    EXPECT_NEAR(axes.ticks.back().x, graph().Graphpb->plotWidth(), 1.0) << "at the surface's right edge";
    // In a pair of values, index 0 is the rate's side and stays empty, while index 1 must agree
    // with the label on screen, so picture and window show the same amplitudes.
    for (std::size_t k = 0; k < axes.values.size(); ++k) {
        EXPECT_TRUE(axes.values[k][0].isEmpty());
        EXPECT_EQ(axes.values[k][1], control<QLabel>(QStringLiteral("Y2lb_%1").arg(k).toLatin1()).text());
    }
    // The strip under the plot holds other texts than the time plot's.
    const QRect area = graph().plotPictureArea();
    // bottom() is the last row of the area, so the strip starts one row lower. With bottom 299 in
    // a picture 340 high it begins at row 300 and is 340 - 299 - 1 = 40 rows high.
    const QRect under(0, area.bottom() + 1, spectrumPicture.width(),
                      spectrumPicture.height() - area.bottom() - 1);
    EXPECT_NE(spectrumPicture.copy(under), timePicture.copy(under));
}

TEST_F(TuningRuns_, keysStepTheMarkedGainAsItsButtonsDoAndMoveNoFocus) {
    // Key handling and hasFocus() depend on the window being active, so that is waited for before
    // the focus is set.
    graph().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&graph()));
    QWidget& focused = button("StopTracecb");
    focused.setFocus();
    ASSERT_TRUE(focused.hasFocus());
    EXPECT_FALSE(graph().gainKeys().chosen());
    // With no gain chosen yet the first arrow key both picks P and steps it, from 150 to 151.
    QTest::keyClick(&focused, Qt::Key_Up);
    EXPECT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("151%"));
    EXPECT_TRUE(control<QCheckBox>("Enablecb").isChecked()) << "the first step ticks live use";
    EXPECT_TRUE(control<ClickLabel>("Ptb").property("keyChosen").toBool());
    // Page Up adds 10 and Down takes 1 off: 151 + 10 - 1 = 160.
    QTest::keyClick(&focused, Qt::Key_PageUp);
    QTest::keyClick(&focused, Qt::Key_Down);
    EXPECT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("160%"));
    QTest::keyClick(&focused, Qt::Key_Right);
    EXPECT_FALSE(control<ClickLabel>("Ptb").property("keyChosen").toBool());
    EXPECT_TRUE(control<ClickLabel>("Itb").property("keyChosen").toBool());
    const QString i = control<ClickLabel>("Itb").text();
    QTest::keyClick(&focused, Qt::Key_PageDown);
    EXPECT_EQ(control<ClickLabel>("Itb").text().toInt(), i.toInt() - 10);
    QTest::keyClick(&focused, Qt::Key_Left);
    QTest::keyClick(&focused, Qt::Key_Left); // round to the last column
    EXPECT_EQ(graph().gainKeys().chosen(), TunedGain::V2);
    EXPECT_TRUE(focused.hasFocus()) << "the stepping keys moved no focus";

    // Empties the port, then lets 40 ms pass on the test's clock. The steps made so far must come
    // out as a single frame with the final values, not one frame for each key.
    port.takeWritten();
    clock.advance(40);
    const auto sent = framesOfType(port.takeWritten(), kLiveGains);
    ASSERT_EQ(sent.size(), 1u);
    const WorkingGains& g = graph().gainPanel().workingGains();
    EXPECT_EQ(g.P, 160);
    port.takeWritten();
    // Sends the working gains by the direct route to get a frame to compare with, so the test
    // needs no knowledge of the byte layout.
    main->SendPID(160, static_cast<float>(g.I), static_cast<float>(g.IA), static_cast<float>(g.D), g.G,
                  static_cast<float>(g.V1), static_cast<float>(g.V2), 0);
    EXPECT_EQ(sent[0], port.takeWritten()) << "the driver gets the stepped P";

    // Press and release are sent apart because the focused button is Stop itself: the window
    // toggles on the press, and the release then clicks the button as well. The text has to be
    // read between the two.
    QTest::keyPress(&focused, Qt::Key_Space);
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("START")) << "the space bar as before";
    QTest::keyRelease(&focused, Qt::Key_Space); // and the focused button takes it too
    EXPECT_TRUE(button("PInccb_0").toolTip().startsWith(QStringLiteral("Up key")));
    EXPECT_TRUE(button("PDeccb_1").toolTip().startsWith(QStringLiteral("Page Down key")));
}

TEST_F(TuningRuns_, aTypedValueWhileLiveUseIsOffSaysNotLiveUntilLiveUseComesOn) {
    EXPECT_FALSE(control<QLabel>("NotLivelb").isVisible());
    // The typed value changes the working gains but goes nowhere while live use is off, and the
    // label says so.
    platform.answerInput(QStringLiteral("300"));
    click(control<ClickLabel>("Ptb"));
    EXPECT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("300%"));
    EXPECT_TRUE(control<QLabel>("NotLivelb").isVisible());
    EXPECT_EQ(control<QLabel>("NotLivelb").text(), QStringLiteral("not live"));
    // Turning live use on sends the working set, so display and driver agree again and the warning
    // goes.
    click(control<QCheckBox>("Enablecb"));
    EXPECT_FALSE(control<QLabel>("NotLivelb").isVisible());

    platform.answerInput(QStringLiteral("310")); // with live use on the driver gets it
    click(control<ClickLabel>("Ptb"));
    EXPECT_FALSE(control<QLabel>("NotLivelb").isVisible());
}

TEST_F(TuningRuns_, aRunRecordedWithLiveUseOffHasTheConfigurationsGainsTheDriverUsed) {
    button("RunsShowcb").click();
    // Typing a gain leaves live use off, unlike stepping it, so the working P of 300 and the
    // driver's 150 differ during the first recording.
    platform.answerInput(QStringLiteral("300"));
    click(control<ClickLabel>("Ptb"));
    recordRinging(3.0);
    EXPECT_EQ(cell(0, "P"), QStringLiteral("150%")) << "the driver never got the typed 300";
    // Nothing is typed again: switching live use on is enough for the next run to be recorded with
    // 300.
    click(control<QCheckBox>("Enablecb"));
    recordRinging(3.0);
    EXPECT_EQ(cell(0, "P"), QStringLiteral("300%"));
}

TEST_F(TuningRuns_, theMemoryLineAndToolTipsShowTheGainsAndHowTheyDifferFromTheWorkingSet) {
    button("RunsShowcb").click();
    // The names count from 0 and the texts from 1, so MemIDlb_1 belongs to Memory 2.
    EXPECT_EQ(control<QLabel>("MemIDlb_1").toolTip(), QStringLiteral("Memory 2: empty"));
    button("MemStorecb_1").click();
    const QString asWorking = control<QLabel>("MemoryLinelb").text();
    EXPECT_TRUE(asWorking.startsWith(QStringLiteral("Memory 2: P 150% I "))) << asWorking.toStdString();
    EXPECT_TRUE(asWorking.endsWith(QStringLiteral("(as working)")));
    EXPECT_EQ(Colours::backColour(&button("MemReccb_1")), Colours::kGreen);

    // Three steps of 10 take the working P to 180. The difference is the memory's value less the
    // working one, 150 - 180 = -30.
    for (int i = 0; i < 3; ++i)
        button("PInccb_1").click();
    const QString line = control<QLabel>("MemoryLinelb").text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Memory 2: P 150% (-30) I "))) << line.toStdString();
    EXPECT_EQ(control<QLabel>("MemIDlb_1").toolTip(), line);
    EXPECT_EQ(Colours::backColour(&button("MemReccb_1")), Colours::kLightGrey) << "the lamps as before";
    // The frame's position is mapped into the window's coordinates first, since its own geometry
    // is relative to its parent.
    EXPECT_TRUE(control<QLabel>("MemoryLinelb").geometry().top() >
                graph().gainPanel().MemoryFr->mapTo(&graph(), QPoint(0, 0)).y())
        << "under the Memory frame";

    // Recalling copies the memory into the working set, so the differences vanish and the line
    // returns to its first form.
    button("MemReccb_1").click();
    EXPECT_TRUE(control<QLabel>("MemoryLinelb").text().endsWith(QStringLiteral("(as working)")));
}

} // namespace
