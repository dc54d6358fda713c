/*
 * Checks how a backup's values reach the memory image, for a direct link and for one through the
 * Navrix. The helpers build a backup text in memory and read it back with BackupFile::read, so the
 * BackupLoad functions work on results of the real reader; the last test goes through a file on
 * disk and BackupLoad::load instead. File values stay within 0 to 255 and the image is filled
 * beforehand from 1000 upwards, so each entry shows whether it was taken from the file or left
 * alone.
 */
#include "config/BackupLoad.h"
#include "QStringPrinter.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

using BackupLoad::Direction;

// A backup file as the tool writes it: the header line, then 16 values a line as hexadecimal
// pairs between stars, each line ended by CR LF.
QByteArray backupFileText(const std::vector<int>& values) {
    // The number of values must be a multiple of 16, because the inner loop takes 16 for every
    // line it starts. Each value must lie in 0 to 255 to fill exactly two digits: 3 becomes 03 and
    // 171 becomes AB.
    QByteArray text = "*!    HOVRAN QMT Backup File     *\r\n";
    for (std::size_t line = 0; line * 16 < values.size(); ++line) {
        text += '*';
        for (std::size_t i = line * 16; i < line * 16 + 16; ++i)
            text += QByteArray::number(values[i], 16).rightJustified(2, '0').toUpper();
        text += "*\r\n";
    }
    return text;
}

BackupFile::ReadResult readFile(const std::vector<int>& values) {
    // QBuffer works on this array without owning it, so the text needs a name and must live until
    // the read is done.
    QByteArray text = backupFileText(values);
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    return BackupFile::read(buffer);
}

// Values that differ from one another and from the image's own entries, one data record per 16.
std::vector<int> fileValues(int records) {
    std::vector<int> values;
    // Since 7 is odd, the sequence repeats only after 256 values, so the 64 of a four-record file
    // all differ and a copy from a wrong offset is noticed. Value 0 is 3, value 30 is 213, and
    // value 37 wraps from 262 to 6.
    for (int i = 0; i < records * 16; ++i)
        values.push_back((i * 7 + 3) & 255);
    return values;
}

// An image whose every entry shows whether it was overwritten.
MemoryImage imageBeforeLoad() {
    MemoryImage image{};
    for (int i = 0; i < kImageSize; ++i)
        image[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1000 + i);
    return image;
}

// The filter and extension start with texts that no case expects, so a call that left them alone
// would fail. The index, proposed name and two flags are set to be found unchanged. Only a load
// through the Navrix offers both kinds of file; a save there offers the single-axis kind.
TEST(BackupLoad, dialogOffersTheFilesOfTheLinkKindAndLeavesTheOtherFields) {
    struct Case {
        bool viaNavrix;
        Direction direction;
        QString filter;
        QString extension;
    };
    const QString twoAxis =
        QStringLiteral("Two-Axis Brushless Driver Files (*.qmt)|*.qmt|All Files (*.*)|*.*");
    const Case cases[] = {
        {false, Direction::Load, twoAxis, QStringLiteral("qmt")},
        {false, Direction::Save, twoAxis, QStringLiteral("qmt")},
        {true, Direction::Load,
         QStringLiteral("Single-Axis Brushless Driver Files (*.qms)|*.qms|Two-Axis Brushless Driver Files "
                        "(*.qmt)|*.qmt|All Files (*.*)|*.*"),
         QStringLiteral("qms")},
        {true, Direction::Save,
         QStringLiteral("Single-Axis Brushless Driver Files (*.qms)|*.qms|All Files (*.*)|*.*"),
         QStringLiteral("qms")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Navrix " << c.viaNavrix << ", save " << (c.direction == Direction::Save));
        FileDialogRequest dialog;
        dialog.filter = QStringLiteral("Brushless Driver Files (*.qmt)|*.qmt|All Files (*.*)|*.*");
        dialog.filterIndex = 2;
        dialog.defaultExtension = QStringLiteral("txt");
        dialog.proposedName = QStringLiteral("/home/bench/pan.qmt");
        dialog.overwritePrompt = true;
        dialog.pathMustExist = true;

        BackupLoad::prepareDialog(dialog, c.viaNavrix, c.direction);
        EXPECT_EQ(dialog.filter, c.filter);
        EXPECT_EQ(dialog.defaultExtension, c.extension);
        EXPECT_EQ(dialog.filterIndex, 2);
        EXPECT_EQ(dialog.proposedName, QStringLiteral("/home/bench/pan.qmt"));
        EXPECT_TRUE(dialog.overwritePrompt);
        EXPECT_TRUE(dialog.pathMustExist);
    }
}

// At 16 values a record, this is 64 values for the direct link and 32 for the Navrix.
TEST(BackupLoad, directLinkExpectsFourRecordsAndTheNavrixTwo) {
    EXPECT_EQ(BackupLoad::expectedRecords(false), 4);
    EXPECT_EQ(BackupLoad::expectedRecords(true), 2);
}

TEST(BackupLoad, onlyATwoMotorFileThroughTheNavrixAsksWhichMotor) {
    struct Case {
        int records;
        bool viaNavrix;
        bool asks;
    };
    const Case cases[] = {
        {4, false, false},
        {2, false, false},
        {4, true, true},
        {2, true, false},
    };
    for (const Case& c : cases) {
        const auto read = readFile(fileValues(c.records));
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(BackupLoad::needsMotorChoice(read, c.viaNavrix), c.asks)
            << c.records << " records, Navrix " << c.viaNavrix;
    }
}

// The axis sits at the same place in both motor blocks: the second block starts 30 values after
// the first, so entry 16 has its counterpart at 46. With only the low two bits counted, 0xFE gives
// 2 (Pan) and 0xFF gives 3 (None).
TEST(BackupLoad, motorChoiceNamesTheAxisOfEachMotorBlock) {
    struct Case {
        int axisEntry16;
        int axisEntry46;
        QString question;
    };
    const Case cases[] = {
        {0, 1,
         QStringLiteral(
             "The config contains data for 2 motors : Tilt and Roll. Motor 1 (Tilt) will be loaded "
             "by default if you click 'Yes'. Click 'No' to load the second motor data (Roll) "
             "instead.")},
        // The axis is the low two bits; the bits above it (the reverse flag) do not change the name.
        {0xFE, 0xFF,
         QStringLiteral("The config contains data for 2 motors : Pan and None. Motor 1 (Pan) will be loaded "
                        "by default if you click 'Yes'. Click 'No' to load the second motor data (None) "
                        "instead.")},
    };
    for (const Case& c : cases) {
        std::vector<int> values = fileValues(4);
        values[16] = c.axisEntry16;
        values[46] = c.axisEntry46;
        const auto read = readFile(values);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(BackupLoad::motorChoiceQuestion(read), c.question);
    }
}

// For the second motor the file is read 30 values further on while the image is still filled from
// entry 0: image entry 16, the axis, then comes from file value 46. The last entry taken, 31,
// comes from value 61, which a 64-value file still holds.
TEST(BackupLoad, fileValuesFillTheImageEntriesOfTheLinkKind) {
    struct Case {
        const char* name;
        int records;
        bool viaNavrix;
        bool secondMotor;
        int entries;    // image entries 0 to entries - 1 are taken
        int firstValue; // from file values firstValue onwards
    };
    const Case cases[] = {
        {"direct: both motor blocks and the four values after them", 4, false, false, 64, 0},
        {"Navrix, one-motor file: its block and the two values after it", 2, true, false, 32, 0},
        {"Navrix, two-motor file, first motor", 4, true, false, 32, 0},
        {"Navrix, two-motor file, second motor: values 30 to 61", 4, true, true, 32, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> values = fileValues(c.records);
        const auto read = readFile(values);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        MemoryImage image = imageBeforeLoad();

        BackupLoad::takeIntoImage(read, c.viaNavrix, c.secondMotor, image);
        // The whole image is walked, not just the part taken, so that a write beyond the block
        // shows up: an untouched entry 32 must still be 1032.
        for (int i = 0; i < kImageSize; ++i) {
            const int expected =
                i < c.entries ? values[static_cast<std::size_t>(c.firstValue + i)] : 1000 + i;
            EXPECT_EQ(image[static_cast<std::size_t>(i)], expected) << "entry " << i;
        }
    }
}

// The motor choice is asked only through the Navrix; a direct load takes both blocks whatever it is told.
// Last in this file: taking values from 30 on would read past the file's 64 values, where the address
// sanitizer stops the run.
TEST(BackupLoad, directLinkTakesBothBlocksEvenWhenTheSecondMotorIsChosen) {
    const std::vector<int> values = fileValues(4);
    const auto read = readFile(values);
    ASSERT_EQ(read.values.size(), 64u);
    MemoryImage image = imageBeforeLoad();

    BackupLoad::takeIntoImage(read, false, true, image);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(i)]) << "entry " << i;
    // Entry 64 is the first one past the two blocks and the four values after them, so it keeps
    // its earlier filling.
    EXPECT_EQ(image[64], 1064);
}

} // namespace

namespace {

// The result is the file's axis when it differs from the selected one, and empty when there is
// nothing to ask. With axis 2 selected, 0x81 has 1 in its low two bits and is reported as 1, while
// 0x82 has 2 and passes without a question.
TEST(BackupLoadAxis, onlyASingleAxisFileOfAnotherAxisThroughTheNavrixIsQuestioned) {
    struct Case {
        int records;
        bool viaNavrix;
        int axisByte; ///< value 16
        int selected;
        std::optional<int> other;
    };
    const Case cases[] = {
        {2, true, 0x01, 2, 1},
        {2, true, 0x81, 2, 1}, // the reverse flag is not the axis
        {2, true, 0x02, 2, std::nullopt},
        {2, true, 0x82, 2, std::nullopt},
        {4, true, 0x01, 2, std::nullopt}, // a two-motor file asks which motor instead
        {4, false, 0x01, 2, std::nullopt},
        {2, false, 0x01, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        std::vector<int> values = fileValues(c.records);
        values[16] = c.axisByte;
        const auto read = readFile(values);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        EXPECT_EQ(BackupLoad::otherAxis(read, c.viaNavrix, c.selected), c.other)
            << c.records << " records, Navrix " << c.viaNavrix << ", axis byte " << c.axisByte;
    }
    EXPECT_EQ(BackupLoad::keepAxisQuestion(1, 2),
              QStringLiteral("The file is of the Roll driver. Keep Pan's axis ?"));
}

// Both answers are run against the same file, each with a fresh image, so the second pass cannot
// pass on what the first one left behind.
TEST(BackupLoadAxis, keepingTheSelectedAxisChangesOnlyTheAxisOfTheLoadedBlock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<int> values = fileValues(2);
    values[16] = 0x81; // Roll, reversed
    const QString path = dir.filePath(QStringLiteral("roll.qms"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(backupFileText(values));
    // Closing writes out what QFile still buffers; load opens the file by its path and could
    // otherwise find it incomplete.
    file.close();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "take the file's");
        MemoryImage image = imageBeforeLoad();
        std::vector<int> asked;
        // The check pairs the selected axis, here 2, with a callback that gets the file's axis and
        // returns true to keep the selected one. Recording each call lets the test see how often
        // it was asked and with what.
        const BackupLoad::AxisCheck check{2, [&](int fileAxis) {
                                              asked.push_back(fileAxis);
                                              return keep;
                                          }};
        ASSERT_TRUE(BackupLoad::load(path, true, {}, image, check).ok());
        // One question only, and with the bare axis 1 rather than the whole byte 0x81.
        EXPECT_EQ(asked, std::vector<int>{1});
        // Keeping the axis replaces just the low two bits of entry 16: 0x81 becomes 0x82, so the
        // reverse flag 0x80 still comes from the file. The other 31 entries equal the file's
        // values whichever answer is given.
        for (std::size_t i = 0; i < 32; ++i)
            EXPECT_EQ(image[i], i == 16 ? (keep ? 0x82 : 0x81) : values[i]) << i;
        EXPECT_EQ(image[32], 1032) << "beyond the block the image stays";
    }
}

} // namespace
