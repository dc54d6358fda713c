/*
 * Checks the text of the telemetry log and the file that receives it. The title and line tests
 * compare whole byte strings from TelemetryLogLine, most of them built through lineOf from the
 * values of exampleValues, so a changed decimal, comma or line end fails them. The naming tests
 * work on strings alone and touch no file. The LogFileTest cases write through LogFile into a
 * temporary folder and read the result back through a separate QFile, so they judge what has
 * reached the file and not what LogFile believes it wrote.
 */
#include "QStringPrinter.h"
#include "logging/LogFile.h"
#include "logging/LogNaming.h"
#include "logging/TelemetryLogLine.h"

#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The values of the example lines: motor 0 active, motor 1 at rest with its external gain at 100 %.
CurrentValues exampleValues() {
    // Fields not set here rely on CurrentValues starting at zero: the expected direct line shows
    // 0.00 for the rate, error and P, I, D of motor 1.
    CurrentValues v;
    MotorTelemetryRecord& m = v.MotorTelemetry[0];
    m.AxisRate = 12.5f;
    m.AxisError = -0.25f;
    m.Pcomp = 1.0f;
    m.Icomp = 0.0f;
    m.Dcomp = -3.25f;
    m.ExtGain = 100;
    m.ElecAngle = 45.0f;
    m.Power = 50.0f;
    m.MotorAngle = 7.0f; // shown, never logged
    m.AxisAngle = 10.25f;
    v.MotorTelemetry[1].ExtGain = 100;
    v.Voltage = 12.0f;
    return v;
}

// A null debug gives a line without debug columns. The tests of the direct link pass 3 as axis, a
// number for which no axis name is printed even on the other link.
QByteArray lineOf(const CurrentValues& values, bool viaNavrix, int axis, const QString* debug = nullptr) {
    QByteArray line;
    TelemetryLogLine::build(line, values, viaNavrix, axis, debug);
    return line;
}

TEST(TelemetryLogTitles, headerOfEachLinkKindEndsWithCrLf) {
    // Eight columns for each of the two motors and one for the voltage make 17, the count that
    // eachColumnIsRoundedToItsPattern asserts for a direct line. Titles and values are built
    // separately, so a new column has to be added to both.
    EXPECT_EQ(
        TelemetryLogLine::fileTitles(false, nullptr),
        QStringLiteral("AxisRate0,AxisError0,Pcomp0,Icomp0,Dcomp0,ExtGain0%,ElecAngle0,Power0%,AxisRate1,"
                       "AxisError1,Pcomp1,Icomp1,Dcomp1,ExtGain1%,ElecAngle1,Power1%,Voltage\r\n"));
    // Here it is one motor with three columns in front: 3 + 8 + 1 = 12.
    EXPECT_EQ(TelemetryLogLine::fileTitles(true, nullptr),
              QStringLiteral("Axis,AxisID,AxisAngle,AxisRate,AxisError,Pcomp,Icomp,Dcomp,ExtGain%,ElecAngle,"
                             "Power%,Voltage\r\n"));
}

TEST(TelemetryLogTitles, debugTitlesFollowTheVoltage) {
    // The titles arrive as one string with its commas already in it; the builder only puts a comma
    // before it and the line end after it.
    const QString titles = QStringLiteral("Debug 1,Debug 2,Debug 3");
    EXPECT_TRUE(TelemetryLogLine::fileTitles(false, &titles)
                    .endsWith(QStringLiteral(",Power1%,Voltage,Debug 1,Debug 2,Debug 3\r\n")));
    EXPECT_TRUE(TelemetryLogLine::fileTitles(true, &titles)
                    .endsWith(QStringLiteral(",Power%,Voltage,Debug 1,Debug 2,Debug 3\r\n")));
}

TEST(TelemetryLogLine, directLinkLogsBothMotorsAndTheVoltage) {
    // The patterns show here: two decimals for rate, error and P, I, D, one for the electrical
    // angle and the voltage, none for gain and power. The motor angle of 7 appears nowhere.
    EXPECT_EQ(lineOf(exampleValues(), false, 3),
              "12.50,-0.25,1.00,0.00,-3.25,100,45.0,50,0.00,0.00,0.00,0.00,0.00,100,0.0,0,12.0\r\n");
}

TEST(TelemetryLogLine, navrixLinkLogsTheAxisItsAngleAndOneMotor) {
    CurrentValues values = exampleValues();
    values.MotorTelemetry[1].AxisRate = 99.0f; // motor 1 keeps what it held; the line leaves it out
    EXPECT_EQ(lineOf(values, true, 1), "Roll,1,10.25,12.50,-0.25,1.00,0.00,-3.25,100,45.0,50,12.0\r\n");
}

TEST(TelemetryLogLine, axisPrefixNamesTheConnectedAxis) {
    struct Case {
        int axis;
        const char* start;
    };
    // For 0 to 2 the name and the number of the axis lead the line. For 3 and -1 both are left
    // out, and the line opens with the angle.
    for (const Case& c : {Case{0, "Tilt,0,10.25,"}, Case{1, "Roll,1,10.25,"}, Case{2, "Pan,2,10.25,"},
                          Case{3, "10.25,12.50,"}, Case{-1, "10.25,12.50,"}})
        EXPECT_TRUE(lineOf(exampleValues(), true, c.axis).startsWith(c.start)) << c.axis;
}

TEST(TelemetryLogLine, debugValuesFollowTheVoltageAsDelivered) {
    // The last value, 1.0, must keep its single decimal: the debug text is passed on as a string
    // and not parsed or rounded.
    const QString debug = QStringLiteral("$1A2B,$0000,1.0");
    EXPECT_TRUE(lineOf(exampleValues(), false, 3, &debug).endsWith(",0,12.0,$1A2B,$0000,1.0\r\n"));
    EXPECT_TRUE(lineOf(exampleValues(), true, 0, &debug).endsWith(",50,12.0,$1A2B,$0000,1.0\r\n"));
}

TEST(TelemetryLogLine, eachColumnIsRoundedToItsPattern) {
    struct Case {
        // A pointer to member lets one table fill a different field in each case.
        float MotorTelemetryRecord::*field;
        float value;
        const char* column; ///< as it appears in the direct line, between its commas
        int index;          ///< its column in the line
    };
    // Columns: rate, error, P, I, D, ext gain, electrical angle, power.
    const Case cases[] = {
        {&MotorTelemetryRecord::AxisRate, 1234.5f, "1234.50", 0},
        {&MotorTelemetryRecord::AxisError, -0.004f, "0.00", 1},
        {&MotorTelemetryRecord::Pcomp, -512.0f, "-512.00", 2},
        {&MotorTelemetryRecord::Icomp, 0.515625f, "0.52", 3},
        {&MotorTelemetryRecord::Dcomp, -0.515625f, "-0.52", 4},
        {&MotorTelemetryRecord::ElecAngle, -44.96f, "-45.0", 6},
        {&MotorTelemetryRecord::ElecAngle, 0.04f, "0.0", 6},
        {&MotorTelemetryRecord::Power, 0.390625f, "0", 7},
        {&MotorTelemetryRecord::Power, 99.609375f, "100", 7},
    };
    for (const Case& c : cases) {
        // Fresh values in each round keep the field of one case from reaching the columns of the
        // next.
        CurrentValues values;
        // The power 99.609375 rounds up to 100 and 0.390625 down to 0. An error of -0.004 must
        // give 0.00 and not -0.00, so the sign goes when the rounded value is zero.
        values.MotorTelemetry[0].*c.field = c.value;
        const QList<QByteArray> columns = lineOf(values, false, 3).split(',');
        // An assertion that ends the test, because the index used next would be out of range in a
        // line with too few columns.
        ASSERT_EQ(columns.size(), 17);
        EXPECT_EQ(columns[c.index], c.column) << c.column;
    }
    CurrentValues values;
    values.Voltage = 11.96f;
    values.MotorTelemetry[1].ExtGain = 255;
    const QList<QByteArray> columns = lineOf(values, false, 3).split(',');
    // Column 13 is the external gain of motor 1: 8 columns of motor 0, then the sixth of motor 1.
    // The value 255 is written as it is and not held to 100.
    EXPECT_EQ(columns[13], "255");
    // The voltage is the last column, and splitting at commas leaves the line end attached to it.
    // 11.96 rounds to 12.0.
    EXPECT_EQ(columns[16], "12.0\r\n");
}

TEST(TelemetryLogLine, aLineReplacesThePreviousOneInTheSameBuffer) {
    QByteArray line;
    TelemetryLogLine::build(line, exampleValues(), false, 3, nullptr);
    // Taken after the longer line, so that the shorter one has room in the same memory. Emptying
    // the array with QByteArray::clear() would give that memory up and allocate again for each
    // line.
    const qsizetype capacity = line.capacity();
    TelemetryLogLine::build(line, CurrentValues{}, true, 2, nullptr);
    EXPECT_EQ(line, "Pan,2,0.00,0.00,0.00,0.00,0.00,0.00,0,0.0,0,0.0\r\n");
    EXPECT_EQ(line.capacity(), capacity) << "the shorter line reuses the memory of the longer";
}

TEST(LogNaming, nextStepsTheCharacterBeforeTheFirstPointOfTheFileName) {
    struct Case {
        const char* name;
        const char* next;
    };
    // The last slash or backslash ends the folder part, so points in folder names do not count,
    // and the first point after it marks the character to step. That character goes to the next
    // character code, as Z to [ and [ to \, except that 9 goes to A. A name without a point, or
    // with nothing before it, comes back unchanged, so a caller cannot rely on getting a new name.
    for (const Case& c : {
             Case{"C:\\Temp\\Run0.csv", "C:\\Temp\\Run1.csv"},
             Case{"/tmp/Run8.csv", "/tmp/Run9.csv"},
             Case{"Run9.csv", "RunA.csv"},
             Case{"RunA.csv", "RunB.csv"},
             Case{"RunZ.csv", "Run[.csv"},
             Case{"Run[.csv", "Run\\.csv"},
             Case{"C:\\My.Logs\\Run0.csv", "C:\\My.Logs\\Run1.csv"},
             Case{"/home/jo.smith/tmp/Run0.csv", "/home/jo.smith/tmp/Run1.csv"},
             Case{"/tmp/my.tmp/Run0.csv", "/tmp/my.tmp/Run1.csv"},
             Case{"/tmp/my.tmp/flight", "/tmp/my.tmp/flight"},
             Case{"/tmp/my.tmp/.csv", "/tmp/my.tmp/.csv"},
             Case{"C:\\a.b/Run0.csv", "C:\\a.b/Run1.csv"},
             Case{"/tmp/x.y\\Run0.csv", "/tmp/x.y\\Run1.csv"},
             Case{"/tmp/Run0.tar.gz", "/tmp/Run1.tar.gz"},
             Case{"D:\\Logs\\Run 0.Log", "D:\\Logs\\Run 1.Log"},
             Case{"a.b.c", "b.b.c"},
             Case{".csv", ".csv"},
             Case{"C:\\Temp\\flight", "C:\\Temp\\flight"},
             Case{"", ""},
         })
        EXPECT_EQ(LogNaming::next(QString::fromLatin1(c.name)), QString::fromLatin1(c.next)) << c.name;
}

TEST(LogNaming, aChosenNameWithoutAPointGetsTheCsvExtension) {
    EXPECT_EQ(LogNaming::withExtension(QStringLiteral("C:\\Temp\\flight")),
              QStringLiteral("C:\\Temp\\flight.csv"));
    EXPECT_EQ(LogNaming::withExtension(QStringLiteral("/tmp/flight.log")), QStringLiteral("/tmp/flight.log"));
    // A point anywhere in the path counts here, also one in a folder name, whereas next() looks
    // only at the file name.
    EXPECT_EQ(LogNaming::withExtension(QStringLiteral("/home/my.logs/flight")),
              QStringLiteral("/home/my.logs/flight"));
    // An empty name is treated like any other without a point and becomes the bare extension.
    EXPECT_EQ(LogNaming::withExtension(QString()), QStringLiteral(".csv"));
}

TEST(LogNaming, designedNameLiesInTheTemporaryFolder) {
#ifdef Q_OS_WIN
    EXPECT_EQ(LogNaming::designedName(), QStringLiteral("C:\\Temp\\Run0.csv"));
#else
    EXPECT_EQ(LogNaming::designedName(), QDir::temp().filePath(QStringLiteral("Run0.csv")));
#endif
}

// GoogleTest builds a new fixture for each test, so each gets an empty folder of its own, which
// QTemporaryDir removes with its contents afterwards.
class LogFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray contentOf(const QString& name) {
        QFile file(name);
        // The marker text keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
    }
    QTemporaryDir dir;
};

TEST_F(LogFileTest, createReplacesAnExistingFile) {
    {
        // The inner scope closes this handle before LogFile opens the same name. The old content
        // is longer than the new, so a file opened without truncation would show the rest of it
        // after the three new bytes.
        QFile old(path("run.csv"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer log\r\n");
    }
    LogFile log;
    ASSERT_TRUE(log.create(path("run.csv")).ok());
    EXPECT_TRUE(log.write("a\r\n").ok());
    log.close();
    EXPECT_EQ(contentOf(path("run.csv")), "a\r\n");
}

TEST_F(LogFileTest, eachLineIsInTheFileAsSoonAsItIsWritten) {
    LogFile log;
    ASSERT_TRUE(log.create(path("run.csv")).ok());
    ASSERT_TRUE(log.write("header\r\n").ok());
    // Read while the log is still open: the line must have been handed to the system by write()
    // itself, not by close().
    EXPECT_EQ(contentOf(path("run.csv")), "header\r\n");
    ASSERT_TRUE(log.write("1.00,2.0\r\n").ok());
    EXPECT_EQ(contentOf(path("run.csv")), "header\r\n1.00,2.0\r\n") << "no buffer of our own holds it back";
    EXPECT_TRUE(log.isOpen());
}

TEST_F(LogFileTest, aNameThatCannotBeCreatedGivesTheSystemsReason) {
    LogFile log;
    // The folder "gone" does not exist, and create() does not make it.
    const Status missingFolder = log.create(path("gone/run.csv"));
    EXPECT_FALSE(missingFolder.ok());
    EXPECT_FALSE(log.isOpen());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
    const Status aFolder = log.create(path("folder.csv"));
    EXPECT_FALSE(aFolder.ok()) << "a folder of that name is not removed";
    EXPECT_TRUE(QDir(path("folder.csv")).exists());
}

TEST_F(LogFileTest, aWriteBeyondTheFileSizeLimitReportsTheSystemsReasonAndLeavesWholeLines) {
    LogFile log;
    ASSERT_TRUE(log.create(path("run.csv")).ok());
    ASSERT_TRUE(log.write("header\r\n").ok());
    // Declared outside the block so that the limit object is gone before the checks run and read
    // the file.
    Status written;
    {
        const FileSizeLimit limit(12); // room for four more bytes: the next line is taken in part
        written = log.write("1.00,2.0\r\n");
    }
    EXPECT_FALSE(written.ok()) << "a short write is a failure";
    EXPECT_EQ(written.error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    // The header takes 8 bytes and the limit is 12, so only "1.00" of the ten bytes of the line
    // fits. The file must return to 8 bytes, or the next line would be joined to that fragment.
    EXPECT_EQ(contentOf(path("run.csv")), "header\r\n") << "the part of the line is cut off again";
}

TEST_F(LogFileTest, createWithPutsTheFirstLinesInPlaceOfAnEarlierFileAndGoesOnWriting) {
    ASSERT_TRUE(writeFile(path("run.csv"), "an earlier log\r\n"));
    // Set explicitly so that the comparison at the end shows the mode being carried over and not a
    // default of the system.
    ASSERT_TRUE(QFile::setPermissions(path("run.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadGroup));
    LogFile log;
    ASSERT_TRUE(log.createWith(path("run.csv"), "header\r\nline 1\r\n").ok());
    ASSERT_TRUE(log.write("line 2\r\n").ok());
    EXPECT_EQ(contentOf(path("run.csv")), "header\r\nline 1\r\nline 2\r\n");
    log.close();
    // Hidden files are listed too, so a temporary file left behind under a name with a leading dot
    // would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("run.csv")});
    // QFile::permissions() also reports bits for the current user; the mask leaves only owner,
    // group and others to compare.
    const QFileDevice::Permissions everyone =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path("run.csv")) & everyone,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup)
        << "the permissions of the file it replaced";
}

TEST_F(LogFileTest, createWithThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("logs")));
    ASSERT_TRUE(writeFile(path("logs/run.csv"), "an earlier log\r\n"));
    ASSERT_TRUE(QFile::link(path("logs/run.csv"), path("latest.csv")));
    LogFile log;
    ASSERT_TRUE(log.createWith(path("latest.csv"), "header\r\n").ok());
    log.close();
    // Renaming a new file onto the name of the link would turn the link into a plain file and
    // leave logs/run.csv as it was, so the link has to be resolved before anything is replaced.
    EXPECT_TRUE(QFileInfo(path("latest.csv")).isSymLink());
    EXPECT_EQ(contentOf(path("logs/run.csv")), "header\r\n");
}

TEST_F(LogFileTest, createWithThatCannotWriteItsFirstLinesLeavesTheEarlierFileAndNoOther) {
    ASSERT_TRUE(writeFile(path("run.csv"), "an earlier log\r\n"));
    LogFile log;
    Status created;
    {
        // The two first lines need 16 bytes, so the write fails after the header.
        const FileSizeLimit limit(10);
        created = log.createWith(path("run.csv"), "header\r\nline 1\r\n");
    }
    EXPECT_EQ(created.error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_FALSE(log.isOpen());
    // This holds only if the first lines are written somewhere else and take the place of the
    // earlier file once they are complete.
    EXPECT_EQ(contentOf(path("run.csv")), "an earlier log\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("run.csv")});
}

} // namespace
