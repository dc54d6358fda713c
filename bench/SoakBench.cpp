// An hour of traffic through the real window set in this process: a one-hour capture replayed at "Max"
// from the Comms Link window, then live telemetry from a simulator process on a pseudo-terminal with
// noise between the frames and a wrong check byte on every 50th, with a telemetry log and the tuning
// window recording trace after trace throughout. What it shows: whether resident memory settles, whether
// the log holds one line for every good telemetry frame, and which boxes were shown.
#include "BenchWindows.h"
#include "Harness.h"
#include "ProcessFigures.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "link/FrameParser.h"
#include "link/MessageTypes.h"
#include "link/ReplayPanel.h"
#include "logging/TelemetrySetup.h"
#include "platform/Colours.h"
#include "platform/QtPlatform.h"
#include "platform/QtSerialPort.h"
#include "tuning/GraphWin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    int frames = 360000; // an hour at 100 Hz
    int liveSeconds = 600;
    int firstReadingSeconds = 60;
    QString file; // a capture of one's own instead of the built one
};

Options parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--frames"))
            o.frames = next().toInt();
        else if (a == QLatin1String("--live-seconds"))
            o.liveSeconds = next().toInt();
        else if (a == QLatin1String("--first-reading"))
            o.firstReadingSeconds = next().toInt();
        else if (a == QLatin1String("--file"))
            o.file = next();
    }
    o.firstReadingSeconds = std::clamp(o.firstReadingSeconds, 1, std::max(1, o.liveSeconds / 2));
    return o;
}

/// The tool's platform with its boxes recorded instead of shown, since no one is there to press OK, and
/// its file dialogs answered with a name the soak sets.
class RecordingPlatform : public QtPlatform {
public:
    struct Box {
        QString title;
        QString text;
    };

    MsgResult messageBox(const QString& text, const QString& title, MsgIcon, MsgButtons buttons) override {
        boxes.push_back({title, text});
        return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::No;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFileDialog(const FileDialogRequest&) override { return fileAnswer; }
    std::optional<QString> saveFileDialog(const FileDialogRequest&) override { return fileAnswer; }

    std::vector<Box> boxes;
    QString fileAnswer;
};

/// Reads and drops what the tool writes to a terminal nobody answers on, so that its writes never back
/// up into the port's own buffer.
class Drain {
public:
    explicit Drain(PtyPair& pty)
        : m_thread([this, &pty] {
              while (!m_stop)
                  pty.readFor(50);
          }) {}
    ~Drain() {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct FrameCount {
    qint64 good = 0; ///< telemetry frames that pass their check
    qint64 bad = 0;  ///< telemetry frames with a wrong check byte
};

/// The telemetry frames of a raw file as the receive parser finds them.
FrameCount telemetryIn(const QString& path) {
    FrameCount count;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return count;
    FrameParser parser;
    parser.setDispatch([&] {
        const int type = parser.buffer()[1];
        if (type != MessageType::kDirectTelemetry && type != MessageType::kRelayedTelemetry)
            return;
        ++(CheckMessage(parser.buffer()) ? count.good : count.bad);
    });
    while (!file.atEnd())
        for (const char b : file.read(1 << 20))
            parser.ReceiveByte(static_cast<std::uint8_t>(b));
    return count;
}

qint64 linesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines;
}

/// Resident memory of this process in kB.
long residentKb() {
    const QByteArray rss = bench::residentMemory(QStringLiteral("self"));
    return rss.isEmpty() ? -1 : rss.split(' ').front().toLong();
}

/// Runs the event loop for ms milliseconds.
void runFor(qint64 ms) {
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

double mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const Options o = parse(app.arguments());

    QTemporaryDir dir;
    const QString capture = bench::captureToReplay(o.file, dir, QStringLiteral("hour.Log"), o.frames);
    if (capture.isEmpty())
        return 1;
    const QString log = dir.filePath(QStringLiteral("soak.csv"));
    const QString record = dir.filePath(QStringLiteral("live.Log"));
    const QString simPort = dir.filePath(QStringLiteral("sim-port")); // made when the simulator runs

    // Port 10, opened at start-up, is a terminal nobody answers on; port 11 will be the simulator's.
    PtyPair quiet;
    Drain drain(quiet);
    PortTable ports;
    ports.setDevice(10, quiet.slavePath());
    ports.setDevice(11, simPort);
    RecordingPlatform platform;
    QtSerialPort serial(ports);
    MainEntry main(platform, serial, ports);
    CommsLink& link = main.commsLink();
    TelemetrySetup& logging = main.telemetrySetup();
    GraphWin& graph = main.graphWin();
    runFor(200);
    const long startKb = residentKb();

    platform.fileAnswer = log;
    bench::control<QAbstractButton>(logging, "ChangeLogFile").click();
    bench::control<QAbstractButton>(logging, "StartLog").click();

    // The replay, as the user starts it: the file chosen with Change, "Max", Start.
    platform.fileAnswer = capture;
    bench::control<QAbstractButton>(link, "LogFileInChangecb").click();
    bench::control<QAbstractButton>(link, "Rateob_0").click();
    QElapsedTimer replayClock;
    replayClock.start();
    bench::control<QAbstractButton>(link, "StartLogIn").click();
    while (link.replayPanel().pump().isOpen())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double replaySeconds = static_cast<double>(replayClock.nsecsElapsed()) / 1e9;
    const bool windowsUp = main.isVisible() && graph.isVisible();
    // The tuning window starts in Repeat, so a trace runs whenever telemetry comes.
    if (Colours::backColour(&bench::control<QAbstractButton>(graph, "RepeatTrigcb")) != Colours::kGreen)
        bench::control<QAbstractButton>(graph, "RepeatTrigcb").click();
    const bool tracing = graph.recorder().trigger.TraceRunning;
    const long afterReplayKb = residentKb();

    // The live part: the simulator's telemetry stops by itself after the live seconds, so that every
    // frame it sent has arrived before the counts are taken.
    QString simPty;
    auto sim = startSimulator({QStringLiteral("--garbage"), QStringLiteral("--corrupt-every"),
                               QStringLiteral("50"), QStringLiteral("--record"), record,
                               QStringLiteral("--stop-after"), QString::number(o.liveSeconds)},
                              &simPty);
    if (!sim->started() || simPty.isEmpty() || ::symlink(qPrintable(simPty), qPrintable(simPort)) != 0) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    const double cpuBefore = bench::cpuSeconds(QStringLiteral("self"));
    QElapsedTimer liveClock;
    liveClock.start();
    bench::control<QAbstractButton>(link, "CommsPortob_10").click(); // port 11
    long firstMinuteKb = 0;
    long highestKb = 0;
    const qint64 liveMs = static_cast<qint64>(o.liveSeconds) * 1000;
    while (liveClock.elapsed() < liveMs + 2000) { // and the last frames' way through
        runFor(std::min<qint64>(1000, liveMs + 2000 - liveClock.elapsed()));
        const long kb = residentKb();
        if (firstMinuteKb == 0 && liveClock.elapsed() >= o.firstReadingSeconds * 1000)
            firstMinuteKb = kb;
        if (firstMinuteKb != 0)
            highestKb = std::max(highestKb, kb);
    }
    const long endKb = residentKb();
    const double liveCpu = bench::cpuSeconds(QStringLiteral("self")) - cpuBefore;
    const double liveElapsed = static_cast<double>(liveClock.elapsed()) / 1000.0;
    const bool stillTracing = graph.recorder().trigger.TraceRunning;
    bench::control<QAbstractButton>(logging, "StopLog").click();
    const qint32 linesWritten = logging.LinesWritten();
    sim.reset();

    const FrameCount replayed = telemetryIn(capture);
    const FrameCount live = telemetryIn(record);
    const qint64 good = replayed.good + live.good;
    const qint64 logLines = linesIn(log) - 1; // the header
    const double change =
        100.0 * static_cast<double>(endKb - firstMinuteKb) / static_cast<double>(firstMinuteKb);
    const bool memoryHeld = std::abs(change) <= 5.0;
    const bool linesMatch = logLines == good && linesWritten == good;

    std::printf("replay: %lld telemetry frames (%.1f MB) at Max in %.2f s, %.0f frames/s, logging, %s\n",
                static_cast<long long>(replayed.good), static_cast<double>(QFile(capture).size()) / 1e6,
                replaySeconds, static_cast<double>(replayed.good) / replaySeconds,
                windowsUp && tracing ? "working windows shown, trace recording in Repeat"
                                     : "WORKING WINDOWS OR TRACE MISSING");
    std::printf("live: %.0f s of qmt-sim --garbage --corrupt-every 50 at 100 Hz: %lld good telemetry frames, "
                "%lld with a wrong check byte; %.2f %% of one core; trace %s\n",
                liveElapsed, static_cast<long long>(live.good), static_cast<long long>(live.bad),
                100.0 * liveCpu / liveElapsed, stillTracing ? "still recording" : "NOT RECORDING");
    std::printf("resident memory: %.1f MB at start, %.1f MB after the replay, %.1f MB after %d s live, "
                "%.1f MB at the end (highest %.1f MB since): %+.2f %%, %s\n",
                mb(startKb), mb(afterReplayKb), mb(firstMinuteKb), o.firstReadingSeconds, mb(endKb),
                mb(highestKb), change, memoryHeld ? "within 5 %" : "NOT WITHIN 5 %");
    std::printf(
        "log: %lld lines (counter %d) for %lld good telemetry frames (%lld replayed + %lld live): %s\n",
        static_cast<long long>(logLines), linesWritten, static_cast<long long>(good),
        static_cast<long long>(replayed.good), static_cast<long long>(live.good),
        linesMatch ? "one line each" : "MISMATCH");
    std::printf("boxes: %zu\n", platform.boxes.size());
    for (const RecordingPlatform::Box& box : platform.boxes)
        std::printf("  \"%s\": %s\n", qPrintable(box.title), qPrintable(box.text));
    return memoryHeld && linesMatch && platform.boxes.empty() && windowsUp && tracing ? 0 : 1;
}
