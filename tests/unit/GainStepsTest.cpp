/*
 * Checks the three ways a working set of gains changes: by button steps, by typed answers, and by
 * storing and recalling it in memories. Steps clamp the result to a limit, whereas a typed answer
 * outside its range is refused and leaves the set alone. The two use different ranges, so an entry
 * may put a gain where a later step pulls it back. The memory tests store, undo and compare whole
 * sets, each memory with its own undo copy.
 */
#include "tuning/GainSteps.h"
#include "tuning/GainMemories.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A sequence of changes to a working set, written as the buttons and boxes the user touches.
struct StepCase {
    std::string name;
    WorkingGains start;
    std::function<void(WorkingGains&)> change;
    WorkingGains expected;
};

// The order is that of the members, with G last, behind the voltages. All but G are doubles, so
// two swapped arguments still compile.
WorkingGains gains(double P, double I, double IA, double D, double V1, double V2, float G) {
    return {P, I, IA, D, V1, V2, G};
}

// Steps with the voltage lock off. Size 0 is the small step and 1 the large one.
void up(WorkingGains& g, TunedGain gain, int size) {
    GainSteps::step(g, gain, true, size, false, 0.0f);
}
void down(WorkingGains& g, TunedGain gain, int size) {
    GainSteps::step(g, gain, false, size, false, 0.0f);
}

class StepRule : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepRule, leavesTheWorkingSetAsExpected) {
    WorkingGains g = GetParam().start;
    GetParam().change(g);
    const WorkingGains& e = GetParam().expected;
    EXPECT_DOUBLE_EQ(g.P, e.P);
    EXPECT_DOUBLE_EQ(g.I, e.I);
    EXPECT_DOUBLE_EQ(g.IA, e.IA);
    EXPECT_DOUBLE_EQ(g.D, e.D);
    // The voltages move in tenths, which binary floating point can't hold exactly, so they get a
    // wider tolerance than the other gains.
    EXPECT_NEAR(g.V1, e.V1, 1e-9);
    EXPECT_NEAR(g.V2, e.V2, 1e-9);
    EXPECT_FLOAT_EQ(g.G, e.G);
}

// Many expected sets below repeat these values by hand, so a change here must be carried over to
// them.
const WorkingGains kBase = gains(100, 20, 2, 50, 1, 3, 100);

INSTANTIATE_TEST_SUITE_P(
    GainSteps, StepRule,
    ::testing::Values(StepCase{"smallAndLargeStepsOfP", kBase,
                               [](WorkingGains& g) {
                                   up(g, TunedGain::P, 0);
                                   up(g, TunedGain::P, 1);
                               },
                               gains(111, 20, 2, 50, 1, 3, 100)},
                      StepCase{"PStopsAtItsUpperLimit", gains(12695, 20, 2, 50, 1, 3, 100),
                               [](WorkingGains& g) { up(g, TunedGain::P, 1); },
                               gains(12700, 20, 2, 50, 1, 3, 100)},
                      StepCase{"DStopsAtZero", gains(100, 20, 2, 5, 1, 3, 100),
                               [](WorkingGains& g) { down(g, TunedGain::D, 1); },
                               gains(100, 20, 2, 0, 1, 3, 100)},
                      StepCase{"IAHasALargeStepOfOneAndStopsAt15_9375", gains(100, 20, 15.5, 50, 1, 3, 100),
                               [](WorkingGains& g) { up(g, TunedGain::IA, 1); },
                               gains(100, 20, 15.9375, 50, 1, 3, 100)},
                      StepCase{"IAIsRoundedToSixteenthsAfterAStep", gains(100, 20, 2.3, 50, 1, 3, 100),
                               [](WorkingGains& g) { up(g, TunedGain::IA, 0); },
                               gains(100, 20, 2.375, 50, 1, 3, 100)},
                      StepCase{"IAHalfwayBetweenSixteenthsGoesToTheEvenOne",
                               gains(100, 20, 2.03125 - 1.0 / 16, 50, 1, 3, 100),
                               [](WorkingGains& g) { up(g, TunedGain::IA, 0); },
                               gains(100, 20, 2.0, 50, 1, 3, 100)},
                      StepCase{"aStepOfPLiftsEveryNegativeGainAndCutsI",
                               gains(-500, 20000, -1, -3, 1, 3, -100),
                               [](WorkingGains& g) { up(g, TunedGain::P, 0); }, gains(0, 255, 0, 0, 1, 3, 0)},
                      StepCase{"GStopsAtItsUpperLimit", gains(100, 20, 2, 50, 1, 3, 12695),
                               [](WorkingGains& g) { up(g, TunedGain::G, 1); },
                               gains(100, 20, 2, 50, 1, 3, 12700)},
                      StepCase{"aGStepLimitsOnlyG", gains(-500, 20000, 2, 50, 1, 3, 5),
                               [](WorkingGains& g) { down(g, TunedGain::G, 1); },
                               gains(-500, 20000, 2, 50, 1, 3, 0)},
                      StepCase{"voltagesHaveNoLimits", gains(100, 20, 2, 50, 0.05, 3, 100),
                               [](WorkingGains& g) {
                                   down(g, TunedGain::V1, 0);
                                   up(g, TunedGain::V2, 1);
                               },
                               gains(100, 20, 2, 50, -0.05, 4, 100)},
                      StepCase{"lockedVoltagesMoveTogether", gains(100, 20, 2, 50, 1, 3, 100),
                               [](WorkingGains& g) {
                                   // The large step takes 1 and 3 to 2 and 4, and the small step
                                   // down on V2 then takes both to 1.9 and 3.9. The gap stays at
                                   // 2, the value passed last.
                                   GainSteps::step(g, TunedGain::V1, true, 1, true, 2.0f);
                                   GainSteps::step(g, TunedGain::V2, false, 0, true, 2.0f);
                               },
                               gains(100, 20, 2, 50, 1.9, 3.9, 100)}),
    [](const auto& info) { return info.param.name; });

// P may be entered as low as -500 although its steps stop at zero. The expected 2.3f differs from
// the double 2.3, so the exact comparison shows that the answer passed through single precision.
TEST(GainEntry, anAnswerWithinTheRangeIsTakenInSinglePrecision) {
    WorkingGains g = kBase;
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::P, QStringLiteral("-500"), QStringLiteral("100.0")));
    EXPECT_EQ(g.P, -500.0);
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::V1, QStringLiteral("2.3"), QStringLiteral("1.0")));
    EXPECT_EQ(g.V1, static_cast<double>(2.3f)) << "a value typed in is a single-precision value widened";
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::I, QStringLiteral("20000 please"), QStringLiteral("20.0")));
    EXPECT_EQ(g.I, 20000.0) << "the leading number counts; entries apply no step limits";
}

TEST(GainEntry, anAnswerOutsideTheRangeLeavesTheGain) {
    struct Case {
        TunedGain gain;
        const char* answer;
    };
    // Most answers lie just outside one end of a range, such as 12701 for P. IA ends at 15.9375,
    // so 16 is already refused.
    for (const Case& c : {Case{TunedGain::P, "12701"}, Case{TunedGain::P, "-12801"},
                          Case{TunedGain::IA, "16"}, Case{TunedGain::IA, "-0.1"}, Case{TunedGain::I, "32001"},
                          Case{TunedGain::V2, "42.5"}, Case{TunedGain::G, "-20000"}}) {
        WorkingGains g = kBase;
        EXPECT_FALSE(GainSteps::enter(g, c.gain, QString::fromLatin1(c.answer), QStringLiteral("1.0")))
            << c.answer;
        // Comparing the whole set also shows that no other gain was touched.
        EXPECT_EQ(g, kBase) << c.answer;
    }
}

// Both ends belong to the range. 15.9375 is 255 sixteenths, which single precision holds exactly,
// so it does not slip past the limit on conversion.
TEST(GainEntry, theRangeEndsAreTaken) {
    WorkingGains g = kBase;
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::IA, QStringLiteral("15.9375"), {}));
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::V1, QStringLiteral("0"), {}));
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::V2, QStringLiteral("42"), {}));
    EXPECT_EQ(g.IA, 15.9375);
    EXPECT_EQ(g.V1, 0.0);
    EXPECT_EQ(g.V2, 42.0);
}

// A null answer stands for cancel, and the proposed text is then entered in its place. Cancelling
// can therefore change the gain: 2.4375 is proposed as 2.0 and ends up as 2.0.
TEST(GainEntry, cancellingTakesTheProposedWholeNumber) {
    WorkingGains g = gains(100, 20, 2.4375, 50, 1, 3, 100);
    const QString proposed = GainSteps::proposedText(g.IA);
    EXPECT_EQ(proposed, QStringLiteral("2.0"));
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::IA, QString(), proposed));
    EXPECT_EQ(g.IA, 2.0);
}

// Unlike a cancelled prompt, text without a number does not fall back to the proposed 50.0. It
// reads as zero, which lies in the range of D and is taken.
TEST(GainEntry, textThatIsNoNumberReadsZero) {
    WorkingGains g = kBase;
    EXPECT_TRUE(GainSteps::enter(g, TunedGain::D, QStringLiteral("abc"), QStringLiteral("50.0")));
    EXPECT_EQ(g.D, 0.0);
}

// The value is rounded to a whole number before the decimal is added, and -0.4 loses its sign
// instead of showing as a negative zero.
TEST(GainEntry, proposedTextsRoundHalvesToEven) {
    EXPECT_EQ(GainSteps::proposedText(2.5), QStringLiteral("2.0"));
    EXPECT_EQ(GainSteps::proposedText(3.5), QStringLiteral("4.0"));
    EXPECT_EQ(GainSteps::proposedText(-0.4), QStringLiteral("0.0"));
    EXPECT_EQ(GainSteps::proposedText(150.7), QStringLiteral("151.0"));
}

TEST(GainEntry, promptsAndWhichNeedASelectedMotor) {
    EXPECT_EQ(GainSteps::entry(TunedGain::P).prompt, QStringLiteral("Enter new P term % -12800..12700"));
    EXPECT_EQ(GainSteps::entry(TunedGain::V2).prompt, QStringLiteral("Enter Voltage (high)"));
    for (TunedGain gain : {TunedGain::P, TunedGain::I, TunedGain::IA, TunedGain::D})
        EXPECT_TRUE(GainSteps::entry(gain).onlyWhilePanelEnabled);
    for (TunedGain gain : {TunedGain::G, TunedGain::V1, TunedGain::V2})
        EXPECT_FALSE(GainSteps::entry(gain).onlyWhilePanelEnabled);
}

// The two sets share IA, V1 and V2 and differ in P, I, D and G.
const WorkingGains kA = gains(1, 2, 3, 4, 5, 6, 7);
const WorkingGains kB = gains(10, 20, 3, 40, 5, 6, 70);

// Memories start empty. With no earlier set to go back to, an undo after the first store keeps the
// stored set and does not empty the memory.
TEST(GainMemory, aFirstStoreLeavesNothingToUndo) {
    GainMemories m;
    EXPECT_FALSE(m.recall(0));
    m.StoreMemoryValues(0, kA);
    m.restoreUndo(0);
    EXPECT_EQ(m.recall(0), kA);
}

TEST(GainMemory, undoBringsBackWhatTheLastStoreReplaced) {
    GainMemories m;
    m.StoreMemoryValues(1, kA);
    m.StoreMemoryValues(1, kB);
    m.restoreUndo(1);
    EXPECT_EQ(m.recall(1), kA);
    m.restoreUndo(1);
    EXPECT_EQ(m.recall(1), kA) << "the undo copy stays as it is";
    m.StoreMemoryValues(1, kB);
    m.restoreUndo(1);
    EXPECT_EQ(m.recall(1), kA) << "a store after an undo keeps the restored set as the undo copy";
}

TEST(GainMemory, matchingIsExactAndPerMemory) {
    GainMemories m;
    m.StoreMemoryValues(0, kA);
    m.StoreMemoryValues(2, kA);
    m.StoreMemoryValues(3, kB);
    EXPECT_TRUE(m.matches(0, kA));
    EXPECT_FALSE(m.matches(1, kA)) << "an empty memory never matches";
    EXPECT_TRUE(m.matches(2, kA));
    EXPECT_FALSE(m.matches(3, kA));
    // A difference of 1e-9 in one voltage is enough to break the match, so the comparison allows
    // no tolerance.
    WorkingGains nearly = kA;
    nearly.V1 += 1e-9;
    EXPECT_FALSE(m.matches(0, nearly));
}

} // namespace
