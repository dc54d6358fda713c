#pragma once

#include "link/MessageBuffer.h"

/// The main window's side of the dispatcher: the frame count for link quality and the decoders by type.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void PutMessageReceived(bool good) = 0;
    virtual void PutCyclicMsg(const MessageBuffer& buffer) = 0;
    virtual void PutCyclicNavrixMsg(const MessageBuffer& buffer) = 0;
    virtual void PutMemoryMsg(const MessageBuffer& buffer) = 0;
    virtual void PutAxisMemoryMsg(const MessageBuffer& buffer) = 0;
};

/// Who hears that telemetry has just stopped (the tuning window).
class CommsLossListener {
public:
    virtual ~CommsLossListener() = default;
    virtual void PutCommsJustWentBad() = 0;
};

/// Who shows the link's state beyond the messages (the main window): telemetry grown old, a port opened.
class LinkStateListener {
public:
    virtual ~LinkStateListener() = default;
    /// No telemetry has come for a second: the values shown are old until the next telemetry.
    virtual void PutTelemetryStale() = 0;
    /// A port has just opened: chosen, reopened by a scan, or found once its device appeared.
    virtual void PutPortOpened() = 0;
};
