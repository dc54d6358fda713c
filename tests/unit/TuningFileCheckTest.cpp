/*
 * Checks the strict reader of tuning files, TuningFileCheck, on contents held in memory. For a
 * file written by TuningFile it must give the same samples and gains as TuningFile::read. For
 * damaged contents it must stop at the first wrong line and name it, and the exact message is
 * compared. A last test lets the device itself fail in the middle of the content. The stores are
 * made on the heap because their arrays reach at least index 6000.
 */
#include "tuning/TuningFileCheck.h"
#include "QStringPrinter.h"
#include "tuning/TuningFile.h"

#include <QBuffer>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QByteArray kHeader = QByteArray(TuningFile::kHeader) + "\r\n";
// Eleven fields: the first sample, seven gains and two spare numbers. This line therefore counts
// as a sample, and the lines after it hold the second sample onwards.
const QByteArray kGains = "1.00,-1.00,150.00,20.00,2.50,80.00,1.00,3.00,100.00,0,0\r\n";

Result<TuningFile::ReadOutcome> check(const QByteArray& content, TraceStore& store) {
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return TuningFileCheck::read(buffer, store);
}

// Gives lines such as "0.50,0.25" and "1.50,-1.25", each a valid sample line.
QByteArray samples(int count) {
    QByteArray text;
    for (int k = 0; k < count; ++k)
        text += QByteArray::number(k) + ".50," + QByteArray::number(-k) + ".25\r\n";
    return text;
}

TEST(TuningFileCheck, aSavedFileReadsAsTheWindowReadsIt) {
    auto saved = std::make_unique<TraceStore>();
    saved->TraceLength = 6000; // the longest trace: 6001 samples
    for (int k = 0; k <= saved->TraceLength; ++k) {
        // Quarters and halves are exact both as float and in two decimals. The periods 97 and 13
        // make neighbouring samples differ, so a shifted or swapped column would show.
        saved->TraceRate[static_cast<std::size_t>(k)] = static_cast<float>(k % 97) - 40.25f;
        saved->TraceError[static_cast<std::size_t>(k)] = static_cast<float>(k % 13) * 0.5f;
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    ASSERT_TRUE(TuningFile::write(file, *saved, {150, 20, 2.5, 80, 1.5, 3, 100}).ok());
    const QByteArray content = file.data();

    auto strict = std::make_unique<TraceStore>();
    auto lenient = std::make_unique<TraceStore>();
    const auto checked = check(content, *strict);
    QBuffer again;
    again.setData(content);
    again.open(QIODevice::ReadOnly);
    const auto read = TuningFile::read(again, *lenient);
    // Comparing the text instead of calling ok() makes a failure print the reason.
    ASSERT_EQ(checked.error, QString());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(checked.value.samplesStored, 6001);
    EXPECT_EQ(checked.value.samplesStored, read.value.samplesStored);
    EXPECT_EQ(checked.value.gains, read.value.gains);
    EXPECT_EQ(strict->TraceRate, lenient->TraceRate);
    EXPECT_EQ(strict->TraceError, lenient->TraceError);
}

TEST(TuningFileCheck, lineEndsOfLfAloneAndALastLineWithoutOneAreTaken) {
    auto store = std::make_unique<TraceStore>();
    const auto read =
        check(QByteArray(TuningFile::kHeader) + "\n" + kGains + "2.00,-2.00\n3.00,-3.00", *store);
    ASSERT_EQ(read.error, QString());
    // One sample from the line of gains and two from the lines below it.
    EXPECT_EQ(read.value.samplesStored, 3);
    EXPECT_FLOAT_EQ(store->TraceError[2], -3.0f);
}

struct Wrong {
    // Becomes part of the test name, so GoogleTest needs it unique and made of letters, digits and
    // underscores only.
    const char* name;
    QByteArray content;
    // The complete message, compared character by character; a change of wording in the checker
    // has to be repeated here.
    const char* error;
};

class TuningFileCheckRefuses : public testing::TestWithParam<Wrong> {};

TEST_P(TuningFileCheckRefuses, namingTheFirstWrongLine) {
    auto store = std::make_unique<TraceStore>();
    const auto read = check(GetParam().content, *store);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error.toStdString(), GetParam().error);
}

// Lines of normal length with proper line ends, so the refusal rests on the missing header and not
// on the length.
QByteArray backupFile() {
    QByteArray text = "*4D4F544F52*\r\n";
    for (int i = 0; i < 4; ++i)
        text += "*00112233445566778899AABBCCDDEEFF*\r\n";
    return text;
}

// The same bytes in each run. As 37 is odd, the sequence passes through all 256 values before it
// repeats, and the first line feed comes at i = 83. The first line is thus short enough to be
// compared with the header, unlike the 100000 zeros, which hold no line end.
QByteArray noise() {
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char((i * 37 + 11) & 0xFF);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, TuningFileCheckRefuses,
    testing::Values(
        Wrong{"empty", "", "the file is empty"},
        Wrong{"headerOnly", kHeader, "the file ends before its line of gains, line 2"},
        Wrong{"backupFile", backupFile(),
              "line 1: not the header of a tuning file, \"AxisRate, AxisError, "
              "P,I,IA,D,V1,V2,G,Spare1,Spare2\""},
        Wrong{"randomBytes", noise(),
              "line 1: not the header of a tuning file, \"AxisRate, AxisError, "
              "P,I,IA,D,V1,V2,G,Spare1,Spare2\""},
        Wrong{"zeros", QByteArray(100000, '\0'), "line 1: longer than any line of a tuning file"},
        Wrong{"shortGainLine", kHeader + "1.00,-1.00,150.00\r\n",
              "line 2: the line of gains holds 11 numbers, this line 3 fields"},
        Wrong{"textInAGain", kHeader + "1.00,-1.00,150.00,twenty,2.50,80.00,1.00,3.00,100.00,0,0\r\n",
              "line 2: field 4 is not a number"},
        Wrong{"sampleLineOfOneField", kHeader + kGains + "2.00,-2.00\r\n3.00\r\n4.00,-4.00\r\n",
              "line 4: a sample line holds 2 numbers, this line 1 fields"},
        Wrong{"sampleLineOfThreeFields", kHeader + kGains + "2.00,-2.00,0\r\n",
              "line 3: a sample line holds 2 numbers, this line 3 fields"},
        Wrong{"textInASample", kHeader + kGains + "2.00,-2.00\r\n3.00,abc\r\n",
              "line 4: field 2 is not a number"},
        Wrong{"numberWithTrailingText", kHeader + kGains + "2.00x,-2.00\r\n",
              "line 3: field 1 is not a number"},
        Wrong{"infinity", kHeader + kGains + "inf,-2.00\r\n", "line 3: field 1 is not a number"},
        Wrong{"rateTooLargeForTheTrace", kHeader + kGains + "1e39,-2.00\r\n",
              "line 3: field 1 holds a number too large to read"},
        Wrong{"emptyLineInTheMiddle", kHeader + kGains + "2.00,-2.00\r\n\r\n3.00,-3.00\r\n",
              "line 4: an empty line where a sample line should be"},
        Wrong{"moreThan6001Samples", kHeader + kGains + samples(6001), "line 6003: more than 6001 samples"}),
    [](const testing::TestParamInfo<Wrong>& info) { return std::string(info.param.name); });

TEST(TuningFileCheck, aReadThatFailsGivesTheSystemsText) {
    class Failing : public QIODevice {
    public:
        Failing() {
            // Unbuffered, so that QIODevice keeps no read-ahead of its own between the reader and
            // readData.
            open(QIODevice::ReadOnly | QIODevice::Unbuffered);
            setErrorString(QStringLiteral("Input/output error"));
        }

    protected:
        qint64 readData(char* data, qint64 max) override {
            if (m_given)
                return -1;
            m_given = true;
            // The header and the gains alone make a valid start with one sample. A reader that
            // took the failure for the end of the file would accept it as complete.
            const QByteArray start = kHeader + kGains;
            const qint64 n = std::min<qint64>(max, start.size());
            std::memcpy(data, start.constData(), static_cast<std::size_t>(n));
            return n;
        }
        // Pure virtual in QIODevice, so it has to be defined although the device is only read.
        qint64 writeData(const char*, qint64) override { return -1; }

    private:
        bool m_given = false;
    } device;
    auto store = std::make_unique<TraceStore>();
    const auto read = TuningFileCheck::read(device, *store);
    EXPECT_EQ(read.error, QStringLiteral("Input/output error"));
}

} // namespace
