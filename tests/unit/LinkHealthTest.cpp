/*
 * Checks two independent judges of the link, both driven by ticks the test makes itself. The
 * quality meter turns the good frames counted since the last tick into a percentage. The telemetry
 * watch reports a loss when a tick finds no new telemetry, and with a separate, faster tick it
 * tells when the shown values have gone old.
 */
#include "link/LinkHealth.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct QualityCase {
    int goodFrames;
    int badFrames;
    const char* shown;
};

class LinkQualityTick : public ::testing::TestWithParam<QualityCase> {};

// Bad frames add nothing to the figure and take nothing from it: 45 good and 5 bad show 90%, which
// is 45 of 50.
TEST_P(LinkQualityTick, showsPercentOfFiftyGoodFrames) {
    LinkQualityMeter meter;
    for (int i = 0; i < GetParam().goodFrames; ++i)
        meter.PutMessageReceived(true);
    for (int i = 0; i < GetParam().badFrames; ++i)
        meter.PutMessageReceived(false);
    EXPECT_EQ(meter.tick(), QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(meter.goodMessageCount(), 0) << "each tick starts a new count";
}

// Each good frame is worth two percent, so 48 show 96%. From 49 on the text is 100%, and 60 frames
// don't go beyond it.
INSTANTIATE_TEST_SUITE_P(Counts, LinkQualityTick,
                         ::testing::Values(QualityCase{50, 0, "100%"}, QualityCase{49, 0, "100%"},
                                           QualityCase{48, 0, "96%"}, QualityCase{60, 0, "100%"},
                                           QualityCase{25, 0, "50%"}, QualityCase{0, 0, "0%"},
                                           QualityCase{45, 5, "90%"}, QualityCase{0, 50, "0%"}));

TEST(LinkQualityTick, secondTickWithoutFramesShowsZero) {
    LinkQualityMeter meter;
    for (int i = 0; i < 50; ++i)
        meter.PutMessageReceived(true);
    EXPECT_EQ(meter.tick(), QStringLiteral("100%"));
    EXPECT_EQ(meter.tick(), QStringLiteral("0%"));
    EXPECT_FLOAT_EQ(meter.linkQuality(), 0.0f);
}

// A loss is a change from good to bad, and a watch that has seen no telemetry was not good to
// begin with.
TEST(TelemetryWatch, neverStartedNeverReportsLoss) {
    TelemetryWatch watch;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(watch.tick());
    EXPECT_FALSE(watch.commsGood());
}

TEST(TelemetryWatch, lossReportedOncePerLoss) {
    TelemetryWatch watch;
    watch.telemetryDispatched();
    EXPECT_TRUE(watch.commsGood());
    EXPECT_FALSE(watch.tick()); // telemetry seen since the last tick
    EXPECT_TRUE(watch.tick());  // none since: just went bad
    EXPECT_FALSE(watch.commsGood());
    EXPECT_FALSE(watch.tick());
    EXPECT_FALSE(watch.tick());
    watch.telemetryDispatched(); // resumes
    EXPECT_FALSE(watch.tick());
    EXPECT_TRUE(watch.tick()); // and stops again
}

TEST(TelemetryWatch, telemetryBetweenEveryTickKeepsLinkGood) {
    TelemetryWatch watch;
    for (int i = 0; i < 10; ++i) {
        watch.telemetryDispatched();
        EXPECT_FALSE(watch.tick());
        EXPECT_TRUE(watch.commsGood());
    }
}

TEST(TelemetryWatch, countWrapsAndNextTickStillSeesChange) {
    TelemetryWatch watch;
    // The count runs from 0 to 31999. Starting just below the top lets the first tick remember
    // 31999 and the next one meet 0, so a change has to be any difference and not only an
    // increase.
    watch.setTelemetryCount(31998);
    watch.telemetryDispatched();
    EXPECT_FALSE(watch.tick());
    EXPECT_EQ(watch.telemetryCount(), 31999);
    watch.telemetryDispatched();
    EXPECT_EQ(watch.telemetryCount(), 0);
    EXPECT_FALSE(watch.tick()) << "31999 -> 0 is a change";
    EXPECT_TRUE(watch.commsGood());
    EXPECT_TRUE(watch.tick());
}

} // namespace

namespace {

// Telemetry at the given age ticks (counted from 1); returns the ticks at which the values went old.
std::vector<int> staleTicks(const std::vector<int>& telemetryAt, int ticks) {
    TelemetryWatch watch;
    std::vector<int> stale;
    for (int t = 1; t <= ticks; ++t) {
        // Telemetry is dispatched before the tick of the same number, so that tick is not a quiet
        // one. After telemetry at 1 the quiet ticks are 2, 3, 4 and 5, and the fourth makes the
        // values old.
        for (int at : telemetryAt)
            if (at == t)
                watch.telemetryDispatched();
        if (watch.ageTick())
            stale.push_back(t);
    }
    return stale;
}

TEST(TelemetryAge, valuesGoOldOnceAfterASecondWithoutTelemetry) {
    // The tick numbers in the table hold only while four ticks make a second.
    static_assert(TelemetryWatch::kAgeTickMs == 250);
    struct Case {
        std::vector<int> telemetryAt;
        int ticks;
        std::vector<int> stale;
    };
    // With telemetry at 1 and 4, the quiet ticks start again at 5 and the values go old at 8. In
    // the last case only ticks 7 and 8 are quiet, too few to report.
    const Case cases[] = {
        {{}, 20, {}},          // nothing shown, nothing old
        {{1}, 4, {}},          // three quiet ticks: 750 ms
        {{1}, 5, {5}},         // four: a second
        {{1}, 20, {5}},        // once, not again while it stays quiet
        {{1, 4}, 10, {8}},     // telemetry starts the second again
        {{1, 9}, 20, {5, 13}}, // fresh telemetry, then quiet again: old again
        {{1, 2, 3, 4, 5, 6}, 8, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(staleTicks(c.telemetryAt, c.ticks), c.stale) << c.ticks << " ticks";
}

} // namespace
