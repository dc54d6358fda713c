/*
 * Keeps the configuration as raw bytes and decodes it on request. What defaultBlock writes, motor
 * reads back, so a position or scale changed in one must change in the other. Two-byte values lie
 * low byte first: 5000 is 0x88, then 0x13.
 */
#include "SimMemory.h"

namespace qmtsim {

SimMemory::SimMemory(int axisMotor0, int axisMotor1)
    : m_bytes(defaultBlock(axisMotor0) + defaultBlock(axisMotor1)) {
    m_bytes[0] = 0; // DebugID
}

QByteArray SimMemory::defaultBlock(int axis) {
    QByteArray block(kBlockSize, '\0');
    auto put16 = [&](int pos, int value) {
        block[pos] = static_cast<char>(value & 0xFF);
        block[pos + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    put16(2, 5000);     // 8 kHz PWM: 40 MHz / 5000
    put16(4, 4 * 256);  // V1 4
    put16(6, 4 * 256);  // V2 4
    put16(8, 128);      // P 100 %
    block[10] = 5 * 16; // IA 5 degrees
    block[11] = 20;     // I 20
    put16(12, 38);      // D 30 % (30 / 100 * 128, rounded)
    block[14] = 5 * 16; // PowerError 5 degrees
    block[16] = static_cast<char>(axis & 3);
    block[17] = 100;  // D term limit
    block[18] = 14;   // poles
    put16(19, 256);   // G 100 %
    put16(21, 16384); // ratio 1:1
    block[23] = 0;    // recovery off
    block[24] = 0;    // power-up trim
    return block;
}

// The offset must not be negative, as only the upper end is checked; 4 bytes at offset 58 store 2.
void SimMemory::store(int offset, const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size() && offset + i < kSize; ++i)
        m_bytes[offset + i] = bytes[i];
}

MotorSettings SimMemory::motor(int motor) const {
    const int b = kBlockSize * motor;
    auto s16 = [&](int pos) { return signed16(at(b + pos), at(b + pos + 1)); };
    auto u16 = [&](int pos) { return at(b + pos) | (at(b + pos + 1) << 8); };
    MotorSettings s;
    s.pwmCount = u16(2);
    s.gains.v1 = s16(4) / 256.0;
    s.gains.v2 = s16(6) / 256.0;
    s.gains.p = s16(8) / 128.0 * 100.0;
    s.gains.ia = at(b + 10) / 16.0;
    s.gains.i = at(b + 11);
    // The default 38 reads back as 29.6875 %, the nearest step to 30 %.
    s.gains.d = s16(12) / 128.0 * 100.0;
    s.powerError = at(b + 14) / 16.0;
    // One byte holds axis and direction: 0x82 is axis 2, reversed.
    s.axis = at(b + 16) & 3;
    s.reverse = (at(b + 16) & 0x80) != 0;
    s.poles = at(b + 18);
    s.gains.g = s16(19) / 256.0 * 100.0;
    const int ratioRaw = u16(21);
    // A stored 8192 gives 2 motor turns per axis turn; a stored 0 gives 0 and avoids the division.
    s.ratio = ratioRaw ? 16384.0 / ratioRaw : 0.0;
    return s;
}

} // namespace qmtsim
