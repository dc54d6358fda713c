#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

/// Runs the current test again as an unprivileged user where the suite runs as root, for whom folder
/// permissions stop no write. A test of what a read-only folder refuses starts with
///     if (ranAsUnprivilegedUser()) return;
/// As root this runs a copy of the test program with only the current test selected, as user and group
/// 65534 (nobody) through util-linux's setpriv, and reports here whether it passed; the copy makes its
/// own folders, which that user then owns. Where privileges cannot be dropped (no setpriv, no right to
/// change user, a test program that user cannot run) the test is skipped with the reason. Anywhere else
/// it returns false and the test runs here.
inline bool ranAsUnprivilegedUser() {
    static const char* const kMarkFd = "QMT_UNPRIVILEGED_MARK_FD";
    if (const char* fd = std::getenv(kMarkFd)) {
        // The copy: it says that it reached the test, so that a filter that selects nothing is no pass.
        if (geteuid() == 0) {
            ADD_FAILURE() << "the copy still runs as root";
            return true;
        }
        const char ran = 'r';
        EXPECT_EQ(write(std::atoi(fd), &ran, 1), 1) << std::strerror(errno);
        return false;
    }
    if (geteuid() != 0)
        return false;

    const auto run = [](std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        std::vector<char*> argv, envp;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -1;
        int status = 0;
        while (waitpid(pid, &status, 0) < 0)
            if (errno != EINTR)
                return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
    const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                               "--"};
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::vector<std::string> probe = asNobody;
    probe.insert(probe.end(), {"test", "-x", std::string(self, length > 0 ? std::size_t(length) : 0)});
    const int probed = length > 0 ? run(probe, {}) : -1;
    if (probed != 0) {
        const std::string why = probed < 0
                                    ? std::string("setpriv (util-linux) cannot be started")
                                    : "setpriv cannot run the test program as user 65534 (exit status " +
                                          std::to_string(probed) + ")";
        [&why] {
            GTEST_SKIP() << "running as root, where folder permissions do not stop writes, and " << why;
        }();
        return true;
    }

    int mark[2];
    if (pipe2(mark, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return true;
    }
    fcntl(mark[1], F_SETFD, 0); // the copy inherits the end it writes to
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> copy = asNobody;
    copy.insert(copy.end(), {std::string(self),
                             std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
    std::fflush(stdout);
    std::fflush(stderr);
    const int status = run(copy, {std::string(kMarkFd) + "=" + std::to_string(mark[1])});
    close(mark[1]);
    char ran = 0;
    const bool reached = read(mark[0], &ran, 1) == 1;
    close(mark[0]);
    EXPECT_TRUE(reached) << "the copy run as user 65534 did not reach the test (exit status " << status
                         << ")";
    EXPECT_EQ(status, 0) << "the test failed when run as user 65534 (its checks are printed above)";
    return true;
}
