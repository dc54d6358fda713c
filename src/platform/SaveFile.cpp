#include "platform/SaveFile.h"

#include <QSaveFile>

Status saveAtomically(const QString& path, const std::function<Status(QIODevice&)>& write) {
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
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
