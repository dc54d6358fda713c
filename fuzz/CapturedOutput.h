#pragma once

#include <QByteArray>
#include <cstdio>
#include <functional>

/// Standard output and standard error of a piece of work, caught in files of their own while it runs, so
/// that a command's messages can be checked and do not fill the fuzzer's log.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    /// Runs work with both streams caught; returns what it returns.
    int run(const std::function<int()>& work);

    const QByteArray& out() const { return m_out; }
    const QByteArray& err() const { return m_err; }

private:
    std::FILE* m_outFile;
    std::FILE* m_errFile;
    QByteArray m_out;
    QByteArray m_err;
};
