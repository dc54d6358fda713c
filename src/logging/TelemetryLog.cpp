/*
 * Logging is switched on only once the file has taken its opening bytes, and put switches it off
 * through stop when a write fails.
 */
#include "logging/TelemetryLog.h"

Status TelemetryLog::start(const QString& name, const QByteArray& header) {
    if (Status created = m_file.create(name); !created.ok())
        return created;
    m_linesWritten = 0;
    // A header that cannot be written leaves nothing worth keeping open.
    if (Status written = m_file.write(header); !written.ok()) {
        m_file.close();
        return written;
    }
    m_logging = true;
    m_paused = false;
    return {};
}

Status TelemetryLog::startWith(const QString& name, const QByteArray& header, const QByteArray& firstLine) {
    if (Status created = m_file.createWith(name, header + firstLine); !created.ok()) {
        m_file.close();
        return created;
    }
    // The first line went out together with the header, so put counts on from 1.
    m_linesWritten = 1;
    m_logging = true;
    m_paused = false;
    return {};
}

Status TelemetryLog::put(const QByteArray& line) {
    // A line dropped while paused or stopped comes back as success, not as a failure.
    if (!m_logging || m_paused)
        return {};
    if (Status written = m_file.write(line); !written.ok()) {
        stop();
        return written;
    }
    ++m_linesWritten;
    return {};
}

void TelemetryLog::stop() {
    m_file.close();
    m_logging = false;
    m_paused = false;
}
