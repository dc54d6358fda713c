#pragma once

#include <QByteArray>

namespace qmtsim {

/// The line rate of the link: 115200 baud, 8 data bits, no parity, one stop bit.
inline constexpr int kLineBaud = 115200;

/// What a receiver clocked at receiverBaud reads from bytes sent back to back at senderBaud, on a line
/// that is idle before and after them.
QByteArray misclocked(const QByteArray& bytes, int senderBaud, int receiverBaud);

} // namespace qmtsim
