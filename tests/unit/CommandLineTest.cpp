#include "platform/CommandLine.h"
#include "app/StartupFile.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, portOptionsMapNumbersToDevices) {
    const auto options = parseCommandLine({"--port", "10=/dev/pts/7", "--port=3=/dev/ttyX"});
    EXPECT_TRUE(options.error.isEmpty());
    EXPECT_EQ(options.ports.device(10), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(options.ports.device(3), QStringLiteral("/dev/ttyX"));
#ifndef Q_OS_WIN
    EXPECT_EQ(options.ports.device(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(options.ports.device(11), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(options.ports.device(18), QStringLiteral("/dev/ttyACM3"));
#endif
}

TEST(CommandLine, malformedOptionsAreErrors) {
    for (const QStringList& args : {QStringList{"--port"}, QStringList{"--port", "19=/dev/x"},
                                    QStringList{"--port", "abc"}, QStringList{"--frobnicate"}})
        EXPECT_FALSE(parseCommandLine(args).error.isEmpty()) << args.join(' ').toStdString();
}

TEST(CommandLine, fileArgumentsBecomeOneQuotedText) {
    EXPECT_EQ(parseCommandLine({"/tmp/my", "run.qtf"}).fileText, QStringLiteral("\"/tmp/my run.qtf\""));
    EXPECT_TRUE(parseCommandLine({"--demo"}).fileText.isEmpty());
    const auto demo = parseCommandLine({"--demo=navrix", "--help", "--version"});
    EXPECT_TRUE(demo.demo && demo.demoNavrix && demo.help && demo.version);
}

TEST(StartupFile, stripsTheEnclosingQuotesOfALongEnoughName) {
    EXPECT_EQ(startupFileName(QStringLiteral("\"/tmp/a.qmt\"")), QStringLiteral("/tmp/a.qmt"));
    EXPECT_EQ(startupFileName(QStringLiteral("\"abc\"")), QStringLiteral("abc"));
    EXPECT_TRUE(startupFileName(QStringLiteral("\"ab\"")).isEmpty());
    EXPECT_TRUE(startupFileName(QString()).isEmpty());
}

} // namespace
