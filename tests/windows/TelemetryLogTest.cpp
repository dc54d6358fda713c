/*
 * Drives the data-logging window through its buttons and menus and checks the CSV files it leaves
 * on disk. A typical test names a log inside a temporary folder with change(), presses Start,
 * feeds telemetry frames in at the port, and compares the file's bytes with text that lines()
 * builds from the constants below. The file name, counter and button states are read back from the
 * window's own controls. Dialogs and message boxes get their replies from the scripted platform,
 * so a reply has to be set before the click that needs it.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetrySetup.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/resource.h>
#include <utility>

namespace {

// Eight titles for each of the two axes and one for the voltage make 17 columns, matched by the 17
// values of kDirectLine. The headers carry their own line end and the line constants do not, so a
// test that adds columns to a header first chops two bytes off it.
const QByteArray kDirectHeader = "AxisRate0,AxisError0,Pcomp0,Icomp0,Dcomp0,ExtGain0%,ElecAngle0,Power0%,"
                                 "AxisRate1,AxisError1,Pcomp1,Icomp1,Dcomp1,ExtGain1%,ElecAngle1,Power1%,"
                                 "Voltage\r\n";
// Twelve columns for a single motor, which is named and numbered in the first two; kRollLine holds
// the matching twelve values.
const QByteArray kNavrixHeader =
    "Axis,AxisID,AxisAngle,AxisRate,AxisError,Pcomp,Icomp,Dcomp,ExtGain%,ElecAngle,Power%,Voltage\r\n";
// The values of directTelemetry() and relayedTelemetry(1, ...) as the log writes them.
const QByteArray kDirectLine =
    "2.50,-1.00,2.50,-0.25,0.52,100,90.0,50,-4.00,0.40,1.00,0.25,-1.00,75,-45.0,25,11.5";
const QByteArray kRollLine = "Roll,1,-2.00,2.50,-1.00,2.50,-0.25,0.52,42,90.0,50,11.5";

class TelemetryLog : public WindowTest {
protected:
    TelemetrySetup& log() { return main->telemetrySetup(); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString logName() { return control<QLabel>("LogFileName").text(); }
    QString counter() { return labelText("LogEvents"); }
    void click(const char* name) { control<QPushButton>(name).click(); }

    /// Chooses the log's name through "Change".
    void change(const QString& name) {
        // The reply must be waiting before the click, because the click itself opens the dialog.
        platform.answerFile(name);
        click("ChangeLogFile");
    }
    void feedDirect(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            port.feed(directTelemetry());
    }
    static QByteArray contentOf(const QString& name) {
        // Reads through a second handle, so text that the log still held in a buffer of its own
        // would be missing here. The stand-by text keeps a file that cannot be opened apart from
        // an empty one.
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
    }
    static QByteArray lines(const QByteArray& header, const QByteArray& line, int count) {
        // With a count of 0 the result is the header alone. The header brings its own line end;
        // each data line is given one here.
        QByteArray text = header;
        for (int i = 0; i < count; ++i)
            text += line + "\r\n";
        return text;
    }

    // A fresh folder for each test, removed with its contents when the fixture is destroyed. As a
    // member of the derived class it goes before the members of WindowTest do.
    QTemporaryDir dir;
};

TEST_F(TelemetryLog, firstNameIsTheDesignedNameSteppedOnce) {
    EXPECT_EQ(logName(), QDir::temp().filePath(QStringLiteral("Run1.csv")));
    EXPECT_FALSE(log().GetLoggingDataToFile());
    EXPECT_TRUE(control<QPushButton>("StopLog").isChecked());
    EXPECT_EQ(counter(), QStringLiteral("0"));
    EXPECT_EQ(log().windowTitle(), QStringLiteral("Data Logging"));
}

TEST_F(TelemetryLog, aTemporaryFolderWithAPointInItsNameKeepsItAndEveryStartWritesThere) {
    const QString folder = path("my.tmp");
    ASSERT_TRUE(QDir().mkpath(folder));
    // An unset variable and an empty one are different states, so the optional records which it
    // was and the right one can be put back.
    const std::optional<QByteArray> tmpdir =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", folder.toLocal8Bit());
    // The first log name is settled while the windows are built, so they have to be built again
    // with the changed variable in place.
    main.reset();
    createWindows();
    // Put back before the first assertion that follows, so that a failure there cannot leave the
    // changed folder to later tests in the same process.
    if (tmpdir)
        qputenv("TMPDIR", *tmpdir);
    else
        qunsetenv("TMPDIR");
    ASSERT_EQ(logName(), folder + QStringLiteral("/Run1.csv")) << "not my.tmp stepped to mz.tmp";

    click("StartLog");
    EXPECT_TRUE(log().GetLoggingDataToFile());
    click("StopLog");
    EXPECT_EQ(logName(), folder + QStringLiteral("/Run2.csv"));
    click("StartLog");
    EXPECT_TRUE(platform.boxes().empty());
    click("StopLog");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{QStringLiteral("Run1.csv"), QStringLiteral("Run2.csv")}));
}

// The file is read after each frame while the log still has it open, so every line must reach the
// disk as it is written and not at Stop. The header is there before the first frame arrives.
TEST_F(TelemetryLog, eachTelemetryFrameReachesTheFileAsOneLineAtOnce) {
    change(path("Run1.csv"));
    click("StartLog");
    EXPECT_TRUE(log().GetLoggingDataToFile());
    EXPECT_EQ(contentOf(path("Run1.csv")), kDirectHeader);

    feedDirect();
    EXPECT_EQ(contentOf(path("Run1.csv")), lines(kDirectHeader, kDirectLine, 1)) << "while the file is open";
    feedDirect();
    EXPECT_EQ(contentOf(path("Run1.csv")), lines(kDirectHeader, kDirectLine, 2));
    port.feed(memoryResponse()); // not telemetry: no line
    EXPECT_EQ(contentOf(path("Run1.csv")), lines(kDirectHeader, kDirectLine, 2));

    click("StopLog");
    EXPECT_FALSE(log().GetLoggingDataToFile());
    EXPECT_EQ(logName(), path("Run2.csv"));
    feedDirect();
    EXPECT_EQ(contentOf(path("Run1.csv")), lines(kDirectHeader, kDirectLine, 2)) << "stopped";
    EXPECT_FALSE(QFileInfo::exists(path("Run2.csv")));
}

TEST_F(TelemetryLog, startReplacesAnExistingFileWithoutAsking) {
    {
        // The inner scope closes the file, and so flushes it, before the log opens the same name.
        QFile old(path("Run4.csv"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 5000 bytes are far more than a header and one line, so if the old content were not cut
        // off, its tail would show in the comparison.
        old.write(QByteArray(5000, 'x'));
    }
    change(path("Run4.csv"));
    click("StartLog");
    feedDirect();
    EXPECT_EQ(contentOf(path("Run4.csv")), lines(kDirectHeader, kDirectLine, 1));
}

// Three lines, two dropped during the pause and one after it give 4 lines, not 6. Start on a
// paused log neither opens a new file nor steps the name.
TEST_F(TelemetryLog, pauseDropsLinesAndStartResumesTheSameFile) {
    change(path("Run1.csv"));
    click("StartLog");
    feedDirect(3);
    click("PauseLog");
    EXPECT_TRUE(log().GetLoggingDataToFile()) << "a paused log is still open";
    feedDirect(2);
    EXPECT_EQ(log().LinesWritten(), 3);
    click("StartLog");
    feedDirect();
    EXPECT_EQ(log().LinesWritten(), 4);
    EXPECT_EQ(contentOf(path("Run1.csv")), lines(kDirectHeader, kDirectLine, 4)) << "no second header";
    EXPECT_EQ(logName(), path("Run1.csv"));
}

// A pause pressed with no log open must not carry over, or the frame fed after Start would be
// dropped and only the header would be found.
TEST_F(TelemetryLog, pauseWhileStoppedIsClearedByTheNextStart) {
    change(path("Run1.csv"));
    click("PauseLog");
    EXPECT_FALSE(log().GetLoggingDataToFile());
    click("StartLog");
    feedDirect();
    EXPECT_EQ(contentOf(path("Run1.csv")), lines(kDirectHeader, kDirectLine, 1));
}

// The label is refreshed at every tenth line only: after 9 lines it shows 0, after 19 still 10.
// Stop shows the exact count, here 23, which no multiple of ten would have given.
TEST_F(TelemetryLog, counterShowsZeroAtStartEveryTenthLineAndTheCountAtStop) {
    change(path("Run1.csv"));
    click("StartLog");
    EXPECT_EQ(counter(), QStringLiteral("0"));
    feedDirect(9);
    EXPECT_EQ(counter(), QStringLiteral("0"));
    feedDirect();
    EXPECT_EQ(counter(), QStringLiteral("10"));
    feedDirect(9);
    EXPECT_EQ(counter(), QStringLiteral("10"));
    feedDirect();
    EXPECT_EQ(counter(), QStringLiteral("20"));
    feedDirect(3);
    click("StopLog");
    EXPECT_EQ(counter(), QStringLiteral("23"));
    EXPECT_EQ(log().LinesWritten(), 23);

    click("StartLog");
    EXPECT_EQ(counter(), QStringLiteral("0")) << "a new log counts from 0";
}

// A step raises the last character before the extension: 9 goes on to A, and Z to the character
// after it in ASCII, the bracket. While a log is open the button leaves the name alone; the Stop
// that ends the log makes the step instead.
TEST_F(TelemetryLog, nextStepsTheNameOnlyWhileStopped) {
    change(path("Run9.csv"));
    click("NextLogFile");
    EXPECT_EQ(logName(), path("RunA.csv"));
    click("StartLog");
    click("NextLogFile");
    EXPECT_EQ(logName(), path("RunA.csv")) << "logging";
    click("StopLog");
    EXPECT_EQ(logName(), path("RunB.csv"));
    click("StopLog");
    EXPECT_EQ(logName(), path("RunB.csv")) << "a Stop while stopped does nothing";

    change(path("RunZ.csv"));
    click("NextLogFile");
    EXPECT_EQ(logName(), path("Run[.csv"));
}

TEST_F(TelemetryLog, changeCompletesTheChosenNameAndKeepsItOnCancel) {
    const QString first = logName();
    platform.answerFile(std::nullopt);
    click("ChangeLogFile");
    EXPECT_EQ(logName(), first);
    const ScriptedPlatform::Shown& dialog = platform.shown().back();
    EXPECT_EQ(dialog.kind, ScriptedPlatform::Kind::SaveDialog);
    EXPECT_EQ(dialog.title, QStringLiteral("Log File Select"));
    EXPECT_EQ(dialog.dialog.proposedName, first);

    // The extension is added only to a name that has none, so flight.log below keeps its own.
    change(path("flight"));
    EXPECT_EQ(logName(), path("flight.csv"));
    change(path("flight.log"));
    EXPECT_EQ(logName(), path("flight.log"));
    EXPECT_EQ(platform.shown().back().dialog.proposedName, path("flight.csv"));
}

// The open file keeps its name and goes on receiving lines. Stop steps the newly chosen name, not
// the one just written, so b0 becomes b1 and b0.csv is never created.
TEST_F(TelemetryLog, changeWhileLoggingTakesEffectAtTheStartAfterStop) {
    change(path("a0.csv"));
    click("StartLog");
    change(path("b0.csv"));
    feedDirect();
    EXPECT_EQ(contentOf(path("a0.csv")), lines(kDirectHeader, kDirectLine, 1));
    click("StopLog");
    EXPECT_EQ(logName(), path("b1.csv"));
    click("StartLog");
    feedDirect();
    EXPECT_EQ(contentOf(path("b1.csv")), lines(kDirectHeader, kDirectLine, 1));
    EXPECT_FALSE(QFileInfo::exists(path("b0.csv")));
}

TEST_F(TelemetryLog, navrixLinkLogsOneMotorAndLaterLinesFollowTheLink) {
    // A relayed frame has to come before Start, since the link in use at that moment decides which
    // header is written.
    port.feed(relayedTelemetry(1, 0x70));
    change(path("Run1.csv"));
    click("StartLog");
    port.feed(relayedTelemetry(1, 0x70));
    // The direct line brings 17 values under a header of 12 titles: each line takes the form of
    // its own frame, while the header stays as Start wrote it.
    feedDirect(); // the link changes to direct: no new header
    EXPECT_EQ(contentOf(path("Run1.csv")), kNavrixHeader + kRollLine + "\r\n" + kDirectLine + "\r\n");
}

TEST_F(TelemetryLog, debugColumnsWhileTheDebugWindowShows) {
    feedDirect();
    platform.setShiftHeld(true);
    clickWidget(control<QWidget>("Voltagetb"));
    ASSERT_TRUE(main->debugDisp().isVisible());
    change(path("Run1.csv"));
    click("StartLog"); // the window has had no data yet: the designed titles
    feedDirect();
    main->debugDisp().close();
    // Deferred deletions normally wait for the event loop, which does not run here. Sending them
    // by hand completes the close before the next frame, whose line must be without debug columns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    feedDirect();
    click("StopLog");
    EXPECT_EQ(contentOf(path("Run1.csv")), kDirectHeader.chopped(2) + ",Debug 1,Debug 2,Debug 3\r\n" +
                                               kDirectLine + ",6.0,$0504,14.0\r\n" + kDirectLine + "\r\n");

    clickWidget(control<QWidget>("Voltagetb"));
    // This frame gives the reopened window its data before Start, so the header takes the real
    // titles instead of the designed ones.
    feedDirect();
    click("StartLog");
    EXPECT_EQ(contentOf(path("Run2.csv")), kDirectHeader.chopped(2) + ",Gimbal Tilt,HSL Flags,Debug3\r\n")
        << "the titles of the current identifier";
}

TEST_F(TelemetryLog, aFileThatCannotBeOpenedIsReportedAndNothingIsLogged) {
    // The folder "gone" is never made, so opening the file fails; the last check shows that the
    // log does not create it either.
    change(path("gone/Run1.csv"));
    platform.answerBox(MsgResult::Ok);
    click("StartLog");
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Open"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error opening log file: ")));
    EXPECT_GT(boxes[0].text.size(), QStringLiteral("Error opening log file: ").size()) << "with the reason";
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(log().GetLoggingDataToFile());
    EXPECT_TRUE(control<QPushButton>("StopLog").isChecked());
    EXPECT_EQ(logName(), path("gone/Run1.csv")) << "nothing was logged: the name stays";
    feedDirect();
    EXPECT_FALSE(QFileInfo::exists(path("gone")));
}

TEST_F(TelemetryLog, aHeaderThatCannotBeWrittenIsReportedOnceAndNothingIsLogged) {
    change(path("Run1.csv"));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit none = old;
    // Opening a new file still succeeds under a limit of zero bytes, but the first write, the
    // header, fails. Only the soft limit is lowered, so the process may raise it again.
    none.rlim_cur = 0;
    // Going over the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
    // the write fails with EFBIG. It is therefore ignored before the limit is set and restored
    // after the limit is lifted.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &none);
    platform.answerBox(MsgResult::Ok);
    click("StartLog");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Open"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Error opening log file: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_FALSE(log().GetLoggingDataToFile());
    EXPECT_TRUE(control<QPushButton>("StopLog").isChecked());
    feedDirect();
    EXPECT_EQ(platform.boxes().size(), 1u) << "no second box from the next line";
    EXPECT_EQ(logName(), path("Run1.csv"));
}

TEST_F(TelemetryLog, aFailedWriteIsReportedOnceAndStopsLikeStop) {
    change(path("Run5.csv"));
    click("StartLog");
    feedDirect(2);
    const QByteArray kept = lines(kDirectHeader, kDirectLine, 2);
    ASSERT_EQ(contentOf(path("Run5.csv")), kept);

    // The file-size limit stops the next line part-way, as a full disk would; telemetry goes on being
    // dispatched while the box is open.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Ten bytes of the third line still fit, so the write fails part-way and leaves a fragment,
    // which must be cut off for the file to equal kept again.
    small.rlim_cur = static_cast<rlim_t>(kept.size() + 10);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    bool once = false;
    platform.duringBox = [&] {
        // Lets the body run for the first box only; a second box raised by the frames fed here
        // would otherwise call this again from within itself.
        if (std::exchange(once, true))
            return;
        clock.advance(1000); // the link tick lets frames be dispatched while the box is open
        feedDirect(3);
    };
    platform.answerBox(MsgResult::Ok);
    feedDirect();
    // The lambda holds references to locals of this test, so it must not outlive them.
    platform.duringBox = nullptr;
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Write"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("Error writing log file: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_FALSE(log().GetLoggingDataToFile());
    EXPECT_TRUE(control<QPushButton>("StopLog").isChecked());
    // 2 is no multiple of ten, so it can show only because the failure refreshes the counter as
    // Stop does. The name steps as well, unlike after a failed Start, so the next log spares the
    // lines already kept.
    EXPECT_EQ(counter(), QStringLiteral("2"));
    EXPECT_EQ(logName(), path("Run6.csv"));
    EXPECT_EQ(contentOf(path("Run5.csv")), kept) << "the file stays, ending with its last whole line";

    click("StartLog");
    feedDirect();
    EXPECT_EQ(contentOf(path("Run6.csv")), lines(kDirectHeader, kDirectLine, 1));
    EXPECT_EQ(contentOf(path("Run5.csv")), kept) << "not overwritten";
}

// Of the three frames, the second arrives after the window's own close and the third after its
// Close menu entry. Both must be in the file, so hiding the window by either way leaves the log
// running.
TEST_F(TelemetryLog, closingHidesTheWindowAndLoggingGoesOn) {
    feedDirect(); // the working windows come up, the log window with them
    ASSERT_TRUE(log().isVisible());
    change(path("Run1.csv"));
    click("StartLog");
    log().close();
    EXPECT_FALSE(log().isVisible());
    feedDirect();
    main->mnuDataLogging->trigger();
    EXPECT_TRUE(log().isVisible());
    log().findChild<QAction*>(QStringLiteral("mnuClose"))->trigger();
    EXPECT_FALSE(log().isVisible());
    feedDirect();
    EXPECT_EQ(contentOf(path("Run1.csv")), lines(kDirectHeader, kDirectLine, 2));
}

} // namespace
