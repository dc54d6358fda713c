/*
 * Drops one character at each end: five characters give three.
 */
#include "app/StartupFile.h"

QString startupFileName(const QString& commandLine) {
    if (commandLine.size() < 5)
        return {};
    return commandLine.mid(1, commandLine.size() - 2);
}
