#pragma once

#include <QString>

/// Checks of the files a command is told to write.
namespace OutputFile {

/// Why a backup file of that name does not suit the link kind: a direct link has two motors (.qmt),
/// the Navrix one (.qms). Empty when it suits, also for a name with another extension.
QString backupKindMismatch(const QString& path, bool viaNavrix);

} // namespace OutputFile
