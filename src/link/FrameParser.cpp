/*
 * Rebuilds frames from single bytes and checks their sums, keeping its place between calls in the
 * sync flag, length and position.
 */
#include "link/FrameParser.h"

void FrameParser::ReceiveByte(std::uint8_t b) {
    if (!m_synced) {
        if (b == kSyncByte) {
            m_synced = true;
            m_rxPosition = 0;
            m_rxLength = 0;
        }
        return;
    }
    if (m_rxLength == 0) {
        m_rxLength = b;
        m_buffer[0] = b;
        m_rxPosition = 1;
        if (m_rxLength < 3)
            m_synced = false;
        return;
    }
    m_buffer[static_cast<std::size_t>(m_rxPosition)] = b;
    // With length 4 the bytes fill positions 0 to 3, and the one at 3 completes the frame.
    if (m_rxPosition == m_rxLength - 1) {
        if (!m_dispatching) {
            m_dispatching = true;
            if (m_dispatch)
                m_dispatch();
            m_dispatching = false;
        }
        m_synced = false;
        return;
    }
    ++m_rxPosition;
}

bool CheckMessage(const MessageBuffer& buffer) {
    const int length = buffer[0];
    int sum = 0;
    for (int i = 0; i <= length - 2; ++i)
        sum += buffer[static_cast<std::size_t>(i)];
    sum %= 256;
    const int check = buffer[static_cast<std::size_t>(length - 1)];
    // For a sum of 300, reduced to 44, both 44 and 211 pass.
    return check == sum || (255 - check) == sum;
}
