#pragma once

#include "platform/ReceivedBytes.h"
#include "platform/SerialPort.h"

#include <QByteArray>

/// A port for the fuzz drivers that stays small over millions of inputs: what arrives is read and then
/// forgotten, what is written is kept until taken. Port 10 exists; writes can be made to fail and the
/// device can go away, as a pulled adapter does.
class FuzzPort : public SerialPort {
public:
    /// Bytes arriving from the device; the receive event runs at once.
    void feed(const char* data, qsizetype size);
    /// Every later write fails, until the port is opened again.
    void failWrites() { m_failWrites = true; }
    /// The device goes away while nothing is being written.
    void loseDevice();
    QByteArray takeWritten();
    /// Writes fail or the device is gone: the port is to be opened again.
    bool failing() const { return m_failWrites || !m_open; }

    bool open(int portNumber) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    qint64 bytesAvailable() const override { return m_rx.available(); }
    qint64 read(char* data, qint64 max) override { return m_rx.read(data, max); }
    bool write(const char* data, qint64 size) override;
    bool applyLineSettings() override { return m_open; }
    QString errorString() const override { return m_error; }

private:
    ReceivedBytes m_rx;
    QByteArray m_written;
    QString m_error;
    bool m_open = false;
    bool m_failWrites = false;
};
