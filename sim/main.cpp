#include "SimDevice.h"
#include "SimOptions.h"
#include "SimPtyHost.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop through a pipe, so the exit runs on the main thread.
bool quitOnSignals(QCoreApplication& app) {
    if (::pipe(g_signalPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString error;
    const SimOptions options = parseSimOptions(app.arguments().mid(1), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "qmt-sim: %s\n%s", qPrintable(error), qPrintable(simUsage()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(simUsage()), stdout);
        return 0;
    }

    SimPtyHost host;
    const bool opened =
        options.device.isEmpty() ? host.openPty(&error) : host.openDevice(options.device, &error);
    if (!opened) {
        std::fprintf(stderr, "qmt-sim: %s\n", qPrintable(error));
        return 1;
    }

    QFile record;
    if (!options.recordFile.isEmpty()) {
        record.setFileName(options.recordFile);
        if (!record.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            std::fprintf(stderr, "qmt-sim: cannot write %s: %s\n", qPrintable(options.recordFile),
                         qPrintable(record.errorString()));
            return 1;
        }
    }
    if (!quitOnSignals(app)) {
        std::fprintf(stderr, "qmt-sim: cannot set up signal handling\n");
        return 1;
    }

    SimDevice device(options);
    device.setTransmit([&](const QByteArray& bytes) {
        host.write(bytes);
        if (record.isOpen())
            record.write(bytes);
    });
    device.setHangUp([&] { host.close(); });
    if (!options.memoryFile.isEmpty()) {
        // Written whole each time, so that a reader never finds half of one memory and half of another.
        device.setMemoryChanged([&](const QByteArray& memory) {
            QSaveFile file(options.memoryFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(memory) != memory.size() || !file.commit())
                std::fprintf(stderr, "qmt-sim: cannot write %s: %s\n", qPrintable(options.memoryFile),
                             qPrintable(file.errorString()));
        });
    }
    host.setReceiver([&](const QByteArray& bytes) { device.receive(bytes); });
    // The first line is what a script waits for: the terminal to connect the tool to, once the memory
    // file is in place.
    std::printf("%s\n", qPrintable(host.path()));
    std::fflush(stdout);

    device.start();
    return app.exec();
}
