#include "config/BackupFile.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

// Any file content: reading must end with values or an error, never outside its limits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const BackupFile::ReadResult result = BackupFile::read(device);
    if (result.error.isEmpty() && result.values.size() > static_cast<std::size_t>(BackupFile::kMaxValues))
        __builtin_trap();
    return 0;
}
