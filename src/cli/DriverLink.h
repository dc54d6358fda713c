#pragma once

#include "link/Dispatcher.h"
#include "link/FrameParser.h"
#include "link/LinkHealth.h"
#include "link/MessageSender.h"
#include "platform/PortTable.h"
#include "platform/QtSerialPort.h"

#include <QString>
#include <array>
#include <functional>

class MessageSink;

/// The serial link of the command line: the device at 115200 8N1 through the tool's own port, every
/// byte through the receive parser and each frame through the dispatcher to the sink, and messages
/// framed as the serial link window sends them.
class DriverLink : public MessageSender {
public:
    /// Called once when the device fails (a write refused, the device gone), with the system's text.
    using Failed = std::function<void(const QString& reason)>;

    explicit DriverLink(const QString& device);
    ~DriverLink() override;

    /// Opens the device and discards what it had received before: what comes after is what the driver
    /// sent since. False with the system's text in *error.
    bool open(QString* error);
    void setSink(MessageSink* sink) { m_dispatcher.setSink(sink); }
    void setFailed(Failed failed) { m_failed = std::move(failed); }

    void SendMessage(std::span<const std::int16_t> message) override;

    const QString& device() const { return m_device; }
    bool failed() const { return m_hasFailed; }
    /// What failed, for a message after the device's name: the device gone (closed, unplugged) or a
    /// write it refused, with the system's text.
    QString failureText() const;

private:
    static constexpr int kPort = PortTable::kFirstPort;

    void dataArrived();
    void fail(const QString& reason, bool lost);

    QString m_device;
    QtSerialPort m_port;
    FrameParser m_parser;
    TelemetryWatch m_watch;
    Dispatcher m_dispatcher{m_watch};
    Failed m_failed;
    bool m_hasFailed = false;
    bool m_lost = false;
    QString m_reason;
    std::array<char, 4096> m_received{};
};
