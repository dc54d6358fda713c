/*
 * Runs the simulator as a program of its own and talks to it over the pseudo-terminal whose path
 * it prints first. SimProcess owns the child and Terminal the tool's end of the line; a test gets
 * the path from firstLine(), opens it and exchanges bytes in real time, so waits have deadlines
 * instead of simulated steps. In each test that uses both, Terminal is declared after SimProcess,
 * so the line is closed before the child is killed.
 */
#include "TelemetryDecoding.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Runs qmt-sim for one test and always kills and reaps it.
class SimProcess {
public:
    explicit SimProcess(const QStringList& args = {}) {
        m_process.setProgram(QStringLiteral(QMT_SIM_BINARY));
        m_process.setArguments(args);
        m_process.setReadChannel(QProcess::StandardOutput);
        m_process.start();
    }
    ~SimProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    /// The first line the simulator prints, or empty after 10 s.
    QString firstLine() {
        const QDeadlineTimer deadline(10000);
        // Waits in slices of 100 ms, so that a child that has ended stops the loop early;
        // readLine() then returns what is there, perhaps nothing.
        while (!m_process.canReadLine() && !deadline.hasExpired() &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(100);
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// The tool's end of the terminal, raw like a serial port.
class Terminal {
public:
    explicit Terminal(const QString& path) {
        // Non-blocking, so a read with nothing to fetch gives EAGAIN and a write into a full
        // terminal can't hang the test; O_NOCTTY keeps it from becoming the test's controlling
        // terminal. If open() fails, m_fd stays negative, which the tests check with isOpen().
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd >= 0) {
            termios tio{};
            tcgetattr(m_fd, &tio);
            // Frames are binary: outside raw mode the terminal could hold bytes back until a
            // newline, echo them or turn 0x0D into 0x0A.
            cfmakeraw(&tio);
            tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~Terminal() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool write(const QByteArray& bytes) {
        // A write taken only in part counts as failed; the rest isn't sent again.
        return ::write(m_fd, bytes.constData(), bytes.size()) == bytes.size();
    }

    /// Reads until a good frame of the type has arrived or the time is up; returns that frame.
    std::optional<WireFrame> waitForFrame(int type, int timeoutMs) {
        const QDeadlineTimer deadline(timeoutMs);
        // Bytes pile up here over several reads, as a frame may arrive in pieces, and are split
        // afresh on each turn. The buffer ends with the call: bytes read along with the returned
        // frame are lost to the next call, which has to wait for a later frame.
        QByteArray received;
        while (!deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                char buffer[4096];
                const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
                if (n > 0)
                    received.append(buffer, n);
            }
            for (const WireFrame& f : splitFrames(received))
                if (f.type() == type && f.checkOk)
                    return f;
        }
        return std::nullopt;
    }

    /// Reads until the other end hangs up or the time is up; returns what came and whether it hung up.
    QByteArray readUntilHangUp(int timeoutMs, bool* hungUp) {
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray received;
        *hungUp = false;
        while (!deadline.hasExpired() && !*hungUp) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            // Reads without looking at revents, since poll() reports a hang-up even when only
            // POLLIN was asked for. A result of 0 is the end of the file, and an error such as EIO
            // also counts as the other end being gone; EAGAIN only means nothing to read yet.
            char buffer[4096];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, n);
            else if (n == 0 || errno != EAGAIN)
                *hungUp = true;
        }
        return received;
    }

private:
    int m_fd = -1;
};

const QByteArray kReadRequest = QByteArray::fromHex("5a037073");

} // namespace

TEST(SimProcess, printsItsTerminalFirstAndAnswersAReadOnIt) {
    SimProcess sim;
    const QString path = sim.firstLine();
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/pts/"))) << path.toStdString();
    Terminal terminal(path);
    ASSERT_TRUE(terminal.isOpen());
    ASSERT_TRUE(terminal.write(kReadRequest));
    const auto response = terminal.waitForFrame(120, 5000);
    ASSERT_TRUE(response.has_value());
    // Positions count from the length byte at 0 and the type at 1, so the memory begins at 2.
    EXPECT_EQ(response->length(), 63);
    EXPECT_EQ(response->word(4), 5000); // memory bytes 2-3: PWM count of motor 0
}

TEST(SimProcess, aToolThatReconnectsIsHeardAgain) {
    SimProcess sim;
    const QString path = sim.firstLine();
    ASSERT_FALSE(path.isEmpty());
    {
        // The braces close the first connection before the second one opens.
        Terminal first(path);
        ASSERT_TRUE(first.isOpen());
        EXPECT_TRUE(first.waitForFrame(121, 5000).has_value());
    }
    QThread::msleep(200); // telemetry keeps going while nobody listens
    Terminal second(path);
    ASSERT_TRUE(second.isOpen());
    ASSERT_TRUE(second.write(kReadRequest));
    EXPECT_TRUE(second.waitForFrame(120, 5000).has_value());
}

TEST(SimProcess, keepsAnsweringAfterTelemetryHasFilledAnUnreadTerminal) {
    SimProcess sim({QStringLiteral("--rate"), QStringLiteral("1000")});
    const QString path = sim.firstLine();
    ASSERT_FALSE(path.isEmpty());
    Terminal terminal(path);
    ASSERT_TRUE(terminal.isOpen());
    QThread::msleep(1000); // about 49 kB of telemetry, far more than the terminal holds
    ASSERT_TRUE(terminal.write(kReadRequest));
    EXPECT_TRUE(terminal.waitForFrame(120, 5000).has_value());
    EXPECT_EQ(sim.process().state(), QProcess::Running);
}

TEST(SimProcess, navrixAnswersAnAxisSelectWithRelayedTelemetry) {
    SimProcess sim({QStringLiteral("--navrix")});
    Terminal terminal(sim.firstLine());
    ASSERT_TRUE(terminal.isOpen());
    // 0x85 is 133: 131 for Tilt plus 2, which the telemetry gives back as the axis in position 2.
    ASSERT_TRUE(terminal.write(QByteArray::fromHex("5a038588")));
    const auto frame = terminal.waitForFrame(122, 5000);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->byte(2), 2);
}

TEST(SimProcess, recordsEveryByteItSends) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString recordPath = dir.filePath(QStringLiteral("sent.bin"));
    SimProcess sim({QStringLiteral("--record"), recordPath});
    Terminal terminal(sim.firstLine());
    ASSERT_TRUE(terminal.isOpen());
    ASSERT_TRUE(terminal.write(kReadRequest));
    const auto response = terminal.waitForFrame(120, 5000);
    ASSERT_TRUE(response.has_value());
    ASSERT_TRUE(terminal.waitForFrame(121, 5000).has_value());

    QFile file(recordPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    EXPECT_TRUE(recorded.contains('\x5A' + response->body));
    sim.process().terminate();
    ASSERT_TRUE(sim.process().waitForFinished(5000));
    // The file may grow until the process ends, so the second readAll() goes on from where the
    // first stopped and fetches the rest.
    const auto frames = splitFrames(recorded + file.readAll());
    EXPECT_FALSE(framesOfType(frames, 121).empty());
    for (const WireFrame& f : frames)
        EXPECT_TRUE(f.checkOk);
}

TEST(SimProcess, closesItsTerminalMidFrameWhenAskedAndRunsOn) {
    SimProcess sim({QStringLiteral("--close-mid-frame-after"), QStringLiteral("0.3")});
    Terminal terminal(sim.firstLine());
    ASSERT_TRUE(terminal.isOpen());
    ASSERT_TRUE(terminal.write(kReadRequest));
    bool hungUp = false;
    const QByteArray received = terminal.readUntilHangUp(5000, &hungUp);
    ASSERT_TRUE(hungUp) << received.size() << " bytes and no hang-up";
    const auto frames = splitFrames(received);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().type(), 120);
    EXPECT_GE(framesOfType(frames, 121).size(), 20u);
    // Frames follow each other without a gap: step over the whole ones to the cut one.
    qsizetype at = 0;
    // The length byte counts all but the sync byte, so a frame spans one more than it says: 48
    // gives 49. The walk stops at the frame whose end lies beyond the bytes received; had the line
    // closed between frames, at would equal the size.
    while (at + 1 < received.size() && at + 1 + static_cast<quint8>(received.at(at + 1)) <= received.size())
        at += 1 + static_cast<quint8>(received.at(at + 1));
    ASSERT_LT(at, received.size()) << "the line closed between frames";
    EXPECT_EQ(received.at(at), '\x5A');
    EXPECT_EQ(sim.process().state(), QProcess::Running);
}

TEST(SimProcess, endsCleanlyOnSigterm) {
    SimProcess sim;
    ASSERT_FALSE(sim.firstLine().isEmpty());
    sim.process().terminate();
    ASSERT_TRUE(sim.process().waitForFinished(5000));
    // QProcess reports a child killed by an unhandled SIGTERM as a crash, so NormalExit shows that
    // the simulator ended by itself.
    EXPECT_EQ(sim.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.process().exitCode(), 0);
}

TEST(SimProcess, badOptionIsRefused) {
    SimProcess sim({QStringLiteral("--rate"), QStringLiteral("0")});
    // A bad argument must end the program by itself, before it prints any terminal path.
    ASSERT_TRUE(sim.process().waitForFinished(5000));
    EXPECT_EQ(sim.process().exitCode(), 2);
    EXPECT_TRUE(sim.process().readAllStandardOutput().isEmpty());
}
