#include "FuzzPort.h"

void FuzzPort::feed(const char* data, qsizetype size) {
    m_rx.append(data, size);
    notifyDataArrived();
}

void FuzzPort::loseDevice() {
    // Closed state and error text are set first, so the notified side already finds them.
    m_open = false;
    m_error = QStringLiteral("No such device");
    notifyDeviceLost();
}

QByteArray FuzzPort::takeWritten() {
    QByteArray written = m_written;
    m_written.clear();
    return written;
}

bool FuzzPort::open(int portNumber) {
    if (portNumber != 10) {
        m_error = QStringLiteral("No such file or directory");
        return false;
    }
    // A port opened again delivers nothing that arrived before, also when the input before it left bytes
    // unread.
    m_rx.clear();
    m_open = true;
    m_failWrites = false;
    return true;
}

bool FuzzPort::write(const char* data, qint64 size) {
    if (m_failWrites || !m_open) {
        m_error = m_open ? QStringLiteral("Input/output error") : QStringLiteral("Device not open");
        return false;
    }
    m_written.append(data, size);
    return true;
}
