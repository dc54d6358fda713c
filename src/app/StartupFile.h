#pragma once

#include <QString>

/// The file named on the command line: the text without its enclosing quotes, or empty when fewer than
/// three characters would remain.
QString startupFileName(const QString& commandLine);
