/*
 * Checks how a marked stretch of a recording is copied to another device, and how the copy's name
 * and its size text are made. The copies run between in-memory buffers, or between devices told to
 * fail, so no disk is needed. copyMarked returns the bytes copied together with an error text, and
 * the tests look at both, since a copy that breaks off still reports how far it got.
 */
#include "link/ReplayFile.h"
#include "QStringPrinter.h"
#include "ReplayDevices.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct TrimCase {
    const char* name;
    // The end mark is exclusive, yet one byte is copied before it counts, so equal or reversed
    // marks still give a single byte if the input has one at the start mark.
    qint64 markStart;
    qint64 markEnd;
    qsizetype from; // the copy holds input bytes [from, to)
    qsizetype to;
    // The values count bytes copied, not positions in the input, and come at each full 1024. A
    // stretch of 4096 bytes reports 4096 too, while 2000 bytes report just 1024.
    std::vector<qint64> progress;
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << c.name;
}

class CopyMarked : public ::testing::TestWithParam<TrimCase> {};

TEST_P(CopyMarked, copiesTheBytesBetweenTheMarksAndStopsAtTheEndOfTheInput) {
    const TrimCase& c = GetParam();
    const QByteArray input = replayContent(10000);
    QBuffer in;
    in.setData(input);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QBuffer out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    std::vector<qint64> progress;
    const Result<qint64> copied = ReplayFile::copyMarked(in, out, c.markStart, c.markEnd, [&](qint64 n) {
        progress.push_back(n);
        return true;
    });
    EXPECT_EQ(copied.error, QString());
    EXPECT_EQ(out.data(), input.mid(c.from, c.to - c.from));
    EXPECT_EQ(copied.value, c.to - c.from);
    EXPECT_EQ(progress, c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, CopyMarked,
    ::testing::Values(
        TrimCase{"aMarkedStretch", 2048, 6144, 2048, 6144, {1024, 2048, 3072, 4096}},
        TrimCase{"marksNeverSetGiveTheFirstByte", 0, 0, 0, 1, {}},
        TrimCase{"endBeforeStartGivesTheByteAfterStart", 5000, 3000, 5000, 5001, {}},
        TrimCase{"theWholeInput", 0, 10000, 0, 10000, {1024, 2048, 3072, 4096, 5120, 6144, 7168, 8192, 9216}},
        TrimCase{"endBeyondTheInputStopsAtItsEnd", 8000, 20000, 8000, 10000, {1024}},
        TrimCase{"startAtTheEndCopiesNothing", 10000, 10001, 10000, 10000, {}},
        TrimCase{"startBeyondTheInputCopiesNothing", 12000, 20000, 10000, 10000, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyMarkedFailure, progressThatSaysStopAbandonsTheCopyAtThatPoint) {
    QBuffer in;
    in.setData(replayContent(5000));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QBuffer out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The callback is first asked after 1024 bytes, and by then those bytes are already in the
    // output, so the count and the data agree.
    const Result<qint64> copied = ReplayFile::copyMarked(in, out, 0, 5000, [](qint64) { return false; });
    EXPECT_FALSE(copied.ok());
    EXPECT_EQ(copied.value, 1024);
    EXPECT_EQ(out.data(), replayContent(1024));
}

TEST(CopyMarkedFailure, aFailingReadOrWriteGivesTheDevicesText) {
    // The first pass makes the input fail and the second the output. Both devices carry the same
    // error text, so the check holds whichever of them supplies it. The empty progress callback
    // shows that one may be left out.
    for (const bool failRead : {true, false}) {
        FailingDevice in(replayContent(3000));
        in.failingReads = failRead ? 1 : 0;
        FailingDevice out;
        out.failWrites = !failRead;
        const Result<qint64> copied = ReplayFile::copyMarked(in, out, 0, 3000, {});
        EXPECT_EQ(copied.error, QStringLiteral("Input/output error")) << "reading fails: " << failRead;
        EXPECT_EQ(copied.value, 0);
    }
}

// The suffix goes after the extension, not before it, and a name without an extension is treated
// the same way.
TEST(ReplayFileNames, theTrimmedCopyAppendsToTheWholeName) {
    EXPECT_EQ(ReplayFile::trimmedName(QStringLiteral("D:\\Logs\\Run 0.Log")),
              QStringLiteral("D:\\Logs\\Run 0.Log_t"));
    EXPECT_EQ(ReplayFile::trimmedName(QStringLiteral("/tmp/capture")), QStringLiteral("/tmp/capture_t"));
}

// The division by 1024 drops the remainder: 12287 is one byte short of 12K and shows as 11K.
TEST(ReplayFileNames, countsShowInWholeKilobytes) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "0K"}, {1023, "0K"}, {1024, "1K"}, {12288, "12K"}, {12287, "11K"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ReplayFile::kilobyteText(bytes), QString::fromLatin1(text)) << bytes;
}

} // namespace
