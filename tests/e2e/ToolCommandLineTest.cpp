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
    QProcess help;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
    ChildProcess tool(QStringLiteral(QMT_DRIVER_BINARY),
                      {QStringLiteral("--port"), QStringLiteral("42=/dev/null")});
    ASSERT_TRUE(tool.process().waitForFinished(10000));
    EXPECT_EQ(tool.process().exitCode(), 2);
    EXPECT_TRUE(tool.process().readAllStandardError().contains("1 to 18"));
}

// What a desktop or a script that starts the tool sees: the answer comes before any window is made, so it
// needs no display, and an option the tool does not know is refused with the usage and status 2.
TEST(ToolCommandLine, answersWithoutDisplayAndRefusesUnknownOptions) {
    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray says; ///< on the output for an answer, on the error stream for a refusal
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, "QMT_Driver 1.0.6"},
        {{QStringLiteral("--help")}, 0, "Usage: QMT_Driver [options] [file]"},
        {{QStringLiteral("--frobnicate")}, 2, "unknown option \"--frobnicate\""},
        {{QStringLiteral("/tmp/run.qtf"), QStringLiteral("--verbose")}, 2, "unknown option \"--verbose\""},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(QMT_DRIVER_BINARY), c.arguments);
        ASSERT_TRUE(tool.waitForFinished(10000));
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), c.exitCode);
        const QByteArray out = tool.readAllStandardOutput();
        const QByteArray err = tool.readAllStandardError();
        if (c.exitCode == 0) {
            EXPECT_TRUE(out.contains(c.says)) << out.toStdString();
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        } else {
            // The usage goes with the refusal, to the error stream, and nothing to the output.
            EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
            EXPECT_TRUE(err.contains("Usage: QMT_Driver [options] [file]")) << err.toStdString();
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        }
    }
}

} // namespace
