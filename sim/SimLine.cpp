/*
 * Carries bytes between device and tool and applies the timed faults on the way. A cut moves the
 * state from Open to Cut to Closed and never back, while a stall holds half a frame until step
 * releases it. Call step before send for the same time, or a new frame would go out ahead of that
 * half.
 */
#include "SimLine.h"

#include "SimUart.h"

namespace qmtsim {

SimLine::SimLine(const SimOptions& options) : m_options(options) {}

void SimLine::heard(qint64 nowMs) {
    if (!m_contactMs)
        m_contactMs = nowMs;
}

// With afterS 2 and forS 3 the fault is on from 2000 ms up to, but not including, 5000 ms after
// contact; a negative afterS turns it off.
bool SimLine::within(double afterS, double forS, qint64 nowMs) const {
    if (!m_contactMs || afterS < 0)
        return false;
    const double sinceContact = static_cast<double>(nowMs - *m_contactMs);
    return sinceContact >= afterS * 1000.0 && (forS < 0 || sinceContact < (afterS + forS) * 1000.0);
}

bool SimLine::stalled(qint64 nowMs) const {
    return within(m_options.stallAfterS, m_options.stallForS, nowMs);
}

bool SimLine::atWrongRate(qint64 nowMs) const {
    return within(m_options.wrongBaudAfterS, m_options.wrongBaudForS, nowMs);
}

void SimLine::send(const QByteArray& bytes, qint64 nowMs) {
    if (m_state != State::Open)
        return;
    const qsizetype half = bytes.size() / 2;
    if (within(m_options.closeMidFrameAfterS, -1, nowMs)) {
        put(bytes.left(half), nowMs);
        m_state = State::Cut;
        m_hangUpAtMs = nowMs + kHangUpDelayMs;
        return;
    }
    if (stalled(nowMs)) {
        // The frame on the line when the stall began is finished after it; what falls due meanwhile is lost.
        if (!m_stallBegun) {
            // Stays set after the stall, so a frame is split only once.
            m_stallBegun = true;
            put(bytes.left(half), nowMs);
            m_heldByStall = bytes.mid(half);
        }
        return;
    }
    put(bytes, nowMs);
}

QByteArray SimLine::receive(const QByteArray& bytes, qint64 nowMs) const {
    if (m_state != State::Open || stalled(nowMs))
        return {};
    if (atWrongRate(nowMs))
        return misclocked(bytes, kLineBaud, m_options.wrongBaudRate);
    return bytes;
}

void SimLine::step(qint64 nowMs) {
    if (m_state == State::Cut && nowMs >= m_hangUpAtMs) {
        // Set before the callback, so that a nested or later step cannot hang up a second time.
        m_state = State::Closed;
        if (m_hangUp)
            m_hangUp();
    }
    if (m_stallBegun && !m_heldByStall.isEmpty() && !stalled(nowMs) && m_state == State::Open) {
        put(m_heldByStall, nowMs);
        m_heldByStall.clear();
    }
}

void SimLine::put(const QByteArray& bytes, qint64 nowMs) {
    // The two rates are swapped against receive, because here the device is the sender.
    const QByteArray onLine =
        atWrongRate(nowMs) ? misclocked(bytes, m_options.wrongBaudRate, kLineBaud) : bytes;
    if (!onLine.isEmpty() && m_transmit)
        m_transmit(onLine);
}

} // namespace qmtsim
