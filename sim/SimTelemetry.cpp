#include "SimTelemetry.h"

#include <algorithm>
#include <cmath>

namespace qmtsim {

namespace {

// Writes into a payload addressed by message position (the payload starts at position 2).
class PayloadWriter {
public:
    explicit PayloadWriter(int lastPosition) : m_bytes(lastPosition - 1, '\0') {}

    void byte(int position, int value) { m_bytes[position - 2] = static_cast<char>(value & 0xFF); }
    /// Signed 16-bit value × scale, rounded and held to the 16-bit range, low byte first.
    void scaled(int position, double value, double scale) {
        const long raw = std::clamp(std::lround(value * scale), -32768L, 32767L);
        word(position, static_cast<int>(raw));
    }
    void word(int position, int raw) {
        byte(position, raw & 0xFF);
        byte(position + 1, (raw >> 8) & 0xFF);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The eight fields of one motor from position base on: rate, error, P, I, D, phase, power, angle.
void writeMotor(PayloadWriter& w, int base, const MotorReport& r) {
    w.scaled(base, r.rate, 128);
    w.scaled(base + 2, r.error, 128);
    w.scaled(base + 4, r.pTerm, 64);
    w.scaled(base + 6, r.iTerm, 64);
    w.scaled(base + 8, r.dTerm, 64);
    w.scaled(base + 10, r.elecAngle, 64);
    w.byte(base + 12, r.power);
    w.scaled(base + 13, r.motorAngle, 128);
}

// The three debug words the driver shows for its DebugID.
void writeDebug(PayloadWriter& w, const SimDriver& driver, const Gimbal& gimbal, const ModuleFacts& facts) {
    const int id = driver.memory().debugId();
    const double tilt = gimbal[0].angle();
    const MotorReport& m0 = driver.motor(0).report();
    const MotorReport& m1 = driver.motor(1).report();
    w.byte(38, id);
    switch (id) {
    case 0: // loop counter, PWM period, gimbal tilt
        w.word(39, static_cast<int>(facts.nowMs & 0xFFFF));
        w.word(41, driver.motor(0).settings().pwmCount);
        w.scaled(43, tilt, 128);
        break;
    case 1: // gimbal tilt, HSL flags, gimbal roll
        w.scaled(39, tilt, 128);
        w.word(41, (facts.hslMask & 7) | (facts.hslMask ? 0x80 : 0));
        w.scaled(43, gimbal[1].angle(), 128);
        break;
    case 2: // gimbal tilt and both motor angles
        w.scaled(39, tilt, 128);
        w.scaled(41, m0.motorAngle, 128);
        w.scaled(43, m1.motorAngle, 128);
        break;
    case 3: // external gains of the three axes
        w.word(39, facts.externalGain);
        w.word(41, facts.externalGain);
        w.word(43, facts.externalGain);
        break;
    case 4: // both motors' overall gains (256 is 100 %) and the gimbal tilt
        w.scaled(39, m0.effectiveGain, 2.56);
        w.scaled(41, m1.effectiveGain, 2.56);
        w.scaled(43, tilt, 128);
        break;
    case 130: // fine angles: both errors and the setpoint of motor 0
        w.scaled(39, m0.error, 64);
        w.scaled(41, m1.error, 64);
        w.scaled(43, m0.setpoint, 64);
        break;
    default: // nothing to show: zero words
        break;
    }
}

} // namespace

QByteArray directTelemetryPayload(const SimDriver& driver, const Gimbal& gimbal, const ModuleFacts& facts) {
    PayloadWriter w(46);
    writeMotor(w, 2, driver.motor(0).report());
    writeMotor(w, 17, driver.motor(1).report());
    w.scaled(32, driver.supplyVoltage(), 256);
    int status = facts.button ? 0x01 : 0;
    if (driver.motor(0).tuningDriveActive())
        status |= 0x10;
    if (driver.motor(1).tuningDriveActive())
        status |= 0x20;
    // A driver on its own reports its HSL input valid when any HSL input is set up.
    if (facts.hslMask != 0)
        status |= 0x80;
    w.byte(34, status);
    w.byte(35, facts.singleMotor ? 0x08 : 0);
    w.byte(36, facts.externalGain);
    w.byte(37, facts.externalGain);
    writeDebug(w, driver, gimbal, facts);
    w.byte(45, facts.firmwareMinor);
    w.byte(46, facts.firmwareMajor);
    return w.bytes();
}

QByteArray relayedTelemetryPayload(int axis, const SimDriver& driver, const Gimbal& gimbal,
                                   const ModuleFacts& facts) {
    PayloadWriter w(23);
    w.byte(2, axis);
    writeMotor(w, 3, driver.motor(0).report());
    w.scaled(18, driver.supplyVoltage(), 256);
    int status = (facts.button ? 0x01 : 0) | ((facts.hslMask & 7) << 4);
    if (driver.motor(0).tuningDriveActive())
        status |= 0x80;
    w.byte(20, status);
    w.byte(21, facts.externalGain);
    w.scaled(22, gimbal[axis].angle(), 128);
    return w.bytes();
}

} // namespace qmtsim
