/*
 * Drives the configuration window's load and save of backup files through scripted dialogs, with
 * real files in a temporary folder. Each test queues its dialog and box answers first, then clicks
 * or triggers a menu entry, and afterwards checks the boxes shown, the memory image, the labels
 * and the files on disk. The link kind decides how many data records a file may have, so tests for
 * the Navrix link feed relayed telemetry before they load or save. The last tests pass the file
 * name on the command line instead, which must be set before the windows are created.
 */
#include "ConfigWindowTest.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "app/PUPWait.h"
#include "config/BackupFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Tests start on the direct link, and telemetryArrives(true) switches to the Navrix one. Answers
// given to the platform are used up in the order in which the questions come, so a test must queue
// one for each box it expects.
class ConfigBackup : public ConfigWindowTest {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    /// A file of the given number of data records; record r holds the values 16r + 0 ... 16r + 15.
    static QByteArray backupText(int records) {
        // Asking for zero data lines gives the header line alone, to which the loop adds its own
        // records. That lets a test build record counts that a save does not produce, such as 3 or
        // 5.
        MemoryImage values{};
        QByteArray text = BackupFile::text(values, 0);
        for (int r = 0; r < records; ++r) {
            // A record is a star, 32 upper-case hex digits, a star and CR LF, 36 bytes in all.
            // Record 1 starts with 10 and ends with 1F, so a loaded value tells its own position
            // in the file.
            text += '*';
            for (int i = 0; i < 16; ++i)
                text += QByteArray::number((16 * r + i) & 255, 16).rightJustified(2, '0').toUpper();
            text += "*\r\n";
        }
        return text;
    }
    // The answer has to be queued before the click, because the dialog runs inside the click and
    // the load is over when it returns.
    void loadWithDialog(const QString& name) {
        platform.answerFile(name);
        control<QPushButton>("LoadConfigcb").click();
    }
    void saveWithDialog(const QString& name) {
        platform.answerFile(name);
        control<QPushButton>("SaveConfigcb").click();
    }
    // The test framework builds a new fixture for each test, so every test has an empty folder of
    // its own, which is deleted with the fixture.
    QTemporaryDir dir;
};

TEST_F(ConfigBackup, savedTwoAxisFileLoadsBackTheSameImage) {
    port.feed(memoryResponse(driverMemory()));
    platform.answerInput(QStringLiteral("-300"));
    click("DTermtb", 1);
    // Clears the mark left by the edit, so that the check after the save can tell whether saving
    // sets it.
    main->SetDataModified(false);
    saveWithDialog(path("bench.qmt"));

    const QByteArray saved = fileBytes(path("bench.qmt"));
    // The header and four data records make 5 lines of 36 bytes, 180 in all.
    ASSERT_EQ(saved.size(), 180);
    EXPECT_TRUE(saved.startsWith("*!    HOVRAN QMT Backup File     *\r\n"));
    EXPECT_EQ(status(), QStringLiteral("bench.qmt"));
    EXPECT_FALSE(main->GetDataModified()) << "saving leaves the modified mark alone";
    // This must be a copy: image() returns a reference to the live state, which the zeros fed next
    // overwrite.
    const MemoryImage savedImage = image();

    // Zeros and an edited pole count replace what was saved, so the values checked at the end can
    // only come from the file. The edit also marks the configuration as modified, which brings up
    // the overwrite question.
    port.feed(memoryResponse(std::array<int, 60>{}));
    platform.answerInput(QStringLiteral("5"));
    click("Polestb", 0);
    platform.answerBox(MsgResult::Yes); // overwrite the modified configuration
    loadWithDialog(path("bench.qmt"));

    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Confirm File Load"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("This will overwrite the current configuration. Are you sure ?"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(image()[static_cast<std::size_t>(i)], savedImage[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(shown("DTermtb", 1), QStringLiteral("-300"));
    // 14 is the pole count in driverMemory(), back in place of the 5 typed after the save.
    EXPECT_EQ(shown("Polestb", 0), QStringLiteral("14"));
    EXPECT_EQ(status(), QStringLiteral("Write to Apply"));
    EXPECT_EQ(writeColour(), Colours::kGreen);
    EXPECT_TRUE(main->state().GainsHaveBeenLoaded);
}

// On the Navrix link loading also accepts two-axis files, while saving offers the single-axis kind
// but not the two-axis one. The direct link offers the same filters for both.
TEST_F(ConfigBackup, dialogsOfferTheFileKindsOfTheLink) {
    const QString twoAxis = QStringLiteral("Two-Axis Brushless Driver Files (*.qmt)|*.qmt");
    const QString singleAxis = QStringLiteral("Single-Axis Brushless Driver Files (*.qms)|*.qms");
    const QString all = QStringLiteral("All Files (*.*)|*.*");
    const struct {
        bool navrix;
        bool save;
        QString filter;
        const char* extension;
    } cases[] = {
        {false, false, twoAxis + '|' + all, "qmt"},
        {false, true, twoAxis + '|' + all, "qmt"},
        {true, false, singleAxis + '|' + twoAxis + '|' + all, "qms"},
        {true, true, singleAxis + '|' + all, "qms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.navrix ? "Navrix " : "direct ") + (c.save ? "save" : "load"));
        telemetryArrives(c.navrix);
        // Drops the dialog of the pass before, so that entry 0 is the one this pass opened.
        platform.clearShown();
        platform.answerFile(std::nullopt);
        if (c.save)
            main->mnuSave->trigger();
        else
            main->mnuLoad->trigger();
        ASSERT_EQ(platform.shown().size(), 1u) << "a cancelled dialog shows nothing more";
        const auto& shown = platform.shown()[0];
        EXPECT_EQ(shown.kind,
                  c.save ? ScriptedPlatform::Kind::SaveDialog : ScriptedPlatform::Kind::OpenDialog);
        EXPECT_EQ(shown.dialog.filter, c.filter);
        EXPECT_EQ(shown.dialog.defaultExtension, QString::fromLatin1(c.extension));
        EXPECT_EQ(shown.dialog.filterIndex, 1);
        EXPECT_TRUE(shown.dialog.pathMustExist);
        EXPECT_TRUE(shown.dialog.overwritePrompt);
    }
    // None of the four cancelled dialogs may leave a file name behind.
    EXPECT_EQ(main->configPanel().BackupFileName, QString());
}

TEST_F(ConfigBackup, cancelledLoadStillRefreshesTheDisplay) {
    platform.answerFile(std::nullopt);
    main->mnuLoad->trigger();
    // No driver memory is fed in this test and no file is read, so the label shows the value
    // already held in the image.
    EXPECT_EQ(shown("PTermtb", 0), QStringLiteral("100"));
}

TEST_F(ConfigBackup, answeringNoToTheOverwriteQuestionShowsNoDialog) {
    main->SetDataModified(true);
    platform.answerBox(MsgResult::No);
    main->mnuLoad->trigger();
    // The single entry is the question itself; a file dialog opened after it would make two.
    EXPECT_EQ(platform.shown().size(), 1u);
}

TEST_F(ConfigBackup, directLinkNeedsFourDataRecords) {
    // Two records are enough on a Navrix link but not here, and five are refused with the same
    // text, so the count must be exactly four.
    for (int records : {2, 3, 5}) {
        SCOPED_TRACE(records);
        ASSERT_TRUE(writeFile(path("short.qmt"), backupText(records)));
        platform.clearShown();
        platform.answerBox(MsgResult::Ok);
        loadWithDialog(path("short.qmt"));
        expectSingleBox(QStringLiteral("File Read"), QStringLiteral("Insufficent Data In Config File"));
        EXPECT_EQ(image(), startupImage());
        EXPECT_FALSE(main->state().GainsHaveBeenLoaded);
    }
}

TEST_F(ConfigBackup, navrixLinkNeedsTwoOrFourDataRecords) {
    telemetryArrives(true);
    // Three is refused although two and four are accepted: the rule is two exact counts, not a
    // range.
    for (int records : {1, 3, 5}) {
        SCOPED_TRACE(records);
        ASSERT_TRUE(writeFile(path("odd.qms"), backupText(records)));
        platform.clearShown();
        platform.answerBox(MsgResult::Ok);
        loadWithDialog(path("odd.qms"));
        expectSingleBox(QStringLiteral("File Read"), QStringLiteral("Insufficent Data In Config File"));
        EXPECT_EQ(image(), startupImage());
    }
}

TEST_F(ConfigBackup, navrixLinkLoadsASingleAxisFileIntoTheFirstBlock) {
    telemetryArrives(true);
    ASSERT_TRUE(writeFile(path("tilt.qms"), backupText(2)));
    loadWithDialog(path("tilt.qms"));
    // Two records carry values 0 to 31, and each lands at its own index. From 32 on the image
    // keeps its start-up values.
    for (int i = 0; i < kImageSize; ++i)
        EXPECT_EQ(image()[static_cast<std::size_t>(i)],
                  i < 32 ? i : startupImage()[static_cast<std::size_t>(i)])
            << i;
    EXPECT_EQ(status(), QStringLiteral("Write to Apply"));
}

TEST_F(ConfigBackup, navrixLinkAsksWhichMotorOfATwoAxisFileToLoad) {
    telemetryArrives(true);
    QByteArray text = backupText(4);
    // value 16 (motor 1's axis byte) = 0x81: Roll reversed; value 46 (motor 2's) = 0x02: Pan.
    text.replace(36 * 2 + 1, 2, "81");
    // Lines are 36 bytes long, header included. Value 46 is pair 14 of the third data record, so
    // its digits start at 36 * 3 + 1 + 28 = 137; value 16 opens the second record, at 73.
    text.replace(36 * 3 + 1 + 2 * 14, 2, "02");
    ASSERT_TRUE(writeFile(path("both.qmt"), text));

    platform.answerBox(MsgResult::No);
    loadWithDialog(path("both.qmt"));
    expectSingleBox(
        QStringLiteral("Config Read"),
        QStringLiteral(
            "The config contains data for 2 motors : Roll and Pan. Motor 1 (Roll) will be loaded by "
            "default if you click 'Yes'. Click 'No' to load the second motor data (Pan) instead."),
        MsgIcon::None, MsgButtons::YesNo);
    // A motor's block is 30 values long, so the second motor starts at file value 30 and image
    // index 31 gets 61. Index 16 is the axis byte, file value 46, which was set to 2 above.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(image()[static_cast<std::size_t>(i)], i == 16 ? 2 : 30 + i) << i;
    // The copy stops after 32 values: index 32 holds neither 62, the next value of the file, nor
    // 32.
    EXPECT_EQ(image()[32], 255);
    EXPECT_EQ(shown("Axistb", 0), QStringLiteral("Pan"));

    // Two boxes come this time, first the overwrite question and then the choice of motor, where
    // Yes takes motor 1.
    platform.answerBox(MsgResult::Yes); // the configuration is modified now
    platform.answerBox(MsgResult::Yes);
    loadWithDialog(path("both.qmt"));
    EXPECT_EQ(image()[16], 0x81);
    EXPECT_TRUE(reverse(0).isChecked());
}

TEST_F(ConfigBackup, singleAxisFileOfAnotherAxisAsksBeforeItReplacesTheSelectedAxis) {
    telemetryArrives(true);
    control<QPushButton>("QMTAxisSelcb_2").click(); // Pan
    // Empties the record of sent bytes after the axis selection, so that the check at the end
    // covers the loads alone.
    port.takeWritten();
    QByteArray text = backupText(2);
    text.replace(36 * 2 + 1, 2, "81"); // value 16, the axis byte: Roll, reversed
    ASSERT_TRUE(writeFile(path("roll.qms"), text));
    const struct Case {
        MsgResult answer;
        int axisByte;
        const char* axisShown;
    } cases[] = {{MsgResult::Yes, 0x82, "Pan"}, {MsgResult::No, 0x81, "Roll"}};
    // The first load leaves the configuration modified, so the second pass meets the overwrite
    // question before the axis question. Keeping Pan in the first pass also means that the second
    // question names Pan again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axisShown);
        platform.clearShown();
        if (main->GetDataModified())
            platform.answerBox(MsgResult::Yes); // "Confirm File Load" of the load before
        platform.answerBox(c.answer);
        loadWithDialog(path("roll.qms"));
        const auto boxes = platform.boxes();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().title, QStringLiteral("File Load"));
        EXPECT_EQ(boxes.back().text, QStringLiteral("The file is of the Roll driver. Keep Pan's axis ?"));
        EXPECT_EQ(boxes.back().icon, MsgIcon::Question);
        EXPECT_EQ(boxes.back().buttons, MsgButtons::YesNo);
        // Only the axis number depends on the answer. The reversed bit, 0x80, comes from the file
        // both times: keeping Pan gives 0x80 + 2 = 0x82, taking Roll gives 0x81.
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(image()[static_cast<std::size_t>(i)], i == 16 ? c.axisByte : i) << i;
        EXPECT_EQ(shown("Axistb", 0), QString::fromLatin1(c.axisShown));
        EXPECT_TRUE(reverse(0).isChecked());
        EXPECT_EQ(status(), QStringLiteral("Write to Apply"));
    }
    EXPECT_TRUE(port.written().isEmpty()) << "a load sends nothing";
}

TEST_F(ConfigBackup, malformedAndMissingFilesLeaveTheImage) {
    QByteArray lfOnly = backupText(4);
    lfOnly.replace("\r\n", "\n");
    ASSERT_TRUE(writeFile(path("unix.qmt"), lfOnly));
    platform.answerBox(MsgResult::Ok);
    loadWithDialog(path("unix.qmt"));
    expectSingleBox(QStringLiteral("File Read"),
                    QStringLiteral("Error reading file: Invalid data format on input line 2"));
    EXPECT_EQ(image(), startupImage());

    platform.clearShown();
    platform.answerBox(MsgResult::Ok);
    // The scripted dialog hands back the name although no such file exists, so the failure comes
    // from opening it.
    loadWithDialog(path("missing.qmt"));
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Read"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error opening config file: ")))
        << boxes[0].text.toStdString();
    // Some reason must follow the prefix, but its wording is left open.
    EXPECT_GT(boxes[0].text.size(), QStringLiteral("Error opening config file: ").size());
    EXPECT_EQ(image(), startupImage());
    EXPECT_FALSE(main->state().GainsHaveBeenLoaded);
}

TEST_F(ConfigBackup, singleAxisSaveOnANavrixLinkHoldsTwoDataLines) {
    telemetryArrives(true);
    saveWithDialog(path("roll.qms"));
    const QByteArray saved = fileBytes(path("roll.qms"));
    // The header and two data records make 3 * 36 = 108 bytes.
    ASSERT_EQ(saved.size(), 108);
    EXPECT_EQ(saved, BackupFile::text(image(), 2));
}

TEST_F(ConfigBackup, failedSaveLeavesThePreviousFileIntact) {
    saveWithDialog(path("keep.qmt"));
    const QByteArray before = fileBytes(path("keep.qmt"));
    ASSERT_EQ(before.size(), 180);

    // The file-size limit makes the new file's write fail part-way, as a full disk would.
    platform.answerInput(QStringLiteral("3"));
    // The edit makes the new contents differ from the saved ones, so a file that had been
    // overwritten would fail the comparison below.
    click("Polestb", 0);
    platform.answerBox(MsgResult::Ok);
    {
        // 100 bytes is less than the 180 needed and falls inside the third line. The limit is
        // confined to this block, so it covers the save and nothing after it.
        const FileSizeLimit limit(100);
        saveWithDialog(path("keep.qmt"));
    }

    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Write"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing backup file: ")))
        << boxes[0].text.toStdString();
    EXPECT_EQ(fileBytes(path("keep.qmt")), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.qmt")})
        << "no stray file";
}

TEST_F(ConfigBackup, saveIntoARemovedFolderReportsTheFailure) {
    const QString folder = path("gone");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    platform.answerBox(MsgResult::Ok);
    saveWithDialog(folder + QStringLiteral("/setup.qmt"));
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Write"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing backup file: ")));
    // A successful save puts the short file name in the status label, so it must not appear here.
    EXPECT_NE(status(), QStringLiteral("setup.qmt"));
}

// Here the windows do not exist until startWith is called, so a test writes its file and queues
// its answers first and looks at the main window only afterwards.
class ConfigStartUp : public ConfigBackup {
protected:
    // Deliberately empty: the inherited set-up would create the windows before the command line is
    // known, and would also bring up the working windows, while a test below expects the wait
    // window to be visible.
    void SetUp() override {}
    void startWith(const QString& commandLine) {
        platform.setCommandLine(commandLine);
        createWindows();
    }
};

TEST_F(ConfigStartUp, quotedQmtNameOnTheCommandLineLoadsWithoutAsking) {
    ASSERT_TRUE(writeFile(path("start.qmt"), backupText(4)));
    startWith(QLatin1Char('"') + path("start.qmt") + QLatin1Char('"'));
    EXPECT_TRUE(platform.shown().empty());
    // The last value of the fourth record is 16 * 3 + 15 = 63, so the whole file was read.
    EXPECT_EQ(image()[63], 63);
    EXPECT_EQ(status(), QStringLiteral("Write to Apply"));
    EXPECT_TRUE(main->state().GainsHaveBeenLoaded);
    EXPECT_EQ(main->configPanel().ShortFileName, QStringLiteral("start.qmt"));
}

TEST_F(ConfigStartUp, unreadableFileOnTheCommandLineIsReportedAndStartUpGoesOn) {
    // The box comes up while the windows are being created, so its answer has to be ready before
    // startWith.
    platform.answerBox(MsgResult::Ok);
    startWith(QLatin1Char('"') + path("missing.qmt") + QLatin1Char('"'));
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Read"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error opening config file: ")));
    EXPECT_EQ(image(), startupImage());
    EXPECT_EQ(main->state().ConnectedAxis, 3) << "the steps after the load still ran";
    EXPECT_TRUE(main->pupWait().isVisible());
}

TEST_F(ConfigStartUp, upperCaseExtensionIsNotLoaded) {
    // The contents are a valid four-record file, so only the spelling of the extension keeps it
    // from being loaded.
    ASSERT_TRUE(writeFile(path("START.QMT"), backupText(4)));
    startWith(QLatin1Char('"') + path("START.QMT") + QLatin1Char('"'));
    EXPECT_EQ(image(), startupImage());
    EXPECT_FALSE(main->state().GainsHaveBeenLoaded);
}

} // namespace
