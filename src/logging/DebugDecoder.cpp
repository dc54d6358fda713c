/*
 * Turns the six data bytes of a debug section into three texts, with titles to match, by table
 * lookup. The identifier selects a row, and the row gives each value its title and its conversion.
 * Both titles() and values() find the row through the same search, so a title fits the text under
 * it as long as both are asked for the same identifier.
 */
#include "logging/DebugDecoder.h"

#include "link/GeneralUtilities.h"
#include "platform/NumberFormat.h"
#include "telemetry/RawConversions.h"

namespace DebugDecoder {

namespace {

enum class Kind { Hex, Angle2, Signed, GainPercent, Angle };

// Entry k of titles and entry k of kinds describe the same value, so the two lists must be changed
// together.
struct Row {
    int id;
    const char* titles[3];
    Kind kinds[3];
};

// Identifiers not listed take the generic titles and show three words in hexadecimal.
const Row kRows[] = {
    {0, {"Debug1", "Debug2", "Gimbal Tilt"}, {Kind::Hex, Kind::Hex, Kind::Angle2}},
    {1, {"Gimbal Tilt", "HSL Flags", "Debug3"}, {Kind::Angle2, Kind::Hex, Kind::Angle2}},
    {2, {"Gimbal Tilt", "Motor 1 Angle", "Motor 2 Angle"}, {Kind::Angle2, Kind::Angle2, Kind::Angle2}},
    {3, {"Ext Tilt Gain", "Ext Roll Gain", "Ext Pan Gain"}, {Kind::Signed, Kind::Signed, Kind::Signed}},
    {4,
     {"Motor 0 Gain", "Motor 1 Gain", "Gimbal Tilt"},
     {Kind::GainPercent, Kind::GainPercent, Kind::Angle2}},
    {130, {"Debug1", "Debug2", "Debug3"}, {Kind::Angle, Kind::Angle, Kind::Angle}},
};
const Row kOther = {-1, {"Debug1", "Debug2", "Debug3"}, {Kind::Hex, Kind::Hex, Kind::Hex}};

const Row& rowOf(int id) {
    for (const Row& row : kRows)
        if (row.id == id)
            return row;
    return kOther;
}

QString text(Kind kind, int low, int high) {
    switch (kind) {
    case Kind::Hex:
        // Hex4 takes the high byte first; the other conversions here take the low byte first.
        return QLatin1Char('$') + GeneralUtilities::Hex4(high, low);
    case Kind::Angle2:
        return NumberFormat::format(RawConversions::RawToAngle2(low, high), QStringLiteral("0.0"));
    case Kind::Signed:
        return NumberFormat::format(GeneralUtilities::Signed16(low, high), QStringLiteral("0"));
    case Kind::GainPercent:
        return NumberFormat::format(RawConversions::RawToGain(low, high), QStringLiteral("0")) +
               QLatin1Char('%');
    case Kind::Angle:
        return NumberFormat::format(RawConversions::RawToAngle(low, high), QStringLiteral("0.00"));
    }
    // The switch has no default: a new Kind without a case of its own would end here and show an
    // empty text.
    return {};
}

} // namespace

Texts designedTitles() {
    return {QStringLiteral("Debug 1"), QStringLiteral("Debug 2"), QStringLiteral("Debug 3")};
}

Texts titles(int id) {
    const Row& row = rowOf(id);
    return {QLatin1String(row.titles[0]), QLatin1String(row.titles[1]), QLatin1String(row.titles[2])};
}

Texts values(int id, const std::array<int, 6>& bytes) {
    const Row& row = rowOf(id);
    Texts texts;
    // For identifier 1 and k = 1, bytes[2] is the low byte and bytes[3] the high one, and
    // Kind::Hex puts "$" before the result.
    for (std::size_t k = 0; k < 3; ++k)
        texts[k] = text(row.kinds[k], bytes[2 * k], bytes[2 * k + 1]);
    return texts;
}

} // namespace DebugDecoder
