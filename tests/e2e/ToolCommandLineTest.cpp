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

} // namespace
