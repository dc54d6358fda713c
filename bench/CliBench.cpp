// qmt-cli as its own process: the time `convert` takes for a one-hour capture, beside the receive
// parser's own time for the same bytes, and the CPU that `log` uses while the driver streams telemetry.
#include "BenchWindows.h"
#include "Harness.h"
#include "ProcessFigures.h"
#include "link/FrameParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

struct Options {
    int frames = 360000; // an hour at 100 Hz
    int runs = 5;
    int rate = 235; // the link's limit
    int seconds = 20;
    QString file;
    // Both parts run by default, and each "only" flag works by switching the other part off, so
    // giving both flags runs neither.
    bool convert = true;
    bool log = true;
};

Options parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Stepping i past the value keeps the loop from reading it as an option. A flag in last
        // place yields an empty string, which toInt turns into 0.
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--frames"))
            o.frames = next().toInt();
        else if (a == QLatin1String("--runs"))
            o.runs = next().toInt();
        else if (a == QLatin1String("--rate"))
            o.rate = next().toInt();
        else if (a == QLatin1String("--seconds"))
            o.seconds = next().toInt();
        else if (a == QLatin1String("--file"))
            o.file = next();
        else if (a == QLatin1String("--convert-only"))
            o.log = false;
        else if (a == QLatin1String("--log-only"))
            o.convert = false;
    }
    return o;
}

// Sorts its own copy, so the caller's list keeps its run order. For an even count it takes the
// upper middle value: of four, index 2, the third smallest. The list must not be empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// RUSAGE_CHILDREN adds up all children that have ended and been waited for, so one run's cost is
// the difference between two calls, and a child still running contributes nothing yet.
double childrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The receive parser alone over the bytes in memory, every frame checked: what any replay costs at least.
double parserSeconds(const QByteArray& bytes, int* frames) {
    // The handler runs inside ReceiveByte and counts only frames whose check passes, so the timed
    // loop includes the checking.
    int good = 0;
    FrameParser parser;
    parser.setDispatch([&] { good += CheckMessage(parser.buffer()) ? 1 : 0; });
    QElapsedTimer elapsed;
    elapsed.start();
    for (const char b : bytes)
        parser.ReceiveByte(static_cast<std::uint8_t>(b));
    *frames = good;
    return static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
}

int measureConvert(const Options& o) {
    QTemporaryDir dir;
    const QString capture = bench::captureToReplay(o.file, dir, QStringLiteral("hour.bin"), o.frames);
    if (capture.isEmpty())
        return 1;
    QFile file(capture);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    std::vector<double> parser, wall, cpu;
    int frames = 0;
    for (int run = 0; run < o.runs; ++run) {
        parser.push_back(parserSeconds(bytes, &frames));
        const double cpuBefore = childrenCpuSeconds();
        // Started before the process exists, so the wall time includes launching and loading
        // qmt-cli as well as converting.
        QElapsedTimer elapsed;
        elapsed.start();
        QProcess cli;
        cli.start(QStringLiteral(QMT_CLI_BINARY), {QStringLiteral("convert"), capture, QStringLiteral("-o"),
                                                   dir.filePath(QStringLiteral("hour.csv"))});
        // The wait ends after two minutes at most and also returns false if the program could not
        // be started. One failed run abandons the whole measurement.
        if (!cli.waitForFinished(120000) || cli.exitCode() != 0) {
            std::fprintf(stderr, "qmt-cli convert failed: %s\n", cli.readAllStandardError().constData());
            return 1;
        }
        wall.push_back(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
        // Must follow waitForFinished: the child's CPU time joins the total only once it has been
        // reaped.
        cpu.push_back(childrenCpuSeconds() - cpuBefore);
    }
    const double p = median(parser);
    const double w = median(wall);
    // The ratio divides two separate medians, which may come from different runs: 1.2 s against
    // 0.3 s prints as 4.0 times faster.
    std::printf("convert: %d frames (%.1f MB) in %.3f s (CPU %.3f s) as its own process; the receive parser "
                "alone %.3f s for the same bytes, %.1f times faster (median of %d runs)\n",
                frames, static_cast<double>(bytes.size()) / 1e6, w, median(cpu), p, w / p, o.runs);
    return 0;
}

// Counts newline characters, so a last line still being written is left out. A file that cannot be
// opened counts as 0.
qint64 linesIn(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

int measureLog(const Options& o) {
    QTemporaryDir dir;
    QString pty;
    const auto sim = startSimulator({QStringLiteral("--rate"), QString::number(o.rate)}, &pty);
    if (!sim->started() || pty.isEmpty())
        return 1;
    const QString log = dir.filePath(QStringLiteral("run.csv"));
    ChildProcess cli(QStringLiteral(QMT_CLI_BINARY),
                     {QStringLiteral("log"), QStringLiteral("--port"), pty, QStringLiteral("-o"), log});
    if (!cli.started())
        return 1;
    // The logger is still running while it is measured, so its CPU time is read from /proc by pid;
    // childrenCpuSeconds would not include it yet.
    const QString pid = QString::number(cli.process().processId());
    QThread::sleep(2); // past the start-up
    // Lines and CPU time from the start-up are subtracted later, leaving just what falls after
    // these readings.
    const qint64 linesBefore = linesIn(log);
    const double before = bench::cpuSeconds(pid);
    QElapsedTimer wall;
    wall.start();
    QThread::sleep(static_cast<unsigned long>(o.seconds));
    const double used = bench::cpuSeconds(pid) - before;
    const double elapsed = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    const QByteArray rss = bench::residentMemory(pid);
    // The frame rate printed is the one requested, while lines/s comes from the growth of the log.
    // CPU time of 0.5 s over 20 s prints as 2.5 %.
    std::printf(
        "log: %d frames/s for %.1f s: %.3f %% of one core, resident memory %s, %.0f lines/s written\n",
        o.rate, elapsed, 100.0 * used / elapsed, rss.constData(),
        static_cast<double>(linesIn(log) - linesBefore) / elapsed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options o = parse(app.arguments());
    // The parts run one after the other, and a failed conversion ends the program before logging
    // is measured.
    if (o.convert && measureConvert(o) != 0)
        return 1;
    if (o.log && measureLog(o) != 0)
        return 1;
    return 0;
}
