#pragma once

#include "link/MessageBuffer.h"
#include "tuning/GainSet.h"

#include <array>

/// Builders of the commands the tool sends to the driver, each filled into the send buffer in the
/// direct form or in the form the Navrix relays to the driver of one axis.
namespace CommandMessages {

/// How a command is addressed: directly, or through the Navrix to the driver of connectedAxis.
struct Route {
    bool viaNavrix = false;
    int connectedAxis = 3;
};

/// The live-gain message (type 115) for motor; the relayed form carries no motor number.
void buildLiveGains(SendBufferArray& b, const GainSet& gains, int motor, Route route);

/// The test byte of the motor-test message: one bit per direction test and motor-off state, plus the
/// relay address on the Navrix link.
int motorTestByte(const std::array<bool, 2>& directionTest, const std::array<bool, 2>& motorOffTest,
                  Route route);

/// The motor-test message (type 116) from a test byte, the rate of turn and the power in percent.
void buildMotorTest(SendBufferArray& b, int testByte, float rate, double powerPercent, bool viaNavrix);

/// The tuning-drive message (type 117) for motor.
void buildTuningDrive(SendBufferArray& b, int motor, Route route);

/// The restart into the driver's bootloader (type 254), the same on both links.
void buildBootloaderRestart(SendBufferArray& b);

/// The Navrix axis-select message for axis 0 Tilt, 1 Roll, 2 Pan.
void buildAxisSelect(SendBufferArray& b, int axis);

} // namespace CommandMessages
