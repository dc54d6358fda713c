/*
 * Checks the text format of a backup in both directions: what BackupFile::text and write produce
 * from a memory image, and what read makes of bytes that are regular, commented, cut short or
 * malformed. Input is built from a header and data lines, each 36 bytes with CR LF, and reaches
 * the reader through an in-memory QBuffer, so no disk is touched. The smaller tests pin the record
 * counts each link accepts, the short file name and the axis names.
 */
#include "config/BackupFile.h"
#include "QStringPrinter.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// 34 characters and CR LF, 36 bytes like a data line. The '!' in second place marks a line to be
// skipped, so the header adds no data record.
const QByteArray kHeader = "*!    HOVRAN QMT Backup File     *\r\n";

MemoryImage numberedImage() {
    MemoryImage image{};
    // 37 is odd, so entries 0 to 63 all differ and a value read back into the wrong place shows;
    // entry 7, for example, is 264 & 255 = 8.
    for (int i = 0; i < kImageSize; ++i)
        image[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * 37 + 5) & 255);
    return image;
}

BackupFile::ReadResult readBytes(const QByteArray& bytes) {
    // QBuffer takes a pointer to a non-const array, hence the copy, which must outlive the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return BackupFile::read(buffer);
}

QByteArray dataLine(const QByteArray& pairs) {
    return "*" + pairs + "*\r\n";
}

TEST(BackupFile, twoAxisFileIsTheHeaderAndFourLinesOfUpperCaseHex) {
    MemoryImage image{};
    image[0] = 10;
    image[1] = 255;
    image[63] = 1;
    const QByteArray text = BackupFile::text(image, BackupFile::kTwoAxisLines);
    // Header and four data lines of 36 bytes make 180; the single-axis text is the first three
    // lines, 108 bytes.
    ASSERT_EQ(text.size(), 180);
    EXPECT_EQ(text.left(36), QByteArray(kHeader));
    EXPECT_EQ(text.mid(36, 36), dataLine("0AFF" + QByteArray(28, '0')));
    EXPECT_EQ(text.right(36), dataLine(QByteArray(30, '0') + "01"));
    EXPECT_EQ(BackupFile::text(image, BackupFile::kSingleAxisLines), text.left(108));
}

TEST(BackupFile, writtenFileReadsBackEntriesZeroTo63) {
    const MemoryImage image = numberedImage();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(BackupFile::write(buffer, image, BackupFile::kTwoAxisLines).ok());

    const auto read = readBytes(bytes);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.dataRecords, 4);
    ASSERT_EQ(read.values.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i)
        EXPECT_EQ(read.values[i], image[i]) << i;
}

TEST(BackupFile, readingRules) {
    const QByteArray hex = "00112233445566778899aAbBcCdDeEfF";
    struct Case {
        const char* name;
        QByteArray bytes;
        int records;
        QString error;
        std::vector<std::int16_t> firstValues;
    };
    // Records are cut by length, 36 bytes each, not at line ends. With LF alone the header is 35
    // bytes, so its record swallows the first star of the next line and record 2 starts with '0',
    // which is refused. In the pair case "1G" gives 1, while "G1" and two spaces give 0.
    const Case cases[] = {
        {"lower-case digits read like upper-case", kHeader + dataLine(hex), 1, {}, {0, 0x11, 0x22}},
        {"lower-case letters are the same hexadecimal digits",
         kHeader + dataLine("aAbBcCdDeEfFff0aa0" + QByteArray(14, '0')),
         1,
         {},
         {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0xFF, 0x0A, 0xA0, 0}},
        {"comments anywhere are skipped",
         dataLine(QByteArray(32, '1')) + QByteArray("x! a comment").leftJustified(34) + "\r\n" +
             dataLine(hex),
         2,
         {},
         {0x11, 0x11}},
        {"a short final record is ignored", kHeader + dataLine(hex) + "*0011", 1, {}, {0}},
        {"characters 35 and 36 are not examined", "*" + hex + "*xy", 1, {}, {0, 0x11}},
        {"a pair stops at its first non-digit",
         dataLine("1G" + QByteArray("G1") + "  " + QByteArray(26, 'F')),
         1,
         {},
         {1, 0, 0, 0xFF}},
        {"lines ended by LF alone go out of step at line 2",
         QByteArray(kHeader).replace("\r\n", "\n") + "*" + hex + "*\n" + "*" + hex + "*\n",
         0,
         QStringLiteral("Invalid data format on input line 2"),
         {}},
        {"a data record needs its 34th character",
         kHeader + "*" + hex + "-\r\n",
         0,
         QStringLiteral("Invalid data format on input line 2"),
         {}},
        {"records are numbered with the comments among them",
         kHeader + dataLine(hex) + QByteArray("x! a comment").leftJustified(34) + "\r\n" + "0" + hex +
             "*\r\n",
         0,
         QStringLiteral("Invalid data format on input line 4"),
         {}},
        {"an empty file has no records", {}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readBytes(c.bytes);
        EXPECT_EQ(read.error, c.error);
        // What a failed read leaves in the values and the record count is not pinned here.
        if (!c.error.isEmpty())
            continue;
        EXPECT_EQ(read.dataRecords, c.records);
        ASSERT_GE(read.values.size(), c.firstValues.size());
        for (std::size_t i = 0; i < c.firstValues.size(); ++i)
            EXPECT_EQ(read.values[i], c.firstValues[i]) << i;
    }
}

TEST(BackupFile, moreThan501ValuesIsAnError) {
    QByteArray bytes;
    // 31 records hold 496 values and still fit; the 32nd brings 512, past the limit of 501.
    for (int r = 0; r < 31; ++r)
        bytes += dataLine(QByteArray(32, 'A'));
    EXPECT_EQ(readBytes(bytes).error, QString());
    EXPECT_EQ(readBytes(bytes).dataRecords, 31);
    bytes += dataLine(QByteArray(32, 'A'));
    EXPECT_FALSE(readBytes(bytes).error.isEmpty());
}

TEST(BackupFile, recordCountsAcceptedOnEachLink) {
    for (int records = 0; records <= 6; ++records) {
        EXPECT_EQ(BackupFile::acceptsRecordCount(records, BackupFile::kTwoAxisLines), records == 4)
            << records;
        EXPECT_EQ(BackupFile::acceptsRecordCount(records, BackupFile::kSingleAxisLines),
                  records == 2 || records == 4)
            << records;
    }
}

TEST(BackupFile, shortFileNameTakesThePartAfterEitherSeparator) {
    EXPECT_EQ(BackupFile::shortFileName(QStringLiteral("C:\\Gimbals\\pan.qmt")), QStringLiteral("pan.qmt"));
    EXPECT_EQ(BackupFile::shortFileName(QStringLiteral("/home/bench/tilt.qms")), QStringLiteral("tilt.qms"));
    // The last separator of either kind counts, so the backslash inside the directory name does
    // not cut the name early.
    EXPECT_EQ(BackupFile::shortFileName(QStringLiteral("/home/a\\b/roll.qmt")), QStringLiteral("roll.qmt"));
    EXPECT_EQ(BackupFile::shortFileName(QStringLiteral("plain.qmt")), QStringLiteral("plain.qmt"));
    EXPECT_EQ(BackupFile::shortFileName(QString()), QStringLiteral("Ruvidi.qmt"));
}

TEST(BackupFile, axisNames) {
    EXPECT_EQ(AxisName(0), QStringLiteral("Tilt"));
    EXPECT_EQ(AxisName(1), QStringLiteral("Roll"));
    EXPECT_EQ(AxisName(2), QStringLiteral("Pan"));
    EXPECT_EQ(AxisName(3), QStringLiteral("None"));
}

} // namespace
