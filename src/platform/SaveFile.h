#pragma once

#include "platform/Failure.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

/// Writes a file through a QSaveFile: the new content replaces the old one only once all of it has been
/// written, so a failed save leaves the previous file as it was. Where no temporary file can be made
/// beside it (a folder that takes no new files) the save fails and the previous file stays as it was.
/// The device is unbuffered, so that a writer using writeAll() gets the errorString() of a failed write.
/// Returns the writer's error or the file's errorString().
Status saveAtomically(const QString& path, const std::function<Status(QIODevice&)>& write);

/// Writes the whole of bytes to an open device, or returns the errorString() of why it took less.
Status writeAll(QIODevice& device, const QByteArray& bytes);
