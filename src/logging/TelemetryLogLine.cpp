/*
 * Formats telemetry values as comma-separated text, the header as a QString and the data lines
 * straight into the caller's byte array. The titles and the order of the column calls are separate
 * lists that must agree: a direct line has 8 columns for each of two motors and the voltage, 17 in
 * all, and a relayed line has 3 axis columns, 8 motor columns and the voltage, 12 in all.
 */
#include "logging/TelemetryLogLine.h"

#include "platform/NumberFormat.h"

namespace TelemetryLogLine {

namespace {

const char* const kDirectTitles =
    "AxisRate0,AxisError0,Pcomp0,Icomp0,Dcomp0,ExtGain0%,ElecAngle0,Power0%,"
    "AxisRate1,AxisError1,Pcomp1,Icomp1,Dcomp1,ExtGain1%,ElecAngle1,Power1%,Voltage";
const char* const kNavrixTitles =
    "Axis,AxisID,AxisAngle,AxisRate,AxisError,Pcomp,Icomp,Dcomp,ExtGain%,ElecAngle,Power%,Voltage";

// The name and number of the axis the telemetry comes from; nothing for an axis the Navrix has not.
const char* axisPrefix(int connectedAxis) {
    switch (connectedAxis) {
    case 0:
        return "Tilt,0,";
    case 1:
        return "Roll,1,";
    case 2:
        return "Pan,2,";
    default:
        return "";
    }
}

// Leaves a comma after the value, so the voltage, which may end the line, is appended without this
// function.
void column(QByteArray& line, double value, int decimals) {
    NumberFormat::append(line, value, decimals);
    line += ',';
}

void motorColumns(QByteArray& line, const MotorTelemetryRecord& m) {
    column(line, m.AxisRate, 2);
    column(line, m.AxisError, 2);
    column(line, m.Pcomp, 2);
    column(line, m.Icomp, 2);
    column(line, m.Dcomp, 2);
    column(line, m.ExtGain, 0);
    column(line, m.ElecAngle, 1);
    column(line, m.Power, 0);
}

} // namespace

QString fileTitles(bool viaNavrix, const QString* debugTitles) {
    QString titles = QLatin1String(viaNavrix ? kNavrixTitles : kDirectTitles);
    if (debugTitles)
        titles += QLatin1Char(',') + *debugTitles;
    return titles + QLatin1String("\r\n");
}

void build(QByteArray& line, const CurrentValues& values, bool viaNavrix, int connectedAxis,
           const QString* debugValues) {
    line.resize(0);
    const int motors = viaNavrix ? 1 : 2;
    if (viaNavrix) {
        line += axisPrefix(connectedAxis);
        // Through the Navrix the values are read from entry 0, whichever axis is connected.
        column(line, values.MotorTelemetry[0].AxisAngle, 2);
    }
    for (int m = 0; m < motors; ++m)
        motorColumns(line, values.MotorTelemetry[static_cast<std::size_t>(m)]);
    NumberFormat::append(line, values.Voltage, 1);
    if (debugValues) {
        line += ',';
        for (QChar c : *debugValues)
            line += c.toLatin1();
    }
    line += "\r\n";
}

} // namespace TelemetryLogLine
