/*
 * Cuts captured bytes into checked frames, builds frames to send, and gathers a simulated device's
 * output for tests. The device's transmit callback appends to one buffer, and taking bytes or
 * frames empties it, so a take covers only what came since the last one.
 */
#include "TelemetryDecoding.h"

std::vector<WireFrame> splitFrames(const QByteArray& stream) {
    std::vector<WireFrame> frames;
    qsizetype i = 0;
    while (i < stream.size()) {
        if (static_cast<quint8>(stream[i]) != 0x5A) {
            ++i;
            continue;
        }
        if (i + 1 >= stream.size())
            break;
        const int length = static_cast<quint8>(stream[i + 1]);
        // The length counts itself through the check byte, so 3 is the least and length 48 means
        // 49 bytes on the wire. On a bad length or cut-off frame only the sync byte is skipped, so
        // a frame starting further on is still found.
        if (length < 3 || i + 1 + length > stream.size()) {
            ++i;
            continue;
        }
        WireFrame frame;
        frame.body = stream.mid(i + 1, length);
        int sum = 0;
        for (int p = 0; p < length - 1; ++p)
            sum += frame.byte(p);
        // A frame that fails its check is still returned, so tests can count it.
        frame.checkOk = frame.byte(length - 1) == (sum & 0xFF);
        frames.push_back(frame);
        i += 1 + length;
    }
    return frames;
}

// The body starts with its length, check byte included: {3, 131} sums to 134 and gives 5A 03 83
// 86.
QByteArray frameWithCheck(const QByteArray& body) {
    int sum = 0;
    for (const char c : body)
        sum += static_cast<quint8>(c);
    QByteArray frame;
    frame.append('\x5A');
    frame.append(body);
    frame.append(static_cast<char>(sum & 0xFF));
    return frame;
}

QByteArray frameWithCheck(std::initializer_list<int> body) {
    QByteArray bytes;
    for (const int b : body)
        bytes.append(static_cast<char>(b & 0xFF));
    return frameWithCheck(bytes);
}

SimHarness::SimHarness(const SimOptions& options) : m_device(options) {
    m_device.setTransmit([this](const QByteArray& bytes) { m_wire.append(bytes); });
}

std::vector<WireFrame> SimHarness::takeFrames() {
    return splitFrames(takeBytes());
}

QByteArray SimHarness::takeBytes() {
    QByteArray bytes;
    bytes.swap(m_wire);
    return bytes;
}

std::vector<WireFrame> framesOfType(const std::vector<WireFrame>& frames, int type) {
    std::vector<WireFrame> out;
    for (const WireFrame& f : frames)
        if (f.type() == type)
            out.push_back(f);
    return out;
}
