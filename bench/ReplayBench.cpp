// A capture of telemetry replayed at "Max" through the real window set, as the user starts it from the
// Comms Link window: the frames per second it reaches with the working windows on screen, and with them
// hidden, so that the difference is what painting costs.
#include "BenchWindows.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "link/FrameParser.h"
#include "logging/TelemetrySetup.h"
#include "platform/LoopbackPort.h"
#include "platform/QtPlatform.h"
#include "tuning/GraphWin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Options {
    int frames = 100000;
    int runs = 5;
    QString file; // a capture of one's own, e.g. recorded by qmt-sim --record
};

Options parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto next = [&] { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--frames"))
            o.frames = next().toInt();
        else if (a == QLatin1String("--runs"))
            o.runs = next().toInt();
        else if (a == QLatin1String("--file"))
            o.file = next();
    }
    return o;
}

/// The frames in a file that pass their check, as the receive parser finds them.
int framesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int frames = 0;
    FrameParser parser;
    parser.setDispatch([&] { frames += CheckMessage(parser.buffer()) ? 1 : 0; });
    for (const char b : file.readAll())
        parser.ReceiveByte(static_cast<std::uint8_t>(b));
    return frames;
}

// Counts the paints of every widget of the windows it watches.
class PaintCounter : public QObject {
public:
    int count = 0;
    void watch(QWidget* window) {
        window->installEventFilter(this);
        for (QWidget* child : window->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

/// Plays the file at "Max" from a click on Start to the end; the seconds it took.
double replay(MainEntry& main, const QString& path) {
    CommsLink& link = main.commsLink();
    link.SetInputFilename(path);
    bench::control<QAbstractButton>(link, "Rateob_0").click();
    QElapsedTimer elapsed;
    elapsed.start();
    bench::control<QAbstractButton>(link, "StartLogIn").click();
    while (link.replayPanel().pump().isOpen())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const Options o = parse(app.arguments());

    QTemporaryDir dir;
    const QString path = bench::captureToReplay(o.file, dir, QStringLiteral("capture.Log"), o.frames);
    if (path.isEmpty())
        return 1;
    const QString warmUp = dir.filePath(QStringLiteral("warm-up.Log"));
    bench::writeCapture(warmUp, 200);
    const double frames = framesIn(path);
    const double megabytes = static_cast<double>(QFile(path).size()) / 1e6;

    QtPlatform platform;
    LoopbackPort port(10); // nothing on its other end: the read requests of the telemetry go nowhere
    MainEntry main(platform, port);
    // The first telemetry brings up the working windows; their first paints are not measured.
    replay(main, warmUp);
    if (!QTest::qWaitForWindowExposed(&main))
        std::fprintf(stderr, "the main window was not shown: the figures leave out its paints\n");
    QTest::qWait(200);

    PaintCounter paints;
    for (QWidget* window : QApplication::topLevelWidgets())
        paints.watch(window);
    for (const bool shown : {true, false}) {
        if (!shown) {
            main.hide();
            main.graphWin().hide();
            main.telemetrySetup().hide();
            QTest::qWait(100);
        }
        std::vector<double> seconds;
        int paintsPerRun = 0;
        for (int run = 0; run < o.runs; ++run) {
            paints.count = 0;
            seconds.push_back(replay(main, path));
            paintsPerRun = std::max(paintsPerRun, paints.count);
        }
        const double s = median(seconds);
        std::printf("%s: %.0f frames (%.2f MB) in %.3f s, %.0f frames/s, %.1f MB/s, at most %d paints a run "
                    "(median of %d runs)\n",
                    shown ? "windows shown" : "windows hidden", frames, megabytes, s, frames / s,
                    megabytes / s, paintsPerRun, o.runs);
    }
    return 0;
}
