#pragma once

#include <QByteArray>
#include <array>

namespace qmtsim {

/// The seven tuning values of one motor, in engineering units.
struct GainSet {
    double p = 0;  // percent
    double i = 0;  // I ramp rate, raw
    double ia = 0; // degrees below which I ramps down
    double d = 0;  // percent
    double g = 0;  // overall gain, percent
    double v1 = 0; // static drive, volts
    double v2 = 0; // dynamic drive, volts
};

/// Everything the motor model takes from one motor block of the memory.
struct MotorSettings {
    GainSet gains;
    double powerError = 0; // degrees at which the drive reaches V2
    int poles = 14;
    double ratio = 1; // motor turns per axis turn; 0 when the stored ratio is 0
    bool reverse = false;
    int axis = 0;        // 0 Tilt, 1 Roll, 2 Pan, 3 Off
    int pwmCount = 5000; // PWM period in 25 ns counts
};

/// The driver's 60-byte configuration memory: two 30-byte motor blocks, DebugID in byte 0.
class SimMemory {
public:
    static constexpr int kSize = 60;
    static constexpr int kBlockSize = 30;

    /// A freshly set-up driver whose motors drive the given axes.
    explicit SimMemory(int axisMotor0 = 0, int axisMotor1 = 1);

    const QByteArray& bytes() const { return m_bytes; }
    /// Stores bytes from offset on; bytes beyond the memory are ignored.
    void store(int offset, const QByteArray& bytes);
    quint8 at(int index) const { return static_cast<quint8>(m_bytes[index]); }
    int debugId() const { return at(0); }
    MotorSettings motor(int motor) const;

    /// The block of one motor as it would be set up at the factory.
    static QByteArray defaultBlock(int axis);

private:
    QByteArray m_bytes;
};

/// Signed 16-bit value from two bytes, low byte first.
inline int signed16(quint8 low, quint8 high) {
    const int v = low | (high << 8);
    return v >= 0x8000 ? v - 0x10000 : v;
}

} // namespace qmtsim
