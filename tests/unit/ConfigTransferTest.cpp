/*
 * Takes ConfigTransfer through requests, timeouts and responses without a real link or real time.
 * The sender records the bytes that go out, the host records what the transfer asks of the
 * display, and a manual clock decides when the timeout is due. The transfer, the host and the
 * tests share one MainState, so a test can set the image beforehand and see how it stood at each
 * host call.
 */
#include "transactions/ConfigTransfer.h"
#include "config/MainState.h"
#include "link/MessageSender.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps each message as the bytes it puts on the wire after the sync byte.
class RecordingSender : public MessageSender {
public:
    // Entry 0 is the length, which counts itself, the type, the payload and the checksum: {3, 112,
    // 115} has length 3. The mask turns each 16-bit entry into a value from 0 to 255, so a
    // negative entry is compared as the byte sent.
    void SendMessage(std::span<const std::int16_t> message) override {
        std::vector<int> bytes;
        for (int i = 0; i < (message[0] & 255); ++i)
            bytes.push_back(message[static_cast<std::size_t>(i)] & 255);
        sent.push_back(bytes);
    }

    std::vector<std::vector<int>> sent;
};

// Keeps the calls in order, with the image and the loaded flag as they stood at each call.
class RecordingHost : public ConfigTransfer::Host {
public:
    explicit RecordingHost(const MainState& state) : m_state(state) {}

    void ShowTransferStatus(const QString& text) override { record("status [" + text.toStdString() + "]"); }
    void UnpackMemoryImage() override { record("UnpackMemoryImage"); }
    void RefreshConfigDisplay() override { record("RefreshConfigDisplay"); }
    void ShowVersion(int minor, int major) override {
        record("ShowVersion " + std::to_string(minor) + " " + std::to_string(major));
    }

    std::vector<std::string> calls;
    std::vector<MemoryImage> imageAtCall;
    std::vector<bool> loadedAtCall;

    // Empties all three lists together so that their indexes keep matching. The snapshots are lost
    // with it, so a test that needs them must read calls directly.
    std::vector<std::string> takeCalls() {
        imageAtCall.clear();
        loadedAtCall.clear();
        return std::exchange(calls, {});
    }

private:
    void record(const std::string& call) {
        calls.push_back(call);
        // Stores a copy, so what the transfer does to the image later can't change the snapshot.
        // Index i means the same call in all three lists.
        imageAtCall.push_back(m_state.image);
        loadedAtCall.push_back(m_state.GainsHaveBeenLoaded);
    }

    const MainState& m_state;
};

// An image whose entries show which ones a response overwrote.
MemoryImage imageBeforeResponse() {
    MemoryImage image{};
    // Values from 1000 up can't be received bytes, so an entry that was overwritten can't be taken
    // for one that was kept.
    for (int i = 0; i < kImageSize; ++i)
        image[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1000 + i);
    return image;
}

// A received frame of the type with its payload from position 2; positions beyond hold bytes of an
// earlier, longer frame, as the receive buffer does.
MessageBuffer responseBuffer(int type, int length) {
    MessageBuffer buffer{};
    for (int i = 0; i < 256; ++i)
        buffer[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * 3 + 1) & 255);
    // Only the length and the type replace the pattern; payload and checksum positions keep it.
    // Position 2, the first payload byte, holds 2 * 3 + 1 = 7.
    buffer[0] = static_cast<std::int16_t>(length);
    buffer[1] = static_cast<std::int16_t>(type);
    return buffer;
}

using Calls = std::vector<std::string>;

// Members are built in the order declared and destroyed in reverse. The transfer holds on to the
// state, sender and host, so it has to stay last. Each test gets a new fixture, but the cases
// looped over within one test share it and must clear what the previous case left.
class ConfigTransferTest : public testing::Test {
protected:
    ManualClock clock; // before the transfer, so that its timeout runs on this clock
    MainState state;
    RecordingSender sender;
    RecordingHost host{state};
    ConfigTransfer transfer{state, sender, host};
};

using ConfigTransferRequest = ConfigTransferTest;
using ConfigTransferTimeout = ConfigTransferTest;
using ConfigTransferResponse = ConfigTransferTest;

TEST_F(ConfigTransferRequest, requestTakesTheFormOfTheLinkAndShowsReading) {
    struct Case {
        const char* name;
        bool viaNavrix;
        int selectedAxis;
        std::vector<int> bytes;
    };
    // The last byte is the sum of those before it, cut to eight bits: 3 + 112 = 115, and 4 + 130 +
    // 128 = 262 gives 6. A relayed request carries 128 plus the selected axis; the direct case
    // selects axis 2 to show that it is left out.
    const Case cases[] = {
        {"direct: no axis in the request", false, 2, {3, 112, 115}},
        {"relayed to Tilt", true, 0, {4, 130, 128, (4 + 130 + 128) & 255}},
        {"relayed to Pan", true, 2, {4, 130, 130, (4 + 130 + 130) & 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.ViaNavrix = c.viaNavrix;
        state.SelectedAxis = c.selectedAxis;
        sender.sent.clear();
        host.takeCalls();

        transfer.RequestConfigRead();
        EXPECT_EQ(sender.sent, std::vector<std::vector<int>>{c.bytes});
        EXPECT_EQ(host.takeCalls(), Calls{"status [Reading ...]"});
        EXPECT_TRUE(transfer.MemReqTimer().isEnabled());
    }
}

TEST_F(ConfigTransferRequest, writeSendsTheImageAsItStandsAndShowsWriting) {
    state.image = imageBeforeResponse();
    // The two ends of the part that is sent get values that fit a byte, since 1000 would be
    // recorded as 232.
    state.image[0] = 7;
    state.image[59] = 9;
    transfer.SendConfigWrite();
    ASSERT_EQ(sender.sent.size(), 1u);
    const std::vector<int>& write = sender.sent[0];
    // Length, type, 60 image entries and checksum. Entry 0 therefore lies at position 2 and entry
    // 59 at position 61.
    ASSERT_EQ(write.size(), 63u);
    EXPECT_EQ(write[1], 113);
    EXPECT_EQ(write[2], 7);
    EXPECT_EQ(write[61], 9);
    EXPECT_EQ(host.takeCalls(), Calls{"status [Writing ...]"});
    EXPECT_TRUE(transfer.MemReqTimer().isEnabled());
}

TEST_F(ConfigTransferTimeout, requestWithoutAnswerTimesOutAfterOneSecondOnce) {
    struct Case {
        const char* name;
        void (ConfigTransfer::*send)();
        const char* status;
    };
    const Case cases[] = {
        {"read", &ConfigTransfer::RequestConfigRead, "status [Reading ...]"},
        {"write", &ConfigTransfer::SendConfigWrite, "status [Writing ...]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.image = imageBeforeResponse();
        host.takeCalls();
        (transfer.*c.send)();
        EXPECT_EQ(host.takeCalls(), Calls{c.status});

        // Stopping one millisecond short and then taking that last step pins the timeout to
        // exactly 1000 ms.
        clock.advance(999);
        EXPECT_EQ(host.takeCalls(), Calls{}) << "not before the full second";
        clock.advance(1);
        EXPECT_EQ(host.takeCalls(), Calls{"status [ Timed out]"});
        EXPECT_FALSE(transfer.MemReqTimer().isEnabled());

        clock.advance(5000);
        EXPECT_EQ(host.takeCalls(), Calls{}) << "no second timeout and no retry";
        EXPECT_EQ(sender.sent.size(), 1u);
        EXPECT_EQ(state.image, imageBeforeResponse());
        EXPECT_FALSE(state.GainsHaveBeenLoaded);
        // The next case counts its own message, so this one's must go.
        sender.sent.clear();
    }
}

TEST_F(ConfigTransferTimeout, anAbandonedRequestClearsTheStatusAndNeverTimesOut) {
    transfer.SendConfigWrite();
    host.takeCalls();
    clock.advance(500);
    transfer.abandon();
    EXPECT_EQ(host.takeCalls(), Calls{"status []"});
    clock.advance(5000);
    EXPECT_EQ(host.takeCalls(), Calls{}) << "no timeout of the request given up";
    EXPECT_EQ(sender.sent.size(), 1u) << "nothing is sent";
    transfer.RequestConfigRead();
    clock.advance(999);
    // Drops the reading status. A timeout that came too early would be dropped here too, and the
    // check below would then fail.
    host.takeCalls();
    clock.advance(1);
    EXPECT_EQ(host.takeCalls(), Calls{"status [ Timed out]"}) << "a later request has its full second";
}

TEST_F(ConfigTransferTimeout, newRequestRestartsTheFullSecond) {
    using Send = void (ConfigTransfer::*)();
    const Send read = &ConfigTransfer::RequestConfigRead;
    const Send write = &ConfigTransfer::SendConfigWrite;
    struct Case {
        const char* name;
        Send first;
        Send second;
    };
    const Case cases[] = {
        {"read, then read again", read, read},
        {"read, then write", read, write},
        {"write, then read", write, read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (transfer.*c.first)();
        // The second request goes out at 600 ms. If the first timeout were still running it would
        // fire 400 ms later, well inside the 999 ms that must stay quiet.
        clock.advance(600);
        (transfer.*c.second)();
        host.takeCalls();
        clock.advance(999);
        EXPECT_EQ(host.takeCalls(), Calls{}) << "the first request's second is over, the second's is not";
        clock.advance(1);
        EXPECT_EQ(host.takeCalls(), Calls{"status [ Timed out]"});
    }
}

TEST_F(ConfigTransferResponse, directMemoryFillsBothBlocksThenUnpacksShowsAndEndsTheRequest) {
    state.image = imageBeforeResponse();
    transfer.RequestConfigRead();
    clock.advance(500);
    host.takeCalls();
    const MessageBuffer buffer = responseBuffer(120, 63);

    transfer.PutMemoryMsg(buffer);
    // Reads the calls without taking them, as takeCalls would throw away the snapshots checked
    // below.
    EXPECT_EQ(host.calls, (Calls{"status [OK]", "UnpackMemoryImage", "RefreshConfigDisplay"}));
    ASSERT_EQ(host.imageAtCall.size(), 3u);
    MemoryImage expected = imageBeforeResponse();
    // Positions 2 to 61 of the frame go to entries 0 to 59; position 62 is the checksum.
    for (int i = 0; i < 60; ++i)
        expected[static_cast<std::size_t>(i)] = buffer[static_cast<std::size_t>(i + 2)];
    EXPECT_EQ(host.imageAtCall[1], expected) << "the image is filled before it is unpacked";
    EXPECT_EQ(state.image, expected) << "entries 60 to 64 are not received";
    // The loaded flag is still false during the last host call and is set only after it, so the
    // host can't rely on it while unpacking or refreshing.
    EXPECT_EQ(host.loadedAtCall, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(state.GainsHaveBeenLoaded);
    EXPECT_FALSE(transfer.MemReqTimer().isEnabled());

    host.takeCalls();
    clock.advance(2000);
    EXPECT_EQ(host.takeCalls(), Calls{}) << "the response stopped the timeout";
}

TEST_F(ConfigTransferResponse, relayedMemoryFillsTheFirstBlockAndShowsTheVersionFirst) {
    state.image = imageBeforeResponse();
    // Length, type, 30 entries, two version bytes and checksum make 35. The version follows the
    // entries, which end at position 31. No request was made before this response, and it is taken
    // all the same.
    MessageBuffer buffer = responseBuffer(137, 35);
    buffer[32] = 5; // firmware minor
    buffer[33] = 1; // firmware major

    transfer.PutAxisMemoryMsg(buffer);
    EXPECT_EQ(host.calls,
              (Calls{"ShowVersion 5 1", "status [OK]", "UnpackMemoryImage", "RefreshConfigDisplay"}));
    ASSERT_EQ(host.imageAtCall.size(), 4u);
    MemoryImage expected = imageBeforeResponse();
    for (int i = 0; i < 30; ++i)
        expected[static_cast<std::size_t>(i)] = buffer[static_cast<std::size_t>(i + 2)];
    // The version call comes first here, so the unpacking is call 2 and not call 1.
    EXPECT_EQ(host.imageAtCall[2], expected) << "the image is filled before it is unpacked";
    EXPECT_EQ(state.image, expected) << "the second motor's block keeps its contents";
    EXPECT_EQ(host.loadedAtCall, (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(state.GainsHaveBeenLoaded);
}

TEST_F(ConfigTransferResponse, responseAfterTheTimeoutStillLoads) {
    transfer.RequestConfigRead();
    // The timeout has fired by now, yet it only changes the status: a late answer is loaded like
    // one in time.
    clock.advance(1000);
    host.takeCalls();
    transfer.PutMemoryMsg(responseBuffer(120, 63));
    EXPECT_EQ(host.takeCalls(), (Calls{"status [OK]", "UnpackMemoryImage", "RefreshConfigDisplay"}));
    EXPECT_TRUE(state.GainsHaveBeenLoaded);
}

} // namespace
