/*
 * Translates between the driver's byte image and engineering values, with both motors using the
 * same offsets inside their own blocks. Two-byte fields are stored low byte first. Unpacking and
 * packing have to stay inverse in offset and scale, and the entry names follow the same layout, so
 * a moved field must change in all three places. Packing writes over an existing image and
 * computes the checksum last, from the entries it has just stored.
 */
#include "config/MemoryImage.h"

#include "config/DriverFields.h"
#include "link/GeneralUtilities.h"
#include "platform/NumberFormat.h"
#include "telemetry/RawConversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

using GeneralUtilities::HighByte;
using GeneralUtilities::LowByte;

namespace {

constexpr double kDefaultFreq = 8000.0;
// PowerError is sixteenths of a degree in one byte; 16 degrees would be 256.
constexpr std::int32_t kLargestSixteenths = 255;

// Values beyond 32 bits, infinities and NaN cannot come from entries within their ranges; they are
// limited rather than left to an undefined conversion.
std::int32_t toInt32(double x) {
    // NaN is taken out first because its comparisons are all false, so clamp would hand it on to
    // the integer conversion.
    if (std::isnan(x))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // The cast drops the fraction, where nearest() rounds it.
    return static_cast<std::int32_t>(std::clamp(x, lo, hi));
}

std::int32_t nearest(double x) {
    if (std::isnan(x))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    // Clamping comes before rounding here, so that the rounding is never given a value too large
    // for its integer result.
    return static_cast<std::int32_t>(NumberFormat::roundHalfEven(std::clamp(x, lo, hi)));
}

int entry(const MemoryImage& image, int i) {
    return image[static_cast<std::size_t>(i)];
}

void put(MemoryImage& image, int i, std::int32_t v) {
    image[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(v);
}

void putLowFirst(MemoryImage& image, int i, std::int32_t v) {
    put(image, i, LowByte(v));
    put(image, i + 1, HighByte(v));
}

// One count is 0.0016384 / 65536 = 2.5e-8 of period. Bytes 136 and 19 make 19 * 256 + 136 = 5000
// counts, a period of 0.000125 and so a frequency of 8000. A count of 0, or a high byte of 128 or
// more, gives the default instead.
double unpackFreq(int low, int high) {
    if (high >= 128)
        return kDefaultFreq;
    const int count = high * 256 + low;
    const double period = (count / 65536.0) * 0.0016384;
    return period > 0 ? 1.0 / period : kDefaultFreq;
}

// The inverse of unpackFreq: 8000 gives 5000 counts. A frequency of 0, as an empty field counts,
// makes the count infinite, and toInt32 limits it to the largest 32-bit value.
std::int32_t packFreq(double freq) {
    // The nudge keeps a count that came from the driver unchanged: 40e6 / (40e6 / count) may land a hair
    // below the count, and the integer part would then lose one.
    const double count = (1.0 / freq) / 2.5e-8;
    return toInt32(std::floor(count + 1e-7));
}

// The image holds the reciprocal of the ratio in units of 1/16384: a raw value of 8192 is 0.5 and
// unpacks to a ratio of 2. Raw 0 has no reciprocal and gives 0, which packRatio turns back into 0.
float unpackRatio(int low, int high) {
    const int raw = high * 256 + low;
    const double q = raw / 16384.0;
    return q != 0 ? static_cast<float>(1.0 / q) : 0.0f;
}

std::int32_t packRatio(double ratio) {
    if (ratio == 0)
        return 0;
    // The ratio is narrowed to single precision before the division, matching the precision
    // unpackRatio returns.
    const float y = static_cast<float>((1.0 / static_cast<float>(ratio)) * 16384.0);
    return nearest(y);
}

} // namespace

MemoryImage startupImage() {
    MemoryImage image{};
    // The bound takes in the checksum entry, which therefore holds 255 and not the sum of the
    // others: 60 * 255 modulo 256 is 196.
    for (int i = 0; i <= kChecksumEntry; ++i)
        put(image, i, 255);
    return image;
}

UnpackedImage unpackMemoryImage(const MemoryImage& image) {
    using namespace RawConversions;
    UnpackedImage out;
    out.record.DebugID = static_cast<std::int16_t>(entry(image, 0));
    for (int m = 0; m < 2; ++m) {
        // Offsets below are relative to the motor's block: k = 8 reads entry 8 for motor 0 and
        // entry 38 for motor 1.
        const int b = kBlockSize * m;
        auto e = [&](int k) { return entry(image, b + k); };
        MotorConfig& c = out.record.motor[static_cast<std::size_t>(m)];
        c.Freq = unpackFreq(e(2), e(3));
        c.V1 = RawToVoltage(e(4), e(5));
        c.V2 = RawToVoltage(e(6), e(7));
        c.P = RawToAngle2(e(8), e(9)) * 100.0f;
        c.IA = e(10) / 16.0;
        c.I = e(11);
        c.D = RawToAngle2(e(12), e(13)) * 100.0f;
        c.DTermLimit = e(17);
        c.PowerError = e(14) / 16.0;
        // The axis sits in the low two bits and Reverse in bit 7 of the same entry, so 130 means
        // axis 2 reversed. Packing rebuilds the entry as axis + 128.
        c.Axis = e(16) & 3;
        out.reverse[static_cast<std::size_t>(m)] = (e(16) & 128) != 0;
        c.Poles = e(18);
        c.G = RawToGain(e(19), e(20));
        c.RecoveryAngle = e(23);
        c.FPTrim = e(24) * 2;
        c.Ratio = unpackRatio(e(21), e(22));
    }
    return out;
}

void packMemoryImage(const ConfigRecord& record, const ReverseFlags& reverse, MemoryImage& image) {
    using DriverFields::byte;
    using DriverFields::signedWord;
    // Nothing is cleared first. Offsets 1, 15 and 25 to 29 of each block, and entry 30, keep what
    // the caller's image held and still count in the checksum.
    put(image, 0, record.DebugID);
    for (int m = 0; m < 2; ++m) {
        const int b = kBlockSize * m;
        const MotorConfig& c = record.motor[static_cast<std::size_t>(m)];
        putLowFirst(image, b + 2, packFreq(valueOf(c.Freq)));
        putLowFirst(image, b + 4, signedWord(valueOf(c.V1) * 256));
        putLowFirst(image, b + 6, signedWord(valueOf(c.V2) * 256));
        // A P of 100 becomes 1.0 * 128 = 128; D is scaled alike.
        putLowFirst(image, b + 8, signedWord((valueOf(c.P) / 100) * 128));
        put(image, b + 10, byte(valueOf(c.IA) * 16));
        put(image, b + 11, byte(valueOf(c.I)));
        putLowFirst(image, b + 12, signedWord((valueOf(c.D) / 100) * 128));
        put(image, b + 17, LowByte(nearest(valueOf(c.DTermLimit))));
        put(image, b + 14, std::min(nearest(valueOf(c.PowerError) * 16), kLargestSixteenths));
        const double axis = valueOf(c.Axis);
        put(image, b + 16, nearest(reverse[static_cast<std::size_t>(m)] ? axis + 128 : axis));
        put(image, b + 18, nearest(valueOf(c.Poles)));
        put(image, b + 23, nearest(valueOf(c.RecoveryAngle)));
        // One step stands for 2, so an odd trim does not survive a round trip: 5 becomes 2.5, is
        // stored as 2 and reads back as 4.
        put(image, b + 24, nearest(valueOf(c.FPTrim) / 2));
        putLowFirst(image, b + 19, signedWord((valueOf(c.G) / 100) * 256));
        putLowFirst(image, b + 21, packRatio(valueOf(c.Ratio)));
    }
    put(image, kChecksumEntry, imageChecksum(image));
}

std::int16_t imageChecksum(const MemoryImage& image) {
    int s = 0;
    // The sum stops short of the checksum's own entry, so a stored checksum never affects the
    // result.
    for (int i = 0; i < kMemoryBytes; ++i)
        s = (s + entry(image, i)) & 255;
    return static_cast<std::int16_t>(s);
}

QString imageEntryName(int entry) {
    // Tested first because entry 60 would fail the range check that follows.
    if (entry == kChecksumEntry)
        return QStringLiteral("checksum");
    if (entry < 0 || entry >= kMemoryBytes)
        return QStringLiteral("unused");
    // Indexed by the offset within a block; a two-byte field appears twice.
    static const char* const kFields[kBlockSize] = {
        "DebugID",
        "unused",
        "Freq",
        "Freq",
        "V1",
        "V1",
        "V2",
        "V2",
        "P",
        "P",
        "IA",
        "I",
        "D",
        "D",
        "PowerError",
        "unused",
        "Axis and Reverse",
        "DTermLimit",
        "Poles",
        "G",
        "G",
        "Ratio",
        "Ratio",
        "RecoveryAngle",
        "FPTrim",
        "unused",
        "unused",
        "unused",
        "unused",
        "unused",
    };
    // Entry 42 gives motor 1 and position 12, named "Motor 2 D": names count motors from 1, the
    // code from 0.
    const int motor = entry / kBlockSize;
    const int position = entry % kBlockSize;
    // Only the first block's first byte holds the debug identifier.
    const char* field = position == 0 && motor == 1 ? "unused" : kFields[position];
    return QStringLiteral("Motor %1 %2").arg(motor + 1).arg(QLatin1String(field));
}
