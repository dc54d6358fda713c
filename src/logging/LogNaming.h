#pragma once

#include <QString>

/// The names the telemetry log is written under: the first name, the "Next" step and the completion of
/// a chosen name.
namespace LogNaming {

/// "C:\Temp\Run0.csv" on Windows; elsewhere the same name in the system's temporary folder.
QString designedName();

/// Steps the character before the first "." of the file name (the part after the last "\" or "/"): "0" to
/// "8" to the next digit, "9" to "A", then on by character code ("Z" to "["). A file name without a "."
/// after its first character stays as it is.
QString next(const QString& name);

/// A chosen name with ".csv" appended when it has no "." anywhere.
QString withExtension(const QString& name);

} // namespace LogNaming
