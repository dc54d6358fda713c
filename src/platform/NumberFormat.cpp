#include "platform/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace NumberFormat {

QString format(double value, const QString& pattern) {
    QString body = pattern;
    bool percent = false;
    if (body.endsWith(QLatin1Char('%'))) {
        percent = true;
        body.chop(1);
        value *= 100.0;
    }
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(body.size() - point - 1);
    const QString integerPart = point < 0 ? body : body.left(point);
    const int minDigits = std::max<int>(1, static_cast<int>(integerPart.count(QLatin1Char('0'))));

    const double scale = std::pow(10.0, decimals);
    // A tiny nudge keeps values such as 2.675 (stored as 2.67499...) rounding the way they read.
    const double magnitude = std::round(std::fabs(value) * scale * (1.0 + 1e-12)) / scale;
    QString digits = QString::number(magnitude, 'f', decimals);
    const qsizetype intLen =
        digits.indexOf(QLatin1Char('.')) < 0 ? digits.size() : digits.indexOf(QLatin1Char('.'));
    if (intLen < minDigits)
        digits.prepend(QString(minDigits - intLen, QLatin1Char('0')));
    const bool negative = value < 0 && magnitude != 0.0;
    QString text = negative ? QLatin1Char('-') + digits : digits;
    if (percent)
        text += QLatin1Char('%');
    return text;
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
