/*
 * Checks the exact wording of step figures as display lines, as comparisons with a reference and
 * as CSV rows. The tests fill Figures by hand, so no trace is analysed and a failure points at the
 * formatting. Two base sets, a measured one and its reference, are copied and altered for the
 * cases. Expected strings are compared whole, so a change of unit, rounding or field order has to
 * be made here too.
 */
#include "analysis/StepFiguresText.h"
#include "tuning/RunText.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using StepResponse::Figures;

// The values carry more digits than the display shows, so rounding is tested as well: 63.4 reads
// 63 ms and 0.8512 reads 0.85 deg. Step index 40 at 10 ms a sample gives the 0.40 s.
Figures measured() {
    Figures f;
    f.step = StepResponse::Step{40, -5.0};
    f.riseMs = 63.4;
    f.overshootPercent = 23.4;
    f.settlingMs = 480;
    f.rmsError = 0.8512;
    f.peakError = 5.0;
    f.dominantHz = 3.214;
    return f;
}

// Starts from measured(), so step and peak error stay equal and their comparison comes out as no
// difference.
Figures reference() {
    Figures f = measured();
    f.riseMs = 80.6;
    f.overshootPercent = 11.6;
    f.settlingMs = 480;
    f.rmsError = 0.9;
    f.dominantHz.reset();
    return f;
}

TEST(StepFiguresText, linesShowEachFigureWithItsUnit) {
    EXPECT_EQ(StepFiguresText::lines(measured()),
              (QStringList{"Step -5.00 deg at 0.40 s", "Rise time 63 ms", "Overshoot 23 %", "Settling 480 ms",
                           "RMS error 0.85 deg", "Peak error 5.00 deg", "Oscillation 3.21 Hz"}));
}

// The wording depends on whether a step exists: without one the three response figures read "no
// step", with one they say what was not reached or settled. The errors are shown either way.
TEST(StepFiguresText, missingFiguresSayWhy) {
    Figures noStep;
    noStep.rmsError = 0.12;
    noStep.peakError = 0.4;
    EXPECT_EQ(StepFiguresText::lines(noStep),
              (QStringList{"no step", "Rise time no step", "Overshoot no step", "Settling no step",
                           "RMS error 0.12 deg", "Peak error 0.40 deg", "Oscillation none"}));

    Figures cutShort;
    cutShort.step = StepResponse::Step{997, 2.0};
    const QStringList lines = StepFiguresText::lines(cutShort);
    EXPECT_EQ(lines.mid(1, 3),
              (QStringList{"Rise time not reached", "Overshoot not settled", "Settling not settled"}));
}

// The difference is taken between the rounded values, so that the line adds up for the reader: 63
// - 81 gives -18 ms, where 63.4 - 80.6 would round to -17.
TEST(StepFiguresText, besideAReferenceEachFigureHasTheReferencesAndTheDifferenceAsShown) {
    EXPECT_EQ(
        StepFiguresText::linesBeside(measured(), reference()),
        (QStringList{"Step -5.00 deg at 0.40 s (ref -5.00 deg)", "Rise time 63 ms (ref 81 ms, -18 ms)",
                     "Overshoot 23 % (ref 12 %, +11 points)", "Settling 480 ms (ref 480 ms, 0 ms)",
                     "RMS error 0.85 deg (ref 0.90 deg, -0.05 deg)",
                     "Peak error 5.00 deg (ref 5.00 deg, 0.00 deg)", "Oscillation 3.21 Hz (ref none)"}));
    // With one side missing there is no difference to show, only the reference's value.
    EXPECT_EQ(StepFiguresText::linesBeside(Figures{}, measured()).mid(0, 2),
              (QStringList{"no step (ref -5.00 deg)", "Rise time no step (ref 63 ms)"}));
}

TEST(RunText, aCsvRowHasTheHeadersFieldsAndLeavesMissingFiguresEmpty) {
    const QString header = RunText::csvHeader();
    WorkingGains gains{150, 20, 2.5, 80, 1, 3, 100};
    const QString row = RunText::csvRow("/runs/p150.qtf", gains, measured());
    // The last gain in the initialiser, 100, is written fifth in the row. The 0 is the count of
    // steps, and the six empty fields after it are the lowest and highest of rise, overshoot and
    // settling.
    EXPECT_EQ(row, "/runs/"
                   "p150.qtf,150.00,20.00,2.50,80.00,100.00,1.00,3.00,-5.00,0.40,63.4,23.4,480,0.851,5.000,3."
                   "21,0,,,,,,");
    EXPECT_EQ(row.count(','), header.count(','));

    Figures noStep;
    noStep.rmsError = 0.1;
    noStep.peakError = 0.3;
    // A name with a comma or quotes is quoted and its inner quotes doubled, so it stays one field.
    EXPECT_EQ(RunText::csvRow("run \"a\", 2.qtf", gains, noStep),
              "\"run \"\"a\"\", 2.qtf\",150.00,20.00,2.50,80.00,100.00,1.00,3.00,,,,,,0.100,0.300,,0,,,,,,");
}

// The figures of seven steps: medians with their spread and count, the settling band they used.
Figures sevenSteps() {
    Figures f = measured();
    // Three counts differ on purpose: 8 steps found, 7 with rise and overshoot, 6 settled. Each
    // line must show its own.
    f.steps.resize(8);
    f.all.steps = 7;
    f.all.rise = StepResponse::Spread{63.4, 54.6, 70.2, 7};
    f.all.overshoot = StepResponse::Spread{58.2, 52.4, 63.0, 7};
    f.all.settling = StepResponse::Spread{160, 120, 204, 6};
    f.all.bandDeg = 0.5;
    f.riseMs = 63.4;
    f.overshootPercent = 58.2;
    f.settlingMs = 160;
    return f;
}

TEST(StepFiguresText, severalStepsShowTheirMedianSpreadCountAndTheSettlingBand) {
    const QStringList lines = StepFiguresText::lines(sevenSteps());
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{"Step -5.00 deg at 0.40 s (8 steps)", "Rise time 63 ms (55 to 70, 7 steps)",
                           "Overshoot 58 % (52 to 63, 7 steps)",
                           "Settling 160 ms (+-0.5 deg; 120 to 204, 6 steps)"}));
    Figures one = measured();
    // A spread of one step shows neither range nor count, but the band stays.
    one.all.settling = StepResponse::Spread{480, 480, 480, 1};
    one.all.bandDeg = 0.05;
    EXPECT_EQ(StepFiguresText::lines(one)[3], "Settling 480 ms (+-0.05 deg)");

    const QString row = RunText::csvRow("a.qtf", WorkingGains{}, sevenSteps());
    EXPECT_TRUE(row.endsWith(",7,54.6,70.2,52.4,63.0,120,204")) << row.toStdString();
}

TEST(StepFiguresText, upAndDownStepsThatDifferAreShownApart) {
    Figures f = sevenSteps();
    f.up = StepResponse::Group{4, StepResponse::Spread{60, 58, 62, 4}, StepResponse::Spread{70, 68, 72, 4},
                               StepResponse::Spread{200, 190, 210, 4}, 0.5};
    // No settling spread and no band here, so the down group must read "not settled" by itself
    // while the up group shows its time.
    f.down = StepResponse::Group{3, StepResponse::Spread{50, 49, 51, 3}, StepResponse::Spread{30, 29, 31, 3},
                                 std::nullopt, std::nullopt};
    EXPECT_EQ(StepFiguresText::lines(f).mid(1, 6),
              (QStringList{"Rise time up 60 ms (58 to 62, 4 steps)", "Overshoot up 70 % (68 to 72, 4 steps)",
                           "Settling up 200 ms (+-0.5 deg; 190 to 210, 4 steps)",
                           "Rise time down 50 ms (49 to 51, 3 steps)",
                           "Overshoot down 30 % (29 to 31, 3 steps)", "Settling down not settled"}));
}

// Shorter rise and settling, less overshoot and smaller errors are better; the frequency is neither.
TEST(StepFiguresText, eachComparisonSaysWhetherItIsBetterOrWorse) {
    using StepFiguresText::Comparison;
    const Figures ref = reference();
    const std::vector<StepFiguresText::Line> lines = StepFiguresText::compared(measured(), &ref);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].comparison, Comparison::Better) << "rise 63 against 81 ms";
    EXPECT_EQ(lines[2].comparison, Comparison::Worse) << "overshoot 23 against 12 %";
    EXPECT_EQ(lines[3].comparison, Comparison::Same);
    EXPECT_EQ(lines[4].comparison, Comparison::Better);
    EXPECT_EQ(lines[6].comparison, Comparison::None);
    const QString html = StepFiguresText::richText(lines, StepFiguresText::heading(true));
    // The colour marks only the bracketed reference part, green for better and red for worse.
    EXPECT_TRUE(html.contains("<span style=\"color:#006400\">(ref 81 ms, -18 ms)</span>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<span style=\"color:#b00000\">(ref 12 %, +11 points)</span>"));
    EXPECT_TRUE(html.contains("Last trace"));
}

} // namespace
