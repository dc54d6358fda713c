#pragma once

#include "SimOptions.h"

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace qmtsim {

/// The device's end of the serial line, with the faults the options ask for: a line closed mid-frame,
/// one at a wrong line rate, one that stalls and carries on. Device time is in milliseconds; the faults
/// are timed from the first good message heard from the tool.
class SimLine {
public:
    /// How long the cut line stays open after its half frame: a pseudo-terminal that closes throws away
    /// what its other end has not read yet, and the tool should see the half frame.
    static constexpr qint64 kHangUpDelayMs = 100;

    explicit SimLine(const SimOptions& options);

    /// Where bytes on the line go (to the tool).
    void setTransmit(std::function<void(const QByteArray&)> transmit) { m_transmit = std::move(transmit); }
    /// Called once, when the line is closed.
    void setHangUp(std::function<void()> hangUp) { m_hangUp = std::move(hangUp); }

    /// A good message from the tool has been heard; the first one starts the faults' clock.
    void heard(qint64 nowMs);
    /// Puts bytes on the line as the faults let them through.
    void send(const QByteArray& bytes, qint64 nowMs);
    /// What the device makes of bytes the tool has sent.
    QByteArray receive(const QByteArray& bytes, qint64 nowMs) const;
    /// Lets device time pass: ends a stall with the rest of its frame, closes a cut line when due.
    void step(qint64 nowMs);

    /// The line has been cut mid-frame; nothing goes either way any more.
    bool cut() const { return m_state != State::Open; }

private:
    enum class State { Open, Cut, Closed };

    /// Whether a fault that begins afterS seconds after contact and lasts forS seconds (below 0: for
    /// good) is on now.
    bool within(double afterS, double forS, qint64 nowMs) const;
    bool stalled(qint64 nowMs) const;
    bool atWrongRate(qint64 nowMs) const;
    void put(const QByteArray& bytes, qint64 nowMs);

    SimOptions m_options;
    std::function<void(const QByteArray&)> m_transmit;
    std::function<void()> m_hangUp;
    std::optional<qint64> m_contactMs;
    State m_state = State::Open;
    qint64 m_hangUpAtMs = 0;
    bool m_stallBegun = false;
    QByteArray m_heldByStall;
};

} // namespace qmtsim
