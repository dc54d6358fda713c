#pragma once

#include <QByteArray>
#include <initializer_list>

/// A frame as it travels on the wire: sync byte, then the given length, type and payload, then the
/// check byte (sum of length through payload, mod 256).
inline QByteArray wireFrame(std::initializer_list<int> body) {
    QByteArray frame(1, char(0x5A));
    int sum = 0;
    for (int b : body) {
        frame.append(char(b & 255));
        sum += b;
    }
    frame.append(char(sum & 255));
    return frame;
}

/// A frame of the given type and payload, its length byte and check byte filled in.
inline QByteArray typedFrame(int type, const QByteArray& payload) {
    const int length = static_cast<int>(payload.size()) + 3;
    QByteArray frame(1, char(0x5A));
    frame.append(char(length));
    frame.append(char(type));
    frame.append(payload);
    int sum = 0;
    for (qsizetype i = 1; i < frame.size(); ++i)
        sum += static_cast<unsigned char>(frame[i]);
    frame.append(char(sum & 255));
    return frame;
}

inline QByteArray hexBytes(const char* hex) {
    return QByteArray::fromHex(hex);
}
