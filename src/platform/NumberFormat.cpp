#include "platform/NumberFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace NumberFormat {

namespace {

// Beyond this a value's rounded digits no longer fit the whole-number fast path.
constexpr double kFastLimit = 1e15;
// From here on every double is a whole number.
constexpr double kWholeFrom = 4503599627370496.0; // 2^52
// Below this, the nudge against stored values just under a half stays under 0.002 of the last digit.
constexpr double kNudgeBelow = 1e12;

QString formatSlowly(double magnitude, int decimals, int minDigits, bool negative, bool percent) {
    QString digits = QString::number(magnitude, 'f', decimals);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const qsizetype intLen = point < 0 ? digits.size() : point;
    if (intLen < minDigits)
        digits.prepend(QString(minDigits - intLen, QLatin1Char('0')));
    if (negative)
        digits.prepend(QLatin1Char('-'));
    if (percent)
        digits += QLatin1Char('%');
    return digits;
}

// A value scaled to its decimals and rounded, with the sign it is written with.
struct Rounded {
    double scaled;
    double scale;
    bool negative;
};

double powerOfTen(int decimals) {
    // Labels use a few decimals at most; the table spares a pow call per value shown.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    return decimals >= 0 && decimals < 10 ? kPowers[decimals] : std::pow(10.0, decimals);
}

Rounded roundTo(double value, int decimals) {
    // A value this large is whole: nothing to round, and scaling it would cost digits or overflow.
    if (std::fabs(value) >= kWholeFrom)
        return {std::fabs(value), 1.0, value < 0};
    const double scale = powerOfTen(decimals);
    // A nudge of a few units in the last place keeps values such as 2.675 (stored as 2.67499...) rounding
    // the way they read. It stays that small so that large values keep their digits, and it is left out
    // where it would reach a five-hundredth of the last digit written: there it would move that digit.
    const double exact = std::fabs(value) * scale;
    const double scaled = std::round(exact < kNudgeBelow ? exact * (1.0 + 8 * DBL_EPSILON) : exact);
    return {scaled, scale, value < 0 && scaled != 0.0};
}

bool fitsFastPath(const Rounded& r, int decimals) {
    return r.scaled < kFastLimit && decimals <= 15;
}

constexpr std::size_t kFastBuffer = 48;

// Writes the text backwards so that it ends at end; returns where it starts.
char* writeFast(char* end, const Rounded& r, int decimals, int minDigits, bool percent) {
    char* p = end;
    if (percent)
        *--p = '%';
    auto n = static_cast<std::uint64_t>(r.scaled);
    for (int d = 0; d < decimals; ++d, n /= 10)
        *--p = static_cast<char>('0' + n % 10);
    if (decimals > 0)
        *--p = '.';
    int written = 0;
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
        ++written;
    } while (n > 0 || written < minDigits);
    if (r.negative)
        *--p = '-';
    return p;
}

} // namespace

// Called for every changing label of every telemetry message: it reads the pattern in place and writes
// the digits into a local buffer, so that a value costs one string and no more.
QString format(double value, const QString& pattern) {
    qsizetype end = pattern.size();
    const bool percent = end > 0 && pattern[end - 1] == QLatin1Char('%');
    if (percent) {
        --end;
        value *= 100.0;
    }
    qsizetype point = -1;
    int minDigits = 0;
    for (qsizetype i = 0; i < end; ++i) {
        if (pattern[i] == QLatin1Char('.')) {
            point = i;
            break;
        }
        if (pattern[i] == QLatin1Char('0'))
            ++minDigits;
    }
    const int decimals = point < 0 ? 0 : static_cast<int>(end - point - 1);
    minDigits = std::max(1, minDigits);

    const Rounded r = roundTo(value, decimals);
    if (!fitsFastPath(r, decimals))
        return formatSlowly(r.scaled / r.scale, decimals, minDigits, r.negative, percent);
    char buffer[kFastBuffer];
    char* const last = buffer + sizeof buffer;
    const char* p = writeFast(last, r, decimals, minDigits, percent);
    return QString::fromLatin1(p, static_cast<qsizetype>(last - p));
}

void append(QByteArray& out, double value, int decimals) {
    const Rounded r = roundTo(value, decimals);
    if (!fitsFastPath(r, decimals)) {
        out += formatSlowly(r.scaled / r.scale, decimals, 1, r.negative, false).toLatin1();
        return;
    }
    char buffer[kFastBuffer];
    char* const last = buffer + sizeof buffer;
    const char* p = writeFast(last, r, decimals, 1, false);
    out.append(p, static_cast<qsizetype>(last - p));
}

std::int64_t roundHalfEven(double value) {
    if (std::isnan(value))
        return 0;
    // Outside the range of a 64-bit integer the conversion is undefined; such values saturate.
    constexpr double kLimit = 9.2e18;
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(value, -kLimit, kLimit)));
}

double leadingNumber(const QString& text) {
    // Blanks count for nothing anywhere in the number: "1 000" is 1000.
    QByteArray bytes = text.toLatin1();
    bytes.removeIf([](char c) { return c == ' ' || c == '\t'; });
    const char* s = bytes.constData();
    // Accept [sign] digits [. digits] [e [sign] digits], stopping at the first character that does not fit.
    const char* p = s;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digitsStart = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    if (p == digitsStart || (p == digitsStart + 1 && *digitsStart == '.'))
        return 0.0;
    const char* mantissaEnd = p;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (*q >= '0' && *q <= '9') {
            while (*q >= '0' && *q <= '9')
                ++q;
            mantissaEnd = q;
        }
    }
    bool ok = false;
    const double v = QByteArray(s, static_cast<qsizetype>(mantissaEnd - s)).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace NumberFormat
