/*
 * Replaces and opens the log file, unbuffered, and hands each block of bytes to writeAll().
 */
#include "logging/LogFile.h"

#include "platform/SaveFile.h"

Status LogFile::create(const QString& name) {
    // QFile takes a new name only while it is closed.
    m_file.close();
    m_file.setFileName(name);
    if (m_file.exists() && !m_file.remove())
        return {m_file.errorString()};
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {m_file.errorString()};
    return {};
}

Status LogFile::write(const QByteArray& bytes) {
    return writeAll(m_file, bytes);
}
