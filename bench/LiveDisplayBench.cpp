// The tool as its own process on a pseudo-terminal, fed as the port feeds it: the CPU time it takes to
// show live telemetry, its resident memory, and how long a telemetry frame waits for the read request
// it causes.
#include "Frames.h"
#include "Harness.h"
#include "ProcessFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

struct Options {
    int rate = 100;
    int seconds = 10;
    int settleSeconds = 5;
    bool latency = false;
    bool unchanged = false;
    bool idle = false;
    bool floor = false;
    QString baseline; ///< another build of the tool, measured over the same seconds
};

Options parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i].toInt() : 0; };
        if (a == QLatin1String("--rate"))
            o.rate = next();
        else if (a == QLatin1String("--seconds"))
            o.seconds = next();
        else if (a == QLatin1String("--settle"))
            o.settleSeconds = next();
        else if (a == QLatin1String("--latency"))
            o.latency = true;
        else if (a == QLatin1String("--unchanged"))
            o.unchanged = true;
        else if (a == QLatin1String("--idle"))
            o.idle = true;
        else if (a == QLatin1String("--floor"))
            o.floor = true;
        else if (a == QLatin1String("--baseline") && i + 1 < args.size())
            o.baseline = args[++i];
    }
    return o;
}

QByteArray residentMemoryText(qint64 pid) {
    const QByteArray rss = bench::residentMemory(QString::number(pid));
    return rss.isEmpty() ? QByteArray("?") : rss;
}

// The share of one core that each process uses over the same seconds.
void printCpu(const std::vector<std::pair<QByteArray, qint64>>& processes, const Options& o) {
    std::vector<double> before;
    for (const auto& [what, pid] : processes)
        before.push_back(bench::cpuSeconds(QString::number(pid)));
    QElapsedTimer wall;
    wall.start();
    QThread::sleep(static_cast<unsigned long>(o.seconds));
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        const auto& [what, pid] = processes[i];
        const double used = bench::cpuSeconds(QString::number(pid)) - before[i];
        std::printf("%s: %.2f %% of one core over %.1f s, resident memory %s\n", what.constData(),
                    100.0 * used / elapsed, elapsed, residentMemoryText(pid).constData());
    }
}

// No device answers: the tool waits, offering both kinds of connection every second.
int measureIdle(const Options& o) {
    PtyPair pty;
    auto tool = startTool(pty.slavePath());
    if (!tool->started()) {
        std::fprintf(stderr, "the tool did not start\n");
        return 1;
    }
    QThread::sleep(static_cast<unsigned long>(o.settleSeconds));
    printCpu({{"waiting for a device", tool->process().processId()}}, o);
    return 0;
}

// The tool fed by the simulator; with --floor, over the same seconds, a program that only reads the
// telemetry of a simulator of its own, so that both figures meet the machine in the same state.
int measureCpu(const Options& o) {
    const auto simulator = [&](QString* pty) {
        return startSimulator({QStringLiteral("--rate"), QString::number(o.rate)}, pty);
    };
    QString pty;
    QString floorPty;
    QString baselinePty;
    auto sim = simulator(&pty);
    auto floorSim = o.floor ? simulator(&floorPty) : nullptr;
    auto baselineSim = o.baseline.isEmpty() ? nullptr : simulator(&baselinePty);
    if (!sim->started() || pty.isEmpty() || (floorSim && (!floorSim->started() || floorPty.isEmpty())) ||
        (baselineSim && (!baselineSim->started() || baselinePty.isEmpty()))) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    auto tool = startTool(pty);
    auto floor = o.floor ? std::make_unique<ChildProcess>(QStringLiteral(PORT_READER_FLOOR_BINARY),
                                                          QStringList{floorPty})
                         : nullptr;
    auto baseline = baselineSim ? std::make_unique<ChildProcess>(
                                      o.baseline, QStringList{QStringLiteral("--port"), "10=" + baselinePty})
                                : nullptr;
    if (!tool->started() || (floor && !floor->started()) || (baseline && !baseline->started())) {
        std::fprintf(stderr, "the tool did not start\n");
        return 1;
    }
    // The first telemetry brings up the working windows and the configuration is read meanwhile.
    QThread::sleep(static_cast<unsigned long>(o.settleSeconds));
    std::vector<std::pair<QByteArray, qint64>> measured{
        {QStringLiteral("telemetry %1 Hz").arg(o.rate).toLatin1(), tool->process().processId()}};
    if (floor)
        measured.emplace_back(QStringLiteral("the same, only read by a Qt program").toLatin1(),
                              floor->process().processId());
    if (baseline)
        measured.emplace_back(("the same, shown by " + o.baseline).toLatin1(),
                              baseline->process().processId());
    printCpu(measured, o);
    return 0;
}

// A direct telemetry frame in which every value differs from the one before.
QByteArray changingTelemetry(int n) {
    QByteArray payload(45, '\0');
    for (int k = 0; k < 32; ++k)
        payload[k] = char((n * 7 + k * 13) & 255);
    payload[30] = char(n & 255); // supply voltage about 12 V, changing in its low byte
    payload[31] = 0x0C;
    payload[32] = char(0x80); // status: HSL valid
    payload[33] = 0;          // both motors
    payload[34] = char(n % 100);
    payload[35] = char((n + 50) % 100);
    payload[43] = 5;
    payload[44] = 1;
    return typedFrame(121, payload);
}

int measureLatency(const Options& o) {
    const QByteArray readRequest = QByteArray::fromHex("5a037073");
    PtyPair pty;
    // With --baseline, the other build is timed instead.
    auto tool = o.baseline.isEmpty()
                    ? startTool(pty.slavePath())
                    : std::make_unique<ChildProcess>(
                          o.baseline, QStringList{QStringLiteral("--port"), "10=" + pty.slavePath()});
    if (!tool->started() ||
        pty.readUntil([&](const QByteArray& w) { return w.contains(readRequest); }, kSlowStartMs).isEmpty()) {
        std::fprintf(stderr, "the tool did not start\n");
        return 1;
    }
    // Nothing answers the read requests: each telemetry frame asks again, after its labels are written.
    std::vector<double> waits;
    const int frames = o.rate * o.seconds;
    const qint64 period = 1000000000LL / o.rate;
    QElapsedTimer clock;
    clock.start();
    const qint64 pid = tool->process().processId();
    double cpuBefore = 0;
    for (int n = 0; n < frames; ++n) {
        if (n == o.rate)
            cpuBefore = bench::cpuSeconds(QString::number(pid));
        while (clock.nsecsElapsed() < n * period)
            QThread::usleep(100);
        const qint64 sent = clock.nsecsElapsed();
        pty.write(changingTelemetry(o.unchanged ? 0 : n));
        const QByteArray answer =
            pty.readUntil([&](const QByteArray& w) { return w.contains(readRequest); }, 1000);
        if (n >= o.rate) // the first second brings up the windows
            waits.push_back(static_cast<double>(clock.nsecsElapsed() - sent) / 1e6);
        if (!answer.contains(readRequest))
            std::fprintf(stderr, "frame %d had no answer within 1 s\n", n);
    }
    const double cpu = 100.0 * (bench::cpuSeconds(QString::number(pid)) - cpuBefore) /
                       (static_cast<double>(frames - o.rate) / o.rate);
    std::sort(waits.begin(), waits.end());
    const auto at = [&](double q) { return waits[static_cast<std::size_t>(q * (waits.size() - 1))]; };
    std::printf("telemetry %d Hz, frame in to read request out: median %.3f ms, 99th percentile %.3f ms, "
                "longest %.3f ms over %zu frames; %.2f %% of one core\n",
                o.rate, at(0.5), at(0.99), waits.back(), waits.size(), cpu);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());
    if (o.idle)
        return measureIdle(o);
    return o.latency ? measureLatency(o) : measureCpu(o);
}
