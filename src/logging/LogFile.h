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
    /// Writes the whole of bytes at the end of the file, or says why the system took less.
    Status write(const QByteArray& bytes);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }

private:
    QFile m_file;
};
