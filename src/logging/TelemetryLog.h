#pragma once

#include "logging/LogFile.h"
#include "platform/Failure.h"

#include <QByteArray>
#include <QString>

/// The telemetry log while it is written: the open file, its pause and the count of data lines. Every
/// line goes to the file at once, so that whatever was written before a failure or an end survives.
class TelemetryLog {
public:
    /// Replaces any file of that name with one holding the header and opens the log; on failure no log
    /// is open and the system's text comes back. The line count starts again at 0 once the file exists.
    Status start(const QString& name, const QByteArray& header);
    /// Starts the log with its header and first line in a new file that only then takes the place of any
    /// file of that name, so that a log that cannot start leaves an earlier one as it was.
    Status startWith(const QString& name, const QByteArray& header, const QByteArray& firstLine);
    /// Writes one data line while the log is open and not paused. A line the system does not take stops
    /// the log, so nothing more is lost unnoticed, and its text comes back.
    Status put(const QByteArray& line);
    /// Closes the file; the count stays as it was.
    void stop();

    bool logging() const { return m_logging; }
    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    qint32 linesWritten() const { return m_linesWritten; }

private:
    LogFile m_file;
    bool m_logging = false;
    bool m_paused = false;
    qint32 m_linesWritten = 0;
};
