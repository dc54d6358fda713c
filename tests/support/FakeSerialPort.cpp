/*
 * Imitates a serial port in memory: fed bytes wait in a receive buffer, accepted writes pile up
 * for the test to inspect, and port number 0 means closed.
 */
#include "FakeSerialPort.h"

void FakeSerialPort::feed(const QByteArray& bytes) {
    m_rx.append(bytes);
    notifyDataArrived();
}

void FakeSerialPort::loseDevice(const QString& error) {
    // The port is closed and the error set before the notification, so a handler already sees the
    // lost state.
    m_openPort = 0;
    m_error = error;
    notifyDeviceLost();
}

bool FakeSerialPort::open(int portNumber) {
    // A failed open changes only the error text; a port already open stays open.
    if (!m_existing.contains(portNumber)) {
        m_error = QStringLiteral("No such file or directory");
        return false;
    }
    m_openPort = portNumber;
    ++m_openCount;
    return true;
}

bool FakeSerialPort::write(const char* data, qint64 size) {
    if (!m_writeError.isEmpty() || !isOpen()) {
        m_error = m_writeError.isEmpty() ? QStringLiteral("Device not open") : m_writeError;
        return false;
    }
    m_written.append(data, size);
    return true;
}
