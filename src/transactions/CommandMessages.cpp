/*
 * Fills the send buffer with commands laid out as length, type, payload and check. The builders
 * with a payload call startMessage() first, write from the position it returns and call putCheck()
 * last, because the check takes the length from position 0 and sums all that stands before it. In
 * the relayed form the payload moves up by one, and the relay address takes the place of the motor
 * number or is added to a bit field.
 */
#include "transactions/CommandMessages.h"

#include "config/DriverFields.h"
#include "link/GeneralUtilities.h"
#include "link/MessageTypes.h"
#include "platform/NumberFormat.h"

namespace CommandMessages {
namespace {

using GeneralUtilities::HighByte;
using GeneralUtilities::LowByte;

int nearest(double x) {
    return static_cast<int>(NumberFormat::roundHalfEven(x));
}

int relayAddress(int connectedAxis) {
    // Gives 128, 144 and 160 for axes 0 to 2. The low four bits stay clear for the test and drive
    // bits that callers add.
    return 128 + 16 * connectedAxis;
}

void put(SendBufferArray& b, int position, int value) {
    b[static_cast<std::size_t>(position)] = static_cast<std::int16_t>(value);
}

void putWord(SendBufferArray& b, int position, int value) {
    put(b, position, LowByte(value));
    put(b, position + 1, HighByte(value));
}

// The check goes at L-1: the sum of every earlier position, kept below 256 as it runs.
void putCheck(SendBufferArray& b) {
    // Position 0 must already hold the length. A direct tuning drive for motor 0 holds 4, 117 and
    // 1, so its check is 122 at position 3.
    const int length = b[0];
    int sum = 0;
    for (int i = 0; i < length - 1; ++i)
        sum = (sum + (b[static_cast<std::size_t>(i)] & 255)) % 256;
    put(b, length - 1, sum);
}

// Starts a message of the given direct length and type; the relayed form is one longer and puts the
// relay type first. Returns the position of the first byte after the type.
int startMessage(SendBufferArray& b, int directLength, int type, bool viaNavrix) {
    if (viaNavrix) {
        put(b, 0, directLength + 1);
        put(b, 1, MessageType::kRelay);
        put(b, 2, type);
        return 3;
    }
    put(b, 0, directLength);
    put(b, 1, type);
    return 2;
}

} // namespace

void buildLiveGains(SendBufferArray& b, const GainSet& g, int motor, Route route) {
    const int first = startMessage(b, 16, MessageType::kLiveGains, route.viaNavrix);
    put(b, first, route.viaNavrix ? relayAddress(route.connectedAxis) : LowByte(motor));
    // Scaled in single precision, as the driver's memory holds them.
    using DriverFields::byte;
    using DriverFields::signedWord;
    // P, D and G are divided by 100 before scaling, V1 and V2 are not: a P of 50 becomes 64, a G
    // of 50 becomes 128, but a V1 of 0.5 becomes 128.
    putWord(b, first + 1, signedWord(g.P / 100.0f * 128.0f));
    put(b, first + 3, byte(g.I));
    putWord(b, first + 4, signedWord(g.D / 100.0f * 128.0f));
    putWord(b, first + 6, signedWord(g.G / 100.0f * 256.0f));
    putWord(b, first + 8, signedWord(g.V1 * 256.0f));
    putWord(b, first + 10, signedWord(g.V2 * 256.0f));
    put(b, first + 12, byte(g.IA * 16.0f));
    putCheck(b);
}

int motorTestByte(const std::array<bool, 2>& directionTest, const std::array<bool, 2>& motorOffTest,
                  Route route) {
    // The sum stays within 0..15, so it cannot run into the relay address. A direction test on
    // motor 0 with motor 1 off gives 1 + 8 = 9, or 153 when relayed to axis 1.
    int t = (directionTest[0] ? 1 : 0) + (directionTest[1] ? 2 : 0) + (motorOffTest[0] ? 4 : 0) +
            (motorOffTest[1] ? 8 : 0);
    if (route.viaNavrix)
        t += relayAddress(route.connectedAxis);
    return t;
}

void buildMotorTest(SendBufferArray& b, int testByte, float rate, double powerPercent, bool viaNavrix) {
    const int first = startMessage(b, 6, MessageType::kMotorTest, viaNavrix);
    put(b, first, testByte);
    put(b, first + 1, nearest(rate));
    // Maps 0..100 percent to 0..255, rounded to the nearest whole number.
    put(b, first + 2, nearest(powerPercent * 2.55));
    putCheck(b);
}

void buildTuningDrive(SendBufferArray& b, int motor, Route route) {
    const int first = startMessage(b, 4, MessageType::kTuningDrive, route.viaNavrix);
    // One bit per motor rather than its number: motor 1 gives 2, or 162 when relayed to axis 2.
    int drive = 1 << motor;
    if (route.viaNavrix)
        drive += relayAddress(route.connectedAxis);
    put(b, first, drive);
    putCheck(b);
}

void buildBootloaderRestart(SendBufferArray& b) {
    put(b, 0, 3);
    put(b, 1, MessageType::kBootloaderRestart);
    put(b, 2, MessageType::kBootloaderRestart + 3);
}

void buildAxisSelect(SendBufferArray& b, int axis) {
    put(b, 0, 3);
    put(b, 1, MessageType::kAxisSelectFirst + axis);
    // With no payload the check is the type plus the length of 3. The type is read back from the
    // buffer, so it must be stored first.
    put(b, 2, b[1] + 3);
}

} // namespace CommandMessages
