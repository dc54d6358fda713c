// qmt-cli against qmt-sim over a pseudo-terminal, and on input it must refuse.
#include "BackupText.h"
#include "CliRun.h"
#include "TestFiles.h"

#include "tuning/RunText.h"
#include "tuning/TuningFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace {

// Gives each test that uses it a fresh temporary folder, removed with the fixture object. The
// tests put a backup, capture or trace there, run qmt-cli to its end, often against a simulator or
// a bare pseudo-terminal, and then check its exit code, its messages and the bytes it left behind.
// Simulators and child processes are locals of the test body, so they are gone before the folder
// is deleted.
class Cli : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with paths
    // into a folder that was not created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Builds the name only and creates nothing, so a test can also use it for a file or device
    // that must not exist. Names are read as Latin-1.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

/// The good telemetry frames in a stream, found by the frame format alone: a sync byte 0x5A, the length
/// L, then L - 1 bytes of which the last is the sum of the others (or 255 minus it).
int goodTelemetryFrames(const QByteArray& stream) {
    // A frame takes 1 + L bytes: the sync byte at index at, L at at + 1, the type at at + 2 and
    // the check byte at at + L. The request 5A 03 70 73 has L = 3, type 0x70 and check 0x73 = 0x03
    // + 0x70.
    int count = 0;
    for (qsizetype at = 0; at < stream.size();) {
        // A sync byte that is the very last byte has no length after it and is passed over like
        // noise, which also keeps the read of at + 1 inside the stream.
        if (static_cast<quint8>(stream[at]) != 0x5A || at + 1 >= stream.size()) {
            ++at;
            continue;
        }
        const int length = static_cast<quint8>(stream[at + 1]);
        // Three is the least length that holds the length byte, a type and a check. Stepping over
        // both bytes cannot lose a frame start, since a value below 3 is not 0x5A.
        if (length < 3) {
            at += 2;
            continue;
        }
        // The last byte of the frame is at index at + length, so that index has to exist before
        // the sum and the check are read.
        if (at + length >= stream.size())
            break; // cut short at the end
        int sum = 0;
        // The sum starts at the length byte and stops before the check byte; the sync byte is not
        // part of it.
        for (int i = 0; i < length - 1; ++i)
            sum += static_cast<quint8>(stream[at + 1 + i]);
        const int check = static_cast<quint8>(stream[at + length]);
        const int type = static_cast<quint8>(stream[at + 2]);
        // Both forms of the check pass: for a sum of 115 the byte may be 115 or 140, as 255 - 140
        // = 115. Sound frames of types other than 121 and 122 are stepped over without being
        // counted.
        if ((check == sum % 256 || 255 - check == sum % 256) && (type == 121 || type == 122))
            ++count;
        // The whole frame is skipped even when its check fails, so a 0x5A inside a corrupted frame
        // is not taken for a new start.
        at += 1 + length;
    }
    return count;
}

// Splits at line feeds and keeps the carriage returns, so "a\r\nb\r\n" gives "a\r" and "b\r". The
// empty piece after a final line feed is dropped, and empty input gives an empty list. A last line
// without its line feed still counts as a line.
QList<QByteArray> lines(const QByteArray& log) {
    QList<QByteArray> all = log.split('\n');
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}

// The simulator mirrors its memory into a file, which is compared byte by byte with the values the
// backup was made from. A zero exit code alone would not show that the right entries were written.
TEST_F(Cli, writeLeavesTheDriversMemoryEqualToTheFile) {
    Simulator sim({QStringLiteral("--dump-memory"), path("memory")});
    ASSERT_TRUE(sim.ready());
    const std::vector<int> tuned = tunedMemory();
    ASSERT_TRUE(writeFile(path("tuned.qmt"), backupText(tuned, 4)));

    const CliRun run =
        runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.pty, path("tuned.qmt")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray memory = fileBytes(path("memory"));
    // Has to be fatal, since the loop below indexes all 60 bytes.
    ASSERT_EQ(memory.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(static_cast<quint8>(memory[i]), tuned[static_cast<std::size_t>(i)]) << "entry " << i;
}

// The dump holds 180 bytes, with the Tilt driver in the first 60 and the Roll driver from 60 on.
// Motor 2 is entries 30 to 59 of the file and must land in bytes 60 to 89, so file entry 30 goes
// to byte 60. The bytes on both sides must stay as they were.
TEST_F(Cli, writeThroughTheNavrixTakesTheMotorOfTheAxisIntoThatDriver) {
    Simulator sim({QStringLiteral("--navrix"), QStringLiteral("--dump-memory"), path("memory")});
    ASSERT_TRUE(sim.ready());
    // Taken before the write, as the two comparisons at the end need the untouched memory.
    const QByteArray before = fileBytes(path("memory"));
    ASSERT_EQ(before.size(), 180);
    const std::vector<int> tuned = tunedMemory(); // motor 2 drives Roll
    ASSERT_TRUE(writeFile(path("tuned.qmt"), backupText(tuned, 4)));

    const CliRun run =
        runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.pty, QStringLiteral("--navrix"),
                QStringLiteral("--axis"), QStringLiteral("roll"), path("tuned.qmt")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray memory = fileBytes(path("memory"));
    ASSERT_EQ(memory.size(), 180);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(static_cast<quint8>(memory[60 + i]), tuned[static_cast<std::size_t>(30 + i)])
            << "entry " << i;
    EXPECT_EQ(memory.left(60), before.left(60)) << "the Tilt driver was written";
    EXPECT_EQ(memory.mid(90), before.mid(90)) << "more than the Roll driver's first block was written";
}

// With writes refused, the command can only fail by comparing what it sent with what the driver
// holds. The message must give the entry, its name and both values, and the port must be named
// too.
TEST_F(Cli, writeToADriverThatKeepsItsMemoryFailsNamingTheFirstEntryThatDiffers) {
    Simulator sim({QStringLiteral("--refuse-writes")});
    ASSERT_TRUE(sim.ready());
    ASSERT_TRUE(writeFile(path("tuned.qmt"), backupText(tunedMemory(), 4)));
    const CliRun run =
        runCli({QStringLiteral("write"), QStringLiteral("--port"), sim.pty, path("tuned.qmt")});
    EXPECT_EQ(run.exitCode, 1);
    // The driver keeps a debug identifier of 0 where the file has 2.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("entry 0 (Motor 1 DebugID): written 2, read 0")))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(sim.pty));
}

TEST_F(Cli, threeSecondLogHoldsOneLineForEachGoodTelemetryFrameOfTheRecord) {
    // Through the Navrix the telemetry starts with the log's axis selection, so the record holds only what
    // came after the start; it stops before the log does, so the record holds nothing the log could not
    // have heard.
    Simulator sim({QStringLiteral("--navrix"), QStringLiteral("--record"), path("record"),
                   QStringLiteral("--stop-after"), QStringLiteral("2.5"), QStringLiteral("--corrupt-every"),
                   QStringLiteral("7"), QStringLiteral("--garbage")});
    ASSERT_TRUE(sim.ready());
    const CliRun run =
        runCli({QStringLiteral("log"), QStringLiteral("--port"), sim.pty, QStringLiteral("--navrix"),
                QStringLiteral("--axis"), QStringLiteral("roll"), QStringLiteral("-o"), path("run.csv"),
                QStringLiteral("--seconds"), QStringLiteral("3"), QStringLiteral("--time")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray log = fileBytes(path("run.csv"));
    const QList<QByteArray> all = lines(log);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(),
              QByteArray("Time,Axis,AxisID,AxisAngle,AxisRate,AxisError,Pcomp,Icomp,Dcomp,ExtGain%,"
                         "ElecAngle,Power%,Voltage\r"));
    // The expected count comes from the bytes the simulator recorded, counted by this file's own
    // frame scan, so it does not lean on the parser under test.
    const int frames = goodTelemetryFrames(fileBytes(path("record")));
    // Without a lower bound, an empty record and a log with nothing but a header would agree at
    // zero.
    EXPECT_GT(frames, 20);
    EXPECT_EQ(all.size() - 1, frames);
    double previous = 0;
    // Seconds with exactly three decimals, such as 0.125. Time is the first column, so the
    // carriage return at the end of the line does not get into the match.
    const QRegularExpression time(QStringLiteral("^\\d+\\.\\d{3}$"));
    for (qsizetype i = 1; i < all.size(); ++i) {
        const QList<QByteArray> fields = all[i].split(',');
        ASSERT_EQ(fields.size(), 13) << all[i].toStdString();
        ASSERT_TRUE(all[i].endsWith('\r'));
        ASSERT_TRUE(time.match(QString::fromLatin1(fields[0])).hasMatch()) << fields[0].toStdString();
        const double t = fields[0].toDouble();
        // Equal times are allowed, because two frames may fall into the same millisecond.
        EXPECT_GE(t, previous);
        EXPECT_LE(t, 3.0);
        previous = t;
    }
}

// Uses ChildProcess instead of runCli, which blocks until the command ends and so leaves no chance
// to send a signal while the log is running.
TEST_F(Cli, sigtermEndsTheLogWithEveryLineWhole) {
    Simulator sim({});
    ASSERT_TRUE(sim.ready());
    ChildProcess cli(QStringLiteral(QMT_CLI_BINARY), {QStringLiteral("log"), QStringLiteral("--port"),
                                                      sim.pty, QStringLiteral("-o"), path("run.csv")});
    ASSERT_TRUE(cli.started());
    // Waits until the file shows 30 lines, header included, so the signal arrives in the middle of
    // logging. The wait is bounded by kSlowStartMs of sleeping; if it runs out, the line count
    // below fails.
    for (int waited = 0; lines(fileBytes(path("run.csv"))).size() < 30 && waited < kSlowStartMs; waited += 20)
        QThread::msleep(20);
    cli.process().terminate();
    ASSERT_TRUE(cli.process().waitForFinished(5000));
    // A process killed by the signal itself would be reported as a crash exit, so a normal exit
    // shows that the command handled SIGTERM and finished on its own.
    EXPECT_EQ(cli.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.process().exitCode(), 0) << cli.process().readAllStandardError().toStdString();
    const QByteArray log = fileBytes(path("run.csv"));
    EXPECT_TRUE(log.endsWith("\r\n"));
    const QList<QByteArray> all = lines(log);
    EXPECT_GE(all.size(), 30);
    // On a direct link without --time a line has 17 fields and thus 16 commas, the header
    // included. A line cut off in the middle would have fewer.
    for (const QByteArray& line : all)
        EXPECT_EQ(line.count(','), 16) << line.toStdString();
}

// The device path lies in the fresh folder, so it cannot exist on the machine running the test.
// The folder must still be empty afterwards; filesIn also lists hidden files, so a leftover
// temporary output would show up.
TEST_F(Cli, aDeviceThatDoesNotExistIsNamedWithTheSystemsReason) {
    const QString device = path("ttyUSB9");
    const CliRun run = runCli(
        {QStringLiteral("read"), QStringLiteral("--port"), device, QStringLiteral("-o"), path("a.qmt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(device)) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("No such file or directory"))) << run.errors.toStdString();
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(Cli, aPortThatNeverAnswersTimesOutAfterTheReadRequest) {
    PtyPair line; // nothing answers on the other end
    ASSERT_TRUE(line.ok());
    const CliRun run = runCli({QStringLiteral("read"), QStringLiteral("--port"), line.slavePath(),
                               QStringLiteral("-o"), path("a.qmt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(line.slavePath() + QStringLiteral(": Timed out")))
        << run.errors.toStdString();
    // Read after the command has ended, from what waited on the other end. The four bytes are
    // sync, length 3, type 0x70 and the sum 0x73.
    EXPECT_EQ(line.readFor(100), QByteArray("\x5A\x03\x70\x73", 4)) << "not the window's read request";
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST_F(Cli, aCorruptBackupFileIsRefusedNamingItsLine) {
    QByteArray text = backupText(tunedMemory(), 4);
    // Lines are 36 bytes long with their ending, so 2 * 36 skips two of them and byte 33 of the
    // third is index 105 of the file.
    text[2 * 36 + 33] = '#'; // the second data line, the file's third, loses its closing "*"
    ASSERT_TRUE(writeFile(path("bad.qmt"), text));
    PtyPair line;
    ASSERT_TRUE(line.ok());
    const CliRun run =
        runCli({QStringLiteral("write"), QStringLiteral("--port"), line.slavePath(), path("bad.qmt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        run.errors.contains(path("bad.qmt") + QStringLiteral(": Error reading file: Invalid data format on "
                                                             "input line 3")))
        << run.errors.toStdString();
    // The file has to be checked in full before anything is sent, otherwise a bad backup could
    // leave a driver half written.
    EXPECT_TRUE(line.readFor(200).isEmpty()) << "something was sent for a file that was refused";
}

// Builds a frame of 49 bytes: the sync byte, the length 48, the type 121, 45 filler bytes that
// vary with n, and the sum of the 48 - 1 bytes after the sync byte. For n = 0 the sum is 385, so
// the check byte is 385 - 256 = 129.
QByteArray directTelemetryFrame(int n) {
    QByteArray frame("\x5A", 1);
    QByteArray body;
    body += char(48);
    body += char(121);
    for (int i = 2; i < 47; ++i)
        body += char((n * 7 + i * 13) & 0xFF);
    int sum = 0;
    for (const char c : body)
        sum += static_cast<quint8>(c);
    body += char(sum & 0xFF);
    return frame + body;
}

TEST_F(Cli, aTruncatedCaptureConvertsItsWholeFramesAndSaysWhereItEnds) {
    QByteArray capture;
    for (int n = 0; n < 20; ++n)
        capture += directTelemetryFrame(n);
    // 30 of 49 bytes, enough for the length to be read but not for the frame to be complete.
    capture += directTelemetryFrame(20).left(30);
    ASSERT_TRUE(writeFile(path("cut.bin"), capture));
    const CliRun run =
        runCli({QStringLiteral("convert"), path("cut.bin"), QStringLiteral("-o"), path("cut.csv")});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(path("cut.bin") + QStringLiteral(": the capture ends inside a frame")))
        << run.errors.toStdString();
    // The header and the 20 whole frames; the cut frame gives a message but no row, and the exit
    // code stays 0.
    EXPECT_EQ(lines(fileBytes(path("cut.csv"))).size(), 1 + 20);
}

// Covers two failures: an output folder that does not exist, and a write that fails partway. The
// capture has 2000 frames so that the log outgrows the size limit set below.
TEST_F(Cli, anOutputThatCannotBeWrittenLeavesNoFileAndAnEarlierOneAsItWas) {
    QByteArray capture;
    for (int n = 0; n < 2000; ++n)
        capture += directTelemetryFrame(n);
    ASSERT_TRUE(writeFile(path("capture.bin"), capture));

    const QString missing = path("no-such-folder") + QStringLiteral("/run.csv");
    CliRun run = runCli({QStringLiteral("convert"), path("capture.bin"), QStringLiteral("-o"), missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(missing)) << run.errors.toStdString();

    // A disk that fills up in the middle of the log.
    ASSERT_TRUE(writeFile(path("run.csv"), "earlier\r\n"));
    // Taken after run.csv and the capture exist, so the comparison at the end finds any extra
    // file, such as a partial output under another name.
    const QStringList before = filesIn(dir.path());
    run = runCli({QStringLiteral("convert"), path("capture.bin"), QStringLiteral("-o"), path("run.csv")},
                 kSlowStartMs, [] {
                     // Runs in the child alone, so the test process keeps its own limit. Reading
                     // the limit first preserves the hard value; lowering only the soft one needs
                     // no privilege.
                     rlimit small{};
                     getrlimit(RLIMIT_FSIZE, &small);
                     small.rlim_cur = 20000;
                     setrlimit(RLIMIT_FSIZE, &small);
                 });
    // Going past the limit raises SIGXFSZ, which ends a process by default. runCli would then give
    // -1, so a 1 shows that the command survived and reported the failed write.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(path("run.csv") + QStringLiteral(": Error writing log file: ")))
        << run.errors.toStdString();
    EXPECT_EQ(fileBytes(path("run.csv")), QByteArray("earlier\r\n"));
    EXPECT_EQ(filesIn(dir.path()), before);
}

// A tuning file of a step of 5 degrees at 0.5 s followed by a second-order recovery of the given damping
// at 3 Hz, or of a flat error when damping is 0.
void writeStepTrace(const QString& path, double damping, double p) {
    // Samples are 10 ms apart and the step falls on sample 50, that is 0.5 s. The loop includes
    // TraceLength, so 401 samples are filled.
    auto store = std::make_unique<TraceStore>();
    store->TraceLength = 400;
    const double wn = 2 * M_PI * 3;
    for (int i = 0; i <= store->TraceLength; ++i) {
        const double t = (i - 50) * 0.01;
        double error = 0;
        if (damping > 0 && i >= 50) {
            // Holds only for a damping below 1; at 1 the root is zero and the division below
            // fails.
            const double wd = wn * std::sqrt(1 - damping * damping);
            const double y =
                1 - std::exp(-damping * wn * t) *
                        (std::cos(wd * t) + damping / std::sqrt(1 - damping * damping) * std::sin(wd * t));
            // At the step y is 0, so the error jumps to 5 degrees, then falls towards 0 and swings
            // below it by the overshoot.
            error = 5 * (1 - y);
        }
        store->TraceError[static_cast<std::size_t>(i)] = static_cast<float>(error);
        store->TraceRate[static_cast<std::size_t>(i)] = 0;
    }
    QFile file(path);
    // The ASSERT macros need a function that returns void, and a failure here leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    WorkingGains gains;
    gains.P = p;
    gains.G = 100;
    ASSERT_TRUE(TuningFile::write(file, *store, gains).ok());
}

// The missing file comes last and makes the exit code 1, yet the three readable files must still
// get their rows, in the order of the arguments.
TEST_F(Cli, statsPrintsAHeaderAndOneRowOfGainsAndFiguresPerTuningFile) {
    writeStepTrace(path("calm.qtf"), 0.7, 100);
    writeStepTrace(path("lively.qtf"), 0.3, 400);
    writeStepTrace(path("flat.qtf"), 0, 100);
    const CliRun run = runCli({QStringLiteral("stats"), path("calm.qtf"), path("lively.qtf"),
                               path("flat.qtf"), path("missing.qtf")});
    EXPECT_EQ(run.exitCode, 1) << "a file that cannot be read fails the run";
    EXPECT_TRUE(run.errors.contains(path("missing.qtf"))) << run.errors.toStdString();
    const QList<QByteArray> rows = lines(run.output);
    ASSERT_EQ(rows.size(), 4) << run.output.toStdString();
    EXPECT_EQ(rows[0], RunText::csvHeader().toLatin1());
    const QList<QByteArray> header = rows[0].split(',');
    // Finds a column by its header name, so the checks do not depend on column order. A name that
    // is not in the header gives index -1, for which value() returns an empty field.
    const auto field = [&](int row, const char* name) {
        return rows[row].split(',').value(header.indexOf(name));
    };
    EXPECT_EQ(field(1, "File"), path("calm.qtf").toUtf8());
    EXPECT_EQ(field(2, "P").toDouble(), 400);
    EXPECT_NEAR(field(1, "StepDeg").toDouble(), 5, 0.01);
    // The overshoot of a second-order response: exp(-zeta pi / sqrt(1 - zeta^2)).
    EXPECT_NEAR(field(1, "OvershootPct").toDouble(), 4.6, 0.5);
    EXPECT_NEAR(field(2, "OvershootPct").toDouble(), 37.2, 1.0);
    EXPECT_TRUE(field(3, "StepDeg").isEmpty())
        << "a flat trace has no step, not zeros: " << rows[3].toStdString();
    EXPECT_TRUE(field(3, "OvershootPct").isEmpty());
}

// A 10 s trace of the tuning drive: steps of 5, -10, 10, ... degrees every 2 s, answered by a second-order
// recovery at 2 Hz of damping 0.4, written at the given interval.
void writeDriveTrace(const QString& path, double sampleMs) {
    auto store = std::make_unique<TraceStore>();
    store->TraceLength = 1000;
    const double zeta = 0.4;
    const double wn = 2 * M_PI * 2;
    const double wd = wn * std::sqrt(1 - zeta * zeta);
    double setpoint = 0;
    // Steps start at samples 100, 300, 500, 700 and 900, five in all. The setpoint goes 0, 5, -5,
    // 5, -5, 5, so the first step is 5 degrees and the later ones are 10 in alternating
    // directions.
    for (int step = 100, n = 0; step < 1001; step += 200, ++n) {
        const double next = n % 2 == 0 ? 5 : -5;
        for (int i = step; i <= store->TraceLength; ++i) {
            const double t = (i - step) * 0.01;
            const double y =
                1 - std::exp(-zeta * wn * t) *
                        (std::cos(wd * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * t));
            // Responses are added up, each step contributing from its own start to the end of the
            // trace. After 2 s the decay is about exp(-10), under a thousandth of a degree for a
            // step of 10, so the next step starts from a steady level.
            store->TraceError[static_cast<std::size_t>(i)] += static_cast<float>((next - setpoint) * (1 - y));
        }
        setpoint = next;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The interval only labels the samples, which are computed 10 ms apart whatever it is. A file
    // written with 4 therefore shows the same curve 2.5 times as fast.
    ASSERT_TRUE(TuningFile::write(file, *store, WorkingGains{}, sampleMs).ok());
}

TEST_F(Cli, statsGivesTheMediansOfEveryStepWithTheirCountAndSpreadAtTheFilesOwnInterval) {
    writeDriveTrace(path("drive.qtf"), 10.0);
    writeDriveTrace(path("fast.qtf"), 4.0);
    const CliRun run = runCli({QStringLiteral("stats"), path("drive.qtf"), path("fast.qtf")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QList<QByteArray> rows = lines(run.output);
    ASSERT_EQ(rows.size(), 3);
    const QList<QByteArray> header = rows[0].split(',');
    const auto field = [&](int row, const char* name) {
        return rows[row].split(',').value(header.indexOf(name)).toDouble();
    };
    EXPECT_EQ(field(1, "Steps"), 5) << "each from a steady level: " << rows[1].toStdString();
    // For a damping of 0.4, exp(-0.4 pi / sqrt(1 - 0.16)) is 0.254.
    EXPECT_NEAR(field(1, "OvershootPct"), 25.4, 1.0);
    EXPECT_LE(field(1, "OvershootMinPct"), field(1, "OvershootPct"));
    EXPECT_GE(field(1, "OvershootMaxPct"), field(1, "OvershootPct"));
    EXPECT_LE(field(1, "RiseMinMs"), field(1, "RiseMs"));
    EXPECT_GE(field(1, "SettlingMaxMs"), field(1, "SettlingMs"));
    // Times scale with the interval, 4 / 10 = 0.4, while the overshoot below is a ratio and must
    // not change.
    EXPECT_NEAR(field(2, "RiseMs"), field(1, "RiseMs") * 0.4, 0.2) << "the same samples 4 ms apart";
    EXPECT_NEAR(field(2, "OvershootPct"), field(1, "OvershootPct"), 0.05);

    // The largest step in the trace is 10 degrees, so a level of 12 leaves none. The run still
    // succeeds and leaves the figure empty.
    const CliRun high = runCli(
        {QStringLiteral("stats"), QStringLiteral("--step-level"), QStringLiteral("12"), path("drive.qtf")});
    ASSERT_EQ(high.exitCode, 0) << high.errors.toStdString();
    EXPECT_TRUE(lines(high.output)[1].split(',')[header.indexOf("StepDeg")].isEmpty())
        << "no step reaches 12 degrees: " << lines(high.output)[1].toStdString();
}

// The name becomes part of the test's name, so it must be unique in the list and made of letters,
// digits and underscores.
struct UsageCase {
    const char* name;
    QStringList arguments;
};

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

// Status 2 is for a wrong command line and sets it apart from status 1, which the tests above
// expect when a run fails on a device or file. Nothing may go to standard output, so a script
// reading it gets no stray text.
TEST_P(CliUsage, isRefusedWithStatusTwo) {
    const CliRun run = runCli(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.startsWith(QStringLiteral("qmt-cli: "))) << run.errors.toStdString();
    EXPECT_TRUE(run.output.isEmpty());
}

// The relative file names are never meant to be created, as each case must fail on its arguments
// alone. The value 2000001 is one above the limit that the help text states, so that case and the
// help test below have to change together.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliUsage,
    ::testing::Values(
        UsageCase{"unknownOption", {"read", "--port", "/dev/null", "-o", "a.qmt", "--baud", "9600"}},
        UsageCase{"unknownCommand", {"dump"}}, UsageCase{"noCommand", {}},
        UsageCase{"noPort", {"read", "-o", "a.qmt"}}, UsageCase{"noOutput", {"log", "--port", "/dev/null"}},
        UsageCase{"axisWithoutNavrix", {"read", "--port", "/dev/null", "--axis", "roll", "-o", "a.qmt"}},
        UsageCase{"navrixWithoutAxis", {"read", "--port", "/dev/null", "--navrix", "-o", "a.qms"}},
        UsageCase{"badAxis", {"write", "--port", "/dev/null", "--navrix", "--axis", "yaw", "a.qms"}},
        UsageCase{"singleAxisFileOnADirectLink", {"read", "--port", "/dev/null", "-o", "a.qms"}},
        UsageCase{"badSeconds", {"log", "--port", "/dev/null", "-o", "a.csv", "--seconds", "-1"}},
        UsageCase{"zeroSeconds", {"log", "--port", "/dev/null", "-o", "a.csv", "--seconds", "0"}},
        UsageCase{"infiniteSeconds", {"log", "--port", "/dev/null", "-o", "a.csv", "--seconds", "inf"}},
        UsageCase{"secondsBeyondTheClock",
                  {"log", "--port", "/dev/null", "-o", "a.csv", "--seconds", "1e300"}},
        UsageCase{"secondsAboveTheLimit",
                  {"log", "--port", "/dev/null", "-o", "a.csv", "--seconds", "2000001"}},
        UsageCase{"secondsNotANumber", {"log", "--port", "/dev/null", "-o", "a.csv", "--seconds", "nan"}},
        UsageCase{"portTwice", {"log", "--port", "/dev/null", "--port", "/dev/zero", "-o", "a.csv"}},
        UsageCase{"outputTwice", {"read", "--port", "/dev/null", "-o", "a.qmt", "-o", "b.qmt"}},
        UsageCase{"outputTwiceSpelledTwoWays", {"convert", "a.bin", "-o", "a.csv", "--output", "b.csv"}},
        UsageCase{"directAndNavrix", {"convert", "a.bin", "-o", "a.csv", "--direct", "--navrix"}},
        UsageCase{"twoCaptures", {"convert", "a.bin", "b.bin", "-o", "a.csv"}},
        UsageCase{"statsWithoutFiles", {"stats"}},
        UsageCase{"badStepLevel", {"stats", "--step-level", "0.01", "a.qtf"}}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST(CliHelp, logStatesTheLimitOfItsSeconds) {
    const CliRun help = runCli({QStringLiteral("log"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.contains("up to 2000000")) << help.output.toStdString();
}

TEST(CliHelp, namesEveryCommandAndTheVersion) {
    const CliRun help = runCli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // The line feed and two spaces before the name and the space after it match only an entry of
    // the command list, not the same word within a sentence.
    for (const char* command : {"read", "write", "log", "convert", "stats"})
        EXPECT_TRUE(help.output.contains(QByteArray("\n  ") + command + ' ')) << command;
    const CliRun version = runCli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Compares the whole output, so the expected text has to change with the program's version.
    EXPECT_EQ(version.output, QByteArray("qmt-cli 1.0.6\n"));
}

} // namespace
