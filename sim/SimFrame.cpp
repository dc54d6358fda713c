#include "SimFrame.h"

namespace qmtsim {

quint8 frameSum(const QByteArray& body) {
    unsigned sum = 0;
    for (qsizetype i = 0; i + 1 < body.size(); ++i)
        sum += static_cast<quint8>(body[i]);
    return static_cast<quint8>(sum & 0xFF);
}

QByteArray encodeFrame(quint8 type, const QByteArray& payload) {
    const int length = static_cast<int>(payload.size()) + 3;
    Q_ASSERT(length <= 255);
    QByteArray frame;
    frame.reserve(length + 1);
    frame.append(static_cast<char>(kSync));
    frame.append(static_cast<char>(length));
    frame.append(static_cast<char>(type));
    frame.append(payload);
    frame.append('\0');
    QByteArray body = frame.mid(1);
    frame[frame.size() - 1] = static_cast<char>(frameSum(body));
    return frame;
}

void FrameReader::feed(const QByteArray& bytes) {
    for (const char c : bytes)
        feed(static_cast<quint8>(c));
}

void FrameReader::feed(quint8 byte) {
    if (!m_synced) {
        if (byte == kSync) {
            m_synced = true;
            m_length = 0;
            m_body.clear();
        }
        return;
    }
    if (m_length == 0) {
        // Once synced every byte belongs to the frame, a 0x5A length included.
        if (byte < 3) {
            m_synced = false;
            return;
        }
        m_length = byte;
        m_body.append(static_cast<char>(byte));
        return;
    }
    m_body.append(static_cast<char>(byte));
    if (m_body.size() < m_length)
        return;
    m_synced = false;
    // Only the plain sum is accepted: the tool always sends it, so anything else is its fault.
    if (static_cast<quint8>(m_body.back()) != frameSum(m_body)) {
        ++m_dropped;
        return;
    }
    if (m_handler)
        m_handler(m_body);
}

} // namespace qmtsim
