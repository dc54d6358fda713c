#pragma once

// The tests' own reading of the wire, written from the message tables and independent of the simulator.

#include "SimDevice.h"

#include <QByteArray>
#include <initializer_list>
#include <vector>

/// One frame as it came off the wire; positions as in the message tables (0 = length, 1 = type).
struct WireFrame {
    QByteArray body;
    bool checkOk = false;

    int length() const { return byte(0); }
    int type() const { return byte(1); }
    int byte(int position) const { return static_cast<quint8>(body.at(position)); }
    /// Signed 16-bit value at position (low byte) and position + 1 (high byte).
    int word(int position) const {
        const int v = byte(position) | (byte(position + 1) << 8);
        return v >= 0x8000 ? v - 0x10000 : v;
    }
};

/// Splits a byte stream into frames: hunt for 0x5A, take the length, collect the body.
std::vector<WireFrame> splitFrames(const QByteArray& stream);

/// A whole frame on the wire from its body values, with the check byte (their sum) appended.
QByteArray frameWithCheck(std::initializer_list<int> body);
QByteArray frameWithCheck(const QByteArray& body);

/// A device wired to a byte sink the test reads.
class SimHarness {
public:
    explicit SimHarness(const SimOptions& options = {});

    SimDevice& device() { return m_device; }
    void send(const QByteArray& bytes) { m_device.receive(bytes); }
    void advance(int ms) { m_device.advance(ms); }
    /// Frames sent since the last take, and forget them.
    std::vector<WireFrame> takeFrames();
    QByteArray takeBytes();

private:
    SimDevice m_device;
    QByteArray m_wire;
};

/// Frames of one type.
std::vector<WireFrame> framesOfType(const std::vector<WireFrame>& frames, int type);
