#include "SimUart.h"

#include <QtGlobal>
#include <algorithm>

namespace qmtsim {

namespace {

// A pseudo-terminal has no line rate, so a wrong one is played out bit by bit. The sender puts each
// byte on the line as a start bit (low), eight data bits, least significant first, and a stop bit
// (high), back to back, the line high before and after. The receiver, on its own clock, looks at the
// line 16 times a bit as a UART does: a fall from high to low starts a byte, the start bit must still
// be low half a bit later, the eight data bits and the stop bit are read at their middles, and the byte
// is kept even when its stop bit reads low (a framing error). A line still low after a framing error is a
// break: the next byte waits for it to rise and fall.
class Line {
public:
    Line(const QByteArray& bytes, int senderBaud, int receiverBaud)
        : m_bytes(bytes), m_senderBaud(senderBaud), m_ticksPerBit(16ll * receiverBaud),
          m_bitsSent(10ll * bytes.size()) {}

    /// The sender's bit under the receiver's tick t (16 ticks to one of the receiver's bits).
    qint64 bitAt(qint64 t) const {
        const qint64 scaled = t * m_senderBaud;
        return scaled >= 0 ? scaled / m_ticksPerBit : -1;
    }
    bool high(qint64 t) const {
        const qint64 bit = bitAt(t);
        if (bit < 0 || bit >= m_bitsSent)
            return true;
        const int inByte = static_cast<int>(bit % 10);
        if (inByte == 0)
            return false;
        if (inByte == 9)
            return true;
        return (static_cast<quint8>(m_bytes[static_cast<qsizetype>(bit / 10)]) >> (inByte - 1)) & 1;
    }
    /// The first tick from t on at which the sender's bit is a later one than at t.
    qint64 nextBitStart(qint64 t) const {
        const qint64 next = bitAt(t) + 1;
        return (next * m_ticksPerBit + m_senderBaud - 1) / m_senderBaud;
    }
    /// The first tick from t on that sees the line fall, or -1 when it stays high to the end.
    qint64 nextFall(qint64 t) const {
        while (bitAt(t) < m_bitsSent) {
            if (high(t - 1) && !high(t))
                return t;
            // The line changes only where the sender's bits do; the tick before t is the last one tested.
            t = std::max(t + 1, nextBitStart(t));
        }
        return -1;
    }

private:
    const QByteArray& m_bytes;
    qint64 m_senderBaud;
    qint64 m_ticksPerBit;
    qint64 m_bitsSent;
};

constexpr qint64 kHalfBit = 8;
constexpr qint64 kBit = 16;

} // namespace

QByteArray misclocked(const QByteArray& bytes, int senderBaud, int receiverBaud) {
    if (senderBaud == receiverBaud || bytes.isEmpty())
        return bytes;
    const Line line(bytes, senderBaud, receiverBaud);
    QByteArray received;
    qint64 t = 0;
    while ((t = line.nextFall(t)) >= 0) {
        const qint64 middle = t + kHalfBit;
        if (line.high(middle)) { // a glitch, not a start bit
            t = middle;
            continue;
        }
        int value = 0;
        for (int k = 0; k < 8; ++k)
            if (line.high(middle + kBit * (k + 1)))
                value |= 1 << k;
        received.append(static_cast<char>(value));
        t = middle + kBit * 9 + 1; // after the stop bit is read, high or low
    }
    return received;
}

} // namespace qmtsim
