#pragma once

#include <QString>
#include <QStringList>

/// Which driver the tuning window plots: on the Navrix link the axis whose driver is relayed (its
/// motor 1), on a direct link the motor chosen.
namespace TuningSubject {

/// The axis of a Navrix link, or kDirectLink.
inline constexpr int kDirectLink = 3;

/// "Pan, motor 1" for an axis 0..2, "Motor 2" for a direct link.
QString name(int axis, int motor);
/// The window's caption: "Tuning Display - Pan, motor 1".
QString caption(int axis, int motor);
/// A channel's legend, "Axis Rate", as the axis or motor's: "Pan Axis Rate", "Motor 1 Axis Rate".
QString legend(int axis, int motor, const QString& channel);
/// Every legend a channel can have, for sizing its label.
QStringList allLegends(const QString& channel);

} // namespace TuningSubject
