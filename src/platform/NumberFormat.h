#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

/// Formatting of the number patterns used by labels and files ("0", "0.0", "0.00", "00", "###0.00", "0%").
namespace NumberFormat {

/// Formats value by a pattern: digits after the point are the decimals, the count of "0" before it the
/// minimum integer digits, "#" adds nothing, a trailing "%" multiplies by 100 and appends "%".
/// Rounds half away from zero and never writes "-0".
QString format(double value, const QString& pattern);

/// Appends value with the given decimals and at least one integer digit, as format() writes "0", "0.0",
/// "###0.00" and their like, to a line of text without making a string of its own.
void append(QByteArray& out, double value, int decimals);

/// Nearest whole number, a half going to the even neighbour.
std::int64_t roundHalfEven(double value);

/// Text read as a number the way the entry boxes read it: leading blanks skipped, a point as decimal
/// separator, an exponent allowed; the longest number at the start counts, none gives 0.
double leadingNumber(const QString& text);

} // namespace NumberFormat
