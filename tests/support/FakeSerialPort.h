#pragma once

#include "platform/ReceivedBytes.h"
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QSet>

/// A port for window tests: which port numbers exist, what arrives, what was written.
class FakeSerialPort : public SerialPort {
public:
    FakeSerialPort() { m_existing = {10}; }

    void setExistingPorts(QSet<int> ports) { m_existing = std::move(ports); }
    /// Makes every later write fail with this error text.
    void failWrites(const QString& error) { m_writeError = error; }
    /// The device goes away while nothing is being written, as a pulled adapter does: the port closes and
    /// reports the loss. It comes back as soon as it is opened again.
    void loseDevice(const QString& error);
    /// Bytes arriving from the device; the receive event runs at once.
    void feed(const QByteArray& bytes);

    QByteArray written() const { return m_written; }
    QByteArray takeWritten() {
        QByteArray w = m_written;
        m_written.clear();
        return w;
    }
    int openedPort() const { return m_openPort; }
    int openCount() const { return m_openCount; }

    bool open(int portNumber) override;
    void close() override { m_openPort = 0; }
    bool isOpen() const override { return m_openPort != 0; }
    qint64 bytesAvailable() const override { return m_rx.available(); }
    qint64 read(char* data, qint64 max) override { return m_rx.read(data, max); }
    bool write(const char* data, qint64 size) override;
    bool applyLineSettings() override { return isOpen(); }
    QString errorString() const override { return m_error; }

private:
    QSet<int> m_existing;
    int m_openPort = 0;
    int m_openCount = 0;
    ReceivedBytes m_rx;
    QByteArray m_written;
    QString m_writeError;
    QString m_error;
};
