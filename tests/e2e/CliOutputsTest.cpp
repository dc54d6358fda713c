// What qmt-cli leaves in its output files and on standard output when things go wrong: a port that
// cannot be opened, stays silent or goes away, a disk that is full or a file-size limit, an output that is
// its own input, a folder that takes no new files, a capture or tuning file that is not what it should be.
#include "BackupText.h"
#include "CliRun.h"
#include "LiveFrames.h"
#include "NoNewFiles.h"
#include "TestFiles.h"

#include "logging/TelemetryLogLine.h"
#include "tuning/RunText.h"
#include "tuning/TuningFile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QByteArray kEarlier = "an earlier file, which a failed run must leave as it was\r\n";

// Splits at LF and drops the empty piece after the last one, so "a\r\nb\r\n" gives "a\r" and
// "b\r". The CR stays on each line for the callers to check, a partial last line is kept as a
// line, and an empty log gives an empty list.
QList<QByteArray> linesOf(const QByteArray& log) {
    QList<QByteArray> all = log.split('\n');
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}

/// Every line of a log ends in CR LF and has the fields of its header.
void expectWholeLines(const QByteArray& log) {
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.endsWith("\r\n")) << "the log ends in a partial line: " << log.right(40).toStdString();
    const QList<QByteArray> all = linesOf(log);
    // The first line is the header, so its comma count is the measure for the rest. A line cut
    // inside a field near its end could still have all its commas; the CR check catches that one.
    for (const QByteArray& line : all) {
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
        EXPECT_EQ(line.count(','), all.first().count(',')) << line.toStdString();
    }
}

// Lowers the soft limit and keeps the hard one. A write that would pass the limit raises SIGXFSZ,
// which by default ends the process; the error "File too large" that the tests expect can come
// only where that signal is ignored or handled. It is passed to runCli() as a step for the tool's
// process.
void limitFileSize(rlim_t bytes) {
    rlimit small{};
    getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

QByteArray directCapture(int frames, int from = 0) {
    QByteArray bytes;
    for (int n = from; n < from + frames; ++n)
        bytes += changingTelemetry(n);
    return bytes;
}

// The mask keeps the second argument within 0 to 127, so frame 128 starts again at 0.
QByteArray navrixCapture(int frames) {
    QByteArray bytes;
    for (int n = 0; n < frames; ++n)
        bytes += relayedTelemetry(1, n & 0x7F);
    return bytes;
}

/// A small file system of its own, mounted for one test (only where the test may mount, as root), which
/// can be filled up to a few bytes.
class SmallDisk {
public:
    // A failed mount is no test failure: mounted() then stays false and the test skips itself. The
    // size is 262144 bytes, which is 64 of the 4096-byte pages that fill() writes.
    explicit SmallDisk(const QString& at) : m_at(at) {
        QDir().mkpath(at);
        m_mounted = ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=256k") == 0;
    }
    // The lazy unmount succeeds even if a file on the disk is still open. The disk is a local of
    // the test body, so it is gone before the fixture's temporary folder, which contains the mount
    // point, is removed.
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    /// Writes a filler file until at most `free` bytes are left.
    void fill(qint64 free) {
        // Unbuffered, so that every page reaches the file system at once and the next call of
        // available() counts it. With buffering the loop would test a stale figure.
        QFile filler(m_at + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        // Stops when no more than the wanted space is left, or at the first short or failed write.
        // With free at 8192 that leaves two pages at most; with 0 it goes on until the disk takes
        // nothing more.
        while (available() > free && filler.write(page) == page.size()) {
        }
    }
    // Free space as an unprivileged writer sees it, in units of f_frsize. The structure starts
    // zeroed, so a failed statvfs() reads as no space and ends the loop in fill().
    qint64 available() const {
        struct statvfs info {};
        ::statvfs(QFile::encodeName(m_at).constData(), &info);
        return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
    }

private:
    QString m_at;
    bool m_mounted = false;
};

class CliOutputs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Gives a path in the test's own folder without creating anything there.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The seconds are passed on as text, so a fraction such as "1.5" reaches the command line
    // unchanged.
    QStringList logArguments(const QString& port, const QString& output, const char* seconds) const {
        return {QStringLiteral("log"),       QStringLiteral("--port"),    port, QStringLiteral("-o"), output,
                QStringLiteral("--seconds"), QString::fromLatin1(seconds)};
    }

    // A new folder for each test, removed with its contents afterwards. Because it starts empty, a
    // test can compare the whole file list and so notice a leftover temporary or lock file.
    QTemporaryDir dir;
};

// --- log: the earlier file stays until the first telemetry message is in hand -------------------------

TEST_F(CliOutputs, logOnAPortThatCannotBeOpenedLeavesTheEarlierFile) {
    ASSERT_TRUE(writeFile(path("keep.csv"), kEarlier));
    // Nothing in the folder is called ttyUSB9, so opening the port fails before any telemetry can
    // be read.
    const CliRun run = runCli(logArguments(path("ttyUSB9"), path("keep.csv"), "2"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("cannot open ") + path("ttyUSB9")))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(path("keep.csv")), kEarlier);
    // The exact list matters as much as the contents: a temporary file left beside the log would
    // show up here.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.csv")});
}

TEST_F(CliOutputs, logOnAPortThatNeverSendsSaysNoTelemetryArrivedAndLeavesTheEarlierFile) {
    // The test holds the other end of this terminal and writes nothing to it, so the port opens
    // normally and the run ends by its one second passing.
    PtyPair line;
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(writeFile(path("keep.csv"), kEarlier));
    const CliRun run = runCli(logArguments(line.slavePath(), path("keep.csv"), "1"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(line.slavePath() + QStringLiteral(": no telemetry arrived")))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(path("keep.csv")), kEarlier);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.csv")});
}

// A header of the Navrix's twelve fields over a driver's seventeen would be a log no reader can trust.
TEST_F(CliOutputs, logWithNavrixOnADriverOfItsOwnFailsNamingWhatArrivedAndLeavesTheEarlierFile) {
    // This simulator runs without options and sends direct telemetry, while the command below
    // insists on the Navrix kind. The message has to name both kinds, so that the user learns
    // which option is wrong.
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    ASSERT_TRUE(writeFile(path("keep.csv"), kEarlier));
    const CliRun run =
        runCli(logArguments(sim.pty, path("keep.csv"), "3")
               << QStringLiteral("--navrix") << QStringLiteral("--axis") << QStringLiteral("roll"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(
        sim.pty +
        QStringLiteral(": direct telemetry arrived, not the Navrix telemetry that --navrix asks for")))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(path("keep.csv")), kEarlier);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.csv")});
}

TEST_F(CliOutputs, logThatCannotWriteItsFirstLineLeavesTheEarlierFile) {
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    ASSERT_TRUE(writeFile(path("keep.csv"), kEarlier));
    // Less than the header, more than the port's lock file: the log's first write fails, as on a disk
    // that is full at once.
    const CliRun run =
        runCli(logArguments(sim.pty, path("keep.csv"), "3"), kSlowStartMs, [] { limitFileSize(120); });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.contains(path("keep.csv") + QStringLiteral(": Error writing log file: File too large")))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(path("keep.csv")), kEarlier);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("keep.csv")});
}

TEST_F(CliOutputs, logOnADiskThatIsFullLeavesTheEarlierFile) {
    SmallDisk disk(path("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    const QString keep = path("disk") + QStringLiteral("/keep.csv");
    // The earlier file has to be written before the disk is filled, as there is no room for it
    // afterwards.
    ASSERT_TRUE(writeFile(keep, kEarlier));
    disk.fill(0);
    // Listed after the filling, so that the filler file is part of the expected list and only
    // something left by the tool makes a difference.
    const QStringList before = filesIn(path("disk"));
    const CliRun run = runCli(logArguments(sim.pty, keep, "3"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.contains(keep + QStringLiteral(": Error writing log file: No space left on device")))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(keep), kEarlier);
    EXPECT_EQ(filesIn(path("disk")), before);
}

// --- log: a write that fails part-way leaves whole lines ------------------------------------------------

TEST_F(CliOutputs, logStoppedByTheFileSizeLimitEndsWithItsLastWholeLine) {
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    // The log may run for 20 seconds but is expected to meet the limit of 3001 bytes first. Lines
    // written before that are worth keeping, so this run leaves its log, unlike one whose first
    // write fails.
    const CliRun run =
        runCli(logArguments(sim.pty, path("run.csv"), "20"), kSlowStartMs, [] { limitFileSize(3001); });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.contains(path("run.csv") + QStringLiteral(": Error writing log file: File too large")))
        << run.errors.toStdString();
    const QByteArray log = fileBytes(path("run.csv"));
    // At least eleven lines, the header and ten samples, show that the failure came part-way
    // through the log. Without this a log of the header alone would pass the checks below.
    EXPECT_GT(linesOf(log).size(), 10);
    EXPECT_LE(log.size(), 3001);
    expectWholeLines(log);
}

TEST_F(CliOutputs, logOnADiskThatFillsEndsWithItsLastWholeLine) {
    SmallDisk disk(path("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    // Leaves room for at most 8192 bytes, enough for the header and the first samples but too
    // little for a run of 20 seconds.
    disk.fill(8192);
    const QString log = path("disk") + QStringLiteral("/run.csv");
    const CliRun run = runCli(logArguments(sim.pty, log, "20"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.contains(log + QStringLiteral(": Error writing log file: No space left on device")))
        << run.errors.toStdString();
    // The file is read while the disk is still mounted; once the disk object is destroyed, its
    // contents are gone.
    EXPECT_GT(linesOf(fileBytes(log)).size(), 10);
    expectWholeLines(fileBytes(log));
}

// --- log: what the port held before the start, the time given, a port that goes ------------------------

TEST_F(CliOutputs, logStartsWithTheFirstMessageAfterTheStartNotWithWhatThePortHeld) {
    // The simulator's telemetry stops after a second; what it sent waits in the terminal.
    Simulator sim({QStringLiteral("--stop-after"), QStringLiteral("1")});
    ASSERT_TRUE(sim.ready());
    // Waits past the one second of telemetry, so that the simulator has fallen silent before the
    // log starts. Anything logged after this can only have come from the terminal's buffer.
    QThread::msleep(1500);
    const CliRun run = runCli(logArguments(sim.pty, path("run.csv"), "1.5"));
    EXPECT_EQ(run.exitCode, 1) << "logged what the port had buffered: "
                               << linesOf(fileBytes(path("run.csv"))).size() << " lines";
    EXPECT_TRUE(run.errors.contains(sim.pty + QStringLiteral(": no telemetry arrived")))
        << run.errors.toStdString();
    // No earlier file existed here, so this also shows that the output is not created while the
    // tool waits for a first message.
    EXPECT_FALSE(QFileInfo::exists(path("run.csv")));
}

TEST_F(CliOutputs, logRunsTheWholeTimeGiven) {
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    QStringList arguments = logArguments(sim.pty, path("run.csv"), "5");
    // Puts the time in the first field of a line, which is what the test reads back below.
    arguments << QStringLiteral("--time");
    // The longer limit leaves the five-second log ample time to start and finish.
    const CliRun run = runCli(arguments, 30000);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QList<QByteArray> all = linesOf(fileBytes(path("run.csv")));
    // More than two lines guarantee that the last one is a sample and not the header, whose first
    // field would convert to 0.
    ASSERT_GT(all.size(), 2);
    const double last = all.last().split(',').first().toDouble();
    // Telemetry comes every 10 ms; a timer that fired early ended at 4.76 s.
    EXPECT_GE(last, 4.95) << all.last().toStdString();
    EXPECT_LE(last, 5.0) << all.last().toStdString();
}

TEST_F(CliOutputs, aPortLostDuringTheLogIsNamedAsClosedOrUnpluggedAndTheLogStaysWhole) {
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    // Started as a child process instead of through runCli(), because the test has to act while
    // the tool is still logging. The 60 seconds asked for are far more than the 10 seconds waited
    // below, so the run cannot pass by simply reaching its end.
    ChildProcess cli(QStringLiteral(QMT_CLI_BINARY), logArguments(sim.pty, path("run.csv"), "60"));
    ASSERT_TRUE(cli.started());
    // Polls the growing log until it has 30 lines, so that the port is lost in the middle of a log
    // and not before its first line. The deadline keeps a tool that logs nothing from hanging the
    // test.
    for (QDeadlineTimer wait(kSlowStartMs);
         linesOf(fileBytes(path("run.csv"))).size() < 30 && !wait.hasExpired();)
        QThread::msleep(20);
    // Killed without warning, so the simulator gets no chance to end its telemetry in an orderly
    // way.
    sim.process->process().kill();
    ASSERT_TRUE(cli.process().waitForFinished(10000));
    EXPECT_EQ(cli.process().exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(cli.process().readAllStandardError());
    EXPECT_TRUE(errors.contains(sim.pty + QStringLiteral(": the port closed or was unplugged")))
        << errors.toStdString();
    // The loss is met while reading, so the wording for a failed write would mislead the user
    // about what happened.
    EXPECT_FALSE(errors.contains(QStringLiteral("writing to comms port"))) << errors.toStdString();
    expectWholeLines(fileBytes(path("run.csv")));
}

// --- write: the read-back compares every entry; a link lost after the memory went out -----------------

struct LastEntryCase {
    // Becomes the end of the test's name, so it has to consist of characters that are valid in an
    // identifier.
    const char* name;
    // Options for the simulator, which decide the entry it refuses to change.
    QStringList simulator;
    // Options for qmt-cli that have to match the kind of link the simulator plays.
    QStringList link;
    // The part of the error text that names the entry, its owner, and the values written and read.
    const char* differs;
};

class CliWriteReadBack : public CliOutputs, public ::testing::WithParamInterface<LastEntryCase> {};

TEST_P(CliWriteReadBack, aDriverThatKeepsOnlyTheLastEntryFailsNamingIt) {
    Simulator sim(GetParam().simulator);
    ASSERT_TRUE(sim.ready());
    // The tuned memory holds 0 in entries 29 and 59. Writing 7 there makes the kept 0 a
    // difference, and since these are the last entries of the two blocks of 30, a comparison that
    // stops one entry short would report success.
    std::vector<int> tuned = tunedMemory();
    tuned[29] = 7; // the last entry of each motor's block, which the driver keeps at 0
    tuned[59] = 7;
    // backupText() works out the checksum from the changed entries, so the file itself is valid.
    // Four lines of 16 hold all 64 entries.
    ASSERT_TRUE(writeFile(path("tuned.qmt"), backupText(tuned, 4)));
    const CliRun run = runCli(QStringList{QStringLiteral("write"), QStringLiteral("--port"), sim.pty} +
                              GetParam().link + QStringList{path("tuned.qmt")});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QString::fromLatin1(GetParam().differs))) << run.errors.toStdString();
}

// On the direct link the driver keeps entry 59, the end of motor 2's block. Over the Navrix it is
// entry 29, the end of motor 1's block, so both possible ends of the comparison are covered.
INSTANTIATE_TEST_SUITE_P(
    Links, CliWriteReadBack,
    ::testing::Values(
        LastEntryCase{"direct", {"--keep-entry", "59"}, {}, "entry 59 (Motor 2 unused): written 7, read 0"},
        LastEntryCase{"navrix",
                      {"--navrix", "--keep-entry", "29"},
                      {"--navrix", "--axis", "roll"},
                      "entry 29 (Motor 1 unused): written 7, read 0"}),
    [](const ::testing::TestParamInfo<LastEntryCase>& info) { return std::string(info.param.name); });

TEST_F(CliOutputs, aWriteWhoseLinkGoesAfterTheMemoryWentOutSaysTheDriverMayHoldIt) {
    Simulator sim({QStringLiteral("--dump-memory"), path("memory"), QStringLiteral("--close-mid-frame-after"),
                   QStringLiteral("0")});
    ASSERT_TRUE(sim.ready());
    const std::vector<int> tuned = tunedMemory();
    ASSERT_TRUE(writeFile(path("tuned.qmt"), backupText(tuned, 4)));
    const CliRun run =
        runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.pty, path("tuned.qmt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(sim.pty + QStringLiteral(": the port closed or was unplugged")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(
        QStringLiteral("the driver may hold the new memory; read it back with qmt-cli read")))
        << run.errors.toStdString();
    // The simulator's dump shows what the driver really received, independently of what the tool
    // reports.
    const QByteArray memory = fileBytes(path("memory"));
    // The dump is the two blocks of 30 entries without the checksum. Checking the size first keeps
    // the index below within bounds.
    ASSERT_EQ(memory.size(), 60);
    // Entry 2 is 0xD0, or 208. As a signed char it would compare as -48, hence the cast to an
    // unsigned byte.
    EXPECT_EQ(static_cast<quint8>(memory[2]), tuned[2]) << "the driver took the memory, as the message says";
}

// --- convert: an output that is not a file of its own; the header of the capture's telemetry ----------

struct RefusedOutput {
    const char* name;
    // Prepares the output and returns its path, or an empty string if the system would not create
    // it. The test stops on an empty string, so a link or pipe that could not be made is not
    // mistaken for a refusal by the tool.
    std::function<QString(const QString& folder, const QString& capture)> make;
};

class CliConvertRefuses : public CliOutputs, public ::testing::WithParamInterface<RefusedOutput> {};

TEST_P(CliConvertRefuses, anOutputThatIsNoFileOfItsOwnAsWrongUsageTouchingNothing) {
    const QByteArray capture = directCapture(50);
    ASSERT_TRUE(writeFile(path("c.bin"), capture));
    const QString output = GetParam().make(dir.path(), path("c.bin"));
    ASSERT_FALSE(output.isEmpty());
    const QFileInfo before(output);
    // Listed after the output has been prepared, so the link or pipe itself belongs to the
    // expected list.
    const QStringList filesBefore = filesIn(dir.path());
    const CliRun run = runCli({QStringLiteral("convert"), path("c.bin"), QStringLiteral("-o"), output});
    // Exit code 2 stands for wrong usage, as against 1 for a run that failed: the output is
    // refused as an argument.
    EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(output)) << run.errors.toStdString();
    // The capture is input and output at once in the link cases, so opening the output for writing
    // would have emptied it.
    EXPECT_EQ(fileBytes(path("c.bin")), capture);
    EXPECT_EQ(filesIn(dir.path()), filesBefore);
    const QFileInfo after(output);
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, CliConvertRefuses,
    ::testing::Values(
        RefusedOutput{"theCaptureItself", [](const QString&, const QString& capture) { return capture; }},
        RefusedOutput{"aLinkToTheCapture",
                      [](const QString& folder, const QString& capture) {
                          // The link's own name differs from the capture's, so comparing the two
                          // paths as text would not find that they are one file.
                          const QString link = folder + QStringLiteral("/link.csv");
                          return QFile::link(capture, link) ? link : QString();
                      }},
        RefusedOutput{"aHardLinkToTheCapture",
                      [](const QString& folder, const QString& capture) {
                          // A hard link is a second name of equal standing: following links leads
                          // nowhere, and only the identity of the file itself shows that it is the
                          // capture.
                          const QString link = folder + QStringLiteral("/hard.csv");
                          return ::link(QFile::encodeName(capture).constData(),
                                        QFile::encodeName(link).constData()) == 0
                                     ? link
                                     : QString();
                      }},
        RefusedOutput{"aPipe",
                      [](const QString& folder, const QString&) {
                          // Opening a pipe for writing normally blocks until something reads from
                          // it, and nothing does here, so a tool that tried it could hang instead
                          // of failing.
                          const QString fifo = folder + QStringLiteral("/fifo.csv");
                          return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 ? fifo : QString();
                      }},
        RefusedOutput{"aDevice", [](const QString&, const QString&) { return QStringLiteral("/dev/null"); }},
        RefusedOutput{"aFolder", [](const QString& folder, const QString&) { return folder; }}),
    [](const ::testing::TestParamInfo<RefusedOutput>& info) { return std::string(info.param.name); });

TEST_F(CliOutputs, convertWritesTheHeaderOfTheCapturesOwnTelemetry) {
    struct Case {
        QByteArray capture;
        QStringList insist;
        bool viaNavrix;
    };
    // Each kind of capture is converted twice, once with the kind left to be detected and once
    // with the option that asks for it. Both ways have to give the same header.
    for (const Case& c : {Case{directCapture(20), {}, false}, Case{navrixCapture(20), {}, true},
                          Case{directCapture(20), {QStringLiteral("--direct")}, false},
                          Case{navrixCapture(20), {QStringLiteral("--navrix")}, true}}) {
        ASSERT_TRUE(writeFile(path("c.bin"), c.capture));
        // Removes the result of the case before, so that a conversion that writes nothing cannot
        // pass on an older file.
        QFile::remove(path("c.csv"));
        const CliRun run = runCli(
            QStringList{QStringLiteral("convert"), path("c.bin"), QStringLiteral("-o"), path("c.csv")} +
            c.insist);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QList<QByteArray> all = linesOf(fileBytes(path("c.csv")));
        // The header and one line for each of the 20 messages. Being an assertion, it also
        // protects the calls of first() and last() below.
        ASSERT_EQ(all.size(), 21);
        // linesOf() took the LF away but left the CR, so one LF restores the header line as it
        // stands in the file.
        EXPECT_EQ(all.first() + '\n', TelemetryLogLine::fileTitles(c.viaNavrix, nullptr).toLatin1());
        EXPECT_EQ(all.last().count(','), all.first().count(',')) << all.last().toStdString();
    }
}

TEST_F(CliOutputs, convertRefusesTelemetryOfTheOtherKindNamingItAndWritesNoFile) {
    struct Case {
        const char* name;
        QByteArray capture;
        QStringList insist;
        const char* says;
    };
    // Messages are counted from 1: after 20 direct ones the first stranger is number 21, and after
    // 3 from the Navrix it is number 4. The last two cases hold one kind throughout but ask for
    // the other.
    for (const Case& c :
         {Case{"mixed",
               directCapture(20) + navrixCapture(5),
               {},
               "telemetry message 21 is Navrix telemetry in a capture of direct telemetry"},
          Case{"mixedTheOtherWay",
               navrixCapture(3) + directCapture(5),
               {},
               "telemetry message 4 is direct telemetry in a capture of Navrix telemetry"},
          Case{"navrixAskedOfADirectCapture",
               directCapture(20),
               {QStringLiteral("--navrix")},
               "the capture holds direct telemetry, not the Navrix telemetry that --navrix asks for"},
          Case{"directAskedOfANavrixCapture",
               navrixCapture(20),
               {QStringLiteral("--direct")},
               "the capture holds Navrix telemetry, not the direct telemetry that --direct asks for"}}) {
        ASSERT_TRUE(writeFile(path("c.bin"), c.capture));
        const CliRun run = runCli(
            QStringList{QStringLiteral("convert"), path("c.bin"), QStringLiteral("-o"), path("c.csv")} +
            c.insist);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.errors.contains(path("c.bin") + QStringLiteral(": ") + QLatin1String(c.says)))
            << c.name << ": " << run.errors.toStdString();
        // In the mixed cases good messages come before the stranger, and even then no partial
        // output may remain. No case creates the file, so nothing has to be removed between them.
        EXPECT_FALSE(QFileInfo::exists(path("c.csv"))) << c.name;
    }
}

TEST_F(CliOutputs, convertOfACaptureWithoutTelemetryFailsAndWritesNoFile) {
    QByteArray garbage;
    // The mask limits the bytes to 0 to 63, below the 0x5A (90) that begins a frame. For i = 9, 9
    // x 7 + 3 = 66 becomes 2.
    for (int i = 0; i < 5000; ++i)
        garbage += char((i * 7 + 3) & 0x3F); // never the sync byte
    // An empty capture and one full of bytes without a frame have to end alike, with the same
    // message and no output.
    for (const QByteArray& capture : {QByteArray(), garbage}) {
        ASSERT_TRUE(writeFile(path("c.bin"), capture));
        const CliRun run =
            runCli({QStringLiteral("convert"), path("c.bin"), QStringLiteral("-o"), path("c.csv")});
        EXPECT_EQ(run.exitCode, 1) << capture.size();
        EXPECT_TRUE(run.errors.contains(path("c.bin") + QStringLiteral(": no telemetry in the capture")))
            << run.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("c.csv")));
    }
}

// --- a folder that takes no new files -------------------------------------------------------------------

TEST_F(CliOutputs, readIntoAFolderThatTakesNoNewFilesFailsAndLeavesTheEarlierBackup) {
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("closed")));
    const QString backup = path("closed") + QStringLiteral("/pitch.qmt");
    // Written before the folder is closed, since the folder takes no new file after that.
    ASSERT_TRUE(writeFile(backup, kEarlier));
    const NoNewFiles closed(path("closed"));
    ASSERT_TRUE(closed.binds());
    const CliRun run =
        runCli({QStringLiteral("read"), QStringLiteral("--port"), sim.pty, QStringLiteral("-o"), backup},
               kSlowStartMs, [] { NoNewFiles::closeForChildren(); });
    // The earlier backup is already there, yet the run has to fail: it may not fall back on
    // writing over that file in place, where an interrupted save would cost the user the old
    // backup.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.contains(backup + QStringLiteral(": Error writing backup file: Permission denied")))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(backup), kEarlier);
    EXPECT_EQ(filesIn(path("closed")), QStringList{QStringLiteral("pitch.qmt")});
}

// --- standard output ------------------------------------------------------------------------------------

TEST_F(CliOutputs, everyCommandThatCannotWriteItsStandardOutputFails) {
    // stats gets a valid tuning file, so that standard output is the one thing that can go wrong
    // for it.
    QFile tuning(path("run.qtf"));
    ASSERT_TRUE(tuning.open(QIODevice::WriteOnly));
    TraceStore store;
    store.TraceLength = 100;
    ASSERT_TRUE(TuningFile::write(tuning, store, {}).ok());
    // Closing flushes the file, so the tool does not meet a truncated one.
    tuning.close();
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("stats"), path("run.qtf")}, QStringList{QStringLiteral("--help")},
          QStringList{QStringLiteral("--version")},
          QStringList{QStringLiteral("convert"), QStringLiteral("--help")}}) {
        // /dev/full opens normally and answers writes with "No space left on device". Short output
        // may sit in a buffer until it is flushed, so the tool has to notice a failing flush as
        // well, even for a line as short as the version.
        const CliRun run = runCli(arguments, kSlowStartMs, {}, QStringLiteral("/dev/full"));
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(
            run.errors.contains(QStringLiteral("Error writing to standard output: No space left on device")))
            << run.errors.toStdString();
    }
}

// --- stats: tuning files only ---------------------------------------------------------------------------

TEST_F(CliOutputs, statsOfGoodAndCorruptFilesPrintsTheGoodRowsAndNamesEachBadFileByItsLine) {
    {
        // The inner block ends the life of this file object, which closes and flushes the file
        // before its bytes are read back below.
        QFile good(path("good.qtf"));
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        auto store = std::make_unique<TraceStore>();
        store->TraceLength = 200;
        ASSERT_TRUE(TuningFile::write(good, *store, {150, 20, 2.5, 80, 1, 3, 100}).ok());
    }
    QByteArray oneField = fileBytes(path("good.qtf"));
    oneField.replace("0.00,0.00\r\n0.00,0.00\r\n", "0.00,0.00\r\n0.00\r\n"); // line 4 loses a field
    ASSERT_TRUE(writeFile(path("one-field.qtf"), oneField));
    ASSERT_TRUE(writeFile(path("backup.qmt"), backupText(tunedMemory(), 4)));
    QByteArray noise;
    // Since 37 is odd, any 256 successive bytes take all 256 values, line feeds included. The
    // first line feed is at i = 83, where 83 x 37 + 11 = 3082 leaves 10, so the noise does have a
    // first line to be refused.
    for (int i = 0; i < 4000; ++i)
        noise += char((i * 37 + 11) & 0xFF);
    ASSERT_TRUE(writeFile(path("noise.qtf"), noise));

    QElapsedTimer clock;
    clock.start();
    // The good file is named first and last, with the bad ones between, to show that a bad file
    // does not end the run. /dev/zero supplies bytes without end and without a line feed, so it
    // can be refused only by a limit on a line's length.
    const CliRun run =
        runCli({QStringLiteral("stats"), path("good.qtf"), path("one-field.qtf"), path("backup.qmt"),
                path("noise.qtf"), QStringLiteral("/dev/zero"), path("good.qtf")});
    ASSERT_TRUE(run.finished) << "stats read /dev/zero for ever";
    // One bad file is enough for exit code 1, although the good rows are still printed.
    EXPECT_EQ(run.exitCode, 1);
    const QList<QByteArray> rows = linesOf(run.output);
    // The header and the good file twice: bad files leave no row behind, not even an empty one.
    ASSERT_EQ(rows.size(), 3) << run.output.toStdString();
    EXPECT_EQ(rows[0], RunText::csvHeader().toUtf8());
    // 150 is the first of the gains saved with the file and returns as the first value after the
    // path.
    EXPECT_TRUE(rows[1].startsWith(path("good.qtf").toUtf8() + ",150.00,")) << rows[1].toStdString();
    EXPECT_EQ(rows[2], rows[1]);
    // The reason is left open for the noise, where just the line number is expected; the other
    // three have to give theirs in full.
    for (const auto& [file, says] : std::initializer_list<std::pair<QString, QString>>{
             {path("one-field.qtf"),
              QStringLiteral("line 4: a sample line holds 2 numbers, this line 1 fields")},
             {path("backup.qmt"), QStringLiteral("line 1: not the header of a tuning file")},
             {path("noise.qtf"), QStringLiteral("line 1: ")},
             {QStringLiteral("/dev/zero"), QStringLiteral("line 1: longer than any line of a tuning file")}})
        EXPECT_TRUE(run.errors.contains(file + QStringLiteral(": Error reading file: ") + says))
            << file.toStdString() << "\n"
            << run.errors.toStdString();
}

} // namespace
