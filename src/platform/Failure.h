#pragma once

#include <QString>

class Platform;

/// What a core reader or writer returns when it has no value to give: empty on success, otherwise the
/// system's description of what went wrong.
struct Status {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

/// The value a core reader produced, or the reason it could not.
template <typename T> struct Result : Status { T value{}; };

/// The one failure QMessageBox of every window: critical icon, the operation's title, a fixed prefix and
/// the device's errorString().
void reportFailure(Platform& platform, const QString& title, const QString& prefix,
                   const QString& systemText = {});
