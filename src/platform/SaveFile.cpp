#include "platform/SaveFile.h"

#include <QSaveFile>

Status saveAtomically(const QString& path, const std::function<Status(QIODevice&)>& write) {
    QSaveFile file(path);
    // Never written in place: where no temporary file can be made beside it, the save fails and the
    // earlier file stays whole, instead of being cut short by a write that fails half-way.
    file.setDirectWriteFallback(false);
    // Unbuffered: a write the system takes only part of comes back to the writer at once, where the
    // rest can be written again for the reason, instead of failing later in a flush that gives none.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {file.errorString()};
    if (Status written = write(file); !written.ok()) {
        file.cancelWriting();
        return written;
    }
    // The explicit flush catches a short write (disk full) that commit alone can let pass.
    if (!(file.flush() && file.commit()))
        return {file.errorString()};
    return {};
}

Status writeAll(QIODevice& device, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    // A short write (a full disk, the size limit) sets no errorString() of its own; writing the rest does.
    while (left > 0) {
        const qint64 written = device.write(data, left);
        if (written <= 0)
            return {device.errorString()};
        data += written;
        left -= written;
    }
    return {};
}
