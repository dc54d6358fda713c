/*
 * Turns a gain memory into one line of text, driven by a table that fixes the order, number format
 * and unit of the gains. Whether a gain differs is decided on the exact values, while the printed
 * difference is computed from the rounded ones.
 */
#include "tuning/MemoryText.h"

#include "platform/NumberFormat.h"

#include <array>

namespace MemoryText {

namespace {

struct Shown {
    const char* name;
    double WorkingGains::*value; ///< null for G, held in single precision
    const char* pattern;
    const char* unit;
};

const std::array<Shown, 7> kShown{{{"P", &WorkingGains::P, "0", "%"},
                                   {"I", &WorkingGains::I, "0", ""},
                                   {"IA", &WorkingGains::IA, "0.00", ""},
                                   {"D", &WorkingGains::D, "0", "%"},
                                   {"G", nullptr, "0", "%"},
                                   {"V1", &WorkingGains::V1, "0.0", ""},
                                   {"V2", &WorkingGains::V2, "0.0", ""}}};

// G cannot be reached through a pointer to a double member, so a null pointer in the table stands
// for it and its value is widened here.
double valueOf(const WorkingGains& g, const Shown& shown) {
    return shown.value ? g.*shown.value : static_cast<double>(g.G);
}

} // namespace

QString line(int k, const WorkingGains& memory, const WorkingGains& working) {
    QString out = QStringLiteral("Memory %1:").arg(k + 1);
    bool differs = false;
    for (const Shown& s : kShown) {
        const QString pattern = QString::fromLatin1(s.pattern);
        const double held = valueOf(memory, s);
        const double now = valueOf(working, s);
        out += QLatin1Char(' ') + QLatin1String(s.name) + QLatin1Char(' ') +
               NumberFormat::format(held, pattern) + QLatin1String(s.unit);
        // An exact comparison: 5.001 against 5.00 counts as different although both show as 5.00,
        // so the line then reads "(0.00)" and lacks "(as working)".
        if (held == now)
            continue;
        differs = true;
        // The difference of the values as shown, so that it agrees with the two numbers a user reads.
        const double diff =
            NumberFormat::format(held, pattern).toDouble() - NumberFormat::format(now, pattern).toDouble();
        const QString text = NumberFormat::format(diff, pattern);
        // A minus comes with the formatted number, the plus has to be added, and zero gets
        // neither. P 400 against a working 100 gives " (+300)".
        out += QStringLiteral(" (") + (diff > 0 && text.toDouble() != 0.0 ? QStringLiteral("+") : QString()) +
               text + QLatin1Char(')');
    }
    if (!differs)
        out += QStringLiteral(" (as working)");
    return out;
}

// As in line(), k counts from zero: 1 gives "Memory 2".
QString empty(int k) {
    return QStringLiteral("Memory %1: empty").arg(k + 1);
}

} // namespace MemoryText
