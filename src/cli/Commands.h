#pragma once

#include <QStringList>

/// One command of qmt-cli: its name, what --help says of it and what runs it. Each command is one file
/// that defines its Command; the table in main.cpp lists them.
struct Command {
    const char* name;
    const char* synopsis;    ///< the arguments after the name, for the usage line
    const char* description; ///< a few lines for --help
    unsigned options;        ///< the CliOption bits the command takes
    /// Runs the command with its parsed arguments; returns the exit status.
    int (*run)(const struct CliArguments& arguments);
};

extern const Command kReadCommand;
extern const Command kWriteCommand;
extern const Command kLogCommand;
extern const Command kConvertCommand;
extern const Command kStatsCommand;
