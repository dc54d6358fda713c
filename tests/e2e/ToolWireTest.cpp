#include "Harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kSelectTilt = QByteArray::fromHex("5a038386");
const QByteArray kReadRequest = QByteArray::fromHex("5a037073");

QByteArray directTelemetryFrame() {
    QByteArray frame = QByteArray::fromHex("5a3079");
    frame.append(QByteArray(45, '\0'));
    frame[3 + 30] = char(0x00); // supply voltage 12 V at positions 32-33
    frame[3 + 31] = char(0x0C);
    int sum = 0;
    for (qsizetype i = 1; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame[i]);
    frame.append(char(sum & 255));
    return frame;
}

class ToolOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        tool = startTool(pty.slavePath());
        ASSERT_TRUE(tool->started());
    }

    PtyPair pty;
    std::unique_ptr<ChildProcess> tool;
};

TEST_F(ToolOnPty, waitsForADeviceWithAnAxisSelectAndAReadRequestEverySecond) {
    QByteArray wire;
    // Counted for 3.5 s from the first select, ending half-way to the fourth after it: one a second
    // gives 3, and 2 or 4 only if a tick, or the reading of the first, runs half a second late; a select
    // on every 500 ms tick would give 7, one every two seconds 1.
    const std::optional<int> selects = countAfterFirst(
        [&](int ms) {
            wire += pty.readFor(ms);
            return countOccurrences(wire, kSelectTilt + kReadRequest);
        },
        kSlowStartMs, 3500);
    EXPECT_TRUE(tool->running());
    ASSERT_TRUE(selects) << "no select came: " << wire.toHex().toStdString();
    EXPECT_GE(*selects, 2) << wire.toHex().toStdString();
    EXPECT_LE(*selects, 4) << wire.toHex().toStdString();
    // The motor-test timer's first tick sends one all-off message: test byte 0, rate 8, power 76.
    EXPECT_EQ(countOccurrences(wire, QByteArray::fromHex("5a067400084cce")), 1) << wire.toHex().toStdString();
}

TEST_F(ToolOnPty, dispatchesTelemetryAndAsksForTheConfigurationWithEachMessage) {
    // Once the tool has sent something its port is open and reading.
    ASSERT_FALSE(pty.readUntil([](const QByteArray& w) { return !w.isEmpty(); }, kSlowStartMs).isEmpty());
    QByteArray burst;
    for (int i = 0; i < 20; ++i)
        burst += directTelemetryFrame();
    pty.write(burst);
    // A slow start may let a select tick of the wait window in first; its read request is not an answer.
    const auto answers = [](const QByteArray& w) {
        return countOccurrences(w, kReadRequest) - countOccurrences(w, kSelectTilt + kReadRequest);
    };
    const QByteArray wire = pty.readUntil([&](const QByteArray& w) { return answers(w) >= 20; }, 3000);
    EXPECT_GE(answers(wire), 20) << wire.toHex().toStdString();
    // Telemetry ended the wait: no more axis selects once the working windows are up, over one and a half
    // select periods and up to the answer to one more frame, so a tool that merely ran late has had its
    // turn to send a stray select.
    QByteArray later = pty.readFor(1500);
    pty.write(directTelemetryFrame());
    later += pty.readUntil([](const QByteArray& w) { return w.contains(kReadRequest); }, kSlowStartMs);
    EXPECT_TRUE(later.contains(kReadRequest)) << "the tool stopped answering";
    EXPECT_EQ(countOccurrences(later, kSelectTilt), 0) << later.toHex().toStdString();
}

// A backup file named on the command line, spaces and all, is loaded at start-up: the tool has its
// configuration and so answers telemetry with no read request. A name it does not load (an upper-case
// extension) leaves it asking with every message.
TEST(ToolStartUpFile, aBackupFileNamedOnTheCommandLineIsLoadedBeforeTelemetryArrives) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bench configs")));
    const QByteArray backup = "*!    HOVRAN QMT Backup File     *\r\n"
                              "*000102030405060708090A0B0C0D0E0F*\r\n"
                              "*101112131415161718191A1B1C1D1E1F*\r\n"
                              "*202122232425262728292A2B2C2D2E2F*\r\n"
                              "*303132333435363738393A3B3C3D3E3F*\r\n";
    struct Case {
        QStringList fileArguments;
        bool loaded;
    };
    const QString folder = dir.filePath(QStringLiteral("bench configs"));
    const Case cases[] = {
        {{folder + QStringLiteral("/tilt axis.qmt")}, true},
        {{folder + QStringLiteral("/tilt"), QStringLiteral("axis.qmt")}, true},
        {{folder + QStringLiteral("/TILT.QMT")}, false},
    };
    for (const Case& c : cases) {
        const QString name = c.fileArguments.join(QLatin1Char(' '));
        SCOPED_TRACE(name.toStdString());
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(backup) == backup.size());
        file.close();

        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        const auto tool = startTool(pty.slavePath(), c.fileArguments);
        ASSERT_TRUE(tool->started());
        ASSERT_FALSE(pty.readUntil([](const QByteArray& w) { return !w.isEmpty(); }, kSlowStartMs).isEmpty());
        QByteArray burst;
        for (int i = 0; i < 20; ++i)
            burst += directTelemetryFrame();
        pty.write(burst);
        const auto answers = [](const QByteArray& w) {
            return countOccurrences(w, kReadRequest) - countOccurrences(w, kSelectTilt + kReadRequest);
        };
        const QByteArray wire = pty.readUntil([&](const QByteArray& w) { return answers(w) >= 20; }, 3000);
        // The wait window's selects have stopped, so the telemetry has been taken.
        const QByteArray later = pty.readFor(1500);
        EXPECT_EQ(countOccurrences(later, kSelectTilt), 0) << later.toHex().toStdString();
        EXPECT_TRUE(tool->running());
        if (c.loaded)
            EXPECT_EQ(answers(wire + later), 0) << wire.toHex().toStdString();
        else
            EXPECT_GE(answers(wire), 20) << wire.toHex().toStdString();
    }
}

} // namespace
