/*
 * Checks TuningFile::write and TuningFile::read against memory buffers, a real file in a temporary
 * directory and a device that fails on purpose. The write tests compare exact bytes, while the
 * read tests feed written or hand-made bytes and check the outcome together with the arrays of a
 * TraceStore. Stores for reading are prefilled with a marker, so a test sees both what a read
 * stored and what it left alone. A failed read still carries a value, and headerRead, gainsRead
 * and samplesStored in it tell how far the read got.
 */
#include "tuning/TuningFile.h"
#include "QStringPrinter.h"

#include "platform/SaveFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Eleven names parted by ten commas. The reader counts fields, so the number of commas matters
// here and not only the text. The CR LF is part of the constant because the read tests append the
// gain line straight after it.
const QByteArray kHeaderLine = "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n";
// Marker for samples that a read must not touch. It is exact in a float, so it can be compared
// with ==, and the values of recordedTrace stay below it, ending near 42.2 at index 6000.
constexpr float kUntouched = 77.0f;

// The errors get the negated value, so that a mix-up of the two arrays shows in the comparisons.
std::unique_ptr<TraceStore> storeHolding(float value) {
    auto store = std::make_unique<TraceStore>();
    store->TraceRate.fill(value);
    store->TraceError.fill(-value);
    return store;
}

// A trace with a different value of two or more decimals at every index, positive and negative.
std::unique_ptr<TraceStore> recordedTrace(int traceLength) {
    auto store = std::make_unique<TraceStore>();
    // The length is the index of the last sample, not a count: 400 stands for the 401 samples 0 to
    // 400. The arrays are filled to their end whatever the length, so samples written past it
    // would show up as extra lines.
    store->TraceLength = static_cast<std::int16_t>(traceLength);
    for (std::size_t k = 0; k < TraceStore::kSamples; ++k) {
        store->TraceRate[k] = static_cast<float>(k) * 0.0137f - 40.0f;
        store->TraceError[k] = std::sin(static_cast<float>(k) * 0.01f) * 3.3f;
    }
    return store;
}

// In the order of the header: P, I, IA, D, V1, V2, G. The values are exact both in binary and in
// two decimals, so gains that went through a file can be compared with ==.
const WorkingGains kGains{150.25, 20, 2.5, 80.75, 1.5, -3, 100.5f};

QByteArray written(const TraceStore& store, const WorkingGains& gains = kGains, double sampleMs = 10.0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Status status = TuningFile::write(buffer, store, gains, sampleMs);
    // A failure is recorded but does not stop the caller, which still gets the bytes written so
    // far.
    EXPECT_EQ(status.error, QString());
    return bytes;
}

// Takes the bytes by value because QBuffer wants a pointer to an array it may change, and that
// array must live as long as the buffer.
Result<TuningFile::ReadOutcome> readBytes(QByteArray bytes, TraceStore& store) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TuningFile::read(buffer, store);
}

// The sample as a file keeps it: rounded to two decimals, halves away from zero.
float twoDecimals(float value) {
    // Scaling in double keeps the product close enough for the rounding: 0.125 gives 12.5, then
    // 13, then 0.13. The final cast picks the float nearest to the decimal number, which is what a
    // read of the same text has to give, so the tests compare exactly.
    return static_cast<float>(std::round(static_cast<double>(value) * 100.0) / 100.0);
}

// Plays a device that delivers some bytes and then fails, or fails every write.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray before = {}) : m_before(std::move(before)) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Once the prepared bytes are used up, every further read fails instead of reporting the
        // end of the data. A device built without bytes fails on its first read.
        if (m_before.isEmpty()) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 n = std::min<qint64>(maxSize, m_before.size());
        std::copy_n(m_before.constData(), n, data);
        // Drops what was just handed out, so a caller asking for small pieces gets the bytes in
        // order and meets the error only after the last one.
        m_before.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }

private:
    QByteArray m_before;
};

TEST(TuningFileWrite, aTenSecondFileIsTheHeaderTheGainLineAndOneLinePerSample) {
    auto store = storeHolding(0.0f);
    // Samples 0 to 1000 make 1001 lines, the first of them shared with the gains. With the header
    // that is 1002.
    store->TraceLength = 1000;
    store->TraceRate[0] = 1.25f;
    store->TraceError[0] = -0.03f;
    store->TraceRate[1] = 1.31f;
    store->TraceError[1] = -0.04f;
    store->TraceRate[1000] = 7.0f;
    // One past the last sample: written by mistake, it would add a line and break the counts
    // below.
    store->TraceRate[1001] = 9.0f;

    const QByteArray text = written(*store, {150, 20, 2.5, 80, 1, 3, 100});
    EXPECT_EQ(text.count('\n'), 1002);
    EXPECT_EQ(text.count("\r\n"), 1002) << "every line ends with CR LF";
    ASSERT_TRUE(text.endsWith("\r\n"));
    // Without its final CR LF the text splits into exactly one element per line, with no empty one
    // at the end. The other lines keep their CR, which is why the expected texts end with it and
    // the last one does not.
    const QList<QByteArray> lines = text.chopped(2).split('\n');
    ASSERT_EQ(lines.size(), 1002);
    EXPECT_EQ(lines[0] + '\n', kHeaderLine);
    EXPECT_EQ(lines[1], "1.25,-0.03,150.00,20.00,2.50,80.00,1.00,3.00,100.00,0,0\r");
    EXPECT_EQ(lines[2], "1.31,-0.04\r");
    EXPECT_EQ(lines[1001], "7.00,0.00") << "the last line holds sample 1000";
}

// A trace at 100 samples a second, measured as its samples arrived, is written as ever; one at another
// rate carries its interval in the first spare field, and a file without one is read at 10 ms.
TEST(TuningFileWrite, aTraceAtAnotherRateCarriesItsIntervalInTheFirstSpareField) {
    const auto store = recordedTrace(400);
    const QByteArray hundred = written(*store);
    // Intervals this close to 10 ms count as 10 ms. The first spare field stays 0 for them and the
    // bytes do not differ at all.
    for (const double nearTen : {10.0, 10.04, 9.9})
        EXPECT_EQ(written(*store, kGains, nearTen), hundred) << nearTen;
    const QByteArray fast = written(*store, kGains, 4.2553);
    EXPECT_EQ(fast.split('\n')[1], "-40.00,0.00,150.25,20.00,2.50,80.75,1.50,-3.00,100.50,4.26,0\r");
    // The text 4.26 takes the place of the single character 0, hence three bytes more.
    EXPECT_EQ(fast.size(), hundred.size() + 3);

    auto read = std::make_unique<TraceStore>();
    // The interval passes through two decimals like the other numbers, so 4.2553 comes back as
    // 4.26.
    EXPECT_DOUBLE_EQ(readBytes(fast, *read).value.sampleMs, 4.26);
    EXPECT_DOUBLE_EQ(readBytes(hundred, *read).value.sampleMs, 10.0);
}

// The halves 0.125 and -0.125 are exact in binary, so they really test rounding away from zero. A
// value that rounds to zero, such as -0.004, loses its minus sign, and 0.999 carries into the
// whole part.
TEST(TuningFileWrite, numbersHaveTwoDecimalsAPointAndALeadingMinus) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{-0.25f, "-0.25"},  {12.5f, "12.50"}, {-0.004f, "0.00"},    {0.125f, "0.13"},
                 {-0.125f, "-0.13"}, {0.1f, "0.10"},   {1234.5f, "1234.50"}, {-1000.0f, "-1000.00"},
                 {0.0f, "0.00"},     {-0.0f, "0.00"},  {0.999f, "1.00"}};
    for (const auto& c : cases) {
        auto store = storeHolding(0.0f);
        // Index 1 is the first sample with a line to itself, since sample 0 shares its line with
        // the gains. It therefore appears as lines[2], after the header and the gain line.
        store->TraceRate[1] = c.value;
        store->TraceError[1] = c.value;
        const QList<QByteArray> lines = written(*store).split('\n');
        EXPECT_EQ(lines[2], QByteArray(c.text) + ',' + c.text + '\r') << c.value;
    }
}

TEST(TuningFileWrite, aFailingDeviceGivesItsErrorText) {
    auto store = storeHolding(1.0f);
    FailingDevice device;
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    EXPECT_EQ(TuningFile::write(device, *store, kGains).error, QStringLiteral("No space left on device"));
}

TEST(TuningFileRead, savedAndLoadedAgainEverySampleAndTheGainsComeBack) {
    const auto source = recordedTrace(6000);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("run.qtf"));
    // saveAtomically supplies the device and the callback fills it, so this covers writing through
    // the save path as well as the format itself.
    const Status saved =
        saveAtomically(path, [&](QIODevice& device) { return TuningFile::write(device, *source, kGains); });
    ASSERT_EQ(saved.error, QString());

    auto loaded = storeHolding(kUntouched);
    loaded->TraceLength = 1000; // the chosen duration does not limit what a file fills
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto read = TuningFile::read(file, *loaded);

    EXPECT_EQ(read.error, QString());
    EXPECT_TRUE(read.value.headerRead);
    EXPECT_TRUE(read.value.gainsRead);
    EXPECT_EQ(read.value.gains, kGains);
    // A TraceLength of 6000 gives the 6001 samples 0 to 6000, the most that a read accepts.
    EXPECT_EQ(read.value.samplesStored, 6001);
    EXPECT_EQ(loaded->TraceLength, 1000);
    // Counts the samples that differ and ends the loop after five, so that a broken format does
    // not print thousands of failures.
    int wrong = 0;
    for (std::size_t k = 0; k < TraceStore::kSamples && wrong < 5; ++k) {
        const bool same = loaded->TraceRate[k] == twoDecimals(source->TraceRate[k]) &&
                          loaded->TraceError[k] == twoDecimals(source->TraceError[k]);
        EXPECT_TRUE(same) << "sample " << k << ": " << loaded->TraceRate[k] << ", " << loaded->TraceError[k]
                          << " from " << source->TraceRate[k] << ", " << source->TraceError[k];
        wrong += same ? 0 : 1;
    }
}

TEST(TuningFileRead, aFourSecondFileLeavesTheStoreBeyondItsLastSampleAsItWas) {
    const auto source = recordedTrace(400);
    auto loaded = storeHolding(kUntouched);
    loaded->TraceLength = 6000;

    // The file holds 401 samples although the store is set to 6000. What the file holds decides
    // how much is filled, not the length set in the store.
    const auto read = readBytes(written(*source), *loaded);

    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.value.samplesStored, 401);
    EXPECT_EQ(loaded->TraceRate[400], twoDecimals(source->TraceRate[400]));
    EXPECT_EQ(loaded->TraceError[400], twoDecimals(source->TraceError[400]));
    for (std::size_t k = 401; k < TraceStore::kSamples; ++k) {
        // ASSERT rather than EXPECT: the first overwritten sample ends the test instead of
        // flooding the output.
        ASSERT_EQ(loaded->TraceRate[k], kUntouched) << k;
        ASSERT_EQ(loaded->TraceError[k], -kUntouched) << k;
    }
}

TEST(TuningFileRead, theHeaderIsElevenFieldsWhateverItsLines) {
    // The values count upwards, so a shift by one field can be read off the results. Unshifted, 1
    // and 2 are sample 0, 3 to 9 the gains, 10 and 11 the spare fields, and two pairs follow. With
    // a header one comma short, 1 completes the header, sample 0 becomes 2 and 3, the gains are 4
    // to 10, and the last value, 15, is left without a partner.
    const QByteArray body = "1,2,3,4,5,6,7,8,9,10,11\r\n12,13\r\n14,15\r\n";
    const struct {
        const char* name;
        QByteArray header;
        std::vector<float> rate;
        std::vector<float> error;
        WorkingGains gains;
    } cases[] = {
        {"the written header", kHeaderLine, {1, 12, 14}, {2, 13, 15}, {3, 4, 5, 6, 7, 8, 9}},
        {"a line end in place of a comma changes nothing",
         "AxisRate, AxisError\r\nP,I,IA,D,V1,V2,G,Spare1,Spare2\r\n",
         {1, 12, 14},
         {2, 13, 15},
         {3, 4, 5, 6, 7, 8, 9}},
        {"a comma fewer takes the first value into the header",
         "AxisRate AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n",
         {2, 13},
         {3, 14},
         {4, 5, 6, 7, 8, 9, 10}},
        {"a comma more reads the header's last field as the first rate",
         "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2,Spare3\r\n",
         {0, 11, 13},
         {1, 12, 14},
         {2, 3, 4, 5, 6, 7, 8}},
        {"a comma before a line end adds an empty field",
         "AxisRate, AxisError,\r\nP,I,IA,D,V1,V2,G,Spare1,Spare2\r\n",
         {0, 11, 13},
         {1, 12, 14},
         {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        auto store = storeHolding(kUntouched);
        const auto read = readBytes(c.header + body, *store);
        EXPECT_EQ(read.error, QString()) << c.name;
        EXPECT_EQ(read.value.gains, c.gains) << c.name;
        // Only whole pairs count as samples. In the shifted cases the lone 15 at the end must
        // leave the store alone, which the check after the loop proves.
        const int complete = static_cast<int>(c.error.size());
        EXPECT_EQ(read.value.samplesStored, complete) << c.name;
        for (int k = 0; k < complete; ++k) {
            EXPECT_EQ(store->TraceRate[static_cast<std::size_t>(k)], c.rate[static_cast<std::size_t>(k)])
                << c.name << " sample " << k;
            EXPECT_EQ(store->TraceError[static_cast<std::size_t>(k)], c.error[static_cast<std::size_t>(k)])
                << c.name << " sample " << k;
        }
        EXPECT_EQ(store->TraceRate[static_cast<std::size_t>(complete)], kUntouched)
            << c.name << ": a rate without its error is not stored";
    }
}

TEST(TuningFileRead, pairsEndWhereTheFileEndsBeforeAPairIsComplete) {
    // This line already supplies sample 0, so a file with no pairs after it still stores one
    // sample.
    const QByteArray gainLine = "1,2,3,4,5,6,7,8,9,0,0\r\n";
    const struct {
        const char* name;
        QByteArray pairs;
        int samples;
    } cases[] = {
        {"no pairs", "", 1},
        {"a last line without its line end", "12,13\r\n14,15", 3},
        {"LF line ends", "12,13\n14,15\n", 3},
        {"blank lines add no field", "\r\n12,13\r\n\r\n  \r\n14,15\r\n\r\n\r\n\r\n", 3},
        {"a last rate without its error", "12,13\r\n14\r\n", 2},
        {"a last rate ended by a comma", "12,13\r\n14,", 3},
    };
    // The last two cases differ only in what follows the 14. A line end leaves the rate without an
    // error, and it is dropped. A comma opens an empty error field, which reads as 0 and completes
    // the pair.
    for (const auto& c : cases) {
        auto store = storeHolding(kUntouched);
        const auto read = readBytes(kHeaderLine + gainLine + c.pairs, *store);
        EXPECT_EQ(read.error, QString()) << c.name;
        EXPECT_TRUE(read.value.gainsRead) << c.name;
        EXPECT_EQ(read.value.samplesStored, c.samples) << c.name;
        if (c.samples > 1)
            EXPECT_EQ(store->TraceRate[1], 12.0f) << c.name;
        EXPECT_EQ(store->TraceRate[static_cast<std::size_t>(c.samples)], kUntouched) << c.name;
    }
}

TEST(TuningFileRead, aFieldReadsAsTheNumberAtItsStart) {
    // 1 followed by 400 zeros is beyond the largest double, about 1.8e308, until the exponent
    // brings it back to 1. Digits and exponent have to be taken together, not converted one after
    // the other.
    const QByteArray longInteger = "1" + QByteArray(400, '0') + "e-400";
    // The reverse: the digit 1 stands at the 1001st decimal, far below the smallest double, and
    // the exponent 1001 lifts it to 1.
    const QByteArray longFraction = "0." + QByteArray(1000, '0') + "1e1001";
    const QByteArray manyDigits = "0." + QByteArray(100000, '3');
    // An exponent counts only when digits follow it, so 1e, 1e+ and 1ex all read as 1. A field
    // that does not start with a number reads as 0 without failing the read, and so does 1e-400,
    // which is too small for a double.
    const struct {
        QByteArray field;
        double value;
    } cases[] = {
        {"150.25", 150.25},
        {"-0.25", -0.25},
        {"  \t-0.25", -0.25},
        {"+5", 5},
        {"1e3", 1000},
        {"2E-2", 0.02},
        {"1.5e+2", 150},
        {"12abc", 12},
        {"12.50  ", 12.5},
        {"1 000", 1},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"00012", 12},
        {"1.2.3", 1.2},
        {"1e", 1},
        {"1e+", 1},
        {"1ex", 1},
        {"1e3.5", 1000},
        {"abc", 0},
        {"e5", 0},
        {".e1", 0},
        {"-", 0},
        {".", 0},
        {"", 0},
        {"+-5", 0},
        {"0x10", 0},
        {"-0", 0},
        {"1e-400", 0},
        {"\xff\x80"
         "5",
         0},
        {"3.14159265358979323846264338327950288", 3.14159265358979323846},
        {longInteger, 1},
        {longFraction, 1},
        {manyDigits, 1.0 / 3.0},
    };
    for (const auto& c : cases) {
        auto store = storeHolding(kUntouched);
        // The field under test stands third, where P is read. The 4 after it must arrive in I,
        // which shows that odd text stays within its own field.
        const auto read = readBytes(kHeaderLine + "0,0," + c.field + ",4,5,6,7,8,9,0,0\r\n", *store);
        const QString shown = QString::fromLatin1(c.field.left(40));
        EXPECT_EQ(read.error, QString()) << shown.toStdString();
        EXPECT_EQ(read.value.gains.P, c.value) << shown.toStdString();
        // -0 equals 0 in a comparison, so only the sign bit tells whether a minus sign was wrongly
        // kept.
        if (c.value == 0)
            EXPECT_FALSE(std::signbit(read.value.gains.P)) << shown.toStdString() << " reads as -0";
        EXPECT_EQ(read.value.gains.I, 4) << shown.toStdString();
    }
}

TEST(TuningFileRead, aNumberTooLargeForItsValueFailsTheRead) {
    const QByteArray huge = QByteArray(400, '9');
    // The limit depends on the type of the value: gains such as P go up to about 1.8e308, while G
    // and the samples are floats and end near 3.4e38. The spare fields may hold a number of any
    // size.
    const struct {
        const char* name;
        QByteArray gainLine;
        bool fails;
    } cases[] = {
        {"a gain near the largest double", "0,0,1.7e308,0,0,0,0,0,0,0,0", false},
        {"a gain beyond it", "0,0,1e309,0,0,0,0,0,0,0,0", true},
        {"a gain of many digits", "0,0," + huge + ",0,0,0,0,0,0,0,0", true},
        {"G near the largest single", "0,0,0,0,0,0,0,0,-3.4e38,0,0", false},
        {"G beyond it", "0,0,0,0,0,0,0,0,-3.5e38,0,0", true},
        {"a rate beyond it", "1e39,0,0,0,0,0,0,0,0,0,0", true},
        {"the spare fields never fail the read", "0,0,0,0,0,0,0,0,0,1e999," + huge, false},
    };
    for (const auto& c : cases) {
        auto store = storeHolding(kUntouched);
        const auto read = readBytes(kHeaderLine + c.gainLine + "\r\n", *store);
        EXPECT_EQ(read.error,
                  c.fails ? QStringLiteral("the file holds a number too large to read") : QString())
            << c.name;
        EXPECT_EQ(read.value.gainsRead, !c.fails) << c.name;
        // In most of the failing lines the rate of sample 0 is readable, yet it is not stored: the
        // gain line is taken as a whole or not at all.
        if (c.fails)
            EXPECT_EQ(store->TraceRate[0], kUntouched) << c.name;
    }

    auto store = storeHolding(kUntouched);
    // Sample 0 comes from the gain line and sample 1 from 1,2. The error of sample 2 is too large,
    // so its readable rate 3 is not stored either, and the pair 5,6 after it does not count.
    const auto read = readBytes(kHeaderLine + "0,0,0,0,0,0,0,0,0,0,0\r\n1,2\r\n3,-4e40\r\n5,6\r\n", *store);
    EXPECT_EQ(read.error, QStringLiteral("the file holds a number too large to read"));
    EXPECT_EQ(read.value.samplesStored, 2);
    EXPECT_EQ(store->TraceRate[2], kUntouched);
}

TEST(TuningFileRead, aPairBeyondIndex6000FailsTheReadAndIsNotStored) {
    const auto source = recordedTrace(6000);
    const QByteArray full = written(*source);

    auto store = storeHolding(kUntouched);
    // The full file already fills indexes 0 to 6000. The first extra pair ends the read with an
    // error, but the gains and the 6001 samples read before it remain.
    const auto tooLong = readBytes(full + "1.00,2.00\r\n3.00,4.00\r\n", *store);
    EXPECT_EQ(tooLong.error, QStringLiteral("the file holds more than 6001 samples"));
    EXPECT_TRUE(tooLong.value.gainsRead);
    EXPECT_EQ(tooLong.value.samplesStored, 6001);
    EXPECT_EQ(store->TraceRate[6000], twoDecimals(source->TraceRate[6000]));

    const auto loneField = readBytes(full + "1.00\r\n", *store);
    EXPECT_EQ(loneField.error, QString()) << "a rate without its error ends the file normally";
    EXPECT_EQ(loneField.value.samplesStored, 6001);
}

TEST(TuningFileRead, aFileEndingWithinItsHeaderOrGainLineFailsAndStoresNothing) {
    // Without its line end the header still has eleven fields, because the end of the file closes
    // the last one. That is why this case gets past the header and fails in the gain line.
    const QByteArray header = kHeaderLine.chopped(2);
    const struct {
        const char* name;
        QByteArray bytes;
        bool headerRead;
        QString error;
    } cases[] = {
        {"an empty file", "", false, QStringLiteral("the file ends within its header")},
        {"ten header fields", "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1\r\n", false,
         QStringLiteral("the file ends within its header")},
        {"only the header, without its line end", header, true,
         QStringLiteral("the file ends within the line of gains")},
        {"a gain line without its spare fields", kHeaderLine + "1,2,3,4,5,6,7,8,9\r\n", true,
         QStringLiteral("the file ends within the line of gains")},
        {"a gain line without its last spare field", kHeaderLine + "1,2,3,4,5,6,7,8,9,0\r\n", true,
         QStringLiteral("the file ends within the line of gains")},
    };
    for (const auto& c : cases) {
        auto store = storeHolding(kUntouched);
        const auto read = readBytes(c.bytes, *store);
        EXPECT_EQ(read.error, c.error) << c.name;
        EXPECT_EQ(read.value.headerRead, c.headerRead) << c.name;
        EXPECT_FALSE(read.value.gainsRead) << c.name;
        EXPECT_EQ(read.value.samplesStored, 0) << c.name;
        EXPECT_EQ(store->TraceRate[0], kUntouched) << c.name;
        EXPECT_EQ(store->TraceError[0], -kUntouched) << c.name;
    }
}

TEST(TuningFileRead, aDeviceFailingPartWayGivesItsErrorText) {
    auto store = storeHolding(kUntouched);
    // The device breaks off in the header, in the gain line and in the first pair after it. The
    // error has to be the device's own text, not the message for a file that ends too early.
    const struct {
        QByteArray before;
        bool headerRead;
        bool gainsRead;
    } cases[] = {
        {"AxisRate, AxisError", false, false},
        {kHeaderLine + "1,2,3", true, false},
        {kHeaderLine + "1,2,3,4,5,6,7,8,9,0,0\r\n1.00,", true, true},
    };
    for (const auto& c : cases) {
        FailingDevice device(c.before);
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        const auto read = TuningFile::read(device, *store);
        EXPECT_EQ(read.error, QStringLiteral("Input/output error")) << c.before.constData();
        EXPECT_EQ(read.value.headerRead, c.headerRead) << c.before.constData();
        EXPECT_EQ(read.value.gainsRead, c.gainsRead) << c.before.constData();
    }
    // The last case stores sample 0 from its gain line, so only index 1 can be checked here. Its
    // rate 1.00 was followed by a comma, but the failure hides the error, and the pair is not
    // taken as complete the way it would be at the end of a file.
    EXPECT_EQ(store->TraceRate[1], kUntouched);
}

} // namespace
