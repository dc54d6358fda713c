#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// The options of the commands; each command takes some of them.
namespace CliOption {
enum : unsigned {
    Port = 1u << 0,
    Navrix = 1u << 1,
    Axis = 1u << 2,
    Output = 1u << 3,
    Seconds = 1u << 4,
    Debug = 1u << 5,
    Time = 1u << 6,
    Direct = 1u << 7,
    StepLevel = 1u << 8,
};
} // namespace CliOption

/// The longest log --seconds allows: 2 000 000 s, over 23 days.
inline constexpr double kMaxSeconds = 2'000'000;

/// A command's arguments as given.
struct CliArguments {
    QString port;
    bool navrix = false;
    bool direct = false;
    std::optional<int> axis; ///< 0 Tilt, 1 Roll, 2 Pan
    QString output;
    std::optional<double> seconds;
    bool debug = false;
    bool time = false;
    std::optional<float> stepLevel; ///< degrees
    QStringList files;              ///< the arguments that are not options
    bool help = false;
    QString error; ///< what is wrong with them; empty when nothing is
};

/// Parses the arguments after the command's name with QCommandLineParser, accepting the options the
/// command takes (CliOption bits). --navrix and --axis go together.
CliArguments parseCliArguments(const QStringList& arguments, unsigned options);

/// The option lines of --help for the options a command takes.
QString cliOptionHelp(unsigned options);
