/*
 * Drives ReplayPump tick by tick, without a timer, and checks which bytes reach the parser and
 * when events may run. The pump reads from a file or device, hands each byte to its Host and calls
 * the Host back to show progress, run events or announce the end. RecordingHost logs those calls
 * and can run a hook in the middle of a tick, which is how pausing, stopping, restarting and
 * nested ticks are provoked. The fixture ties host and pump to each other, so a replay must be
 * started before ticks do anything.
 */
#include "link/ReplayPump.h"
#include "QStringPrinter.h"
#include "ReplayDevices.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

/// Where the pump let events run: its count of bytes read, and how many bytes had reached the parser.
struct EventPoint {
    // The two numbers differ when events run between reading a byte and handing it on: {1024,
    // 1023} means that byte 1024 is counted but has not reached the parser.
    qint64 replayed;
    qsizetype fed;
    bool operator==(const EventPoint&) const = default;
};

void PrintTo(const EventPoint& p, std::ostream* os) {
    *os << "{" << p.replayed << ", " << p.fed << "}";
}

/// The window's side of the pump: records what reaches the parser and when events run, and stops the
/// replay at its end as "Stop" does.
class RecordingHost : public ReplayPump::Host {
public:
    void replayByte(std::uint8_t b) override { fed.append(char(b)); }
    void showBytesReplayed(qint64 bytes) override { shown.push_back(bytes); }
    void letEventsRun() override {
        // The point is recorded before the hook runs, so a hook can look at events.back() to find
        // out where in the replay it is.
        events.push_back({pump->bytesReplayed(), fed.size()});
        if (duringEvents)
            duringEvents();
    }
    void replayAtEnd() override {
        ++ends;
        // The replay closes because the host stops it here. Loops that wait for isOpen() to turn
        // false depend on this call.
        pump->stop();
    }

    ReplayPump* pump = nullptr;
    QByteArray fed;
    std::vector<qint64> shown;
    std::vector<EventPoint> events;
    int ends = 0;
    std::function<void()> duringEvents;
};

class ReplayPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The pump's constructor needs the host, so the host can't get its pointer back until both
        // exist.
        host.pump = &pump;
    }
    QString fileOf(qsizetype size) {
        content = replayContent(size);
        const QString path = folder.filePath(QStringLiteral("capture %1.Log").arg(size));
        EXPECT_TRUE(writeWholeFile(path, content));
        return path;
    }
    void start(qsizetype size, bool flatOut) {
        ASSERT_TRUE(pump.start(fileOf(size)).ok());
        pump.setFlatOut(flatOut);
    }
    /// Ticks until the replay has stopped; the number of ticks it took.
    int ticksToTheEnd() {
        int ticks = 0;
        // The limit keeps a replay that never closes from hanging the test run.
        while (pump.isOpen() && ticks < 100000) {
            pump.tick();
            ++ticks;
        }
        return ticks;
    }

    QTemporaryDir folder;
    QByteArray content;
    // The host is declared before the pump because the pump is built from it; members are also
    // destroyed in reverse, so the pump goes first.
    RecordingHost host;
    ReplayPump pump{host};
};

TEST_F(ReplayPumpTest, pacedReplayReads256BytesATickAndStopsItselfAfterTheLast) {
    start(3000, false);
    // Eleven ticks read 11 * 256 = 2816 bytes, and the twelfth reads the remaining 184 and finds
    // the end in the same tick.
    for (int tick = 1; tick <= 11; ++tick) {
        pump.tick();
        EXPECT_EQ(pump.bytesReplayed(), 256 * tick);
    }
    EXPECT_TRUE(pump.isOpen());
    EXPECT_FALSE(pump.atEnd());
    pump.tick();
    EXPECT_EQ(pump.bytesReplayed(), 3000);
    EXPECT_TRUE(pump.atEnd());
    EXPECT_FALSE(pump.isOpen()) << "stopped by itself";
    EXPECT_EQ(host.ends, 1);
    EXPECT_EQ(host.fed, content) << "every byte once, in file order";
    EXPECT_EQ(host.shown, (std::vector<qint64>{1024, 2048}));
    EXPECT_FALSE(pump.busy());
}

class ReplayOfSize : public ReplayPumpTest, public ::testing::WithParamInterface<qsizetype> {};

TEST_P(ReplayOfSize, pacedTakesATickPer256BytesAndFlatOutOneTick) {
    const qsizetype size = GetParam();
    start(size, false);
    // The division rounds up: 256 bytes take one tick and 257 take two. An empty file still needs
    // one tick to notice its end, hence the minimum of 1.
    EXPECT_EQ(ticksToTheEnd(), std::max<qsizetype>(1, (size + 255) / 256));
    EXPECT_EQ(host.fed, content);
    EXPECT_EQ(host.ends, 1);

    // The host's log outlives a replay, so it is cleared here; the count of ends is not, and goes
    // on to 2.
    host.fed.clear();
    start(size, true);
    pump.tick();
    EXPECT_FALSE(pump.isOpen()) << "flat out reads to the end in one tick";
    EXPECT_EQ(pump.bytesReplayed(), size);
    EXPECT_EQ(host.fed, content);
    EXPECT_EQ(host.ends, 2);
}

// Around the pieces the pump reads ahead, the 256-byte ticks and the 1024-byte event points.
INSTANTIATE_TEST_SUITE_P(Sizes, ReplayOfSize,
                         ::testing::Values(0, 1, 255, 256, 257, 1024, 3000, 4095, 4096, 4097, 70001));

// Eleven full pieces of 256 and the last 184 bytes give twelve events. Two more come just before
// bytes 1024 and 2048 are handed on, so those counts appear twice.
TEST_F(ReplayPumpTest, flatOutLetsEventsRunEvery1024BytesBeforeTheByteAndAfterEvery256) {
    start(3000, true);
    pump.tick();
    const std::vector<EventPoint> expected{
        {256, 256},   {512, 512},   {768, 768},   {1024, 1023}, {1024, 1024}, {1280, 1280}, {1536, 1536},
        {1792, 1792}, {2048, 2047}, {2048, 2048}, {2304, 2304}, {2560, 2560}, {2816, 2816}, {3000, 3000}};
    EXPECT_EQ(host.events, expected);
    EXPECT_EQ(host.shown, (std::vector<qint64>{1024, 2048}));
}

TEST_F(ReplayPumpTest, pauseInTheMiddleOfAFlatOutReplayEndsTheTickAndResumeGoesOn) {
    start(5000, true);
    host.duringEvents = [&] {
        // The pause comes while byte 2048 is read but not yet handed on, the point where a byte
        // could most easily be lost.
        if (!pump.paused() && host.events.back() == EventPoint{2048, 2047})
            pump.setPaused(true);
    };
    pump.tick();
    // The byte read before the pause still goes on; then the tick reads nothing more and returns.
    EXPECT_EQ(pump.bytesReplayed(), 2048);
    EXPECT_EQ(host.fed, content.left(2048));
    const std::size_t events = host.events.size();
    for (int i = 0; i < 3; ++i)
        pump.tick();
    EXPECT_EQ(host.fed.size(), 2048) << "paused ticks read nothing";
    EXPECT_EQ(host.events.size(), events + 3) << "and each lets events run once, then returns";
    pump.setPaused(false);
    host.duringEvents = nullptr;
    pump.tick();
    EXPECT_EQ(host.fed, content) << "resumed, one tick reads to the end";
    EXPECT_FALSE(pump.isOpen());
}

TEST_F(ReplayPumpTest, pausedTicksReadNothing) {
    start(3000, false);
    pump.tick();
    pump.setPaused(true);
    for (int i = 0; i < 5; ++i)
        pump.tick();
    EXPECT_EQ(pump.bytesReplayed(), 256);
    EXPECT_EQ(host.fed.size(), 256);
    pump.setPaused(false);
    // 3000 - 256 = 2744 bytes are left, which is ten full ticks and one of 184 bytes, so the
    // paused ticks used up nothing.
    EXPECT_EQ(ticksToTheEnd(), 11);
    EXPECT_EQ(host.fed, content);
}

struct StopPoint {
    const char* name;
    EventPoint at;
    qsizetype fed; // bytes the parser has when the tick has returned
};

void PrintTo(const StopPoint& s, std::ostream* os) {
    *os << s.name;
}

// Unlike a pause, a stop drops the byte in hand: stopping at {2048, 2047} leaves the parser with
// 2047 bytes. The end callback stays silent, since the file was not read to its end.
class StopDuringEvents : public ReplayPumpTest, public ::testing::WithParamInterface<StopPoint> {};

TEST_P(StopDuringEvents, endsTheFlatOutTickAndNothingMoreReachesTheParser) {
    start(5000, true);
    const StopPoint& stop = GetParam();
    host.duringEvents = [&] {
        if (host.events.back() == stop.at)
            pump.stop();
    };
    pump.tick();
    EXPECT_FALSE(pump.isOpen());
    EXPECT_EQ(host.fed, content.left(stop.fed));
    EXPECT_EQ(host.events.back(), stop.at) << "no events after the stop";
    EXPECT_EQ(host.ends, 0);
    EXPECT_FALSE(pump.busy());
}

INSTANTIATE_TEST_SUITE_P(Points, StopDuringEvents,
                         ::testing::Values(StopPoint{"afterAPiece", {512, 512}, 512},
                                           StopPoint{"atAKilobyte", {2048, 2047}, 2047}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayPumpTest, aTickRaisedWhileOneRunsIsTurnedAway) {
    start(3000, true);
    int nested = 0;
    // The hook acts on the first event alone. Event handling can raise another tick while one is
    // running; were it let in, bytes would be read out of turn.
    host.duringEvents = [&] {
        if (nested++ > 0)
            return;
        EXPECT_TRUE(pump.busy());
        const qsizetype before = host.fed.size();
        pump.tick();
        EXPECT_EQ(host.fed.size(), before);
    };
    pump.tick();
    EXPECT_EQ(host.fed, content);
    EXPECT_FALSE(pump.busy());
}

TEST_F(ReplayPumpTest, startAgainDuringEventsEndsTheRunningTickAndReplaysFromTheBeginning) {
    const QString path = fileOf(3000);
    ASSERT_TRUE(pump.start(path).ok());
    pump.setFlatOut(true);
    host.duringEvents = [&] {
        // Byte 1024 of the first replay is read but not handed on when the restart comes. It must
        // be dropped, or it would turn up ahead of the new replay's first byte.
        if (host.events.back() == EventPoint{1024, 1023})
            EXPECT_TRUE(pump.start(path).ok());
    };
    pump.tick();
    EXPECT_EQ(host.fed, content.left(1023));
    EXPECT_TRUE(pump.isOpen());
    EXPECT_EQ(pump.bytesReplayed(), 0);
    EXPECT_FALSE(pump.busy());
    host.duringEvents = {};
    // One tick reads all 3000 bytes, so the flat-out setting survives a new start.
    pump.tick();
    EXPECT_EQ(host.fed, content.left(1023) + content);
}

TEST_F(ReplayPumpTest, aFailedReadEndsTheTickAndTheNextTickGoesOn) {
    auto device = std::make_unique<FailingDevice>(replayContent(600));
    // The failure is set up before the pump takes ownership of the device, because the pointer is
    // empty after the move.
    device->failingReads = 1;
    pump.start(std::move(device));
    pump.tick();
    EXPECT_FALSE(pump.busy());
    EXPECT_EQ(pump.bytesReplayed(), 0);
    EXPECT_TRUE(pump.isOpen());
    // The failed tick consumed nothing, so the full 600 bytes remain: 256, 256 and 88.
    EXPECT_EQ(ticksToTheEnd(), 3);
    EXPECT_EQ(host.fed, replayContent(600));
}

TEST_F(ReplayPumpTest, aFileThatCannotBeOpenedGivesTheSystemsTextAndClosesTheReplayBefore) {
    start(3000, false);
    pump.tick();
    // The earlier replay is closed even though the new one fails to open, so the tick that follows
    // feeds nothing and the parser keeps its 256 bytes.
    const Status opened = pump.start(folder.filePath(QStringLiteral("missing.Log")));
    EXPECT_EQ(opened.error, QStringLiteral("No such file or directory"));
    EXPECT_FALSE(pump.isOpen());
    pump.tick();
    EXPECT_EQ(host.fed.size(), 256);
}

// The end flag stays set after the replay has closed and is cleared by the next start. The second
// replay's 300 bytes also arrive in one tick, more than a paced tick's 256.
TEST_F(ReplayPumpTest, startAfterTheEndBeginsAgainWithFreshCounters) {
    start(300, true);
    pump.tick();
    ASSERT_TRUE(pump.atEnd());
    ASSERT_TRUE(pump.start(fileOf(300)).ok());
    EXPECT_FALSE(pump.atEnd());
    EXPECT_EQ(pump.bytesReplayed(), 0);
    pump.tick();
    EXPECT_EQ(host.fed, content + content);
}

} // namespace
