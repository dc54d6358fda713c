// The least a Qt program with a window does with the driver's telemetry: it reads the port as the bytes
// arrive and does nothing with them. What it costs is the toolkit's and the system's share of any live
// display on this machine, the floor under the tool's own figure.
#include <QApplication>
#include <QSerialPort>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2)
        return 2;
    QSerialPort port(arguments[1]);
    port.setBaudRate(115200);
    if (!port.open(QIODevice::ReadWrite))
        return 1;
    QWidget window;
    window.resize(400, 300);
    window.show();
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&port] { port.readAll(); });
    return app.exec();
}
