/*
 * Builds synthetic captures from direct and relayed telemetry frames, runs them through
 * CaptureLog::write and checks both the reported outcome and the log text. Captures are read from
 * memory, and convert returns the outcome together with what was written. Two devices that fail on
 * purpose take the place of the capture or of the output, to show how an error on either side ends
 * the conversion.
 */
#include "logging/CaptureLog.h"
#include "Frames.h"
#include "QStringPrinter.h"
#include "logging/TelemetryLogLine.h"

#include <QBuffer>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Failure = CaptureLog::Outcome::Failure;

// The payload varies with n, so successive frames differ: for n = 1, byte 2 is 7 + 26 = 33. Bytes
// 30 to 42 stay zero.
QByteArray direct(int n) {
    QByteArray payload(45, '\0');
    for (int k = 0; k < 30; ++k)
        payload[k] = char((n * 7 + k * 13) & 255);
    payload[43] = 7;
    payload[44] = 1;
    return typedFrame(121, payload);
}

QByteArray relayed(int n) {
    QByteArray payload(22, '\0');
    payload[0] = 1; // Roll
    for (int k = 1; k < 18; ++k)
        payload[k] = char((n * 5 + k * 11) & 255);
    return typedFrame(122, payload);
}

// The frame numbers run from `from` upwards, so frames(direct, 3, 7) carries on where
// frames(direct, 7) stopped, with n = 7, 8 and 9.
QByteArray frames(QByteArray (*frame)(int), int count, int from = 0) {
    QByteArray bytes;
    for (int n = from; n < from + count; ++n)
        bytes += frame(n);
    return bytes;
}

std::unique_ptr<QIODevice> captureOf(const QByteArray& bytes) {
    auto buffer = std::make_unique<QBuffer>();
    // The data has to be set before opening, since QBuffer ignores setData while it is open.
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

// The expected titles come from the same library code that knows the columns, so a changed column
// needs no edit here. The text includes its line end.
QByteArray header(bool viaNavrix) {
    return TelemetryLogLine::fileTitles(viaNavrix, nullptr).toLatin1();
}

// A capture that gives its bytes and then fails, as a disk with a bad sector does part-way through.
class FailingCapture : public QIODevice {
public:
    explicit FailingCapture(QByteArray content) : m_content(std::move(content)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Set after open, because QIODevice::open clears the error string.
        setErrorString(QStringLiteral("Input/output error"));
    }
    // Claims twice the bytes there are, so that atEnd stays false when the content runs out and
    // the end of the data can't pass for the end of the capture.
    qint64 size() const override { return 2 * m_content.size(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min(max, m_content.size() - m_pos);
        // The last bytes are handed over first, as a short read if need be; the call after that
        // returns -1, an error, and not 0.
        if (n <= 0)
            return -1;
        std::memcpy(data, m_content.constData() + m_pos, static_cast<std::size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_content;
    qint64 m_pos = 0;
};

// An output that takes nothing, counting how often it is asked to.
class FullOutput : public QIODevice {
public:
    FullOutput() {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        setErrorString(QStringLiteral("No space left on device"));
    }
    int writes = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override {
        ++writes;
        return -1;
    }
};

struct Converted {
    CaptureLog::Outcome outcome;
    QByteArray log;
};

Converted convert(std::unique_ptr<QIODevice> capture, CaptureLog::Kind kind = CaptureLog::Kind::First) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Converted converted;
    // The capture is given away here, so a caller can't look at it afterwards; the output stays
    // local and its bytes are taken before it goes.
    converted.outcome = CaptureLog::write(std::move(capture), out, false, kind);
    converted.log = out.data();
    return converted;
}

TEST(CaptureLog, theHeaderFollowsTheKindOfTheFirstTelemetryMessage) {
    for (const bool viaNavrix : {false, true}) {
        const Converted c = convert(captureOf(frames(viaNavrix ? relayed : direct, 5)));
        EXPECT_TRUE(c.outcome.ok()) << viaNavrix;
        EXPECT_EQ(c.outcome.viaNavrix, viaNavrix);
        EXPECT_EQ(c.outcome.telemetryMessages, 5);
        const QList<QByteArray> lines = c.log.split('\n');
        // Header, five lines and the empty piece that split leaves after the last line end make
        // seven.
        ASSERT_EQ(lines.size(), 1 + 5 + 1) << c.log.toStdString();
        EXPECT_EQ(lines[0] + '\n', header(viaNavrix));
        const qsizetype fields = header(viaNavrix).count(',') + 1;
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(lines[i].count(',') + 1, fields) << lines[i].toStdString();
    }
}

TEST(CaptureLog, aKindInsistedOnThatTheCaptureDoesNotHoldWritesNothing) {
    // The outcome still tells which kind was found, not which was asked for.
    Converted c = convert(captureOf(frames(direct, 5)), CaptureLog::Kind::Navrix);
    EXPECT_EQ(c.outcome.failure, Failure::OtherKind);
    EXPECT_FALSE(c.outcome.viaNavrix);
    EXPECT_TRUE(c.log.isEmpty());
    c = convert(captureOf(frames(relayed, 5)), CaptureLog::Kind::Direct);
    EXPECT_EQ(c.outcome.failure, Failure::OtherKind);
    EXPECT_TRUE(c.outcome.viaNavrix);
    EXPECT_TRUE(c.log.isEmpty());
    c = convert(captureOf(frames(relayed, 5)), CaptureLog::Kind::Navrix);
    EXPECT_TRUE(c.outcome.ok());
}

TEST(CaptureLog, telemetryOfTheOtherKindIsNamedByItsNumberAndEndsTheConversion) {
    // Seven direct messages, then the relayed one as number 8. The count includes the message that
    // ended the conversion, and the three after it are not reached.
    const Converted c = convert(captureOf(frames(direct, 7) + frames(relayed, 1) + frames(direct, 3, 7)));
    EXPECT_EQ(c.outcome.failure, Failure::MixedKinds);
    EXPECT_FALSE(c.outcome.viaNavrix) << "the kind of the log, of its first message";
    EXPECT_EQ(c.outcome.telemetryMessages, 8);
}

TEST(CaptureLog, aReadThatFailsPartWayIsAFailureWithTheSystemsText) {
    const Converted c = convert(std::make_unique<FailingCapture>(frames(direct, 50)));
    EXPECT_EQ(c.outcome.failure, Failure::Read);
    EXPECT_EQ(c.outcome.error, QStringLiteral("Input/output error"));
    EXPECT_EQ(c.outcome.telemetryMessages, 50) << "what came before the failure was replayed";
}

TEST(CaptureLog, theFirstFailedWriteEndsTheConversion) {
    const int count = 4000; // a few hundred kilobytes of lines: several pieces
    FullOutput out;
    const CaptureLog::Outcome outcome =
        CaptureLog::write(captureOf(frames(direct, count)), out, false, CaptureLog::Kind::First);
    EXPECT_EQ(outcome.failure, Failure::Write);
    EXPECT_EQ(outcome.error, QStringLiteral("No space left on device"));
    EXPECT_EQ(out.writes, 1);
    // Lines go out in pieces, so some messages are replayed before the first write fails; the
    // bound of 2000 leaves room for those.
    EXPECT_LT(outcome.telemetryMessages, count / 2) << "the replay went on after the failure";
}

TEST(CaptureLog, aCaptureWithoutTelemetryIsAFailureAndWritesNothing) {
    QByteArray garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 7 + 3) & 0x3F); // never the sync byte
    // No bytes at all, bytes without a frame, and a well-formed frame of a type that isn't
    // telemetry.
    for (const QByteArray& capture : {QByteArray(), garbage, typedFrame(120, QByteArray(60, '\1'))}) {
        const Converted c = convert(captureOf(capture));
        EXPECT_EQ(c.outcome.failure, Failure::NoTelemetry) << capture.size();
        EXPECT_TRUE(c.log.isEmpty());
    }
}

TEST(CaptureLog, aCaptureEndingInsideAFrameSaysSo) {
    // The cut falls inside the fourth frame, whose payload alone is 45 bytes. The partial frame is
    // not counted and does not turn the outcome into a failure.
    const Converted c = convert(captureOf(frames(direct, 3) + direct(3).left(20)));
    EXPECT_TRUE(c.outcome.ok());
    EXPECT_TRUE(c.outcome.endsInsideFrame);
    EXPECT_EQ(c.outcome.telemetryMessages, 3);
}

} // namespace
