#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

/// An input as a command line: the arguments after the program's name (or after qmt-cli's command), one
/// after another, a zero byte between two, read as UTF-8.
QStringList argumentsOf(const std::uint8_t* data, std::size_t size);

/// Plays one input as the window program's arguments: parsing ends with options or an error, and options
/// it accepted, spelled out again as plainly as they can be (--port N=DEVICE, --demo=KIND, --help,
/// --version, then "--" and the file text), read back the same.
class CommandLineDriver {
public:
    using Violation = std::function<void(const QString&)>;

    explicit CommandLineDriver(Violation violation) : m_violation(std::move(violation)) {}
    void run(const std::uint8_t* data, std::size_t size);

private:
    Violation m_violation;
};

/// Plays one input as the arguments of a qmt-cli command: byte 0 picks the command (read, write, log,
/// convert, stats, in turn), the rest are its arguments. Parsing ends with arguments or an error; accepted
/// arguments hold what every command needs of them (a port, an output, --axis with --navrix, a number of
/// seconds above 0), and, spelled out again plainly, read back the same.
class CliArgumentsDriver {
public:
    using Violation = std::function<void(const QString&)>;

    explicit CliArgumentsDriver(Violation violation) : m_violation(std::move(violation)) {}
    void run(const std::uint8_t* data, std::size_t size);

private:
    Violation m_violation;
};
