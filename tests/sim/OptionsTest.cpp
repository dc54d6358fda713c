#include "SimOptions.h"

#include <gtest/gtest.h>

TEST(SimOptions, defaultsWithNoArguments) {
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
    EXPECT_LT(o.stopAfterS, 0);
}

TEST(SimOptions, everyOptionReachesItsField) {
    QString error;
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

TEST(SimOptions, firmwareMinorIsTheNumberAfterThePoint) {
    QString error;
    EXPECT_EQ(parseSimOptions({"--firmware", "1.05"}, &error).firmwareMinor, 5);
    EXPECT_EQ(parseSimOptions({"--firmware", "3.40"}, &error).firmwareMinor, 40);
    EXPECT_EQ(parseSimOptions({"--firmware", "3.40"}, &error).firmwareMajor, 3);
}

TEST(SimOptions, badArgumentsAreReported) {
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
                               {"--device", ""}};
    for (const QStringList& args : bad) {
        QString error;
        parseSimOptions(args, &error);
        EXPECT_FALSE(error.isEmpty()) << args.join(' ').toStdString();
    }
}
