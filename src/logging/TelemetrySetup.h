#pragma once

#include <QWidget>

/// The data logging window: writes telemetry to comma-separated log files.
class TelemetrySetup : public QWidget {
    Q_OBJECT
public:
    explicit TelemetrySetup(QWidget* parent = nullptr);

    /// Appends one line built from the current values while logging is on.
    void LogTelemetryLine();
    void closeForGood();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_closingForGood = false;
};
