// Faults the fuzz targets found, each at the level where it lies.
#include "platform/NumberFormat.h"
#include "tuning/TuningFile.h"

#include <QBuffer>
#include <cfloat>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const WorkingGains& g, std::ostream* os) {
    *os << "{" << g.P << ", " << g.I << ", " << g.IA << ", " << g.D << ", " << g.V1 << ", " << g.V2 << ", "
        << g.G << "}";
}

namespace {

// A value too large to be scaled to its decimals still has its digits, which are whole.
TEST(NumberFormatFinding, valuesTooLargeToScaleAreWrittenWithAllTheirDigits) {
    EXPECT_EQ(NumberFormat::format(1e308, QStringLiteral("0.00")), QString::number(1e308, 'f', 2));
    EXPECT_EQ(NumberFormat::format(-DBL_MAX, QStringLiteral("0.0")), QString::number(-DBL_MAX, 'f', 1));
    // A whole double that multiplying by 100 and dividing again turns into 14544505895324620.
    EXPECT_EQ(NumberFormat::format(14544505895324622.0, QStringLiteral("0.00")),
              QStringLiteral("14544505895324622.00"));
    QByteArray line;
    NumberFormat::append(line, -1e300, 2);
    EXPECT_EQ(line, QString::number(-1e300, 'f', 2).toLatin1());
}

// A large value keeps its last written digit: the nudge for values stored just under a half moved it.
TEST(NumberFormatFinding, largeValuesKeepTheirLastDigit) {
    EXPECT_EQ(NumberFormat::format(10000000000000.02, QStringLiteral("0.00")),
              QStringLiteral("10000000000000.02"));
    EXPECT_EQ(NumberFormat::format(-999999999999.37, QStringLiteral("0.00")),
              QStringLiteral("-999999999999.37"));
    EXPECT_EQ(NumberFormat::format(2.675, QStringLiteral("0.00")), QStringLiteral("2.68")) << "as it reads";
}

// The tuning file that found it: gains a file may hold, which a save wrote as "inf" and the next load read
// as 0.
TEST(TuningFileFinding, gainsOfAnyReadableSizeSurviveSavingAndLoading) {
    QByteArray file = "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n"
                      "3.4e38,-3.4e38,1e308,-1e308,0,0,0,0,3.4e38,0,0\r\n"
                      "1e-45,-1e-45\r\n";
    auto store = std::make_unique<TraceStore>();
    QBuffer input(&file);
    input.open(QIODevice::ReadOnly);
    const Result<TuningFile::ReadOutcome> read = TuningFile::read(input, *store);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    ASSERT_EQ(read.value.gains.P, 1e308);

    QByteArray saved;
    QBuffer output(&saved);
    output.open(QIODevice::WriteOnly);
    ASSERT_TRUE(TuningFile::write(output, *store, read.value.gains).ok());
    EXPECT_FALSE(saved.contains("inf")) << saved.left(200).toStdString();

    auto again = std::make_unique<TraceStore>();
    QBuffer reread(&saved);
    reread.open(QIODevice::ReadOnly);
    const Result<TuningFile::ReadOutcome> loaded = TuningFile::read(reread, *again);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.value.gains, read.value.gains);
    EXPECT_EQ(again->TraceRate[0], store->TraceRate[0]);
}

// The tuning file that found it: each save of a file with such a gain, loaded again, raised it by 0.02.
TEST(TuningFileFinding, savingALoadedFileAgainWritesTheSameFile) {
    QByteArray file = "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n"
                      "0.00,7.00,8.00,9.00,0.00,0.00,10000000000000.02,74.00,5.00,0,0\r\n";
    QByteArray previous;
    for (int round = 0; round < 3; ++round) {
        auto store = std::make_unique<TraceStore>();
        QBuffer input(&file);
        input.open(QIODevice::ReadOnly);
        const Result<TuningFile::ReadOutcome> read = TuningFile::read(input, *store);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        store->TraceLength = 0;
        QByteArray saved;
        QBuffer output(&saved);
        output.open(QIODevice::WriteOnly);
        ASSERT_TRUE(TuningFile::write(output, *store, read.value.gains).ok());
        EXPECT_TRUE(saved.contains(",10000000000000.02,"))
            << "round " << round << ": " << saved.toStdString();
        if (round > 0)
            EXPECT_EQ(saved, previous) << "round " << round;
        previous = saved;
        file = saved;
    }
}

} // namespace
