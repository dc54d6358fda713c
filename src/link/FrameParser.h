#pragma once

#include "link/MessageBuffer.h"

#include <functional>

/// Cuts a byte stream into frames: hunts for the sync byte, takes the length byte, collects the body into
/// the message buffer and hands each complete frame to the dispatch callback, unless a dispatch is
/// already running further up the stack, in which case the frame is discarded.
class FrameParser {
public:
    using Dispatch = std::function<void()>;

    explicit FrameParser(Dispatch dispatch = {}) : m_dispatch(std::move(dispatch)) {}

    void setDispatch(Dispatch dispatch) { m_dispatch = std::move(dispatch); }

    /// Advances the parser by one byte.
    void ReceiveByte(std::uint8_t b);
    /// Back to hunting for the next sync byte.
    void ResetSync() { m_synced = false; }

    const MessageBuffer& buffer() const { return m_buffer; }
    bool synced() const { return m_synced; }
    int rxLength() const { return m_rxLength; }
    bool dispatching() const { return m_dispatching; }
    void setDispatching(bool on) { m_dispatching = on; }

private:
    MessageBuffer m_buffer{};
    Dispatch m_dispatch;
    bool m_synced = false;
    std::uint8_t m_rxLength = 0;
    int m_rxPosition = 0;
    bool m_dispatching = false;
};

/// True when the frame in the buffer carries the sum of positions 0 to L-2 (mod 256) as its check byte,
/// or 255 minus that sum.
bool CheckMessage(const MessageBuffer& buffer);
