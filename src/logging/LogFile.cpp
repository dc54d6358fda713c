#include "logging/LogFile.h"

Status LogFile::create(const QString& name) {
    m_file.close();
    m_file.setFileName(name);
    if (m_file.exists() && !m_file.remove())
        return {m_file.errorString()};
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {m_file.errorString()};
    return {};
}

Status LogFile::write(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    // A short write (the disk filling up, the size limit reached) sets no error of its own; writing the
    // rest gets the system's reason.
    while (left > 0) {
        const qint64 written = m_file.write(data, left);
        if (written <= 0)
            return {m_file.errorString()};
        data += written;
        left -= written;
    }
    return {};
}
