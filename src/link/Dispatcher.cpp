/*
 * Routes each received frame to one decoder by its type byte, once its sum has been checked. The
 * verdict, good or bad, goes to the sink first, and a bad frame stops there without reaching a
 * decoder or the telemetry watch.
 */
#include "link/Dispatcher.h"

#include "link/FrameParser.h"
#include "link/LinkHealth.h"
#include "link/MessageSink.h"
#include "link/MessageTypes.h"

void Dispatcher::dispatch(const MessageBuffer& buffer) {
    if (!CheckMessage(buffer)) {
        if (m_sink)
            m_sink->PutMessageReceived(false);
        return;
    }
    if (!m_sink)
        return;
    m_sink->PutMessageReceived(true);
    // Telemetry is counted after its decoder returns, so the decoder still sees the link as it was.
    switch (buffer[1]) {
    case MessageType::kDirectTelemetry:
        m_sink->PutCyclicMsg(buffer);
        m_watch.telemetryDispatched();
        break;
    case MessageType::kRelayedTelemetry:
        m_sink->PutCyclicNavrixMsg(buffer);
        m_watch.telemetryDispatched();
        break;
    case MessageType::kMemoryResponse:
        m_sink->PutMemoryMsg(buffer);
        break;
    default:
        // Types 136, 137 and 138 share one decoder; any other unlisted type has been counted as
        // good and is then ignored.
        if (buffer[1] >= MessageType::kAxisMemoryResponseFirst &&
            buffer[1] <= MessageType::kAxisMemoryResponseLast)
            m_sink->PutAxisMemoryMsg(buffer);
        break;
    }
}
