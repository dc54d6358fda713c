#pragma once

#include "link/MessageBuffer.h"

class MessageSink;
class TelemetryWatch;

/// Hands each complete frame to the decoder of its type and tells the telemetry watch about telemetry.
class Dispatcher {
public:
    explicit Dispatcher(TelemetryWatch& watch) : m_watch(watch) {}

    /// Where checked frames go; until one is set every frame is dropped unseen.
    void setSink(MessageSink* sink) { m_sink = sink; }

    /// Checks the frame in the buffer, reports the result, then calls the decoder of its type.
    void dispatch(const MessageBuffer& buffer);

private:
    TelemetryWatch& m_watch;
    MessageSink* m_sink = nullptr;
};
