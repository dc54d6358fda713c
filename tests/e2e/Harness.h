#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

/// A pseudo-terminal pair in raw mode: the test holds the master, a program opens the slave path.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    void write(const QByteArray& bytes);
    /// Reads what arrives within ms milliseconds.
    QByteArray readFor(int ms);
    /// Reads until done(all bytes so far) is true or the timeout passes; returns all bytes read.
    QByteArray readUntil(const std::function<bool(const QByteArray&)>& done, int timeoutMs);

private:
    int m_master = -1;
    int m_slaveKeeper = -1; // keeps the slave side open so the master never sees a hang-up
    QString m_slavePath;
};

/// A child process that is always stopped and reaped when the guard goes.
class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_started; }
    QProcess& process() { return *m_process; }
    /// The first line the process prints, within the timeout; empty when none came.
    QString firstLine(int timeoutMs);
    bool running() const { return m_process->state() == QProcess::Running; }

private:
    std::unique_ptr<QProcess> m_process;
    bool m_started = false;
};

/// The tool started offscreen with port 10 mapped to a device.
std::unique_ptr<ChildProcess> startTool(const QString& port10Device, const QStringList& extra = {});
/// The simulator on a pseudo-terminal of its own; its path comes back in *ptyPath.
std::unique_ptr<ChildProcess> startSimulator(const QStringList& arguments, QString* ptyPath);

/// Counts how often needle occurs in haystack.
int countOccurrences(const QByteArray& haystack, const QByteArray& needle);

/// How long a test waits for the first sign of life from the tool or the simulator: a sanitizer build
/// starts slowly on a loaded two-core machine.
inline constexpr int kSlowStartMs = 15000;

/// Counts events against the tool's own cadence from the moment the first one is seen, so that a slow
/// start cannot shift the window. poll(ms) lets about ms pass (reading the wire or running events) and
/// returns how many events there have been so far. Waits up to firstWithinMs for the first, then
/// returns how many more came within windowMs of seeing it; nothing when none came at all.
std::optional<int> countAfterFirst(const std::function<int(int ms)>& poll, int firstWithinMs, int windowMs);
