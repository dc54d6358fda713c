/*
 * Checks two judges of a link, both driven by a periodic tick(). The quality meter counts good
 * frames between ticks, turns the count into a percentage of fifty and starts again. The telemetry
 * watch compares its running count with the one at the last tick and reports a loss once, when the
 * count has stood still.
 */
#include "link/LinkHealth.h"

#include <gtest/gtest.h>

namespace {

struct QualityCase {
    int goodFrames;
    int badFrames;
    const char* shown;
};

class LinkQualityTick : public ::testing::TestWithParam<QualityCase> {};

TEST_P(LinkQualityTick, showsPercentOfFiftyGoodFrames) {
    LinkQualityMeter meter;
    for (int i = 0; i < GetParam().goodFrames; ++i)
        meter.PutMessageReceived(true);
    for (int i = 0; i < GetParam().badFrames; ++i)
        meter.PutMessageReceived(false);
    EXPECT_EQ(meter.tick(), QString::fromLatin1(GetParam().shown));
    EXPECT_EQ(meter.goodMessageCount(), 0) << "each tick starts a new count";
}

// 48 good frames show 96%, but 49 already show 100% rather than 98%, and more than fifty stay at
// 100%. Bad frames add nothing to the count.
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

// Silence counts as a loss only after telemetry has been seen, so a watch that was never fed stays
// quiet although its link is not good.
TEST(TelemetryWatch, neverStartedNeverReportsLoss) {
    TelemetryWatch watch;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(watch.tick());
    EXPECT_FALSE(watch.commsGood());
}

TEST(TelemetryWatch, lossReportedOncePerLoss) {
    TelemetryWatch watch;
    watch.telemetryDispatched();
    // The first telemetry makes the link good at once, without waiting for a tick.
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
    // Starting just below the wrap saves thousands of calls. The count runs to 31999 and then
    // returns to 0, so the watch must test for a different count, not a larger one.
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
