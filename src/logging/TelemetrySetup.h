#pragma once

#include "platform/HideOnCloseWindow.h"

/// The data logging window: writes telemetry to comma-separated log files.
class TelemetrySetup : public HideOnCloseWindow {
    Q_OBJECT
public:
    explicit TelemetrySetup(QWidget* parent = nullptr);

    /// Appends one line built from the current values while logging is on.
    void LogTelemetryLine();
};
