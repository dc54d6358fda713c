#include "platform/QtSerialPort.h"

QtSerialPort::QtSerialPort(PortTable table) : m_table(std::move(table)) {
    QObject::connect(&m_port, &QSerialPort::readyRead, [this] { notifyDataArrived(); });
    // A vanished device, or one that refuses bytes, is closed here, so that it is reported once: by the
    // write that found it gone, or else through the lost-device call. A device that has hung up reads
    // as an end of file, which the port reports as a read error with a stale reason, again at every turn
    // of the event loop while it stays open.
    QObject::connect(&m_port, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError error) {
        const bool lost = error == QSerialPort::ResourceError || error == QSerialPort::WriteError ||
                          error == QSerialPort::ReadError;
        if (!lost || !m_port.isOpen())
            return;
        m_error =
            error == QSerialPort::ReadError ? QStringLiteral("The device has hung up") : m_port.errorString();
        m_port.close();
        if (m_writing)
            m_lostWhileWriting = true;
        else
            notifyDeviceLost();
    });
}

bool QtSerialPort::open(int portNumber) {
    if (m_port.isOpen())
        m_port.close();
    const QString device = m_table.device(portNumber);
    if (device.isEmpty()) {
        m_error = QStringLiteral("No device for this port number");
        return false;
    }
    m_port.setPortName(device);
    m_port.setReadBufferSize(5000);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        return false;
    }
    applyLineSettings();
    return true;
}

void QtSerialPort::close() {
    if (m_port.isOpen())
        m_port.close();
}

bool QtSerialPort::write(const char* data, qint64 size) {
    if (!m_port.isOpen()) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Device not open");
        return false;
    }
    // The port queues what it is given; the flush hands it to the device now, so that a device that has
    // gone fails this write and not some later one.
    m_writing = true;
    m_lostWhileWriting = false;
    const bool queued = m_port.write(data, size) == size;
    if (queued)
        m_port.flush();
    m_writing = false;
    if (!queued || m_lostWhileWriting || !m_port.isOpen()) {
        if (!m_lostWhileWriting)
            m_error = m_port.errorString();
        return false;
    }
    return true;
}

bool QtSerialPort::applyLineSettings() {
    if (!m_port.isOpen())
        return false;
    return m_port.setBaudRate(QSerialPort::Baud115200) && m_port.setDataBits(QSerialPort::Data8) &&
           m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop) &&
           m_port.setFlowControl(QSerialPort::NoFlowControl);
}
