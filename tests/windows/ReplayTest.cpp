/*
 * Plays captured byte files through the link window's replay panel and checks timing, controls,
 * marks, trimming and error boxes. A test writes a capture to a temporary folder, chooses it
 * through a scripted file dialog, starts it at one of four rates and advances a scripted clock;
 * the timer's ticks then feed the bytes to the same parser as the port's. Input from the port is
 * ignored while a file is open. At the fastest rate one tick reads on to the end in blocks of 256
 * bytes with a turn of events between them, and tests hook into those turns to click in the middle
 * of a replay.
 */
#include "FileSizeLimit.h"
#include "LiveFrames.h"
#include "TestFiles.h"
#include "WindowTest.h"
#include "link/CommsLink.h"
#include "link/ReplayPanel.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/LiveValueLabel.h"
#include "platform/UpdateCoalescer.h"
#include "plot/PlotCanvas.h"
#include "tuning/GraphWin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

/// Bytes that are no frames at all, different from their neighbours.
QByteArray noise(qsizetype size) {
    QByteArray bytes(size, '\0');
    // The term i / 256 makes one block of 256 differ from the next: byte 0 is 3 and byte 256 is 4,
    // where i * 7 alone would repeat, as 1792 is a multiple of 64. A copy that begins a block too
    // early or too late is therefore noticed. A shorter result is also the beginning of a longer
    // one.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256 + 3) & 0x3F); // never the sync byte 0x5A
    return bytes;
}

QByteArray telemetryCapture(int frames) {
    QByteArray capture;
    // Each frame is 49 bytes and differs with its number, so the counts expected below follow from
    // the bytes read: 256 bytes hold 5 whole frames and 1024 hold 20.
    for (int n = 0; n < frames; ++n)
        capture += changingTelemetry(n);
    return capture;
}

// Adds to the window fixture a temporary folder for the captures, which is removed with its files
// after each test, and short names for the replay controls.
class Replay : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    CommsLink& link() { return main->commsLink(); }
    ReplayPanel& panel() { return link().replayPanel(); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString capture(const char* name, const QByteArray& bytes) {
        // EXPECT rather than ASSERT, since a fatal assertion can only stand in a function that
        // returns nothing.
        EXPECT_TRUE(writeFile(path(name), bytes));
        return path(name);
    }
    // Looked up as the common base class, so push buttons and radio buttons can both be clicked by
    // name.
    void click(const char* name) { control<QAbstractButton>(name).click(); }
    void choose(const QString& file) {
        // The dialog opens and returns within the click, so its answer is set beforehand.
        platform.answerFile(file);
        click("LogFileInChangecb");
    }
    /// Chooses the file and starts it at the given rate (0 "Max" ... 3 "x 0.5").
    void play(const QString& file, int rate) {
        choose(file);
        control<QRadioButton>(indexedName("Rateob", rate).toLatin1().constData()).click();
        click("StartLogIn");
    }
    QColor lamp() const { return Colours::backColour(&control<QWidget>("DoingInFile")); }
    int telemetryCount() { return link().telemetryWatch().telemetryCount(); }
    // Judged by the lamp the user sees, not by the state of the pump.
    bool playing() { return lamp() == Colours::kGreen; }

    QTemporaryDir dir;
};

TEST_F(Replay, theFileAndRateFramesStartIdleAtX2) {
    EXPECT_EQ(control<QGroupBox>("CommsFileIPFr").title(), QStringLiteral("File"));
    EXPECT_EQ(control<QGroupBox>("Frame3").title(), QStringLiteral("Rate"));
    const std::tuple<const char*, const char*, const char*> buttons[] = {
        {"LogFileInChangecb", "Change", "Select a new data-file to read from"},
        {"StartLogIn", "Start", "Begin reading data from file"},
        {"PauseLogIn", "Pause", "Pause data-play"},
        {"StopLogIn", "Stop", "Stop playing data"},
        {"MarkStartcb", "Mark Start", ""},
        {"MarkEndcb", "Mark End", ""},
        {"Trimcb", "Write File", ""},
        {"Rateob_0", "Max", ""},
        {"Rateob_1", " x2", ""},
        {"Rateob_2", "x1", ""},
        {"Rateob_3", "x 0.5", ""}};
    for (const auto& [name, caption, tip] : buttons) {
        EXPECT_EQ(control<QAbstractButton>(name).text(), QString::fromLatin1(caption)) << name;
        EXPECT_EQ(control<QAbstractButton>(name).toolTip(), QString::fromLatin1(tip)) << name;
    }
    // The counters show whole kilobytes and start at zero before any file is chosen.
    for (const char* label : {"KProcessedlab", "MarkStarttb", "MarkEndtb", "Trimtb"})
        EXPECT_EQ(labelText(label), QStringLiteral("0K")) << label;
    EXPECT_EQ(labelText("LogFileInName"), QDir::tempPath() + QStringLiteral("/Run 0.Log"));
    EXPECT_TRUE(control<QRadioButton>("Rateob_1").isChecked());
    EXPECT_EQ(panel().FileInputTimer().interval(), 32);
    EXPECT_FALSE(panel().FileInputTimer().isEnabled());
    EXPECT_EQ(lamp(), Colours::kRed);
    EXPECT_FALSE(link().IgnorePortInput());
}

TEST_F(Replay, changeShowsTheChosenNameAndACancelTheNameChosenBefore) {
    platform.answerFile(std::nullopt);
    click("LogFileInChangecb");
    EXPECT_EQ(labelText("LogFileInName"), QString()) << "a cancel with no earlier choice leaves no name";
    const QString chosen = capture("run.Log", noise(10));
    choose(chosen);
    EXPECT_EQ(labelText("LogFileInName"), chosen);
    platform.answerFile(std::nullopt);
    click("LogFileInChangecb");
    EXPECT_EQ(labelText("LogFileInName"), chosen);
    // The latest dialog is the cancelled one; it was offered the earlier choice as its proposal.
    const auto& dialog = platform.shown().back();
    EXPECT_EQ(dialog.kind, ScriptedPlatform::Kind::OpenDialog);
    EXPECT_EQ(dialog.dialog.filter, QString()) << "no filter";
    EXPECT_EQ(dialog.dialog.proposedName, chosen);
}

TEST_F(Replay, x2PlaysA3000ByteFileIn12TicksAndStopsByItself) {
    play(capture("run.Log", noise(3000)), 1);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(link().IgnorePortInput());
    EXPECT_TRUE(panel().FileInputTimer().isEnabled());
    // Four ticks of 256 bytes are exactly 1024, the first whole kilobyte.
    clock.advance(32 * 4);
    EXPECT_EQ(labelText("KProcessedlab"), QStringLiteral("1K"));
    // Eleven ticks make 2816 bytes, 2.75 kilobytes, and the label rounds down to 2K.
    clock.advance(32 * 7);
    EXPECT_EQ(labelText("KProcessedlab"), QStringLiteral("2K"));
    EXPECT_EQ(panel().pump().bytesReplayed(), 2816);
    EXPECT_TRUE(playing());
    // The twelfth tick reads the last 184 bytes and ends the replay itself, without waiting for an
    // empty tick after it.
    clock.advance(32);
    EXPECT_EQ(panel().pump().bytesReplayed(), 3000);
    EXPECT_EQ(lamp(), Colours::kRed);
    EXPECT_FALSE(link().IgnorePortInput());
    EXPECT_FALSE(panel().FileInputTimer().isEnabled());
    EXPECT_EQ(labelText("KProcessedlab"), QStringLiteral("2K")) << "kept until the next kilobyte";
}

TEST_F(Replay, maxPlaysTheWholeCaptureInOneTick) {
    play(capture("run.Log", telemetryCapture(100)), 0);
    EXPECT_EQ(panel().FileInputTimer().interval(), 1);
    clock.advance(1);
    EXPECT_EQ(telemetryCount(), 100);
    EXPECT_FALSE(playing());
}

TEST_F(Replay, eachRateTicksAtItsIntervalAndReads256BytesATickOrAllAtMax) {
    struct Rate {
        int index;
        int intervalMs;
        qint64 afterOneTick;
    };
    // The last number is the bytes read after one tick: the whole file at Max, one block of 256 at
    // the other rates.
    for (const Rate& rate : {Rate{0, 1, 3000}, Rate{1, 32, 256}, Rate{2, 64, 256}, Rate{3, 256, 256}}) {
        SCOPED_TRACE(rate.index);
        play(capture("run.Log", noise(3000)), rate.index);
        EXPECT_EQ(panel().FileInputTimer().interval(), rate.intervalMs);
        // One millisecond short of the interval nothing may have been read, which also shows that
        // each start counts again from 0.
        clock.advance(rate.intervalMs - 1);
        EXPECT_EQ(panel().pump().bytesReplayed(), 0);
        clock.advance(1);
        EXPECT_EQ(panel().pump().bytesReplayed(), rate.afterOneTick);
        // Leaves the panel idle before the file is written anew in the next round.
        click("StopLogIn");
    }
}

TEST_F(Replay, aRateChosenDuringTheReplayTakesOverAtOnce) {
    play(capture("run.Log", telemetryCapture(100)), 3);
    clock.advance(256);
    // Five frames are 245 bytes, so the block ends 11 bytes into the sixth. The full count of 100
    // below shows that the frame is put together across the change of rate.
    EXPECT_EQ(panel().pump().bytesReplayed(), 256);
    click("Rateob_0");
    clock.advance(1);
    EXPECT_EQ(telemetryCount(), 100);
    EXPECT_FALSE(playing());
}

TEST_F(Replay, pauseHoldsTheReplayAndStartOrStopUnpauses) {
    play(capture("run.Log", noise(3000)), 1);
    clock.advance(32);
    click("PauseLogIn");
    EXPECT_EQ(control<QPushButton>("PauseLogIn").text(), QStringLiteral("Resume"));
    // The timer keeps ticking through the pause; five ticks pass without a byte being read.
    clock.advance(32 * 5);
    EXPECT_EQ(panel().pump().bytesReplayed(), 256) << "ticks read nothing while paused";
    EXPECT_TRUE(playing());
    click("PauseLogIn");
    EXPECT_EQ(control<QPushButton>("PauseLogIn").text(), QStringLiteral("Pause"));
    clock.advance(32);
    EXPECT_EQ(panel().pump().bytesReplayed(), 512);

    click("PauseLogIn");
    // Started while paused: the pause is lifted and the count begins again at 0, so the next tick
    // brings it to 256 and not to 768.
    click("StartLogIn");
    EXPECT_EQ(control<QPushButton>("PauseLogIn").text(), QStringLiteral("Pause"));
    clock.advance(32);
    EXPECT_EQ(panel().pump().bytesReplayed(), 256) << "Start plays again from the beginning";
    click("PauseLogIn");
    click("StopLogIn");
    EXPECT_EQ(control<QPushButton>("PauseLogIn").text(), QStringLiteral("Pause"));
    EXPECT_FALSE(panel().pump().paused());
}

TEST_F(Replay, portBytesAreDroppedWhileAFileIsOpenAndParsedAgainAfterStop) {
    play(capture("run.Log", noise(3000)), 3);
    // The file holds no frames, so a telemetry message counted here could only have come from the
    // port.
    port.feed(directTelemetry());
    clock.advance(256);
    EXPECT_EQ(telemetryCount(), 0);
    EXPECT_FALSE(main->isVisible()) << "the port's telemetry had no effect";
    click("StopLogIn");
    EXPECT_FALSE(link().IgnorePortInput());
    EXPECT_EQ(lamp(), Colours::kRed);
    port.feed(directTelemetry());
    EXPECT_EQ(telemetryCount(), 1);
    EXPECT_TRUE(main->isVisible());
}

/// What the working windows show: every label's text, the plot's picture, the link's count and the read
/// requests the messages caused.
struct Shown {
    std::map<QString, QString> labels;
    QImage plot;
    int telemetry = 0;
    std::size_t readRequests = 0;
};

TEST_F(Replay, aReplayedCaptureShowsWhatTheSameBytesFromThePortShow) {
    // Telemetry, noise between frames, a frame with a wrong check byte, and a memory response.
    QByteArray bytes = noise(100) + telemetryCapture(30);
    // Only the last byte is changed, so the frame looks right up to its check. It must add nothing
    // to the count of 40 below.
    QByteArray bad = changingTelemetry(99);
    bad[bad.size() - 1] = char(bad[bad.size() - 1] + 1);
    // Cutting off 30 frames of 49 bytes leaves frames 30 to 39, so the numbering goes on where the
    // first stretch ended and the good frames come to 30 + 10 = 40.
    bytes += bad + noise(7) + memoryResponse() + telemetryCapture(40).mid(49 * 30);
    const auto shown = [&] {
        Shown s;
        for (QWidget* window : std::initializer_list<QWidget*>{main.get(), &main->graphWin()}) {
            for (const auto* live : window->findChildren<LiveValueLabel*>())
                s.labels[live->objectName()] = live->text();
            for (const auto* label : window->findChildren<QLabel*>())
                s.labels[label->objectName() + QStringLiteral(" label")] = label->text();
        }
        s.plot = main->graphWin().Graphpb->picture();
        s.telemetry = telemetryCount();
        // Taking the written bytes also empties them, so a snapshot counts the requests since the
        // last taking and is made once in each run.
        s.readRequests = framesOfType(port.takeWritten(), 112).size();
        return s;
    };

    // Logging to a file of its own in each run, so that the log sees every telemetry message too.
    const auto startLogging = [&](const char* name) {
        platform.answerFile(path(name));
        click("ChangeLogFile");
        click("StartLog");
    };
    startLogging("port.csv");
    port.takeWritten();
    port.feed(bytes);
    const Shown fromPort = shown();
    EXPECT_EQ(fromPort.telemetry, 40);
    EXPECT_EQ(fromPort.labels.at(QStringLiteral("ExtGaintb_0")), QStringLiteral("39%"));

    // The second run needs fresh windows; otherwise labels and plot left by the first would agree
    // even if the replay showed nothing.
    main.reset();
    createWindows();
    startLogging("replay.csv");
    port.takeWritten();
    play(capture("run.Log", bytes), 0);
    clock.advance(1);
    ASSERT_FALSE(playing());
    const Shown fromReplay = shown();
    EXPECT_EQ(fromReplay.labels, fromPort.labels);
    EXPECT_TRUE(fromReplay.plot == fromPort.plot) << "the tuning plot drew the same samples";
    EXPECT_EQ(fromReplay.telemetry, fromPort.telemetry);
    EXPECT_EQ(fromReplay.readRequests, fromPort.readRequests);
    const QByteArray logged = fileBytes(path("replay.csv"));
    EXPECT_EQ(logged.count('\n'), 1 + 40) << "the header and a line for each telemetry message";
    EXPECT_EQ(logged, fileBytes(path("port.csv")));
}

TEST_F(Replay, pauseInTheMiddleOfAMaxReplayHoldsItUntilResume) {
    play(capture("run.Log", telemetryCapture(200)), 0);
    int pausedTurns = 0;
    int countWhilePaused = -1;
    // Called at each turn of events. The first call pauses; later ones count the turns spent
    // paused, and the fifth resumes. As the count is then no longer 0, the replay is not paused a
    // second time.
    platform.duringEvents = [&] {
        auto& pause = control<QPushButton>("PauseLogIn");
        if (pause.text() == QStringLiteral("Pause") && pausedTurns == 0) {
            pause.click();
            countWhilePaused = telemetryCount();
        } else if (pause.text() == QStringLiteral("Resume")) {
            EXPECT_EQ(telemetryCount(), countWhilePaused) << "nothing is replayed while paused";
            if (++pausedTurns == 5)
                pause.click();
        }
    };
    // The one tick reads 256 bytes, is paused in its turn of events and ends there with 5 frames
    // played.
    clock.advance(1);
    EXPECT_EQ(countWhilePaused, 5) << "paused at the first turn of events, after 256 bytes";
    EXPECT_EQ(pausedTurns, 0) << "paused, the tick ends instead of spinning";
    EXPECT_TRUE(playing());
    // The fifth tick resumes and, within the same tick, plays the remaining frames to the end.
    clock.advance(5); // each tick of the timer looks once
    EXPECT_EQ(pausedTurns, 5);
    EXPECT_EQ(telemetryCount(), 200) << "resumed, the tick played to the end";
    EXPECT_FALSE(playing());
}

TEST_F(Replay, stopInTheMiddleOfAMaxReplayEndsIt) {
    play(capture("run.Log", telemetryCapture(200)), 0);
    platform.duringEvents = [&] {
        // Clicks once, at the turn after the fourth block; after that playing() is false. 20
        // frames take 980 bytes, and the 21st would end at byte 1029.
        if (panel().pump().bytesReplayed() >= 1024 && playing())
            click("StopLogIn");
    };
    clock.advance(1);
    EXPECT_EQ(telemetryCount(), 20) << "the frames that end within the first 1023 bytes";
    EXPECT_FALSE(playing());
    EXPECT_FALSE(link().IgnorePortInput());
    clock.advance(1000);
    EXPECT_EQ(telemetryCount(), 20);
}

TEST_F(Replay, quittingInTheMiddleOfAMaxReplayEndsItAtOnce) {
    int ends = 0;
    // Replaces the real ending of the program, so that quitting is only counted and the test can
    // go on to look at the panel.
    main->endProgram = [&] { ++ends; };
    play(capture("run.Log", telemetryCapture(200)), 0);
    platform.duringEvents = [&] {
        // Triggers the menu once, at the first turn, after 256 bytes and so 5 frames.
        if (ends == 0)
            main->mnuExit->trigger();
    };
    clock.advance(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(telemetryCount(), 5) << "nothing replayed after the first turn of events";
    EXPECT_FALSE(panel().pump().isOpen());
}

TEST_F(Replay, closingTheWindowOnlyHidesItAndTheReplayPlaysOn) {
    play(capture("run.Log", telemetryCapture(200)), 1);
    link().close();
    EXPECT_FALSE(link().isVisible());
    // 200 frames are 9800 bytes, which take 39 ticks of 256; 40 leave one to spare.
    clock.advance(32 * 40);
    EXPECT_EQ(telemetryCount(), 200);
}

TEST_F(Replay, marksSetInTheMiddleOfAMaxReplayCutThatStretch) {
    const QByteArray bytes = noise(5000);
    const QString file = capture("run.Log", bytes);
    play(file, 0);
    platform.duringEvents = [&] {
        const QString processed = labelText("KProcessedlab");
        // The label shows 1K for four turns, from 1024 to 1792 bytes. Asking for a mark still at
        // 0K sets it at the first of them and keeps the later ones from moving it.
        if (processed == QStringLiteral("1K") && labelText("MarkStarttb") == QStringLiteral("0K"))
            click("MarkStartcb");
        if (processed == QStringLiteral("3K") && labelText("MarkEndtb") == QStringLiteral("0K"))
            click("MarkEndcb");
    };
    clock.advance(1);
    platform.duringEvents = {};
    EXPECT_EQ(panel().MarkStart(), 1024);
    EXPECT_EQ(panel().MarkEnd(), 3072);
    click("Trimcb");
    // The start mark is included and the end mark is not: 3072 - 1024 = 2048 bytes.
    EXPECT_EQ(fileBytes(file + QStringLiteral("_t")), bytes.mid(1024, 2048));
}

TEST_F(Replay, writeFileCopiesTheMarkedBytesOverAnEarlierCopyAndStopsTheReplay) {
    const QByteArray bytes = noise(8000);
    const QString file = capture("Run 0.Log", bytes);
    // Longer than the new copy, so bytes left over from it would show in the comparison.
    capture("Run 0.Log_t", QByteArray(9000, 'x'));
    play(file, 1);
    // 8 ticks put the start mark at 2048 and 16 more the end mark at 6144. That is short of the
    // 8000 bytes, so the replay is still running when the file is written.
    clock.advance(32 * 8);
    click("MarkStartcb");
    clock.advance(32 * 16);
    click("MarkEndcb");
    EXPECT_EQ(labelText("MarkStarttb"), QStringLiteral("2K"));
    EXPECT_EQ(labelText("MarkEndtb"), QStringLiteral("6K"));
    ASSERT_TRUE(playing());

    click("Trimcb");
    EXPECT_EQ(fileBytes(path("Run 0.Log_t")), bytes.mid(2048, 4096));
    EXPECT_EQ(labelText("Trimtb"), QStringLiteral("4K"));
    EXPECT_EQ(lamp(), Colours::kRed);
    EXPECT_FALSE(panel().FileInputTimer().isEnabled());
    EXPECT_FALSE(link().IgnorePortInput());
    // Only the capture and its copy may be there; a working file left behind would show up in the
    // list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Run 0.Log"), QStringLiteral("Run 0.Log_t")}));
    EXPECT_TRUE(platform.boxes().empty());
}

TEST_F(Replay, marksNeverSetWriteTheFirstByte) {
    const QString file = capture("run.Log", noise(3000));
    choose(file);
    click("Trimcb");
    // Both marks stand at 0, and that still writes one byte instead of an empty file.
    EXPECT_EQ(fileBytes(file + QStringLiteral("_t")), noise(1));
}

TEST_F(Replay, anEndMarkBeyondTheEndOfTheInputStopsAtItsEnd) {
    play(capture("long.Log", noise(8000)), 0);
    platform.duringEvents = [&] {
        if (labelText("KProcessedlab") == QStringLiteral("2K") && panel().MarkStart() == 0)
            click("MarkStartcb");
    };
    clock.advance(1);
    platform.duringEvents = {};
    // Clicked after the replay has ended, the mark takes the full count of 8000 bytes.
    click("MarkEndcb");
    ASSERT_EQ(panel().MarkEnd(), 8000);
    const QByteArray shorter = noise(3000);
    // The marks outlive the choice of another file. Here the start at 2048 lies inside the shorter
    // one and the end at 8000 beyond it, so the copy is its last 952 bytes.
    choose(capture("short.Log", shorter));
    click("Trimcb");
    EXPECT_EQ(fileBytes(path("short.Log_t")), shorter.mid(2048));
    EXPECT_TRUE(platform.boxes().empty());
    EXPECT_FALSE(playing());
}

TEST_F(Replay, aFileThatCannotBeOpenedShowsTheFileOpenBoxAndStaysIdle) {
    play(capture("run.Log", noise(3000)), 1);
    clock.advance(32);
    platform.answerBox(MsgResult::Ok);
    // Chosen while another file is playing: the failed start must still end that replay, close its
    // input and let the port be heard again.
    play(path("missing.Log"), 1);
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Open"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Error opening log file: No such file or directory"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_EQ(lamp(), Colours::kRed);
    EXPECT_FALSE(link().IgnorePortInput());
    EXPECT_FALSE(panel().FileInputTimer().isEnabled()) << "the replay before is not played on";

    // Write File meets the same box once, and deletes nothing: an earlier copy stays as it was.
    const QString earlier = capture("missing.Log_t", "an earlier copy");
    // Forgets the first box, so that the count below is of Write File's own.
    platform.clearShown();
    platform.answerBox(MsgResult::Ok);
    click("Trimcb");
    ASSERT_EQ(platform.boxes().size(), 1u);
    EXPECT_EQ(platform.boxes()[0].title, QStringLiteral("File Open"));
    EXPECT_EQ(fileBytes(earlier), QByteArray("an earlier copy"));
    EXPECT_EQ(lamp(), Colours::kRed);
}

TEST_F(Replay, aFolderThatTakesNoFilesShowsTheTrimmingErrorBox) {
    // Nobody, root included, may create a file among the kernel's process files.
    choose(QStringLiteral("/proc/version"));
    platform.answerBox(MsgResult::Ok);
    click("Trimcb");
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The capture itself can be read, so the failure falls on the output and brings up the
    // trimming box, not the one titled File Open.
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Error during file trimming."));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/version_t")));
    EXPECT_EQ(lamp(), Colours::kRed);
}

TEST_F(Replay, aWriteThatFailsHalfwayShowsTheBoxAndKeepsTheEarlierCopy) {
    const QString file = capture("run.Log", noise(8000));
    const QString earlier = capture("run.Log_t", "an earlier copy");
    play(file, 0);
    clock.advance(1);
    // With the start mark still at 0 the whole 8000 bytes are to be copied, far more than the
    // limit below.
    click("MarkEndcb");
    ASSERT_EQ(panel().MarkEnd(), 8000);

    platform.answerBox(MsgResult::Ok);
    {
        // The limit lasts only to the closing brace, so the checks after it run without one.
        const FileSizeLimit limit(100);
        click("Trimcb");
    }

    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Error during file trimming."));
    EXPECT_EQ(fileBytes(earlier), QByteArray("an earlier copy"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("run.Log"), QStringLiteral("run.Log_t")}))
        << "no stray file";
    EXPECT_EQ(lamp(), Colours::kRed);
}

// Counts the paints that reach a widget.
class PaintCounter : public QObject {
public:
    // The filter needs no removal: Qt drops it when the counter is destroyed.
    explicit PaintCounter(QObject* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on to the widget; true would swallow the paint that is being
        // counted.
        return false;
    }
};

TEST_F(Replay, aMaxReplayPaintsAChangingValueAtMostOncePerRefresh) {
    port.feed(directTelemetry());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    // Real time, not the scripted clock: the first paints of the newly shown window have to be
    // over before counting starts.
    QTest::qWait(3 * UpdateCoalescer::kIntervalMs);
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    PaintCounter paints(&power);
    play(capture("run.Log", telemetryCapture(2000)), 0);
    QElapsedTimer elapsed;
    // The replay runs within one scripted millisecond, but repainting is bounded by real time, so
    // that is what is measured.
    elapsed.start();
    clock.advance(1);
    const qint64 ms = elapsed.elapsed();
    ASSERT_FALSE(playing());
    // One message from the port at the start and 2000 from the file.
    EXPECT_EQ(telemetryCount(), 2001);
    // One paint for each full interval, with two more allowed for the ends: a replay shorter than
    // one interval may paint twice, however many of its 2000 messages change the value.
    EXPECT_LE(paints.count, ms / UpdateCoalescer::kIntervalMs + 2) << "over " << ms << " ms";
}

} // namespace
