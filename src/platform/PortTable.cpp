/*
 * Looks a port number up in the overrides first and falls back to the system's naming.
 */
#include "platform/PortTable.h"

QString PortTable::device(int portNumber) const {
    const auto it = m_overrides.constFind(portNumber);
    return it != m_overrides.constEnd() ? *it : defaultDevice(portNumber);
}

QString PortTable::defaultDevice(int portNumber) {
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNumber);
#else
    // Each range counts from zero: 1 gives ttyS0, 10 gives ttyUSB0, 18 gives ttyACM3.
    if (portNumber >= 1 && portNumber <= 9)
        return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
    if (portNumber >= 10 && portNumber <= 14)
        return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 10);
    if (portNumber >= 15 && portNumber <= 18)
        return QStringLiteral("/dev/ttyACM%1").arg(portNumber - 15);
    // Other numbers give an empty name, which QtSerialPort::open() refuses.
    return {};
#endif
}
