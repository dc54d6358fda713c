/*
 * Follows a received frame through Dispatcher: the check is judged and reported first, a good
 * frame then goes to the sink method for its type, and telemetry is counted in TelemetryWatch
 * after its decoder has run. RecordingSink stands in for the decoders and notes what the watch
 * showed during each call, so the tests can tell before from after. Types without a decoder are
 * reported good but go no further.
 */
#include "link/Dispatcher.h"
#include "link/LinkHealth.h"
#include "link/MessageSink.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// Records each call in order, with what the telemetry watch showed while the call ran.
class RecordingSink : public MessageSink {
public:
    struct Call {
        std::string name;
        // The address only, for comparison: it points at the caller's frame, which may be a
        // temporary that is gone when the test looks. Null for PutMessageReceived.
        const MessageBuffer* buffer;
        int telemetryCount;
        bool commsGood;
    };

    explicit RecordingSink(const TelemetryWatch& watch) : m_watch(watch) {}

    void PutMessageReceived(bool good) override {
        record(good ? "PutMessageReceived(true)" : "PutMessageReceived(false)", nullptr);
    }
    void PutCyclicMsg(const MessageBuffer& buffer) override { record("PutCyclicMsg", &buffer); }
    void PutCyclicNavrixMsg(const MessageBuffer& buffer) override { record("PutCyclicNavrixMsg", &buffer); }
    void PutMemoryMsg(const MessageBuffer& buffer) override { record("PutMemoryMsg", &buffer); }
    void PutAxisMemoryMsg(const MessageBuffer& buffer) override { record("PutAxisMemoryMsg", &buffer); }

    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const Call& c : calls)
            n.push_back(c.name);
        return n;
    }

    std::vector<Call> calls;

private:
    void record(const char* name, const MessageBuffer* buffer) {
        calls.push_back({name, buffer, m_watch.telemetryCount(), m_watch.commsGood()});
    }
    const TelemetryWatch& m_watch;
};

enum class Check { Sum, OnesComplement, Wrong };

/// A frame of length L and the given type as the parser leaves it in the buffer, with its check byte.
MessageBuffer frame(int type, int length, Check check = Check::Sum) {
    MessageBuffer b{};
    b.fill(0x33); // bytes of an earlier, longer frame
    b[0] = static_cast<std::int16_t>(length);
    b[1] = static_cast<std::int16_t>(type);
    int sum = length + type;
    // The body runs from position 2 to L - 2 and holds its own positions; with L = 3 it is empty
    // and the check follows the type. For type 121 and L = 10 the sum is 131 + 35 = 166.
    for (int p = 2; p <= length - 2; ++p) {
        b[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(p);
        sum += p;
    }
    sum %= 256;
    // A case that uses Wrong needs a sum other than 127 and 255, where the sum plus one is also
    // the ones' complement: 127 gives 128 either way.
    const int c = check == Check::Sum ? sum : check == Check::OnesComplement ? 255 - sum : (sum + 1) % 256;
    b[static_cast<std::size_t>(length - 1)] = static_cast<std::int16_t>(c);
    return b;
}

class DispatcherTest : public ::testing::Test {
protected:
    // Declared first because the sink and the dispatcher are both constructed from it.
    TelemetryWatch watch;
    RecordingSink sink{watch};
    Dispatcher dispatcher{watch};

    void SetUp() override { dispatcher.setSink(&sink); }
};

struct TypeCase {
    const char* name;
    int type;
    int length;
    const char* decoder; // nullptr: accepted and ignored
    bool telemetry;
};

// googletest finds this by argument-dependent lookup and prints the case by name, not as raw
// bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

class DispatchByType : public DispatcherTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DispatchByType, goodFrameIsCountedThenGoesToTheDecoderOfItsType) {
    const TypeCase& c = GetParam();
    const MessageBuffer buffer = frame(c.type, c.length);
    dispatcher.dispatch(buffer);

    std::vector<std::string> expected{"PutMessageReceived(true)"};
    if (c.decoder)
        expected.push_back(c.decoder);
    // Fatal on a mismatch, because the next check indexes calls[1].
    ASSERT_EQ(sink.names(), expected);
    if (c.decoder)
        EXPECT_EQ(sink.calls[1].buffer, &buffer) << "the decoder reads the buffer itself, not a copy";
    EXPECT_EQ(watch.telemetryCount(), c.telemetry ? 1 : 0);
    EXPECT_EQ(watch.commsGood(), c.telemetry);
}

// The decoded types have neighbours just outside them, 119 and 123, 135 and 139, so a comparison
// that is too wide shows. Telemetry of length 3 and a memory response of length 5 show that
// dispatch goes by type, not length. The names become part of the test names, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Types, DispatchByType,
    ::testing::Values(TypeCase{"memoryResponse", 120, 63, "PutMemoryMsg", false},
                      TypeCase{"directTelemetry", 121, 48, "PutCyclicMsg", true},
                      TypeCase{"relayedTelemetry", 122, 25, "PutCyclicNavrixMsg", true},
                      TypeCase{"tiltMemoryBlock", 136, 35, "PutAxisMemoryMsg", false},
                      TypeCase{"rollMemoryBlock", 137, 35, "PutAxisMemoryMsg", false},
                      TypeCase{"panMemoryBlock", 138, 35, "PutAxisMemoryMsg", false},
                      TypeCase{"telemetryOfAnyLength", 121, 3, "PutCyclicMsg", true},
                      TypeCase{"memoryResponseOfAnyLength", 120, 5, "PutMemoryMsg", false},
                      TypeCase{"typeZero", 0, 3, nullptr, false},
                      TypeCase{"readRequestEchoed", 112, 3, nullptr, false},
                      TypeCase{"justBelowMemoryResponse", 119, 3, nullptr, false},
                      TypeCase{"justAboveRelayedTelemetry", 123, 3, nullptr, false},
                      TypeCase{"relay", 130, 4, nullptr, false},
                      TypeCase{"justBelowMemoryBlocks", 135, 35, nullptr, false},
                      TypeCase{"justAboveMemoryBlocks", 139, 35, nullptr, false},
                      TypeCase{"typeTwoHundredFiftyFive", 255, 3, nullptr, false}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, frameFailingTheCheckIsReportedBadAndGoesNowhere) {
    // Types with a decoder and one without, 200: a failed check has to give the same single report
    // for both.
    for (int type : {120, 121, 122, 137, 200}) {
        SCOPED_TRACE(type);
        sink.calls.clear();
        dispatcher.dispatch(frame(type, 10, Check::Wrong));
        EXPECT_EQ(sink.names(), std::vector<std::string>{"PutMessageReceived(false)"});
    }
    EXPECT_EQ(watch.telemetryCount(), 0);
    EXPECT_FALSE(watch.commsGood());
}

TEST_F(DispatcherTest, onesComplementCheckIsAcceptedLikeTheSum) {
    dispatcher.dispatch(frame(121, 48, Check::OnesComplement));
    EXPECT_EQ(sink.names(), (std::vector<std::string>{"PutMessageReceived(true)", "PutCyclicMsg"}));
    EXPECT_TRUE(watch.commsGood());
}

TEST_F(DispatcherTest, telemetryIsCountedOnlyAfterItsDecoderRan) {
    dispatcher.dispatch(frame(121, 48));
    dispatcher.dispatch(frame(122, 25));
    ASSERT_EQ(sink.names(), (std::vector<std::string>{"PutMessageReceived(true)", "PutCyclicMsg",
                                                      "PutMessageReceived(true)", "PutCyclicNavrixMsg"}));
    EXPECT_EQ(sink.calls[0].telemetryCount, 0) << "the check is reported before anything is counted";
    EXPECT_EQ(sink.calls[1].telemetryCount, 0);
    EXPECT_FALSE(sink.calls[1].commsGood) << "the first telemetry decoder still sees the link bad";
    // The first frame is counted by now, the one being decoded is not.
    EXPECT_EQ(sink.calls[3].telemetryCount, 1);
    EXPECT_EQ(watch.telemetryCount(), 2);
    EXPECT_TRUE(watch.commsGood());
}

TEST_F(DispatcherTest, memoryResponsesDoNotMakeTheLinkGood) {
    for (int type : {120, 136, 137, 138})
        dispatcher.dispatch(frame(type, 35));
    // Two calls for each of the four frames, the report and the decoder.
    EXPECT_EQ(sink.calls.size(), 8u);
    EXPECT_EQ(watch.telemetryCount(), 0);
    EXPECT_FALSE(watch.commsGood());
    EXPECT_FALSE(watch.tick()) << "a link that never was good cannot go bad";

    // The first tick finds the telemetry that just came and returns false. The next finds none
    // since then and returns true, for the link going from good to bad; the memory response
    // between them makes no difference.
    dispatcher.dispatch(frame(121, 48));
    EXPECT_FALSE(watch.tick());
    dispatcher.dispatch(frame(120, 63));
    EXPECT_TRUE(watch.tick()) << "a memory response does not keep telemetry alive";
}

TEST(Dispatcher, withoutASinkNothingIsCounted) {
    TelemetryWatch watch;
    Dispatcher dispatcher(watch);
    // Good telemetry doesn't count either without a sink, so the link can't look alive while
    // nothing decodes it.
    dispatcher.dispatch(frame(121, 48));
    dispatcher.dispatch(frame(121, 48, Check::Wrong));
    EXPECT_EQ(watch.telemetryCount(), 0);
    EXPECT_FALSE(watch.commsGood());
}

} // namespace
