#include "SimUart.h"
#include "TelemetryDecoding.h"

#include <gtest/gtest.h>
#include <vector>

using qmtsim::misclocked;

namespace {

QByteArray everyByteValue() {
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

const QByteArray kReadRequest = QByteArray::fromHex("5a037073");

// A second of a driver's telemetry at the right rate.
QByteArray oneSecondOfTelemetry() {
    SimHarness sim;
    sim.advance(1000);
    return sim.takeBytes();
}

} // namespace

TEST(WrongLineRate, aClockAFewPercentOffStillReadsEveryByte) {
    // A UART samples mid-bit, so a clock within about 3 % keeps the stop bit inside its bit.
    for (const int sender : {112000, 118500}) {
        EXPECT_EQ(misclocked(everyByteValue(), sender, 115200).toHex().toStdString(),
                  everyByteValue().toHex().toStdString())
            << sender;
    }
}

TEST(WrongLineRate, bytesReadFromASenderAtAnotherRate) {
    const struct {
        int sender;
        const char* sent;
        const char* read;
        const char* why;
    } cases[] = {
        {9600, "ff", "00", "the start bit fills a whole byte, whose stop bit reads low"},
        {9600, "00", "00", "a line low for longer than a byte is a break: one byte, then a wait for a rise"},
        {9600, "55", "0000000000", "each of the five falls starts a byte of its own"},
        {57600, "0f", "fe80", "two bits to each sent one: the start bit and three ones, then the rest"},
        {57600, "ff", "fe", "the start bit shows in bit 0; the stop bit lands on the sent ones"},
        {230400, "00", "f8", "a faster sender's stop bit comes in the middle of the byte"},
        {230400, "0000", "08", "back-to-back bytes run together into one"},
    };
    for (const auto& c : cases) {
        const QByteArray read = misclocked(QByteArray::fromHex(c.sent), c.sender, 115200);
        EXPECT_EQ(read.toHex().toStdString(), c.read) << c.sent << " at " << c.sender << ": " << c.why;
    }
}

TEST(WrongLineRate, telemetryFromASlowerSenderIsNoiseWithoutASyncByte) {
    // A sent bit lasts two received ones or more, and a received byte begins where a sent bit does, so
    // its bits 0 and 1, or else its bits 1 and 2, read one sent bit. 0x5A's differ in both pairs: the
    // tool hunts through the noise without ever starting a frame.
    const QByteArray telemetry = oneSecondOfTelemetry();
    ASSERT_EQ(splitFrames(telemetry).size(), 100u);
    for (const int sender : {9600, 38400, 57600}) {
        const QByteArray noise = misclocked(telemetry, sender, 115200);
        EXPECT_GT(noise.size(), telemetry.size()) << sender << ": more falls than bytes sent";
        EXPECT_FALSE(noise.contains('\x5A')) << sender;
    }
}

TEST(WrongLineRate, aReceiverAtTheWrongRateMishearsTheTool) {
    const QByteArray heard = misclocked(kReadRequest.repeated(5), 115200, 57600);
    EXPECT_FALSE(heard.isEmpty());
    EXPECT_FALSE(heard.contains(kReadRequest));
}
