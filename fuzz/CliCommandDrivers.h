#pragma once

#include "CapturedOutput.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>

/// Plays one input as a capture given to `qmt-cli convert`, run as the program runs it: its arguments
/// parsed, then the command, with standard output and error caught.
///   byte 0   bit 0 --debug, bit 1 --navrix, bit 2 the output exists already
///   the rest the capture
/// The command succeeds or fails (exit 0 or 1, never wrong usage); on failure it says why on standard error
/// and leaves the earlier output as it was, or none; on success the output is one of the log's headers and
/// one or more lines of plain values. Nothing else is left in the folder, and the same capture converts again
/// to the same file.
class ConvertDriver {
public:
    using Violation = std::function<void(const QString&)>;

    explicit ConvertDriver(Violation violation);
    void run(const std::uint8_t* data, std::size_t size);

private:
    struct Outcome {
        int status = 0;
        QByteArray output; ///< empty when there is no output file
        bool outputExists = false;
        QByteArray err;
    };
    Outcome convert(const QString& output, bool debug, bool navrix);

    Violation m_violation;
    QTemporaryDir m_dir;
    QString m_capture;
    CapturedOutput m_captured;
};

/// Plays one input as a file given to `qmt-cli stats`, after a good tuning file: the command succeeds or
/// fails (exit 0 or 1); standard output holds the header and then one row per file that was read, each with
/// the header's fields and starting with the file's name; the good file always has its row; when the input
/// has none, standard error names it and the exit status is 1.
class StatsDriver {
public:
    using Violation = std::function<void(const QString&)>;

    explicit StatsDriver(Violation violation);
    void run(const std::uint8_t* data, std::size_t size);

private:
    Violation m_violation;
    QTemporaryDir m_dir;
    QString m_good;
    QString m_input;
    CapturedOutput m_captured;
};
