/*
 * Checks the switching rules of the motor test buttons and the ranges accepted for the test
 * settings. play() turns a short string of actions into calls on a fresh MotorTests, and the table
 * compares the two resulting flag arrays. For each motor a direction test and the switched-off
 * state exclude one another, so turning one on ends the other.
 */
#include "transactions/MotorTests.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// One action a letter: d0/d1 the direction-test buttons, o0/o1 the motor-off buttons, c the cancel.
MotorTests play(const std::string& actions) {
    MotorTests tests;
    // The index moves twice for a button action, since the letter is followed by its motor digit,
    // while 'c' stands alone. Any letter other than c and d counts as a motor-off button, so a
    // mistyped action is not noticed.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const char kind = actions[i];
        if (kind == 'c') {
            tests.cancelDirectionTests();
            continue;
        }
        const int motor = actions[++i] - '0';
        if (kind == 'd')
            tests.toggleDirection(motor);
        else
            tests.toggleMotorOff(motor);
    }
    return tests;
}

TEST(MotorTests, buttonSequencesKeepAtMostOneTestPerMotor) {
    struct Case {
        const char* name;
        std::string actions;
        std::array<bool, 2> direction;
        std::array<bool, 2> motorOff;
    };
    // "d0o0o0" shows that the direction test is cleared, not suspended: after the motor is
    // switched on again both flags are false. Cancel clears direction tests alone. In "d0o2d9" the
    // motors 2 and 9 are ignored, leaving the state set by d0.
    const Case cases[] = {
        {"nothing is on at first", "", {false, false}, {false, false}},
        {"a direction test switches on", "d0", {true, false}, {false, false}},
        {"a second click switches it off", "d0d0", {false, false}, {false, false}},
        {"a motor switches off", "o1", {false, false}, {false, true}},
        {"a second click switches the motor on again", "o1o1", {false, false}, {false, false}},
        {"switching a motor off ends its direction test", "d0o0", {false, false}, {true, false}},
        {"a direction test switches the motor on again", "o0d0", {true, false}, {false, false}},
        {"switching the motor on again does not bring the direction test back",
         "d0o0o0",
         {false, false},
         {false, false}},
        {"the motors are independent", "d0o1", {true, false}, {false, true}},
        {"both direction tests run together", "d0d1", {true, true}, {false, false}},
        {"cancel ends both direction tests", "d0d1c", {false, false}, {false, false}},
        {"cancel leaves a motor switched off", "d0o1c", {false, false}, {false, true}},
        {"cancel leaves both motors switched off", "o0o1c", {false, false}, {true, true}},
        {"a direction test starts again after cancel", "d1cd1", {false, true}, {false, false}},
        {"a motor number other than 0 or 1 changes nothing", "d0o2d9", {true, false}, {false, false}},
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, as all rows run inside one test.
        SCOPED_TRACE(c.name);
        const MotorTests tests = play(c.actions);
        EXPECT_EQ(tests.DirectionTest, c.direction);
        EXPECT_EQ(tests.MotorOffTest, c.motorOff);
    }
}

TEST(MotorTestSettings, rateAndPowerAcceptTheirRangeWithBothEnds) {
    struct Case {
        float value;
        bool rate;
        bool power;
    };
    // Rate runs from 0 to 255 and power from 0 to 100, so 100.01 is a valid rate but no valid
    // power. NaN must fail both, and since every comparison with it is false, a check written as
    // "not below and not above" would let it through.
    const Case cases[] = {
        {-1.0f, false, false}, {-0.01f, false, false},  {0.0f, true, true},     {0.5f, true, true},
        {99.99f, true, true},  {100.0f, true, true},    {100.01f, true, false}, {254.99f, true, false},
        {255.0f, true, false}, {255.01f, false, false}, {256.0f, false, false}, {NAN, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MotorTestSettings::acceptsRate(c.value), c.rate) << c.value;
        EXPECT_EQ(MotorTestSettings::acceptsPower(c.value), c.power) << c.value;
    }
}

} // namespace
