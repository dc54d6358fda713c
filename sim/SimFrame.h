#pragma once

#include <QByteArray>
#include <functional>

namespace qmtsim {

inline constexpr quint8 kSync = 0x5A;

/// Sum of the length byte, type and payload modulo 256: what the check byte of a good frame holds.
quint8 frameSum(const QByteArray& body);

/// Wire bytes of one frame: sync, length, type, payload and its check byte.
QByteArray encodeFrame(quint8 type, const QByteArray& payload);

/// Rebuilds frames from the byte stream the tool sends, in any chunking.
/// A frame is handed on as its body (position 0 the length, 1 the type, the check byte last),
/// only when its check byte equals the sum; a frame with any other check byte is dropped.
class FrameReader {
public:
    using Handler = std::function<void(const QByteArray& body)>;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void feed(const QByteArray& bytes);
    void feed(quint8 byte);
    int droppedFrames() const { return m_dropped; }

private:
    bool m_synced = false;
    int m_length = 0;
    QByteArray m_body;
    int m_dropped = 0;
    Handler m_handler;
};

} // namespace qmtsim
