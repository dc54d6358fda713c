#include "app/MainEntry.h"
#include "platform/CommandLine.h"
#include "platform/LoopbackPort.h"
#include "platform/QtPlatform.h"
#include "platform/QtSerialPort.h"

#include "SimDevice.h"
#include "SimOptions.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <csignal>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
    // A write beyond the file-size limit then fails, and the window that made it reports it, instead of
    // the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Options first: --help, --version and a bad option answer without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineOptions options = parseCommandLine(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "QMT_Driver: %s\n\n%s", qPrintable(options.error),
                     qPrintable(commandLineHelp()));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(commandLineHelp()), stdout);
        return 0;
    }
    if (options.version) {
        const ProgramVersion v;
        std::printf("QMT_Driver %d.%d.%d\n", v.major, v.minor, v.revision);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMT_Driver"));
    // Ties the windows to the installed desktop entry, and so to its icon, on Wayland; X11 desktops take
    // the installed icon from the windows themselves.
    QApplication::setDesktopFileName(QStringLiteral("qmt-driver"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("qmt-driver")));
    QApplication::setQuitOnLastWindowClosed(false);
    // Fusion shows the back colours of buttons and lamps on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QtPlatform platform(options.fileText);
    std::unique_ptr<SerialPort> port;
    std::unique_ptr<SimDevice> device;
    if (options.demo) {
        auto loopback = std::make_unique<LoopbackPort>(10);
        SimOptions simOptions;
        simOptions.navrix = options.demoNavrix;
        device = std::make_unique<SimDevice>(simOptions);
        LoopbackPort* toTool = loopback.get();
        device->setTransmit([toTool](const QByteArray& bytes) { toTool->deliver(bytes); });
        SimDevice* toDevice = device.get();
        loopback->setDeviceInput([toDevice](const QByteArray& bytes) { toDevice->receive(bytes); });
        device->start();
        port = std::move(loopback);
    }
    if (!port)
        port = std::make_unique<QtSerialPort>(options.ports);

    MainEntry mainEntry(platform, *port, options.ports);
    return QApplication::exec();
}
