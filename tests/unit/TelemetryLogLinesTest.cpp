/*
 * Feeds hand-built telemetry frames byte by byte through the receive parser and the dispatcher and
 * checks the log lines that come out. The parser's dispatch callback hands its buffer to the
 * dispatcher, whose sink is the line builder, and finished lines gather in got. Titles and columns
 * change with the link kind of the messages, so the order of the frames in a feed matters.
 */
#include "logging/TelemetryLogLines.h"
#include "QStringPrinter.h"
#include "link/Dispatcher.h"
#include "link/FrameParser.h"
#include "link/LinkHealth.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

namespace {

// The length byte counts itself, the type and the checksum besides the payload, hence + 3. The
// checksum is the low byte of the sum of length, type and payload, without the start byte 0x5A.
// For directFrame(0) the length is 48, and 48 + 121 + 12 + 128 = 309, so the last byte is 53.
QByteArray frame(int type, const QByteArray& payload) {
    QByteArray body;
    body += char(payload.size() + 3);
    body += char(type);
    body += payload;
    int sum = 0;
    for (const char c : body)
        sum += static_cast<quint8>(c);
    body += char(sum & 255);
    return QByteArray("\x5A", 1) + body;
}

QByteArray directFrame(int debugId) {
    QByteArray payload(45, '\0');
    payload[30] = 0x00; // voltage 12.0
    payload[31] = 0x0C;
    payload[36] = char(debugId);
    payload[39] = 0x80; // the second debug value: 128
    return frame(121, payload);
}

QByteArray relayedFrame(int axis) {
    QByteArray payload(22, '\0');
    payload[0] = char(axis);
    payload[16] = 0x00;
    payload[17] = 0x0C;
    return frame(122, payload);
}

/// The lines a stream of frames gives, through the receive parser and the dispatcher.
class Lines : public ::testing::Test {
protected:
    explicit Lines(bool debug = false) : lines(debug, [this](const QByteArray& line) { got << line; }) {
        dispatcher.setSink(&lines);
        parser.setDispatch([this] { dispatcher.dispatch(parser.buffer()); });
    }
    void feed(const QByteArray& bytes) {
        for (const char b : bytes)
            parser.ReceiveByte(static_cast<std::uint8_t>(b));
    }

    TelemetryLogLines lines;
    TelemetryWatch watch;
    Dispatcher dispatcher{watch};
    FrameParser parser;
    QList<QByteArray> got;
};

TEST_F(Lines, followTheLinkKindOfEachMessageAndLeaveAnAxisTheNavrixHasNot) {
    EXPECT_TRUE(lines.fileTitles().startsWith(QStringLiteral("AxisRate0,")));
    feed(directFrame(0) + relayedFrame(1) + relayedFrame(3) + frame(120, QByteArray(60, '\0')) +
         directFrame(0));
    // Five frames give three lines: the relayed frame for axis 3 and the frame of type 120 leave
    // none and are not counted.
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].count(','), 16);
    EXPECT_TRUE(got[1].startsWith("Roll,1,0.00,")) << got[1].constData();
    EXPECT_TRUE(got[1].endsWith(",12.0\r\n")) << got[1].constData();
    EXPECT_EQ(got[2].count(','), 16);
    EXPECT_EQ(lines.telemetryMessages(), 3);
    feed(relayedFrame(2));
    EXPECT_TRUE(lines.viaNavrix());
    EXPECT_TRUE(lines.fileTitles().startsWith(QStringLiteral("Axis,AxisID,")));
}

class DebugLines : public Lines {
protected:
    DebugLines() : Lines(true) {}
};

TEST_F(DebugLines, carryTheDebugWindowsTitlesAndLastValues) {
    EXPECT_TRUE(lines.fileTitles().endsWith(QStringLiteral(",Voltage,Debug 1,Debug 2,Debug 3\r\n")));
    // Debug id 3 swaps the titles; the relayed frame after it changes neither them nor the values.
    feed(directFrame(3) + relayedFrame(0));
    EXPECT_TRUE(lines.fileTitles().endsWith(QStringLiteral(",Ext Tilt Gain,Ext Roll Gain,Ext Pan Gain\r\n")));
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].endsWith(",12.0,0,128,0\r\n")) << got[0].constData();
    // Relayed telemetry has no debug section; the line carries the values shown.
    EXPECT_TRUE(got[1].endsWith(",12.0,0,128,0\r\n")) << got[1].constData();
}

} // namespace
