/*
 * Turns an axis and a motor into the names the tuning window shows. Axes 0 to 2 are named from the
 * table; any other axis falls to the motor, whose zero-based number is shown one higher, so
 * name(3, 1) gives "Motor 2".
 */
#include "tuning/TuningSubject.h"

namespace TuningSubject {

namespace {

const char* const kAxisNames[] = {"Tilt", "Roll", "Pan"};

bool relayed(int axis) {
    return axis >= 0 && axis < kDirectLink;
}

// Indexes the table unchecked, so a caller has to ask relayed() first.
QString axisName(int axis) {
    return QString::fromLatin1(kAxisNames[axis]);
}

QString motorName(int motor) {
    return QStringLiteral("Motor %1").arg(motor + 1);
}

} // namespace

QString name(int axis, int motor) {
    // The Navrix relays one motor of the driver: the first.
    return relayed(axis) ? axisName(axis) + QStringLiteral(", motor 1") : motorName(motor);
}

QString caption(int axis, int motor) {
    return QStringLiteral("Tuning Display - ") + name(axis, motor);
}

QString legend(int axis, int motor, const QString& channel) {
    return (relayed(axis) ? axisName(axis) : motorName(motor)) + QLatin1Char(' ') + channel;
}

QStringList allLegends(const QString& channel) {
    QStringList legends;
    for (int axis = 0; axis < kDirectLink; ++axis)
        legends << legend(axis, 0, channel);
    for (int motor = 0; motor < 2; ++motor)
        legends << legend(kDirectLink, motor, channel);
    return legends;
}

} // namespace TuningSubject
