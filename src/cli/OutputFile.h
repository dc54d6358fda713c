#pragma once

#include <QString>
#include <QStringList>

/// Checks of the files a command is told to write.
namespace OutputFile {

/// Why a command must not write the file of that name: it is not a regular file (a device, a folder, a
/// pipe) or it is one of the files the command reads, under its own name or through a link. Empty for a
/// regular file or a new name.
QString refusal(const QString& path, const QStringList& inputs = {});

/// Why a backup file of that name does not suit the link kind: a direct link has two motors (.qmt),
/// the Navrix one (.qms). Empty when it suits, also for a name with another extension.
QString backupKindMismatch(const QString& path, bool viaNavrix);

} // namespace OutputFile
