/*
 * Drives a PortChooser with made-up scan results instead of real ports. A scan asks a callback
 * about ports 1 to 18 and keeps the answers, and portToOpen then weighs the user's choice against
 * them. Two pieces of state matter: a table that each scan replaces, and a count that grows over
 * scans until it is reset. The parameterised cases run scans, an optional reset and the choice in
 * that order, because the outcome depends on both.
 */
#include "link/PortChooser.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

/// A scan in which exactly the given ports open.
void scanFinding(PortChooser& chooser, const std::set<int>& found) {
    chooser.scan([&](int port) { return found.count(port) > 0; });
}

// An available choice is opened as it is. Otherwise the lowest port found takes its place,
// provided the last scan found one and the count has not been reset since; failing that, the
// choice itself is tried.
struct ChoiceCase {
    const char* name;
    std::vector<std::set<int>> scans; // in order, before the choice
    bool loadedAfterScans;            // the window's load ran after the scans
    int choice;
    int opened;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class PortToOpen : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PortToOpen, choiceOpensTheExpectedPort) {
    const ChoiceCase& c = GetParam();
    PortChooser chooser;
    for (const auto& found : c.scans)
        scanFinding(chooser, found);
    // The reset leaves the table alone, so ports 3 and 7 still count as available in the case that
    // uses it. With the count at 0, choice 5 is nevertheless tried as it is.
    if (c.loadedAfterScans)
        chooser.resetAvailablePortCount();
    EXPECT_EQ(chooser.portToOpen(c.choice), c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PortToOpen,
    ::testing::Values(ChoiceCase{"neverScannedTriesTheChoice", {}, false, 5, 5},
                      ChoiceCase{"neverScannedTriesTheLastPort", {}, false, 18, 18},
                      ChoiceCase{"chosenPortAvailable", {{3, 7}}, false, 7, 7},
                      ChoiceCase{"chosenPortIsTheLowestFound", {{3, 7}}, false, 3, 3},
                      ChoiceCase{"unavailableBelowMovesToTheLowest", {{4, 9, 10}}, false, 2, 4},
                      ChoiceCase{"unavailableAboveMovesToTheLowest", {{4, 9, 10}}, false, 12, 4},
                      ChoiceCase{"onlyTheLastPortFound", {{18}}, false, 1, 18},
                      ChoiceCase{"goneAtTheNextScanMovesToTheLowest", {{3, 7}, {3}}, false, 7, 3},
                      ChoiceCase{"lowestGoneAtTheNextScanMovesToTheNewLowest", {{3, 7}, {7, 9}}, false, 3, 7},
                      ChoiceCase{"firstScanFoundNothingTriesTheChoice", {{}}, false, 7, 7},
                      ChoiceCase{"nothingFoundAfterSomethingTriesTheChoice", {{10}, {}}, false, 10, 10},
                      ChoiceCase{"nothingFoundAfterSomethingTriesAnyChoice", {{10}, {}}, false, 4, 4},
                      ChoiceCase{"choiceIsTheLowestAndGoneTriesTheChoice", {{10}, {}}, false, 18, 18},
                      ChoiceCase{"loadForgetsTheFindsAndTriesTheChoice", {{3, 7}}, true, 5, 5},
                      ChoiceCase{"findAfterAnEmptyScanSubstitutesAgain", {{3, 7}, {}, {4}}, false, 5, 4}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The full list is compared, so a port that is skipped, asked about twice or out of order fails
// the test, even though the callback accepts just two.
TEST(PortChooserScan, asksAboutEveryPortInTurnAndRecordsTheOnesThatOpened) {
    PortChooser chooser;
    std::vector<int> asked;
    chooser.scan([&](int port) {
        asked.push_back(port);
        return port == 7 || port == 3;
    });
    std::vector<int> everyPort;
    for (int n = 1; n <= 18; ++n)
        everyPort.push_back(n);
    EXPECT_EQ(asked, everyPort);
    for (int n = 1; n <= 18; ++n)
        EXPECT_EQ(chooser.portAvailable(n), n == 3 || n == 7) << "port " << n;
    EXPECT_EQ(chooser.lowestAvailablePort(), 3);
    EXPECT_EQ(chooser.availablePortCount(), 2);
}

TEST(PortChooserScan, eachScanReplacesTheLastOnesResults) {
    PortChooser chooser;
    scanFinding(chooser, {3, 7});
    scanFinding(chooser, {7, 12});
    EXPECT_FALSE(chooser.portAvailable(3));
    EXPECT_TRUE(chooser.portAvailable(7));
    EXPECT_TRUE(chooser.portAvailable(12));
    EXPECT_EQ(chooser.lowestAvailablePort(), 7);
}

// 18 is both the answer for an empty table and a port that can be found, so the lowest port alone
// does not tell whether a scan succeeded; portAvailable(18) does.
TEST(PortChooserScan, lowestIsTheLastPortWhenNoneWasFoundBelowIt) {
    PortChooser chooser;
    EXPECT_EQ(chooser.lowestAvailablePort(), 18) << "before any scan";
    scanFinding(chooser, {2});
    scanFinding(chooser, {});
    EXPECT_EQ(chooser.lowestAvailablePort(), 18);
    for (int n = 1; n <= 18; ++n)
        EXPECT_FALSE(chooser.portAvailable(n)) << "port " << n;
}

// The count adds up finds, not distinct ports: 2 + 1 + 0 + 3 = 6, although port 3 was found twice.
TEST(PortChooserScan, countAddsUpOverScansUntilTheWindowLoads) {
    PortChooser chooser;
    EXPECT_EQ(chooser.availablePortCount(), 0);
    scanFinding(chooser, {3, 7});
    EXPECT_EQ(chooser.availablePortCount(), 2);
    scanFinding(chooser, {3});
    EXPECT_EQ(chooser.availablePortCount(), 3);
    scanFinding(chooser, {});
    EXPECT_EQ(chooser.availablePortCount(), 3) << "a scan finding nothing does not reset the count";
    scanFinding(chooser, {1, 2, 18});
    EXPECT_EQ(chooser.availablePortCount(), 6);
    chooser.resetAvailablePortCount();
    EXPECT_EQ(chooser.availablePortCount(), 0);
    EXPECT_TRUE(chooser.portAvailable(18)) << "the load keeps the last scan's results";
}

// Ports 1 and 18 are both found, so an index that slipped by one or was clamped into the table
// would wrongly report 0 or 19 as available.
TEST(PortChooserScan, portNumbersOutsideTheTableAreNeverAvailable) {
    PortChooser chooser;
    scanFinding(chooser, {1, 18});
    EXPECT_FALSE(chooser.portAvailable(0));
    EXPECT_FALSE(chooser.portAvailable(19));
    EXPECT_FALSE(chooser.portAvailable(-1));
}

} // namespace
