#pragma once

#include "Frames.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <array>
#include <vector>

/// Fields of the direct telemetry fixture that the tests vary; every other field has its own value.
struct DirectFields {
    int status = 0x81;
    int hardware = 0x00;
    int power0 = 128;
    int minor = 7;
    int major = 1;
    std::array<int, 7> debug{1, 2, 3, 4, 5, 6, 7}; ///< positions 38 to 44: identifier, three values low, high
};

/// A direct telemetry frame on the wire (type 121, positions 2 to 46).
inline QByteArray directTelemetry(const DirectFields& f = {}) {
    const int payload[] = {0x40, 0x01, 0x80, 0xFF,     0xA0, 0x00,     0xF0,       0xFF,    0x21,
                           0x00, 0x80, 0x16, f.power0, 0x80, 0x0C,     0x00,       0xFE,    0x33,
                           0x00, 0x40, 0x00, 0x10,     0x00, 0xC0,     0xFF,       0xC0,    0xF4,
                           64,   0x80, 0x02, 0x80,     0x0B, f.status, f.hardware, 100,     75,
                           1,    2,    3,    4,        5,    6,        7,          f.minor, f.major};
    QByteArray bytes;
    for (int v : payload)
        bytes.append(char(v));
    for (std::size_t k = 0; k < f.debug.size(); ++k)
        bytes[static_cast<qsizetype>(36 + k)] = char(f.debug[k]);
    return typedFrame(121, bytes);
}

/// A direct telemetry frame in which every motor value differs from the one of frame n - 1.
inline QByteArray changingTelemetry(int n) {
    QByteArray payload(45, '\0');
    for (int k = 0; k < 30; ++k)
        payload[k] = char((n * 7 + k * 13) & 255);
    payload[30] = char(n & 255);
    payload[31] = 0x0C;
    payload[32] = char(0x81);
    payload[34] = char(n % 100);
    payload[35] = char((n + 50) % 100);
    payload[43] = 7;
    payload[44] = 1;
    return typedFrame(121, payload);
}

/// A relayed telemetry frame on the wire (type 122, positions 2 to 23).
inline QByteArray relayedTelemetry(int axis, int status) {
    const int payload[] = {axis, 0x40, 0x01, 0x80, 0xFF, 0xA0, 0x00, 0xF0,   0xFF, 0x21, 0x00,
                           0x80, 0x16, 128,  0x80, 0x0C, 0x80, 0x0B, status, 42,   0x00, 0xFF};
    QByteArray bytes;
    for (int v : payload)
        bytes.append(char(v));
    return typedFrame(122, bytes);
}

/// A direct memory response carrying both motor blocks (type 120, positions 2 to 61).
inline QByteArray memoryResponse(const std::array<int, 60>& memory = {}) {
    QByteArray payload;
    for (int b : memory)
        payload.append(char(b));
    return typedFrame(120, payload);
}

/// The frames in bytes written to the port whose type (the byte after the length) is type.
inline std::vector<QByteArray> framesOfType(const QByteArray& written, int type) {
    std::vector<QByteArray> frames;
    qsizetype i = 0;
    while (i + 2 < written.size()) {
        const int length = static_cast<unsigned char>(written[i + 1]);
        const QByteArray frame = written.mid(i, 1 + length);
        if (static_cast<unsigned char>(frame[2]) == type)
            frames.push_back(frame);
        i += 1 + length;
    }
    return frames;
}

/// A left click on a widget, as the user makes it.
inline void clickWidget(QWidget& widget) {
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}
