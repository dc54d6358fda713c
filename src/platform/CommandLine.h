#pragma once

#include "platform/PortTable.h"

#include <QString>
#include <QStringList>

/// The program's options: --port N=DEVICE (repeatable), --demo[=direct|navrix], --help, --version; the
/// remaining arguments, and every argument after "--", name a file.
struct CommandLineOptions {
    PortTable ports;
    bool demo = false;
    bool demoNavrix = false;
    bool help = false;
    bool version = false;
    QString fileText; ///< the file arguments joined by spaces and enclosed in double quotes, or empty
    QString error;    ///< set when an option is unknown or its value is bad
};

/// Parses the arguments after the program name.
CommandLineOptions parseCommandLine(const QStringList& arguments);

/// The --help text.
QString commandLineHelp();
