/*
 * Checks the pure geometry of WindowPlacement: areas and frame sizes go in, positions and
 * rectangles come out, and no window is opened. The first tests cover single windows, kept inside
 * an area or placed relative to a corner or another window. The others cover
 * arrangeWorkingWindows, which stacks the tuning, log and main windows where they fit, else puts
 * tuning and main side by side, and as a last resort lets them overlap. Tables pin exact
 * rectangles for chosen screens, and a sweep at the end checks the general rules over many sizes.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds PrintTo by the namespace of its argument. The Qt types are global, so these
// overloads have to stay outside the unnamed namespace below, or failures would print raw bytes.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << 'x' << r.height() << '+' << r.x() << '+' << r.y();
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}

namespace {

using WindowPlacement::WorkingArrangement;
using Kind = WorkingArrangement::Kind;

// Frames as a window manager with a 20-pixel title bar and 1-pixel borders draws them.
constexpr QSize kTuning(1191, 501);
// The least size at which the tuning window may stand beside the main window. The width 651
// decides between side by side and overlapping in the tests below.
constexpr QSize kTuningMinimum(651, 395);
constexpr QSize kLog(300, 238);
constexpr QSize kTwoMotorMain(650, 649);
constexpr QSize kOneMotorMain(393, 649);

// Leaves out the last two members of WorkingFrames, which describe a main window that may shrink,
// so this one stands for a main window of fixed size.
WindowPlacement::WorkingFrames frames(QSize main) {
    return {kTuning, kTuningMinimum, kLog, main};
}

/// With a main window that may be made lower and narrower, its content scrolling or whole across.
constexpr int kTwoMotorNarrowest = 560;
WindowPlacement::WorkingFrames framesOfAShrinkableMain(QSize main, int narrowest) {
    // The last two values are the least height, here half the designed one, and the least width of
    // the main window.
    return {kTuning, kTuningMinimum, kLog, main, main.height() / 2, narrowest};
}

// EXPECT throughout, so one failure still shows the kind and the other rectangles.
void expectArrangement(const WorkingArrangement& a, const WorkingArrangement& expected) {
    EXPECT_EQ(a.kind, expected.kind);
    EXPECT_EQ(a.tuning, expected.tuning);
    EXPECT_EQ(a.log, expected.log);
    EXPECT_EQ(a.main, expected.main);
}

TEST(WindowPlacement, aFrameIsMovedAsLittleAsPossibleToLieInsideTheArea) {
    const QRect area(0, 32, 1366, 736);
    struct Case {
        const char* name;
        QRect frame;
        QPoint position;
    };
    // The area ends at x 1366 and y 768, so a 300 x 200 frame can go no further than 1366 - 300 =
    // 1066 and 768 - 200 = 568. For a frame larger than the area the top and left edges win over
    // the bottom and right ones: the 900 high frame goes to y 32 and hangs out below.
    const Case cases[] = {
        {"inside already: unmoved", QRect(100, 100, 300, 200), {100, 100}},
        {"left of the area", QRect(-106, 100, 300, 200), {0, 100}},
        {"above the area, under a top panel", QRect(100, 10, 300, 200), {100, 32}},
        {"out at the right", QRect(1200, 100, 300, 200), {1066, 100}},
        {"out at the bottom", QRect(100, 700, 300, 200), {100, 568}},
        {"just inside at the bottom-right", QRect(1066, 568, 300, 200), {1066, 568}},
        {"taller than the area: its title bar stays on it", QRect(100, 300, 300, 900), {100, 32}},
        {"wider than the area: its left edge stays on it", QRect(200, 100, 1500, 200), {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::keptInside(c.frame, area), c.position);
    }
}

TEST(WindowPlacement, theWaitWindowsFrameStands100TwipsInFromTheAreasCorner) {
    // At 15 twips to a pixel 100 twips are 6.67 pixels, of which the whole 6 count. The offset is
    // added to the corner of the area, not of the screen: 64 + 6 = 70 and 32 + 6 = 38.
    EXPECT_EQ(WindowPlacement::waitWindowPosition(QRect(0, 0, 1366, 768)), QPoint(6, 6));
    EXPECT_EQ(WindowPlacement::waitWindowPosition(QRect(64, 32, 1302, 736)), QPoint(70, 38))
        << "beside and under the panels";
}

TEST(WindowPlacement, theSerialLinkWindowIsCentredUnderTheWaitWindowAndKeptOnTheScreen) {
    const QRect area(0, 0, 1366, 768);
    struct Case {
        const char* name;
        QRect wait;
        QSize link;
        QRect area;
        QPoint position;
    };
    // The link window's left edge is the wait window's left plus half the difference in width, and
    // its top is the wait window's bottom edge; then it is kept inside the area. In the third case
    // 6 + (322 - 544) / 2 = -105 is moved to 0. In the last one the top would be 506, and 600 -
    // 337 = 263 is as low as the window may stand.
    const Case cases[] = {
        {"narrower than the wait window", QRect(100, 100, 400, 300), {200, 150}, area, {200, 400}},
        {"wider, with room on both sides", QRect(300, 100, 400, 300), {600, 150}, area, {200, 400}},
        {"wider than the wait window near the left edge: never a negative left",
         QRect(6, 6, 322, 261),
         {544, 337},
         area,
         {0, 267}},
        {"near the left panel", QRect(70, 6, 322, 261), {544, 337}, QRect(64, 0, 1302, 768), {64, 267}},
        {"too low for the screen: lifted",
         QRect(6, 6, 322, 500),
         {544, 337},
         QRect(0, 0, 1024, 600),
         {0, 263}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::commsLinkPosition(c.wait, c.link, c.area), c.position);
    }
}

TEST(WindowPlacement, whereTheStackFitsTheWindowsStandExactlyAsDesigned) {
    struct Case {
        const char* name;
        QRect area;
        QSize main;
    };
    // The stack is as wide as the wider of the tuning window (1191) and the log and main windows
    // together (300 + 650 = 950), and as high as 501 + 649 = 1150. The last case has exactly that
    // size, so one pixel less in either direction would end the stacking.
    const Case cases[] = {
        {"a 1920 x 1200 screen, two motors", QRect(0, 0, 1920, 1200), kTwoMotorMain},
        {"the same under a top panel", QRect(0, 32, 1920, 1168), kTwoMotorMain},
        {"one motor, beside a left panel", QRect(48, 0, 1872, 1200), kOneMotorMain},
        {"windows that just fit", QRect(0, 0, 1191, 1150), kTwoMotorMain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingArrangement a = WindowPlacement::arrangeWorkingWindows(c.area, frames(c.main));
        EXPECT_EQ(a.kind, Kind::Stacked);
        EXPECT_EQ(a.tuning, QRect(c.area.topLeft(), kTuning)) << "at the top-left, with its own size";
        EXPECT_EQ(a.log, QRect(c.area.topLeft() + QPoint(0, kTuning.height()), kLog)) << "under it";
        EXPECT_EQ(a.main, QRect(c.area.topLeft() + QPoint(kLog.width(), kTuning.height()), c.main))
            << "under it, right of the log window";
    }
}

TEST(WindowPlacement, whereTheStackDoesNotFitTheTuningWindowStandsBesideTheMainWindow) {
    struct Case {
        const char* name;
        QRect area;
        QSize main;
        WorkingArrangement expected;
    };
    // The main window keeps its size at the right edge and the tuning window gets the width left
    // over, 1366 - 650 = 716. The log window goes under the main window if both fit there: 649 +
    // 238 = 887 is within 1080 but not within 768. Otherwise it goes under the tuning window,
    // which is lowered to 768 - 238 = 530.
    const Case cases[] = {
        {"1366 x 768, two motors: the log window under the tuning window, made lower for it",
         QRect(0, 0, 1366, 768),
         kTwoMotorMain,
         {Kind::SideBySide, QRect(0, 0, 716, 530), QRect(0, 530, 300, 238), QRect(716, 0, 650, 649)}},
        {"1366 x 768, one motor",
         QRect(0, 0, 1366, 768),
         kOneMotorMain,
         {Kind::SideBySide, QRect(0, 0, 973, 530), QRect(0, 530, 300, 238), QRect(973, 0, 393, 649)}},
        {"1920 x 1080: the log window fits under the main window",
         QRect(0, 0, 1920, 1080),
         kTwoMotorMain,
         {Kind::SideBySide, QRect(0, 0, 1270, 1080), QRect(1270, 649, 300, 238), QRect(1270, 0, 650, 649)}},
        {"1366 x 768 under a bottom panel",
         QRect(0, 0, 1366, 736),
         kTwoMotorMain,
         {Kind::SideBySide, QRect(0, 0, 716, 498), QRect(0, 498, 300, 238), QRect(716, 0, 650, 649)}},
        {"beside a left panel and under a top one",
         QRect(64, 27, 1856, 1053),
         kOneMotorMain,
         {Kind::SideBySide, QRect(64, 27, 1463, 1053), QRect(1527, 676, 300, 238),
          QRect(1527, 27, 393, 649)}},
        {"exactly the tuning window's smallest width left",
         QRect(0, 0, 651 + 650, 768),
         kTwoMotorMain,
         {Kind::SideBySide, QRect(0, 0, 651, 530), QRect(0, 530, 300, 238), QRect(651, 0, 650, 649)}},
        {"an area exactly as high as the main window",
         QRect(0, 0, 1366, 649),
         kTwoMotorMain,
         {Kind::SideBySide, QRect(0, 0, 716, 411), QRect(0, 411, 300, 238), QRect(716, 0, 650, 649)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingArrangement a = WindowPlacement::arrangeWorkingWindows(c.area, frames(c.main));
        expectArrangement(a, c.expected);
    }
}

TEST(WindowPlacement, whereTheTuningWindowLacksWidthBesideItTheMainWindowIsMadeAsNarrowAsItsContentAllows) {
    struct Case {
        const char* name;
        QRect area;
        WorkingArrangement expected;
    };
    // In the first case 1280 - 650 = 630 is less than 651, so the main window goes down to 560 and
    // the tuning window gets 720. It takes its least width at once, not just the few pixels
    // needed. In the fourth case even 1210 - 560 = 650 is one pixel short, and since narrowing
    // would gain nothing, the main window keeps its 650.
    const Case cases[] = {
        {"1920 x 1080 at 150 %: 630 left of the 651 the tuning window needs",
         QRect(0, 0, 1280, 720),
         {Kind::SideBySide, QRect(0, 0, 720, 482), QRect(0, 482, 300, 238), QRect(720, 0, 560, 649)}},
        {"under a top panel, beside a left one",
         QRect(40, 24, 1240, 696),
         {Kind::SideBySide, QRect(40, 24, 680, 458), QRect(40, 482, 300, 238), QRect(720, 24, 560, 649)}},
        {"the tuning window's smallest width left: the main window as designed",
         QRect(0, 0, 651 + 650, 768),
         {Kind::SideBySide, QRect(0, 0, 651, 530), QRect(0, 530, 300, 238), QRect(651, 0, 650, 649)}},
        {"too narrow even so: lifted over the tuning window, as designed wide",
         QRect(0, 0, 650 + 560, 768),
         {Kind::Overlapping, QRect(0, 0, 1191, 501), QRect(0, 501, 300, 238), QRect(300, 119, 650, 649)}},
        {"where the stack fits: as designed",
         QRect(0, 0, 1920, 1200),
         {Kind::Stacked, QRect(0, 0, 1191, 501), QRect(0, 501, 300, 238), QRect(300, 501, 650, 649)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingArrangement a = WindowPlacement::arrangeWorkingWindows(
            c.area, framesOfAShrinkableMain(kTwoMotorMain, kTwoMotorNarrowest));
        expectArrangement(a, c.expected);
    }
}

TEST(WindowPlacement, whereNeitherFitsTheMainWindowIsLiftedAndEveryTitleBarStaysOnTheScreen) {
    struct Case {
        const char* name;
        QRect area;
        WorkingArrangement expected;
    };
    // The main window starts from its place in the stack, at (300, 501), and is moved just far
    // enough to lie in the area: up to 768 - 649 = 119, or on the smallest screen left to 800 -
    // 650 = 150. Where it is higher than the area the top edge wins, so its title bar can be
    // reached. The log window is lifted in the same way, to 600 - 238 = 362.
    const Case cases[] = {
        {"one pixel too narrow to stand side by side",
         QRect(0, 0, 650 + 650, 768),
         {Kind::Overlapping, QRect(0, 0, 1191, 501), QRect(0, 501, 300, 238), QRect(300, 119, 650, 649)}},
        {"lower than the main window: its top at the top",
         QRect(0, 0, 1366, 600),
         {Kind::Overlapping, QRect(0, 0, 1191, 501), QRect(0, 362, 300, 238), QRect(300, 0, 650, 649)}},
        {"an 800 x 500 screen: the tuning window made smaller, the main window's top at the top",
         QRect(0, 0, 800, 500),
         {Kind::Overlapping, QRect(0, 0, 800, 500), QRect(0, 262, 300, 238), QRect(150, 0, 650, 649)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkingArrangement a = WindowPlacement::arrangeWorkingWindows(c.area, frames(kTwoMotorMain));
        expectArrangement(a, c.expected);
    }
}

// Over a range of screens and panels, with a main window of fixed size or one that may be made lower
// and narrower: whatever the arrangement that is not the last resort, the tuning and main windows never
// overlap and every window lies wholly on the screen.
TEST(WindowPlacement, standingOrSideBySideEveryWindowIsOnTheScreenAndTuningNeverUnderTheMainWindow) {
    int sideBySide = 0;
    int stacked = 0;
    int narrowed = 0;
    for (const QSize main : {kTwoMotorMain, kOneMotorMain})
        for (const bool shrinkable : {false, true})
            for (int width = 1024; width <= 2560; width += 58)
                for (int height = 600; height <= 1600; height += 41)
                    for (const QPoint origin : {QPoint(0, 0), QPoint(0, 32), QPoint(72, 0)}) {
                        // The origin is taken off the size, so a panel at the top or left makes
                        // the area smaller and its far corner stays at the screen's width and
                        // height.
                        const QRect area(origin, QSize(width, height) - QSize(origin.x(), origin.y()));
                        const int narrowest = main.width() * 6 / 7;
                        const WorkingArrangement a = WindowPlacement::arrangeWorkingWindows(
                            area, shrinkable ? framesOfAShrinkableMain(main, narrowest) : frames(main));
                        // Overlapping windows break the rules below by design, so that arrangement
                        // is left to the tables above.
                        if (a.kind == Kind::Overlapping)
                            continue;
                        SCOPED_TRACE(testing::PrintToString(area));
                        (a.kind == Kind::Stacked ? stacked : sideBySide) += 1;
                        EXPECT_TRUE(area.contains(a.tuning));
                        EXPECT_TRUE(area.contains(a.main));
                        EXPECT_TRUE(area.contains(a.log));
                        // Windows that share an edge do not intersect: a QRect at x 0 with width
                        // 716 covers the pixels 0 to 715, and its neighbour starts at 716.
                        EXPECT_FALSE(a.tuning.intersects(a.main));
                        if (!shrinkable) {
                            EXPECT_EQ(a.main.size(), main) << "the main window keeps its size";
                        } else if (a.main.width() != main.width()) {
                            ++narrowed;
                            EXPECT_EQ(a.main.width(), narrowest);
                            EXPECT_LT(area.width() - main.width(), kTuningMinimum.width())
                                << "narrowed only where the tuning window lacked width beside it";
                        }
                        EXPECT_GE(a.main.height(), main.height() / 2);
                        EXPECT_TRUE(a.tuning.width() >= kTuningMinimum.width() &&
                                    a.tuning.height() >= kTuningMinimum.height());
                        // The two heights add up to 395 + 238 = 633. In a lower area the tuning
                        // window cannot make room for the log window without going below its least
                        // height, so an overlap is allowed there.
                        if (area.height() >= kTuningMinimum.height() + kLog.height())
                            EXPECT_FALSE(a.log.intersects(a.tuning) || a.log.intersects(a.main))
                                << "the log window apart where the area leaves it room";
                    }
    // Guards against an empty sweep: if the loops stopped reaching one of the arrangements, the
    // checks above would pass without testing it.
    EXPECT_GT(stacked, 0);
    EXPECT_GT(sideBySide, 0);
    EXPECT_GT(narrowed, 0);
}

} // namespace
