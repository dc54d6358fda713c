/*
 * Keeps the direction test and the motor-off state of two motors exclusive, and checks the entered
 * test rate and power against their limits.
 */
#include "transactions/MotorTests.h"

namespace {

// One motor's pair of exclusive switches: turning one on turns the other off.
void toggleExclusive(std::array<bool, 2>& toggled, std::array<bool, 2>& other, int motor) {
    // Any other motor number is ignored, which also keeps the array index in range.
    if (motor != 0 && motor != 1)
        return;
    const auto i = static_cast<std::size_t>(motor);
    toggled[i] = !toggled[i];
    // Switching off leaves the partner alone, so both may be off together.
    if (toggled[i])
        other[i] = false;
}

} // namespace

void MotorTests::toggleDirection(int motor) {
    toggleExclusive(DirectionTest, MotorOffTest, motor);
}

void MotorTests::toggleMotorOff(int motor) {
    toggleExclusive(MotorOffTest, DirectionTest, motor);
}

bool MotorTestSettings::acceptsRate(float value) {
    return value >= 0.0f && value <= 255.0f;
}

bool MotorTestSettings::acceptsPower(float value) {
    return value >= 0.0f && value <= 100.0f;
}
