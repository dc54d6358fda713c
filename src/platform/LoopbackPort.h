#pragma once

#include "platform/ReceivedBytes.h"
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QObject>

/// An in-process port with a device on its other end (the built-in simulator of --demo). Only the
/// port number it is attached to can be opened.
class LoopbackPort : public SerialPort {
public:
    using Transmit = std::function<void(const QByteArray&)>;

    explicit LoopbackPort(int attachedPort = 10) : m_attachedPort(attachedPort) {}

    /// Where the bytes the tool writes go.
    void setDeviceInput(Transmit toDevice) { m_toDevice = std::move(toDevice); }
    /// Bytes the device sends; they wait for the tool to read them. The tool hears of them from the
    /// event loop, as from a real port, never from inside its own write.
    void deliver(const QByteArray& bytes);

    bool open(int portNumber) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    qint64 bytesAvailable() const override { return m_rx.available(); }
    qint64 read(char* data, qint64 max) override { return m_rx.read(data, max); }
    bool write(const char* data, qint64 size) override;
    bool applyLineSettings() override { return m_open; }
    QString errorString() const override { return m_error; }

private:
    int m_attachedPort;
    bool m_open = false;
    ReceivedBytes m_rx;
    Transmit m_toDevice;
    QString m_error;
    bool m_notifyPending = false;
    QObject m_context; // queued notifications die with the port
};
