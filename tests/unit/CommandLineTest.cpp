/*
 * Checks how program arguments become options, and how the file text among them becomes the name
 * loaded at start-up. Tables of argument lists go through parseCommandLine: accepted ones are
 * compared field by field, with the file text also passed on to startupFileName, and refused ones
 * must name the culprit in the error and leave demo and file text unset. The remaining tests pin
 * the system's port names and the stripping of quotes.
 */
#include "platform/CommandLine.h"
#include "app/StartupFile.h"

#include <QList>
#include <QPair>
#include <gtest/gtest.h>

namespace {

// Stands for two flags of the result: demo is set for both Direct and Navrix, demoNavrix for
// Navrix alone.
enum class Demo { Off, Direct, Navrix };

// A case names what differs from a plain start; the defaults of the other fields are expectations
// too, so a stray flag fails.
struct Accepted {
    QStringList arguments;
    QList<QPair<int, QString>> ports; ///< the devices given; every other port keeps the system's name
    Demo demo = Demo::Off;
    bool help = false;
    bool version = false;
    QString fileName; ///< what start-up loads, once it has stripped the quotes
};

TEST(CommandLine, acceptedArguments) {
    // The device is what follows the first '=' after the port number, so "1=/dev/x=y" keeps its
    // second '='. A later --demo, or a later --port for the same number, overrides an earlier one.
    // --demo takes its value only after '=', which leaves "navrix" as a file name when it stands
    // apart, and after "--" even "--demo" is part of the name.
    const Accepted cases[] = {
        {.arguments = {}},
        {.arguments = {"--port", "10=/dev/pts/7", "--port=3=/dev/ttyX"},
         .ports = {{10, "/dev/pts/7"}, {3, "/dev/ttyX"}}},
        {.arguments = {"--port", "10=/dev/a", "--port", "10=/dev/b"}, .ports = {{10, "/dev/b"}}},
        {.arguments = {"--port=1=/dev/x=y", "--port", "18=COM18"}, .ports = {{1, "/dev/x=y"}, {18, "COM18"}}},
        {.arguments = {"--demo"}, .demo = Demo::Direct},
        {.arguments = {"--demo=direct"}, .demo = Demo::Direct},
        {.arguments = {"--demo=navrix"}, .demo = Demo::Navrix},
        {.arguments = {"--demo=navrix", "--demo"}, .demo = Demo::Direct},
        {.arguments = {"--demo", "/tmp/run.qtf"}, .demo = Demo::Direct, .fileName = "/tmp/run.qtf"},
        {.arguments = {"/tmp/run.qtf", "--demo=navrix"}, .demo = Demo::Navrix, .fileName = "/tmp/run.qtf"},
        {.arguments = {"--demo", "navrix"}, .demo = Demo::Direct, .fileName = "navrix"},
        {.arguments = {"--help"}, .help = true},
        {.arguments = {"-h"}, .help = true},
        {.arguments = {"--version"}, .version = true},
        {.arguments = {"--demo=navrix", "--help", "--version"},
         .demo = Demo::Navrix,
         .help = true,
         .version = true},
        {.arguments = {"/tmp/run.qtf"}, .fileName = "/tmp/run.qtf"},
        {.arguments = {"/tmp/my", "run.qtf"}, .fileName = "/tmp/my run.qtf"},
        {.arguments = {"/tmp/my  two", "spaces.qmt"}, .fileName = "/tmp/my  two spaces.qmt"},
        {.arguments = {"--", "-run.qtf"}, .fileName = "-run.qtf"},
        {.arguments = {"--port", "10=/dev/a", "--", "--demo", "x.qmt"},
         .ports = {{10, "/dev/a"}},
         .fileName = "--demo x.qmt"},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLineOptions options = parseCommandLine(c.arguments);
        EXPECT_EQ(options.error, QString());
        for (int port = PortTable::kFirstPort; port <= PortTable::kLastPort; ++port) {
            QString expected = PortTable::defaultDevice(port);
            for (const auto& [number, device] : c.ports)
                if (number == port)
                    expected = device;
            EXPECT_EQ(options.ports.device(port), expected) << "port " << port;
        }
        EXPECT_EQ(options.demo, c.demo != Demo::Off);
        EXPECT_EQ(options.demoNavrix, c.demo == Demo::Navrix);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.version, c.version);
        // Words of the name are joined by single spaces and the result is put in quotes, so
        // /tmp/my and run.qtf give "/tmp/my run.qtf", quotes included; no name gives empty text,
        // not a pair of quotes.
        EXPECT_EQ(options.fileText, c.fileName.isEmpty() ? QString() : u'"' + c.fileName + u'"');
        EXPECT_EQ(startupFileName(options.fileText), c.fileName);
    }
}

struct Refused {
    QStringList arguments;
    QString says; ///< the part of the error that names what was wrong
};

TEST(CommandLine, refusedArgumentsNameWhatIsWrong) {
    // "10=" and "=/dev/x" lack a part and get the N=DEVICE message, while "ten=/dev/x" has both
    // parts and fails on its number. --port takes the next argument as its value even if that is
    // --demo.
    const Refused cases[] = {
        {{"--port"}, "'--port'"},
        {{"--port", "19=/dev/x"}, "--port number must be 1 to 18, got \"19\""},
        {{"--port=0=/dev/x"}, "--port number must be 1 to 18, got \"0\""},
        {{"--port", "ten=/dev/x"}, "--port number must be 1 to 18, got \"ten\""},
        {{"--port", "10=/dev/a", "--port", "99=/dev/b"}, "got \"99\""},
        {{"--port", "abc"}, "--port expects N=DEVICE, got \"abc\""},
        {{"--port", "=/dev/x"}, "--port expects N=DEVICE, got \"=/dev/x\""},
        {{"--port", "10="}, "--port expects N=DEVICE, got \"10=\""},
        {{"--port", "--demo"}, "--port expects N=DEVICE, got \"--demo\""},
        {{"--demo=sideways"}, "--demo expects direct or navrix, got \"sideways\""},
        {{"--demo="}, "--demo expects direct or navrix, got \"\""},
        {{"--demo", "--demo=Navrix"}, "got \"Navrix\""},
        {{"--help=yes"}, "'--help'"},
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--frob=3"}, "unknown option \"--frob=3\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"-run.qtf"}, "unknown option \"-run.qtf\""},
        {{"/tmp/run.qtf", "--verbose"}, "unknown option \"--verbose\""},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLineOptions options = parseCommandLine(c.arguments);
        EXPECT_TRUE(options.error.contains(c.says)) << options.error.toStdString();
        // Holds even when good arguments came first, as in "/tmp/run.qtf --verbose", so a refused
        // command line starts nothing by halves.
        EXPECT_FALSE(options.demo);
        EXPECT_TRUE(options.fileText.isEmpty());
    }
}

TEST(CommandLine, portsNotGivenKeepTheSystemNames) {
#ifndef Q_OS_WIN
    const PortTable ports = parseCommandLine({"--port", "10=/dev/pts/7"}).ports;
    EXPECT_EQ(ports.device(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(ports.device(11), QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(ports.device(18), QStringLiteral("/dev/ttyACM3"));
#endif
}

TEST(StartupFile, stripsTheEnclosingQuotesOfALongEnoughName) {
    // Three characters between the quotes still count as a name; two give an empty result.
    EXPECT_EQ(startupFileName(QStringLiteral("\"/tmp/a.qmt\"")), QStringLiteral("/tmp/a.qmt"));
    EXPECT_EQ(startupFileName(QStringLiteral("\"abc\"")), QStringLiteral("abc"));
    EXPECT_TRUE(startupFileName(QStringLiteral("\"ab\"")).isEmpty());
    EXPECT_TRUE(startupFileName(QString()).isEmpty());
}

} // namespace
