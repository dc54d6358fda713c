#pragma once

#include <QMap>
#include <QString>

/// Which device each port number 1 to 18 stands for.
class PortTable {
public:
    static constexpr int kFirstPort = 1;
    static constexpr int kLastPort = 18;

    PortTable() = default;
    /// The device of a port: an override given with --port, else the system's name for that number.
    QString device(int portNumber) const;
    void setDevice(int portNumber, const QString& device) { m_overrides.insert(portNumber, device); }

    /// The system's own naming: COMn on Windows; elsewhere ttyS0-8, ttyUSB0-4, ttyACM0-3.
    static QString defaultDevice(int portNumber);

private:
    QMap<int, QString> m_overrides;
};
