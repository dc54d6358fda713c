// The files qmt-cli writes against those the window set writes for the same memory and the same capture.
#include "CliRun.h"
#include "LiveFrames.h"
#include "ScriptedPlatform.h"
#include "TestFiles.h"
#include "WindowTest.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "platform/QtSerialPort.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// ---- read: the file that "Save" writes after "Read" ----

struct ReadCase {
    const char* name;
    QStringList simulator;
    QStringList link;
    const char* file;
};

class CliReadBesideTheWindows : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        main.reset();
        serial.reset();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    /// The window set on the simulator's terminal, its configuration read as it comes up, then saved.
    QByteArray savedByTheWindows(const QString& name) {
        Simulator sim(GetParam().simulator);
        EXPECT_TRUE(sim.ready());
        PortTable table;
        table.setDevice(10, sim.pty);
        serial = std::make_unique<QtSerialPort>(table);
        main = std::make_unique<MainEntry>(platform, *serial, table);
        auto* status = main->findChild<QLabel*>(QStringLiteral("MemReqtb"));
        const bool read =
            QTest::qWaitFor([&] { return status->text() == QLatin1String("OK"); }, kSlowStartMs);
        EXPECT_TRUE(read) << "the windows never read the configuration: " << status->text().toStdString();
        platform.answerFile(path(name));
        main->findChild<QAbstractButton*>(QStringLiteral("SaveConfigcb"))->click();
        return fileBytes(path(name));
    }

    QTemporaryDir dir;
    ScriptedPlatform platform;
    std::unique_ptr<QtSerialPort> serial;
    std::unique_ptr<MainEntry> main;
};

TEST_P(CliReadBesideTheWindows, givesTheFileTheWindowsSaveForTheSameMemory) {
    const QString name = QString::fromLatin1(GetParam().file);
    const QByteArray windows = savedByTheWindows(QStringLiteral("windows-") + name);
    ASSERT_FALSE(windows.isEmpty());

    Simulator sim(GetParam().simulator); // a driver of its own, with the same memory
    ASSERT_TRUE(sim.ready());
    const CliRun run = runCli(QStringList{QStringLiteral("read"), QStringLiteral("--port"), sim.pty} +
                              GetParam().link + QStringList{QStringLiteral("-o"), path(name)});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(fileBytes(path(name)), windows);
}

INSTANTIATE_TEST_SUITE_P(
    Links, CliReadBesideTheWindows,
    ::testing::Values(ReadCase{"direct", {}, {}, "direct.qmt"},
                      ReadCase{"navrixTilt",
                               {QStringLiteral("--navrix")},
                               {QStringLiteral("--navrix"), QStringLiteral("--axis"), QStringLiteral("tilt")},
                               "tilt.qms"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// ---- convert: the log that a replay with logging on writes ----

/// A relayed telemetry frame of the Navrix for an axis, every other byte changing with n.
QByteArray relayedFrame(int axis, int n) {
    QByteArray body;
    body += char(25);
    body += char(122);
    body += char(axis);
    for (int i = 3; i < 24; ++i)
        body += char((n * 11 + i * 5) & 0xFF);
    int sum = 0;
    for (const char c : body)
        sum += static_cast<quint8>(c);
    body += char(sum & 0xFF);
    return QByteArray("\x5A", 1) + body;
}

/// A capture of one kind of telemetry, as the tool hears it from a driver or from a Navrix; with the debug
/// window shown or hidden.
struct ConvertCase {
    bool debug;
    bool navrix;
};

class CliConvertBesideTheWindows : public WindowTest, public ::testing::WithParamInterface<ConvertCase> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void click(const char* name) { control<QAbstractButton>(name).click(); }

    /// The simulator's telemetry with noise and bad check bytes; or a Navrix's for Roll, one frame of it
    /// for an axis that does not exist, and a frame cut short.
    QByteArray capture(bool navrix) {
        if (navrix) {
            QByteArray bytes;
            for (int n = 0; n < 150; ++n)
                bytes += relayedFrame(n == 25 ? 5 : 1, n);
            return bytes + relayedFrame(1, 150).left(10);
        }
        Simulator sim({QStringLiteral("--record"), path("direct.bin"), QStringLiteral("--stop-after"),
                       QStringLiteral("1"), QStringLiteral("--garbage"), QStringLiteral("--corrupt-every"),
                       QStringLiteral("7")});
        EXPECT_TRUE(sim.ready());
        // The record is done once it stops growing after the telemetry has stopped.
        qint64 size = -1;
        QDeadlineTimer deadline(kSlowStartMs);
        while (!deadline.hasExpired()) {
            QTest::qWait(300);
            const qint64 now = QFileInfo(path("direct.bin")).size();
            if (now > 0 && now == size)
                break;
            size = now;
        }
        return fileBytes(path("direct.bin"));
    }

    /// The log the window set writes: a name chosen with Change, Start, the capture played at "Max" to
    /// its end, Stop. For a Navrix capture the windows show a Navrix link before the start, as they
    /// would when logging what a Navrix sends, so that the log starts with that link's header.
    QByteArray loggedByTheWindows(const QString& captureFile, bool debug, bool navrix) {
        if (debug) {
            platform.setShiftHeld(true);
            clickWidget(control<QWidget>("Voltagetb"));
            platform.setShiftHeld(false);
        }
        if (navrix)
            port.feed(relayedFrame(1, 1000));
        platform.answerFile(path("windows.csv"));
        click("ChangeLogFile");
        click("StartLog");
        platform.answerFile(captureFile);
        click("LogFileInChangecb");
        click("Rateob_0");
        click("StartLogIn");
        for (int tick = 0; tick < 1000 && main->commsLink().replayPanel().pump().isOpen(); ++tick)
            clock.advance(1);
        EXPECT_FALSE(main->commsLink().replayPanel().pump().isOpen()) << "the replay did not end";
        click("StopLog");
        return fileBytes(path("windows.csv"));
    }

    QTemporaryDir dir;
};

TEST_P(CliConvertBesideTheWindows, givesTheLogOfAWindowReplayOfTheSameCapture) {
    const auto [debug, navrix] = GetParam();
    ASSERT_TRUE(writeFile(path("capture.bin"), capture(navrix)));
    const QByteArray windows = loggedByTheWindows(path("capture.bin"), debug, navrix);
    ASSERT_GT(windows.count('\n'), 50);

    QStringList arguments{QStringLiteral("convert"), path("capture.bin"), QStringLiteral("-o"),
                          path("cli.csv")};
    if (debug)
        arguments << QStringLiteral("--debug");
    const CliRun run = runCli(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray cli = fileBytes(path("cli.csv"));
    EXPECT_EQ(cli.size(), windows.size());
    EXPECT_TRUE(cli == windows)
        << "the logs differ from byte "
        << std::mismatch(cli.begin(), cli.end(), windows.begin(), windows.end()).first - cli.begin();
}

INSTANTIATE_TEST_SUITE_P(Captures, CliConvertBesideTheWindows,
                         ::testing::Values(ConvertCase{false, false}, ConvertCase{true, false},
                                           ConvertCase{false, true}, ConvertCase{true, true}),
                         [](const ::testing::TestParamInfo<ConvertCase>& info) {
                             return std::string(info.param.navrix ? "navrix" : "direct") +
                                    (info.param.debug ? "DebugShown" : "DebugHidden");
                         });

} // namespace
