#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QThreadPool>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

/// Runs body in a forked copy of the test process, so that what it changes for the whole process (a
/// resource limit, a signal's handling) ends with that copy and cannot reach the rest of the test run,
/// and a copy that crashes takes only itself down. The copy's checks print where they fail; the result
/// says whether it ran to the end with none failed.
inline testing::AssertionResult runInChildProcess(const std::function<void()>& body) {
    if (testing::Test::HasFailure())
        return testing::AssertionFailure() << "not run: the test has failed already";
    // A forked copy has only the thread that forked: the toolkit's pool threads (kept for image work)
    // are ended first, so that its pool starts new ones there instead of waiting for ever on the old.
    QThreadPool::globalInstance()->waitForDone();
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    QDeadlineTimer ended(2000); // the ended threads take a moment to go
    while (threads() > 1 && !ended.hasExpired())
        QThread::msleep(1);
    if (const qsizetype n = threads(); n > 1)
        return testing::AssertionFailure() << "not run: " << n << " threads, which the copy would lack";
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return testing::AssertionFailure() << "fork failed: " << std::strerror(errno);
    if (pid == 0) {
        // The copy must end here, whatever happens: returning would run the rest of the suite in it. One
        // that hangs is ended by the alarm.
        alarm(120);
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception in the child process: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "exception in the child process";
        }
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return testing::AssertionFailure() << "waitpid failed: " << std::strerror(errno);
    if (WIFSIGNALED(status))
        return testing::AssertionFailure() << "the child process was ended by signal " << WTERMSIG(status);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return testing::AssertionFailure() << "checks failed in the child process (printed above)";
    return testing::AssertionSuccess();
}
