#pragma once

#include "platform/Failure.h"

#include <QByteArray>
#include <QFile>

/// The open telemetry log. Every line goes to the system as one write, without a buffer of our own, so
/// that a crash or a power cut loses at most the line being written.
class LogFile {
public:
    /// Replaces any file of that name with a new, empty one.
    Status create(const QString& name);
    /// Writes first into a new file beside the name and only then puts it in place of any file of that
    /// name, keeping it open for the lines that follow: a failure leaves an earlier file as it was.
    Status createWith(const QString& name, const QByteArray& first);
    /// Writes the whole of bytes at the end of the file, or says why the system took less. A write that
    /// the system takes only in part is cut off again, so that the file ends with the last whole write.
    Status write(const QByteArray& bytes);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }

private:
    QFile m_file;
    qint64 m_whole = 0; ///< the size of the file up to the end of its last whole write
};
