#pragma once

#include "logging/TelemetryLog.h"
#include "platform/HideOnCloseWindow.h"
#include "platform/Platform.h"

class LiveValueLabel;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

/// The data logging window: writes telemetry to comma-separated log files, one line per message, and
/// manages the file's name.
class TelemetrySetup : public HideOnCloseWindow {
    Q_OBJECT
public:
    /// What the logging window needs from the main window.
    class Host {
    public:
        virtual ~Host() = default;
        /// The header line of the current link kind, with its line end.
        virtual QString GetTelemetryFileTitles() = 0;
    };

    TelemetrySetup(Platform& platform, Host& host, QWidget* parent = nullptr);

    /// True while a log file is open, paused or not.
    bool GetLoggingDataToFile() const { return m_log.logging(); }
    /// Writes one line while logging and not paused.
    void PutStringToLog(const QByteArray& line);

    bool LogPaused() const { return m_log.paused(); }
    qint32 LinesWritten() const { return m_log.linesWritten(); }

    QGroupBox* LogControlfr = nullptr;
    QPushButton* StartLog = nullptr;
    QPushButton* PauseLog = nullptr;
    QPushButton* StopLog = nullptr;
    LiveValueLabel* LogEvents = nullptr;
    QGroupBox* LogFilefr = nullptr;
    QLabel* LogFileName = nullptr;
    QPushButton* NextLogFile = nullptr;
    QPushButton* ChangeLogFile = nullptr;
    QAction* mnuClose = nullptr;

private:
    void buildWindow();
    void connectEvents();
    void Form_Load();
    void StartLog_Click();
    void PauseLog_Click();
    void StopLog_Click();
    void NextLogFile_Click();
    void ChangeLogFile_Click();
    void mnuClose_Click();
    void showLinesWritten();
    void stopLogging();

    Platform& m_platform;
    Host& m_host;
    TelemetryLog m_log;
    FileDialogRequest m_telemLogFileSelect;
    QButtonGroup* m_logControl = nullptr;
};
