#pragma once

#include "platform/PortTable.h"
#include "platform/SerialPort.h"

#include <QSerialPort>

/// The real serial port: the device of the port table, 115200 8N1, no handshaking, raw bytes.
class QtSerialPort : public SerialPort {
public:
    explicit QtSerialPort(PortTable table);

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    qint64 read(char* data, qint64 max) override { return m_port.read(data, max); }
    bool write(const char* data, qint64 size) override;
    bool applyLineSettings() override;
    QString errorString() const override { return m_error; }
    /// Drops what the device received and the port holds but nobody has read yet.
    void discardReceived() { m_port.clear(QSerialPort::Input); }

private:
    PortTable m_table;
    QSerialPort m_port;
    QString m_error;
    bool m_writing = false;
    bool m_lostWhileWriting = false;
};
