/*
 * Checks that the tuning window's traces survive saving and loading as text files, using its real
 * buttons and menus with scripted dialogs. A file holds a header, a first sample line that also
 * carries the gains, and then one rate and error pair per line. Loading fills the trace store,
 * stops the live display and puts the gains into memory one, from where they can be recalled. The
 * other tests cover failing files, cancelled dialogs and a file named on the command line, which
 * must be set before the windows are created.
 */
#include "ConfigWindowTest.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "tuning/GainPanel.h"
#include "tuning/GraphWin.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Eleven columns: rate and error, seven gains and two spares. Only the first sample line fills
// them all; later lines have two fields.
const QByteArray kHeader = "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n";

// Saving and loading tuning graph files from the tuning window, with real files in a temporary folder.
class TuningFileTest : public ConfigWindowTest {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Queues the dialog's answer before the click, which asks for it at once; load() does the
    // same.
    void save(const QString& name) {
        platform.answerFile(name);
        button("SaveTracecb").click();
    }
    void load(const QString& name) {
        platform.answerFile(name);
        button("LoadTracecb").click();
    }
    /// A file of a 60 s trace: sample k has rate k / 100 and error -k / 100, and the given gain line.
    static QByteArray
    sixtySecondFile(const QByteArray& gains = "150.00,20.00,2.50,80.00,1.00,3.00,100.00,0,0") {
        QByteArray text = kHeader + "0.00,0.00," + gains + "\r\n";
        for (int k = 1; k <= 6000; ++k)
            text +=
                QByteArray::number(k / 100.0, 'f', 2) + ',' + QByteArray::number(-k / 100.0, 'f', 2) + "\r\n";
        return text;
    }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    GraphWin& graph() { return main->graphWin(); }
    const TraceStore& store() { return graph().recorder().store; }

    QTemporaryDir dir;
};

TEST_F(TuningFileTest, aTenSecondTraceIsSavedAsOneThousandAndTwoLinesWithTheWorkingGains) {
    for (int i = 0; i < 30; ++i)
        port.feed(directTelemetry());
    // Supplies the configuration from which choosing the motor takes its gains; the saved P of
    // 150.00 comes from there.
    port.feed(memoryResponse(driverMemory()));
    button("MotorSelcb_0").click();
    save(path("run.qtf"));

    const auto& dialog = platform.shown().back();
    EXPECT_EQ(dialog.kind, ScriptedPlatform::Kind::SaveDialog);
    EXPECT_EQ(dialog.dialog.filter, QStringLiteral("QMT Tuning Files (*.qtf)|*.qtf|All Files (*.*)|*.*"));
    EXPECT_EQ(dialog.dialog.filterIndex, 1);
    EXPECT_EQ(dialog.dialog.defaultExtension, QStringLiteral("qtf"));
    EXPECT_TRUE(dialog.dialog.overwritePrompt);
    EXPECT_TRUE(dialog.dialog.pathMustExist);

    const QList<QByteArray> lines = fileBytes(path("run.qtf")).split('\n');
    // The header and samples 0 to 1000 make 1002 lines; splitting at LF leaves one empty piece
    // after the last.
    ASSERT_EQ(lines.size(), 1003) << "1002 lines, each ended by CR LF";
    // split() removes the LF, so it is put back to compare with the full header.
    EXPECT_EQ(lines[0] + '\n', kHeader);
    EXPECT_EQ(lines[1].split(',').size(), 11);
    EXPECT_EQ(lines[1].split(',')[2], "150.00") << "motor 1's P from the configuration";
    EXPECT_TRUE(lines[1].endsWith(",0,0\r"));
    EXPECT_EQ(lines[1001].split(',').size(), 2);
    EXPECT_TRUE(lines[1002].isEmpty());
    EXPECT_TRUE(platform.boxes().empty());
}

// The display must be stopped by a load, or arriving telemetry would write over the loaded
// samples.
TEST_F(TuningFileTest, loadingStopsTheDisplayAndPutsTheGainsIntoMemoryOne) {
    ASSERT_TRUE(writeFile(path("sixty.qtf"), sixtySecondFile()));
    load(path("sixty.qtf"));
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("START"));
    EXPECT_EQ(Colours::backColour(&button("StopTracecb")), Colours::kGreen);
    EXPECT_FALSE(graph().recorder().trigger.TraceRunning);
    EXPECT_FLOAT_EQ(store().TraceRate[1000], 10.0f);
    EXPECT_FLOAT_EQ(store().TraceRate[6000], 60.0f) << "the whole file is stored whatever the duration";
    // Storage and display differ here: 6001 samples are held, but the chosen ten seconds still
    // cover steps 0 to 1000, where the rate reaches 10 and not 60.
    EXPECT_EQ(store().TraceLength, 1000) << "the duration stays as chosen";
    EXPECT_EQ(control<QLabel>("Y1lb_0").text(), QStringLiteral("9")) << "scaled to samples 0 to 1000";
    EXPECT_EQ(Colours::backColour(&button("MemStorecb_0")), Colours::kGreen);

    const int before = store().SampleIndex;
    for (int i = 0; i < 20; ++i)
        port.feed(directTelemetry());
    EXPECT_EQ(store().SampleIndex, before) << "stopped: arriving samples are ignored";

    // Recall works before any motor is chosen.
    button("MemReccb_0").click();
    // The display formats differ by gain: 150.00 in the file shows as 150%, 2.50 keeps two
    // decimals and 3.00 shows as 3.0.
    EXPECT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("150%"));
    EXPECT_EQ(control<ClickLabel>("IAtb").text(), QStringLiteral("2.50"));
    EXPECT_EQ(control<ClickLabel>("V2tb").text(), QStringLiteral("3.0"));
    EXPECT_EQ(Colours::backColour(&button("MemReccb_0")), Colours::kGreen);
    EXPECT_TRUE(platform.boxes().empty());
}

TEST_F(TuningFileTest, savedAndLoadedAgainEverySampleComesBackToTwoDecimals) {
    ASSERT_TRUE(writeFile(path("sixty.qtf"), sixtySecondFile()));
    load(path("sixty.qtf"));
    // Saving follows the chosen duration, so without this click only the first ten seconds would
    // be written.
    button("Trace60scb").click();
    save(path("again.qtf"));
    EXPECT_EQ(fileBytes(path("again.qtf")).split('\n').size(), 6003);
    const QList<QByteArray> original = sixtySecondFile().split('\n');
    const QList<QByteArray> saved = fileBytes(path("again.qtf")).split('\n');
    for (qsizetype k = 2; k < original.size(); ++k)
        ASSERT_EQ(saved[k], original[k]) << "line " << k;
}

TEST_F(TuningFileTest, aFailingSaveKeepsThePreviousFileAndSaysWhy) {
    ASSERT_TRUE(writeFile(path("keep.qtf"), sixtySecondFile()));
    const QByteArray before = fileBytes(path("keep.qtf"));
    platform.answerBox(MsgResult::Ok);
    {
        // Limits just the save: the file being replaced was written in full before, and the checks
        // run after the block. The new trace is far longer than 1000 bytes, so the write fails
        // part-way.
        const FileSizeLimit limit(1000);
        save(path("keep.qtf"));
    }
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Write"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing trace file: ")));
    EXPECT_GT(boxes[0].text.size(), QStringLiteral("Error writing trace file: ").size()) << "with the reason";
    EXPECT_EQ(fileBytes(path("keep.qtf")), before);
    // No half-written file may stay beside the old one either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.qtf")});
}

TEST_F(TuningFileTest, aMissingFileIsReportedAndChangesNothing) {
    platform.answerBox(MsgResult::Ok);
    load(path("missing.qtf"));
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Read"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error opening config file: ")));
    // STOP on the button means that the display is still running: a file that cannot be opened
    // leaves it alone, unlike one that fails during the read.
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("STOP"));
}

TEST_F(TuningFileTest, tooManySamplesStopTheReadWithTheDisplayStoppedAndNoMemoryStored) {
    // The store takes samples 0 to 6000, which the file already fills; the added line is one too
    // many.
    ASSERT_TRUE(writeFile(path("long.qtf"), sixtySecondFile() + "1.00,2.00\r\n"));
    platform.answerBox(MsgResult::Ok);
    load(path("long.qtf"));
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Read"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error reading file: ")));
    EXPECT_GT(boxes[0].text.size(), QStringLiteral("Error reading file: ").size());
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("START"));
    // The gains were on the first sample line, long before the error, yet memory one stays empty:
    // they are stored only after the whole file has been read.
    EXPECT_EQ(Colours::backColour(&button("MemStorecb_0")), Colours::kLightGrey);
}

TEST_F(TuningFileTest, cancellingTheDialogsDoesNothing) {
    // nullopt stands for a cancelled dialog.
    platform.answerFile(std::nullopt);
    graph().mnuLoad->trigger();
    platform.answerFile(std::nullopt);
    graph().mnuSaveTrace->trigger();
    EXPECT_TRUE(platform.boxes().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

class TuningFileStartUp : public TuningFileTest {
protected:
    // Left empty so that the windows are not created yet; a test here must write its file and set
    // the command line first, then call createWindows() itself.
    void SetUp() override {}
};

TEST_F(TuningFileStartUp, aTuningFileOnTheCommandLineIsLoadedIntoTheHiddenWindow) {
    ASSERT_TRUE(writeFile(path("start run.qtf"), sixtySecondFile("12.00,0.00,0.00,0.00,0.00,0.00,0.00,0,0")));
    // The name contains a space, so it is quoted to count as one argument.
    platform.setCommandLine(QLatin1Char('"') + path("start run.qtf") + QLatin1Char('"'));
    createWindows();
    EXPECT_FALSE(graph().isVisible());
    EXPECT_EQ(graph().TuningFileName, path("start run.qtf"));
    EXPECT_FLOAT_EQ(store().TraceRate[6000], 60.0f);
    EXPECT_EQ(button("StopTracecb").text(), QStringLiteral("START"));
    main->mnuGraphicalTuning->trigger();
    EXPECT_TRUE(graph().isVisible());
    button("MemReccb_0").click();
    // 12% comes from this file's own gain line and not from the default 150.00, which shows that
    // the gains were loaded while the window was hidden.
    EXPECT_EQ(control<ClickLabel>("Ptb").text(), QStringLiteral("12%"));
}

} // namespace
