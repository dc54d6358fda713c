/*
 * Joins a serial device to a message sink: received bytes go through the parser, whose frames the
 * dispatcher hands on, and outgoing messages are framed and written to the port. The first failure
 * is kept for good; after it, sends are dropped and the callback is not called again.
 */
#include "cli/DriverLink.h"

#include "link/FrameWriter.h"

namespace {

PortTable tableFor(const QString& device) {
    PortTable table;
    table.setDevice(PortTable::kFirstPort, device);
    return table;
}

} // namespace

DriverLink::DriverLink(const QString& device) : m_device(device), m_port(tableFor(device)) {
    m_parser.setDispatch([this] { m_dispatcher.dispatch(m_parser.buffer()); });
    m_port.setDataArrived([this] { dataArrived(); });
    m_port.setDeviceLost([this] { fail(m_port.errorString(), true); });
}

DriverLink::~DriverLink() {
    // The port is declared before the parser and the dispatcher and so outlives them; its
    // callbacks must be gone before those members are destroyed.
    m_port.setDataArrived({});
    m_port.setDeviceLost({});
}

bool DriverLink::open(QString* error) {
    if (m_port.open(kPort)) {
        m_port.discardReceived();
        return true;
    }
    *error = m_port.errorString();
    return false;
}

void DriverLink::dataArrived() {
    // Reads until nothing is left. The port is checked in each round, as it may have closed while
    // the last bytes were handled.
    for (;;) {
        const qint64 got =
            m_port.isOpen() ? m_port.read(m_received.data(), static_cast<qint64>(m_received.size())) : 0;
        if (got <= 0)
            return;
        for (qint64 i = 0; i < got; ++i)
            m_parser.ReceiveByte(static_cast<std::uint8_t>(m_received[static_cast<std::size_t>(i)]));
    }
}

void DriverLink::SendMessage(std::span<const std::int16_t> message) {
    if (m_hasFailed || message.empty())
        return;
    FrameWriter::Frame frame;
    const std::size_t size = FrameWriter::write(message, frame);
    if (!m_port.write(frame.data(), static_cast<qint64>(size)))
        fail(m_port.errorString(), !m_port.isOpen());
}

QString DriverLink::failureText() const {
    if (m_lost)
        return QStringLiteral("the port closed or was unplugged (%1)").arg(m_reason);
    return QStringLiteral("Error writing to comms port: %1").arg(m_reason);
}

void DriverLink::fail(const QString& reason, bool lost) {
    if (m_hasFailed)
        return;
    // The state is set before the callback runs, because the log command calls failureText() from
    // inside it.
    m_hasFailed = true;
    m_lost = lost;
    m_reason = reason;
    if (m_failed)
        m_failed(reason);
}
