#pragma once

#include <array>

/// The state of the motor tests the user switches on and off: a direction test and a motor-off state per
/// motor, never both on for one motor.
struct MotorTests {
    std::array<bool, 2> DirectionTest{};
    std::array<bool, 2> MotorOffTest{};

    /// Switches a motor's direction test; switching it on switches the motor's off state off.
    void toggleDirection(int motor);
    /// Switches a motor's off state; switching it on switches the motor's direction test off.
    void toggleMotorOff(int motor);
    /// Switches both direction tests off; motors that are switched off stay off.
    void cancelDirectionTests() { DirectionTest = {false, false}; }
};

/// The entry rules of the motor-test settings: a rate of turn 0 to 255 and a power 0 to 100 %, both ends
/// included; anything else leaves the setting as it was.
namespace MotorTestSettings {
bool acceptsRate(float value);
bool acceptsPower(float value);
} // namespace MotorTestSettings
