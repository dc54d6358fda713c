#pragma once

#include "platform/HideOnCloseWindow.h"

/// The data logging window: writes telemetry to comma-separated log files.
class TelemetrySetup : public HideOnCloseWindow {
    Q_OBJECT
public:
    explicit TelemetrySetup(QWidget* parent = nullptr);
};
