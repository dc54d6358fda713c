/*
 * Changes a working gain set by the rules of the panel: step adds or subtracts a fixed amount and
 * then applies the row's limit or the voltage lock, while enter takes a typed number if it lies in
 * the gain's range. Both write through setValue. The functions keep no state, so the lock and its
 * offset come from the caller.
 */
#include "tuning/GainSteps.h"

#include "platform/NumberFormat.h"

#include <algorithm>
#include <array>

namespace GainSteps {

namespace {

struct StepSizes {
    double small;
    double large;
};

// A small IA step is one sixteenth, the unit to which ClampSteppedGains rounds, so no step is lost
// in rounding. P, I, D and G share the default sizes.
StepSizes stepSizes(TunedGain gain) {
    switch (gain) {
    case TunedGain::IA:
        return {1.0 / 16.0, 1.0};
    case TunedGain::V1:
    case TunedGain::V2:
        return {0.1, 1.0};
    default:
        return {1.0, 10.0};
    }
}

double limited(double value, double low, double high) {
    return value < low ? low : (value > high ? high : value);
}

} // namespace

double value(const WorkingGains& gains, TunedGain gain) {
    switch (gain) {
    case TunedGain::P:
        return gains.P;
    case TunedGain::I:
        return gains.I;
    case TunedGain::IA:
        return gains.IA;
    case TunedGain::D:
        return gains.D;
    case TunedGain::G:
        return gains.G;
    case TunedGain::V1:
        return gains.V1;
    case TunedGain::V2:
        return gains.V2;
    }
    return 0.0;
}

void setValue(WorkingGains& gains, TunedGain gain, double value) {
    switch (gain) {
    case TunedGain::P:
        gains.P = value;
        break;
    case TunedGain::I:
        gains.I = value;
        break;
    case TunedGain::IA:
        gains.IA = value;
        break;
    case TunedGain::D:
        gains.D = value;
        break;
    case TunedGain::G:
        gains.G = static_cast<float>(value);
        break;
    case TunedGain::V1:
        gains.V1 = value;
        break;
    case TunedGain::V2:
        gains.V2 = value;
        break;
    }
}

// With the lock on and an offset of 7, a small step up from V1 = 5.0 gives V1 = 5.1 and V2 = 12.1.
// Stepping V2 subtracts the offset instead, so the distance holds either way.
void step(WorkingGains& gains, TunedGain gain, bool up, int size, bool locked, float vLockOffset) {
    const StepSizes sizes = stepSizes(gain);
    const double by = size == 0 ? sizes.small : sizes.large;
    setValue(gains, gain, value(gains, gain) + (up ? by : -by));
    switch (gain) {
    case TunedGain::G:
        ClampGain(gains);
        break;
    case TunedGain::V1:
        if (locked)
            gains.V2 = gains.V1 + static_cast<double>(vLockOffset);
        break;
    case TunedGain::V2:
        if (locked)
            gains.V1 = gains.V2 - static_cast<double>(vLockOffset);
        break;
    // P, I, IA and D share one rule that limits the whole group, so a step of one can also bring
    // another into range.
    default:
        ClampSteppedGains(gains);
        break;
    }
}

void ClampSteppedGains(WorkingGains& gains) {
    gains.I = limited(gains.I, 0, 255);
    gains.P = limited(gains.P, 0, 12700);
    gains.D = limited(gains.D, 0, 12700);
    gains.G = static_cast<float>(limited(gains.G, 0, 12700));
    // The driver holds the integral angle in sixteenths.
    gains.IA = static_cast<double>(NumberFormat::roundHalfEven(gains.IA * 16.0)) / 16.0;
    // Must follow the rounding, which can go past the top: 15.97 becomes 256 sixteenths, or 16.0,
    // and is brought back to 255 sixteenths, 15.9375.
    gains.IA = limited(gains.IA, 0, 15.9375);
}

void ClampGain(WorkingGains& gains) {
    gains.G = static_cast<float>(limited(gains.G, 0, 12700));
}

const Entry& entry(TunedGain gain) {
    // Indexed by the enum value, so the rows must keep the order of TunedGain.
    static const std::array<Entry, 7> entries = {{
        {QStringLiteral("Enter new P term % -12800..12700"), -12800, 12700, true},
        {QStringLiteral("Enter new I term (-32000 .. 32000) "), -32000, 32000, true},
        {QStringLiteral("Enter new I angle (0..15.9) "), 0, 15.9375, true},
        {QStringLiteral("Enter new D term (-12800%..12700%) "), -12800, 12700, true},
        {QStringLiteral("Enter new Gain % (-12800..12700) "), -12800, 12700, false},
        {QStringLiteral("Enter Voltage (low)"), 0, 42, false},
        {QStringLiteral("Enter Voltage (high)"), 0, 42, false},
    }};
    return entries[static_cast<std::size_t>(gain)];
}

// A current value of 12.6 is proposed as 13.0, so accepting the proposal unchanged can still alter
// the gain.
QString proposedText(double current) {
    return NumberFormat::format(static_cast<double>(NumberFormat::roundHalfEven(current)),
                                QStringLiteral("0.0"));
}

bool enter(WorkingGains& gains, TunedGain gain, const QString& answer, const QString& proposed) {
    const double number = NumberFormat::leadingNumber(answer.isEmpty() ? proposed : answer);
    const Entry& e = entry(gain);
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(number >= e.low && number <= e.high))
        return false;
    // Narrowed at once, so that a typed value equals what the configuration will hold.
    setValue(gains, gain, static_cast<double>(static_cast<float>(number)));
    return true;
}

// G is a float in the working set already and needs no narrowing.
WorkingGains asStored(const WorkingGains& g) {
    auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    return {single(g.P), single(g.I), single(g.IA), single(g.D), single(g.V1), single(g.V2), g.G};
}

WorkingGains fromConfig(float P, float I, float IA, float D, float V1, float V2, float G) {
    return {P, I, IA, D, V1, V2, G};
}

} // namespace GainSteps
