/*
 * Checks the packing of a ConfigRecord into the driver's memory image and back. Each of two motors
 * has a block of 30 entries, motor 0 from entry 0 and motor 1 from entry 30, followed by a
 * checksum in entry 60; words are stored low byte first. Packing scales, rounds and limits the
 * fields, so a value read back may differ from the one set. The reverse flags travel beside the
 * record, since packing merges them into the axis byte and unpacking splits them off. The last
 * tests cover the record's gain accessors.
 */
#include "config/MemoryImage.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One row changes one field or a few; entries are given relative to motor 1's block, so position 2
// is image entry 32, and readBack may be left empty where the stored bytes are enough.
struct ImageCase {
    const char* name;
    std::function<void(MotorConfig&)> set;
    std::vector<std::pair<int, int>> entries; ///< block position, expected entry
    std::function<void(const MotorConfig&)> readBack;
};

// Packs a start-up record changed by one field into motor 1's block, then unpacks it again.
UnpackedImage packAndUnpack(const ImageCase& c, MemoryImage& image) {
    ConfigRecord record = ConfigRecord::startup();
    c.set(record.motor[1]);
    packMemoryImage(record, {false, false}, image);
    return unpackMemoryImage(image);
}

TEST(MemoryImage, packsAndUnpacksEachFieldAsLaidOut) {
    // Frequency is stored as 40,000,000 / Hz: 20000 Hz gives 2000, or 0x07D0. Ratio is stored as
    // 16384 / ratio: 200 gives 81.92, rounded to 82, which reads back as 199.8, while 0 stands for
    // itself. FPTrim is halved and rounded to even: 359 gives 179.5, then 180, and reads back as
    // 360; 1 gives 0.5, then 0. P and D scale by 1.28 and G by 2.56: P -2550 gives -3264, or 62272
    // unsigned, bytes 64 and 243.
    const ImageCase cases[] = {
        {"1000 Hz packs to 40000, whose high byte reads back as 8000",
         [](MotorConfig& m) { m.Freq = 1000; },
         {{2, 0x40}, {3, 156}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.Freq, 8000); }},
        {"20000 Hz is the count 2000",
         [](MotorConfig& m) { m.Freq = 20000; },
         {{2, 0xD0}, {3, 0x07}},
         [](const MotorConfig& m) { EXPECT_DOUBLE_EQ(*m.Freq, 20000); }},
        {"25000 Hz is the count 1600",
         [](MotorConfig& m) { m.Freq = 25000; },
         {{2, 0x40}, {3, 0x06}},
         [](const MotorConfig& m) { EXPECT_DOUBLE_EQ(*m.Freq, 25000); }},
        {"ratio 1",
         [](MotorConfig& m) { m.Ratio = 1.0; },
         {{21, 0}, {22, 64}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.Ratio, 1.0); }},
        {"ratio 0",
         [](MotorConfig& m) { m.Ratio = 0.0; },
         {{21, 0}, {22, 0}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.Ratio, 0.0); }},
        {"ratio 0.5",
         [](MotorConfig& m) { m.Ratio = 0.5; },
         {{21, 0}, {22, 128}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.Ratio, 0.5); }},
        {"ratio 200",
         [](MotorConfig& m) { m.Ratio = 200.0; },
         {{21, 82}, {22, 0}},
         [](const MotorConfig& m) { EXPECT_NEAR(*m.Ratio, 199.8, 0.01); }},
        {"FPTrim 359",
         [](MotorConfig& m) { m.FPTrim = 359; },
         {{24, 180}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.FPTrim, 360); }},
        {"FPTrim 1",
         [](MotorConfig& m) { m.FPTrim = 1; },
         {{24, 0}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.FPTrim, 0); }},
        {"FPTrim 3",
         [](MotorConfig& m) { m.FPTrim = 3; },
         {{24, 2}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.FPTrim, 4); }},
        {"P -2550 in two's complement",
         [](MotorConfig& m) { m.P = -2550; },
         {{8, 64}, {9, 243}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.P, -2550); }},
        {"D 30 rounds to 38",
         [](MotorConfig& m) { m.D = 30; },
         {{12, 38}, {13, 0}},
         [](const MotorConfig& m) { EXPECT_NEAR(*m.D, 29.6875, 1e-9); }},
        {"V1 and V2 in 256ths",
         [](MotorConfig& m) {
             // V1 and V2 are multiplied by 256: 4 gives 1024, bytes 0 and 4, and 55.5 gives 14208,
             // which is 55 * 256 + 128.
             m.V1 = 4;
             m.V2 = 55.5;
         },
         {{4, 0}, {5, 4}, {6, 128}, {7, 55}},
         [](const MotorConfig& m) {
             EXPECT_EQ(*m.V1, 4);
             EXPECT_EQ(*m.V2, 55.5);
         }},
        {"G -100",
         [](MotorConfig& m) { m.G = -100; },
         {{19, 0}, {20, 255}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.G, -100); }},
        {"IA 16 is stored as 255, not 0",
         [](MotorConfig& m) { m.IA = 16; },
         {{10, 255}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.IA, 15.9375); }},
        {"IA just below 16 is stored as 255", [](MotorConfig& m) { m.IA = 15.99; }, {{10, 255}}, {}},
        {"IA 2.5",
         [](MotorConfig& m) { m.IA = 2.5; },
         {{10, 40}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.IA, 2.5); }},
        {"IA below 0 is stored as 0", [](MotorConfig& m) { m.IA = -1; }, {{10, 0}}, {}},
        {"I 300 is stored as 255, not 44",
         [](MotorConfig& m) { m.I = 300; },
         {{11, 255}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.I, 255); }},
        {"I -1 is stored as 0, not 255", [](MotorConfig& m) { m.I = -1; }, {{11, 0}}, {}},
        {"P 30000 is stored as the largest word, not as -21200",
         [](MotorConfig& m) { m.P = 30000; },
         {{8, 255}, {9, 127}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.P, 25599.21875); }},
        {"D -30000 is stored as the smallest word",
         [](MotorConfig& m) { m.D = -30000; },
         {{12, 0}, {13, 128}},
         {}},
        {"G 12800 is stored as the largest word",
         [](MotorConfig& m) { m.G = 12800; },
         {{19, 255}, {20, 127}},
         {}},
        {"V1 and V2 beyond 128 volts are stored as the ends of their words",
         [](MotorConfig& m) {
             // 200 * 256 is 51200, past the largest word 32767 (bytes 255, 127); -200 stops at
             // -32768 (bytes 0, 128). Wrapped around, 200 would read back as -56.
             m.V1 = 200;
             m.V2 = -200;
         },
         {{4, 255}, {5, 127}, {6, 0}, {7, 128}},
         {}},
        {"PowerError 16 is stored as 255, not 256",
         [](MotorConfig& m) { m.PowerError = 16; },
         {{14, 255}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.PowerError, 15.9375); }},
        {"Axis Off",
         [](MotorConfig& m) { m.Axis = 3; },
         {{16, 3}},
         [](const MotorConfig& m) { EXPECT_EQ(*m.Axis, 3); }},
        {"I, poles, recovery and D term limit as they are",
         [](MotorConfig& m) {
             m.I = 200;
             m.Poles = 22;
             m.RecoveryAngle = 45;
             m.DTermLimit = 99;
         },
         {{11, 200}, {18, 22}, {23, 45}, {17, 99}},
         [](const MotorConfig& m) {
             EXPECT_EQ(*m.I, 200);
             EXPECT_EQ(*m.Poles, 22);
             EXPECT_EQ(*m.RecoveryAngle, 45);
             EXPECT_EQ(*m.DTermLimit, 99);
         }},
        {"empty fields pack as 0",
         [](MotorConfig& m) {
             // The image held 255 in these places, so the zeros show that an empty field is
             // written and not passed over.
             m.G.reset();
             m.FPTrim.reset();
             m.DTermLimit.reset();
         },
         {{19, 0}, {20, 0}, {24, 0}, {17, 0}},
         {}},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryImage image = startupImage();
        const UnpackedImage back = packAndUnpack(c, image);
        for (const auto& [position, expected] : c.entries)
            EXPECT_EQ(image[static_cast<std::size_t>(kBlockSize + position)], expected)
                << "block position " << position;
        // Calling an empty std::function throws, so rows without a read-back are skipped.
        if (c.readBack)
            c.readBack(back.record.motor[1]);
    }
}

TEST(MemoryImage, frequencyCountsZeroOrWithTheTopBitSetReadAs8000Hz) {
    // A count of 0 has no frequency, since 40,000,000 / 0 is undefined, and counts from 32768 up
    // have the top bit set. 0x9C40 is the 40000 that 1000 Hz packs to, so a frequency this low
    // does not survive the round trip.
    for (const auto& [low, high] :
         {std::pair{0, 0}, std::pair{0x00, 0x80}, std::pair{0x40, 0x9C}, std::pair{0xFF, 0xFF}}) {
        MemoryImage image = startupImage();
        image[2] = static_cast<std::int16_t>(low);
        image[3] = static_cast<std::int16_t>(high);
        EXPECT_EQ(*unpackMemoryImage(image).record.motor[0].Freq, 8000) << low << "," << high;
    }
}

TEST(MemoryImage, everyFrequencyCountTheDriverCanHoldIsWrittenBackUnchanged) {
    MemoryImage image = startupImage();
    // The unpacked frequency must keep its fraction for this to hold: count 32767 is about 1220.74
    // Hz, and a rounded 1221 Hz would pack as 32760.
    for (int count = 1; count < 32768; ++count) {
        image[2] = static_cast<std::int16_t>(count & 255);
        image[3] = static_cast<std::int16_t>(count >> 8);
        const UnpackedImage unpacked = unpackMemoryImage(image);
        MemoryImage again = image;
        packMemoryImage(unpacked.record, unpacked.reverse, again);
        ASSERT_EQ(again[3] * 256 + again[2], count);
    }
}

TEST(MemoryImage, axisByteCarriesTheReverseFlagInBitSeven) {
    MemoryImage image = startupImage();
    // 131 is 128 + 3: the reverse flag in bit 7 and axis 3 in the low bits.
    image[16] = 131;
    image[30 + 16] = 2;
    const UnpackedImage unpacked = unpackMemoryImage(image);
    EXPECT_EQ(*unpacked.record.motor[0].Axis, 3);
    EXPECT_TRUE(unpacked.reverse[0]);
    EXPECT_EQ(*unpacked.record.motor[1].Axis, 2);
    EXPECT_FALSE(unpacked.reverse[1]);

    // The flags are swapped against what was unpacked, so the result must follow the argument: 3
    // loses its 128 and 2 gains it, giving 130.
    packMemoryImage(unpacked.record, {false, true}, image);
    EXPECT_EQ(image[16], 3);
    EXPECT_EQ(image[30 + 16], 130);
}

TEST(MemoryImage, packKeepsUnusedEntriesAndSetsTheChecksum) {
    MemoryImage image{};
    for (int i = 0; i < kImageSize; ++i)
        image[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * 7 + 3) & 255);
    const MemoryImage before = image;
    ConfigRecord record = ConfigRecord::startup();
    record.DebugID = 9;
    packMemoryImage(record, {false, false}, image);

    EXPECT_EQ(image[0], 9);
    // Packing has no field for these positions and must leave whatever the image held there.
    for (int k : {1, 15, 25, 26, 27, 28, 29})
        for (int b : {0, kBlockSize})
            EXPECT_EQ(image[static_cast<std::size_t>(b + k)], before[static_cast<std::size_t>(b + k)])
                << b + k;
    EXPECT_EQ(image[30], before[30]) << "position 0 of motor 1's block is not the debug identifier";
    for (int i = 61; i < kImageSize; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]);
    // The checksum covers entries 0 to 59, the unused ones included, so it has to be taken after
    // the fields are written.
    int sum = 0;
    for (int i = 0; i < 60; ++i)
        sum += image[static_cast<std::size_t>(i)];
    EXPECT_EQ(image[60], sum % 256);
}

TEST(MemoryImage, startUpImageIs255ThroughTheChecksumThenZero) {
    const MemoryImage image = startupImage();
    for (int i = 0; i < kImageSize; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], i <= 60 ? 255 : 0) << i;
}

TEST(MemoryImage, unpackedDriverImagePacksBackToTheSameBytes) {
    // A configuration as a driver holds it: 10 kHz, V1 5.5, V2 30, P 150, IA 3, I 40, D -20, PowerError 4,
    // Roll reversed, 14 poles, G 100, ratio 1, recovery 30, FP trim 90, D term limit 200.
    const int block[30] = {7,    0xAA, 0xA0, 0x0F, 0x80, 0x05, 0x00, 0x1E, 0xC0, 0x00, 48, 40, 0xE6, 0xFF, 64,
                           0x55, 129,  200,  14,   0x00, 0x01, 0x00, 0x40, 30,   45,   1,  2,  3,    4,    5};
    // Both blocks get the same bytes. 0x0FA0 is 4000, and 40,000,000 / 4000 is 10000 Hz; 0x00C0 is
    // 192, and 192 / 1.28 is 150; 0xFFE6 is -26, which gives exactly -20.3125.
    MemoryImage image = startupImage();
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < 30; ++k)
            image[static_cast<std::size_t>(30 * m + k)] = static_cast<std::int16_t>(block[k]);
    const UnpackedImage unpacked = unpackMemoryImage(image);
    EXPECT_EQ(*unpacked.record.motor[0].Freq, 10000);
    EXPECT_EQ(*unpacked.record.motor[0].P, 150);
    EXPECT_EQ(*unpacked.record.motor[0].D, -20.3125);

    // Starting from a copy supplies the positions that packing leaves alone; from a blank image
    // they would not match.
    MemoryImage again = image;
    packMemoryImage(unpacked.record, unpacked.reverse, again);
    // Entry 60 is left out: image still has the start-up 255 there, while again has the checksum
    // computed by packing.
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(again[static_cast<std::size_t>(i)], image[static_cast<std::size_t>(i)]) << i;
}

TEST(ConfigRecord, gainAccessorsReadEmptyAsZeroAndIgnoreOtherMotors) {
    ConfigRecord record = ConfigRecord::startup();
    EXPECT_EQ(record.gain(&GainSet::P, 1), 100.0f);
    EXPECT_EQ(record.gain(&GainSet::G, 0), 0.0f) << "G has no start-up value";
    record.setGain(&GainSet::IA, 1, 2.25f);
    EXPECT_EQ(*record.motor[1].IA, 2.25);
    EXPECT_EQ(*record.motor[0].IA, 5);
    // Motor 2 does not exist: the write is dropped and the read gives 0, as it does for -1.
    record.setGain(&GainSet::P, 2, 7.0f);
    EXPECT_EQ(record.gain(&GainSet::P, 2), 0.0f);
    EXPECT_EQ(record.gain(&GainSet::P, -1), 0.0f);
}

TEST(ConfigRecord, gainSetTakesEachGainFromItsOwnField) {
    // The record starts with its fields empty, and seven different numbers make two swapped gains
    // show.
    ConfigRecord record;
    MotorConfig& c = record.motor[1];
    c.P = 1;
    c.I = 2;
    c.IA = 3;
    c.D = 4;
    c.V1 = 5;
    c.V2 = 6;
    c.G = 7;
    const GainSet set = record.gains(1);
    EXPECT_EQ((std::array{set.P, set.I, set.IA, set.D, set.V1, set.V2, set.G}),
              (std::array{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(record.gains(0).P, 0.0f) << "the other motor's fields stay empty";
}

} // namespace
