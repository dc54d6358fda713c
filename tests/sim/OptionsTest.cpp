/*
 * Tests how command-line arguments become SimOptions. parseSimOptions() returns the options and
 * reports through the error string: empty means the arguments were accepted, a message means they
 * were not. The tests cover the defaults, both ways of writing a value, values out of range and
 * the faults that need two options together.
 */
#include "SimOptions.h"

#include <gtest/gtest.h>

TEST(SimOptions, defaultsWithNoArguments) {
    // Starts filled, so that the check below proves the parser clears it on success.
    QString error = QStringLiteral("unset");
    const SimOptions o = parseSimOptions({}, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(o.navrix);
    EXPECT_EQ(o.rateHz, 100);
    EXPECT_EQ(o.firmwareMajor, 1);
    EXPECT_EQ(o.firmwareMinor, 5);
    EXPECT_EQ(o.hslMask, 7);
    EXPECT_EQ(o.seed, 1u);
    EXPECT_EQ(o.corruptEvery, 0);
    // A negative time means the fault is off; 0 can't, as --stall-after 0 is a valid time.
    EXPECT_LT(o.stopAfterS, 0);
    EXPECT_LT(o.closeMidFrameAfterS, 0);
    EXPECT_LT(o.wrongBaudAfterS, 0);
    EXPECT_LT(o.stallAfterS, 0);
}

TEST(SimOptions, everyOptionReachesItsField) {
    QString error;
    // Values are given both as the next argument and after an equals sign. 4000000000 is above the
    // largest signed 32-bit number, 2147483647, so a seed read as a signed int would fail here.
    const SimOptions o =
        parseSimOptions({"--navrix", "--rate", "50", "--firmware", "2.17", "--button", "--single-motor",
                         "--hsl=5", "--seed", "4000000000", "--corrupt-every", "9", "--stop-after", "2.5",
                         "--no-config-reply", "--garbage", "--device", "/dev/ttyS3", "--record=/tmp/out.bin"},
                        &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(o.navrix);
    EXPECT_EQ(o.rateHz, 50);
    EXPECT_EQ(o.firmwareMajor, 2);
    EXPECT_EQ(o.firmwareMinor, 17);
    EXPECT_TRUE(o.button);
    EXPECT_TRUE(o.singleMotor);
    EXPECT_EQ(o.hslMask, 5);
    EXPECT_EQ(o.seed, 4000000000u);
    EXPECT_EQ(o.corruptEvery, 9);
    EXPECT_DOUBLE_EQ(o.stopAfterS, 2.5);
    EXPECT_TRUE(o.noConfigReply);
    EXPECT_TRUE(o.garbage);
    EXPECT_EQ(o.device, QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(o.recordFile, QStringLiteral("/tmp/out.bin"));
}

TEST(SimOptions, lineFaultsReachTheirFields) {
    QString error;
    const SimOptions o =
        parseSimOptions({"--close-mid-frame-after", "1.5", "--wrong-baud-after=2", "--wrong-baud-for", "0.25",
                         "--wrong-baud-rate", "9600", "--stall-after", "0", "--stall-for=3"},
                        &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_DOUBLE_EQ(o.closeMidFrameAfterS, 1.5);
    EXPECT_DOUBLE_EQ(o.wrongBaudAfterS, 2);
    EXPECT_DOUBLE_EQ(o.wrongBaudForS, 0.25);
    EXPECT_EQ(o.wrongBaudRate, 9600);
    EXPECT_DOUBLE_EQ(o.stallAfterS, 0);
    EXPECT_DOUBLE_EQ(o.stallForS, 3);
}

TEST(SimOptions, aWrongRateWithoutALengthLastsForGoodAtHalfTheRate) {
    QString error;
    const SimOptions o = parseSimOptions({"--wrong-baud-after", "1"}, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Negative stands for no end; 57600 is half of 115200.
    EXPECT_LT(o.wrongBaudForS, 0);
    EXPECT_EQ(o.wrongBaudRate, 57600);
}

TEST(SimOptions, firmwareMinorIsTheNumberAfterThePoint) {
    QString error;
    // The minor number is read as an integer, not as a decimal fraction: 1.05 gives 5, and 3.40
    // gives 40 where a fraction would lose its last zero.
    EXPECT_EQ(parseSimOptions({"--firmware", "1.05"}, &error).firmwareMinor, 5);
    EXPECT_EQ(parseSimOptions({"--firmware", "3.40"}, &error).firmwareMinor, 40);
    EXPECT_EQ(parseSimOptions({"--firmware", "3.40"}, &error).firmwareMajor, 3);
}

TEST(SimOptions, badArgumentsAreReported) {
    // Where a fault's length or rate is out of range, the option it depends on is given too, so
    // the refusal comes from the value: a stall of 0 s, or a rate of 299 or 4000001. A stall
    // without a length is refused, while a wrong rate without one is accepted and lasts for good.
    // 1.300 fails on its minor number, which has a single byte in the relayed memory answers.
    const QStringList bad[] = {{"--rate"},
                               {"--rate", "0"},
                               {"--rate", "fast"},
                               {"--hsl", "8"},
                               {"--firmware", "105"},
                               {"--firmware", "1.300"},
                               {"--seed", "-1"},
                               {"--stop-after", "-2"},
                               {"--corrupt-every", "x"},
                               {"--navrix=yes"},
                               {"--bogus"},
                               {"extra"},
                               {"--device", ""},
                               {"--close-mid-frame-after", "-1"},
                               {"--close-mid-frame-after", "soon"},
                               {"--stall-after", "1"},
                               {"--stall-for", "2"},
                               {"--stall-after", "1", "--stall-for", "0"},
                               {"--wrong-baud-after", "-0.5"},
                               {"--wrong-baud-for", "1"},
                               {"--wrong-baud-rate", "9600"},
                               {"--wrong-baud-after", "1", "--wrong-baud-for", "0"},
                               {"--wrong-baud-after", "1", "--wrong-baud-rate", "299"},
                               {"--wrong-baud-after", "1", "--wrong-baud-rate", "4000001"}};
    for (const QStringList& args : bad) {
        // A new string for each set, so that a message from the one before can't make this check
        // pass.
        QString error;
        parseSimOptions(args, &error);
        EXPECT_FALSE(error.isEmpty()) << args.join(' ').toStdString();
    }
}

TEST(SimOptions, aFaultsLengthOrRateAloneNamesTheOptionItNeeds) {
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {{{"--stall-after", "1"}, "--stall-for"},
                 {{"--stall-for", "1"}, "--stall-after"},
                 {{"--wrong-baud-for", "1"}, "--wrong-baud-after"},
                 {{"--wrong-baud-rate", "9600"}, "--wrong-baud-after"}};
    for (const auto& c : cases) {
        QString error;
        parseSimOptions(c.args, &error);
        // Looks for the option's name only, so the rest of the message may be reworded.
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
    }
}
