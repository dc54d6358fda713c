#pragma once

#include "Harness.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

/// What one run of qmt-cli gave.
struct CliRun {
    int exitCode = -1;
    bool finished = false; ///< it ended by itself within the time allowed
    QString errors;        ///< standard error
    QByteArray output;     ///< standard output
};

/// Runs qmt-cli with the arguments to its end; inChild runs in the child before it starts (limits);
/// standardOutput names a file for its standard output instead of the pipe the run reads.
inline CliRun runCli(const QStringList& arguments, int timeoutMs = kSlowStartMs,
                     std::function<void()> inChild = {}, const QString& standardOutput = {}) {
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild);
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    process.start(QStringLiteral(QMT_CLI_BINARY), arguments);
    CliRun run;
    if (!process.waitForStarted(kSlowStartMs))
        return run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(3000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    run.output = process.readAllStandardOutput();
    return run;
}

/// The simulator on its own pseudo-terminal for one test.
struct Simulator {
    explicit Simulator(const QStringList& arguments) : process(startSimulator(arguments, &pty)) {}
    bool ready() const { return process && process->started() && pty.startsWith(QStringLiteral("/dev/")); }
    QString pty;
    std::unique_ptr<ChildProcess> process;
};

/// The names of the files in a folder.
inline QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
