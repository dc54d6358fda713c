/*
 * Runs the tool's binary as a child process with different command lines and checks its exit code
 * and what it prints on each stream. Requests for help or the version end with 0, refused options
 * with 2. Each run has ten seconds to finish, so a tool that went on to open its windows would
 * fail the test instead of hanging it.
 */
#include "Harness.h"

#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(ToolCommandLine, versionAndHelpPrintAndExit) {
    ChildProcess version(QStringLiteral(QMT_DRIVER_BINARY), {QStringLiteral("--version")});
    ASSERT_TRUE(version.process().waitForFinished(10000));
    EXPECT_EQ(version.process().exitCode(), 0);
    EXPECT_EQ(QString::fromLatin1(version.process().readAllStandardOutput()).trimmed(),
              QStringLiteral("QMT_Driver 1.0.6"));

    ChildProcess help(QStringLiteral(QMT_DRIVER_BINARY), {QStringLiteral("--help")});
    ASSERT_TRUE(help.process().waitForFinished(10000));
    EXPECT_EQ(help.process().exitCode(), 0);
    EXPECT_TRUE(help.process().readAllStandardOutput().contains("--port N=DEVICE"));
}

TEST(ToolCommandLine, helpNeedsNoDisplay) {
    // A plain QProcess is used because the environment must be set before the start, and
    // ChildProcess takes only a program and its arguments.
    QProcess help;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A test run may itself select an offscreen platform, which would hide a need for a display.
    // All three variables are removed from a copy, so the test's own environment stays as it was.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    help.setProcessEnvironment(env);
    help.start(QStringLiteral(QMT_DRIVER_BINARY), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(10000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--demo"));
}

TEST(ToolCommandLine, malformedPortOptionIsRefused) {
    // The value has the right N=DEVICE form, so it is the number 42, outside 1 to 18, that gets it
    // refused.
    ChildProcess tool(QStringLiteral(QMT_DRIVER_BINARY),
                      {QStringLiteral("--port"), QStringLiteral("42=/dev/null")});
    ASSERT_TRUE(tool.process().waitForFinished(10000));
    EXPECT_EQ(tool.process().exitCode(), 2);
    EXPECT_TRUE(tool.process().readAllStandardError().contains("1 to 18"));
}

// What a desktop or a script that starts the tool sees: the answer comes before any window is made, so it
// needs no display, and an option the tool does not know, or a bad value, is refused with the usage and
// status 2.
TEST(ToolCommandLine, answersWithoutDisplayAndRefusesBadOptions) {
    struct Case {
        QStringList arguments;
        int exitCode;
        QList<QByteArray> says; ///< on the output for an answer, on the error stream for a refusal
    };
    // Fragments of the usage text, each looked for separately, so their order and the descriptions
    // after the options are left open.
    const QList<QByteArray> usage = {"Usage: QMT_Driver [options] [file]",
                                     "  --port N=DEVICE ",
                                     "  --demo[=direct|navrix] ",
                                     "  --help ",
                                     "  --version ",
                                     "file: a backup file ending in .qmt or a tuning file ending in .qtf"};
    // The cases cover an unknown option alone and after a valid file name, a bad value, a missing
    // value, and a value without the equals sign: --port=7 passes on just "7", which names no
    // device.
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, {"QMT_Driver 1.0.6\n"}},
        {{QStringLiteral("--help")}, 0, usage},
        {{QStringLiteral("-h")}, 0, usage},
        {{QStringLiteral("--frobnicate")}, 2, {"QMT_Driver: unknown option \"--frobnicate\"\n"}},
        {{QStringLiteral("/tmp/run.qtf"), QStringLiteral("--verbose")}, 2, {"unknown option \"--verbose\""}},
        {{QStringLiteral("--demo=sideways")}, 2, {"--demo expects direct or navrix, got \"sideways\""}},
        {{QStringLiteral("--port")}, 2, {"'--port'"}},
        {{QStringLiteral("--port=7")}, 2, {"--port expects N=DEVICE, got \"7\""}},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const Case& c : cases) {
        // Adds the arguments to any failure message, since all cases share the same checks.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(QMT_DRIVER_BINARY), c.arguments);
        ASSERT_TRUE(tool.waitForFinished(10000));
        // An exit code means something only after a normal exit; a tool that aborted for want of a
        // display would show up here.
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        // Reading empties the process's buffers, so both streams are kept for the several checks
        // below.
        const QByteArray out = tool.readAllStandardOutput();
        const QByteArray err = tool.readAllStandardError();
        if (c.exitCode == 0) {
            for (const QByteArray& text : c.says)
                EXPECT_TRUE(out.contains(text)) << text.toStdString() << " in " << out.toStdString();
            // An answer must leave the error stream empty, so even a stray warning printed beside
            // correct help text fails the case.
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        } else {
            // The usage goes with the refusal, to the error stream, and nothing to the output.
            for (const QByteArray& text : c.says)
                EXPECT_TRUE(err.contains(text)) << text.toStdString() << " in " << err.toStdString();
            EXPECT_TRUE(err.contains("Usage: QMT_Driver [options] [file]")) << err.toStdString();
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        }
    }
}

} // namespace
