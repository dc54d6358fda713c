/*
 * Drives the start-up stage of the program on a simulated clock and serial port, checking when the
 * two opening frames are offered to the device and what ends the offers. Each test moves the
 * clock, answers a message box or feeds bytes in, then drains the port with takeWritten and
 * compares what went out. Because draining empties the buffer, each check covers only the traffic
 * since the previous one.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "app/PUPWait.h"
#include "link/CommsLink.h"
#include "logging/TelemetrySetup.h"
#include "platform/Controls.h"
#include "tuning/GraphWin.h"

namespace {

// The tests compare whole byte strings, so these two frames must leave in this order with nothing
// between or around them.
const QByteArray kSelectTilt = hexBytes("5a038386");
const QByteArray kReadRequest = hexBytes("5a037073");

class WaitWindowTest : public WindowTest {
protected:
    // Leaves the clock 100 ms past the base set-up with an empty write buffer, so a test's first
    // advance of 400 ends on the 500 ms tick.
    void SetUp() override {
        WindowTest::SetUp();
        clock.advance(100); // the motor-test timer's one all-off message at start-up
        port.takeWritten();
    }
};

// Counted from set-up, offers fall at 500, 1500, 2500 and 3500 ms. The advances stop at 500, 1000,
// 2000 and 4000, which gives one offer, none, one and two.
TEST_F(WaitWindowTest, offersTiltAndAReadRequestOncePerSecond) {
    clock.advance(400);
    EXPECT_EQ(port.takeWritten(), kSelectTilt + kReadRequest);
    EXPECT_EQ(main->state().SelectedAxis, 0);
    clock.advance(500);
    EXPECT_TRUE(port.takeWritten().isEmpty()) << "the other half second only sets the direct line";
    clock.advance(1000);
    EXPECT_EQ(port.takeWritten(), kSelectTilt + kReadRequest);
    clock.advance(2000);
    EXPECT_EQ(port.takeWritten(), kSelectTilt + kReadRequest + kSelectTilt + kReadRequest);
}

TEST_F(WaitWindowTest, eachTickGetsItsOwnAnswerBeforeItSends) {
    main->SetDataModified(true);
    bool once = false;
    // Moves time on while the box is still open, so further ticks fall due inside the first one.
    // The flag keeps a later box from advancing the clock again.
    platform.duringBox = [&] {
        if (!once) {
            once = true;
            clock.advance(2000); // the user takes two seconds over the question
        }
    };
    platform.answerBox(MsgResult::Yes);
    clock.advance(400);
    EXPECT_EQ(platform.boxes().size(), 1u);
    EXPECT_EQ(port.takeWritten(), kSelectTilt + kReadRequest);

    platform.duringBox = nullptr;
    platform.answerBox(MsgResult::No);
    clock.advance(3000); // the ticks run on from the answer, given two seconds after the question

    EXPECT_EQ(platform.boxes().size(), 2u);
    EXPECT_TRUE(port.takeWritten().isEmpty()) << "No sends nothing";
}

TEST_F(WaitWindowTest, telemetryArrivingWhileTheQuestionIsOpenStopsTheOffersForGood) {
    main->SetDataModified(true);
    // The telemetry arrives inside the box call, so the state changes before the Yes is returned
    // to the code that asked.
    platform.duringBox = [&] { port.feed(directTelemetry()); };
    platform.answerBox(MsgResult::Yes);
    clock.advance(400);
    EXPECT_TRUE(main->state().DisplayShown);
    // Drops whatever the answered question and the telemetry caused to be written, leaving only
    // later frames for the final check.
    port.takeWritten();
    platform.duringBox = nullptr;
    port.feed(memoryResponse()); // the driver answers the read
    clock.advance(3000);
    // 131 is 0x83, the third byte of kSelectTilt, so an empty list means that no further offer
    // went out.
    EXPECT_TRUE(framesOfType(port.takeWritten(), 131).empty());
}

TEST_F(WaitWindowTest, firstTelemetryStopsTheOffers) {
    port.feed(directTelemetry());
    port.takeWritten();
    port.feed(memoryResponse()); // the driver answers the read
    clock.advance(3000);
    EXPECT_TRUE(framesOfType(port.takeWritten(), 131).empty());
}

TEST_F(WaitWindowTest, shiftClickOnThePictureBringsUpTheWorkingWindows) {
    // A plain click comes first, to show that the picture does nothing unless Shift is held.
    clickWidget(*main->pupWait().Image1);
    EXPECT_FALSE(main->state().DisplayShown);
    EXPECT_TRUE(main->pupWait().isVisible());
    EXPECT_FALSE(main->isVisible());

    platform.setShiftHeld(true);
    clickWidget(*main->pupWait().Image1);
    EXPECT_TRUE(main->state().DisplayShown);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->graphWin().isVisible());
    EXPECT_TRUE(main->telemetrySetup().isVisible());
    EXPECT_FALSE(main->pupWait().isVisible());
    EXPECT_FALSE(main->commsLink().isVisible());
    // Two seconds would hold two offers if they were still running.
    clock.advance(2000);
    EXPECT_TRUE(port.takeWritten().isEmpty()) << "no device: nothing more is offered";
}

} // namespace
