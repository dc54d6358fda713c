#include "analysis/StepFiguresText.h"
#include "tuning/RunText.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using StepResponse::Figures;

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

TEST(StepFiguresText, besideAReferenceEachFigureHasTheReferencesAndTheDifferenceAsShown) {
    EXPECT_EQ(StepFiguresText::linesBeside(measured(), reference()),
              (QStringList{"Step -5.00 deg at 0.40 s (ref -5.00 deg)", "Rise time 63 ms (ref 81 ms, -18)",
                           "Overshoot 23 % (ref 12 %, +11)", "Settling 480 ms (ref 480 ms, 0)",
                           "RMS error 0.85 deg (ref 0.90 deg, -0.05)",
                           "Peak error 5.00 deg (ref 5.00 deg, 0.00)", "Oscillation 3.21 Hz (ref none)"}));
    EXPECT_EQ(StepFiguresText::linesBeside(Figures{}, measured()).mid(0, 2),
              (QStringList{"no step (ref -5.00 deg)", "Rise time no step (ref 63 ms)"}));
}

TEST(RunText, aCsvRowHasTheHeadersFieldsAndLeavesMissingFiguresEmpty) {
    const QString header = RunText::csvHeader();
    WorkingGains gains{150, 20, 2.5, 80, 1, 3, 100};
    const QString row = RunText::csvRow("/runs/p150.qtf", gains, measured());
    EXPECT_EQ(
        row,
        "/runs/p150.qtf,150.00,20.00,2.50,80.00,100.00,1.00,3.00,-5.00,0.40,63.4,23.4,480,0.851,5.000,3.21");
    EXPECT_EQ(row.count(','), header.count(','));

    Figures noStep;
    noStep.rmsError = 0.1;
    noStep.peakError = 0.3;
    EXPECT_EQ(RunText::csvRow("run \"a\", 2.qtf", gains, noStep),
              "\"run \"\"a\"\", 2.qtf\",150.00,20.00,2.50,80.00,100.00,1.00,3.00,,,,,,0.100,0.300,");
}

} // namespace
