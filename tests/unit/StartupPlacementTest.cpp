/*
 * Checks the arithmetic that places the start-up windows relative to each other, using plain
 * rectangles and no real windows.
 */
#include "app/StartupPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupPlacement, commsLinkIsCentredUnderTheWaitWindow) {
    // Centre x is 100 + 400 / 2 = 300, less half the link's width of 200 gives 200; y is 100 + 300
    // = 400.
    EXPECT_EQ(StartupPlacement::commsLinkPosition(QRect(100, 100, 400, 300), 200), QPoint(200, 400));
    EXPECT_EQ(StartupPlacement::commsLinkPosition(QRect(100, 100, 400, 300), 600), QPoint(0, 400))
        << "a wider link window reaches out on both sides";
}

TEST(StartupPlacement, belowTheTuningWindowIsItsTopPlusItsHeight) {
    EXPECT_EQ(StartupPlacement::belowTuningWindow(QRect(0, 0, 800, 300)), 300);
    // 25 + 300 = 325, whereas QRect::bottom() would give 324.
    EXPECT_EQ(StartupPlacement::belowTuningWindow(QRect(40, 25, 800, 300)), 325);
}

TEST(StartupPlacement, mainWindowRightOfTheLogAndUnderTheTuningWindowKeepsItsBottomOnScreen) {
    const QRect tuning(0, 0, 800, 300);
    const QRect log(0, 300, 250, 400);
    constexpr int kMainHeight = 500;
    struct Case {
        const char* name;
        int screenHeight;
        QPoint position;
    };
    // The top is 300 unless the screen is too low: 700 - 500 lifts it to 200, and 400 - 500 = -100
    // is held at 0.
    const Case cases[] = {
        {"a tall screen leaves it under the tuning window", 1200, {250, 300}},
        {"a window that just fits stays under the tuning window", 800, {250, 300}},
        {"a window that would reach below the screen is lifted to its bottom", 700, {250, 200}},
        {"a window exactly the screen's height is lifted to the top", 500, {250, 0}},
        {"a screen lower than the window keeps its top at 0", 400, {250, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartupPlacement::mainWindowPosition(tuning, log, kMainHeight, c.screenHeight), c.position);
    }
}

TEST(StartupPlacement, mainWindowFollowsWhereTheLogAndTuningWindowsStand) {
    // x is the log's 30 + 250 and y the tuning window's 20 + 280; the log's own top plays no part.
    EXPECT_EQ(StartupPlacement::mainWindowPosition(QRect(0, 20, 800, 280), QRect(30, 0, 250, 400), 500, 1200),
              QPoint(280, 300));
}

} // namespace
