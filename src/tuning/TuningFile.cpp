#include "tuning/TuningFile.h"

#include "platform/NumberFormat.h"
#include "platform/SaveFile.h"

#include <QIODevice>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace TuningFile {
namespace {

// The number at the start of a field, fed one character at a time: [sign] digits [. digits]
// [e [sign] digits], like an entry box reads a value, except that a blank ends the number here as any
// other character does. A field with no digit before its first other character reads 0.
class NumberScanner {
public:
    /// Takes one more character; false when it cannot continue the number (the rest of the field is
    /// then ignored).
    bool take(char c) {
        const bool digit = c >= '0' && c <= '9';
        switch (m_state) {
        case State::Start:
            m_state = State::Integer;
            if (c == '+' || c == '-') {
                m_negative = c == '-';
                return true;
            }
            [[fallthrough]];
        case State::Integer:
            if (digit) {
                addDigit(c, false);
                return true;
            }
            if (c == '.') {
                m_state = State::Fraction;
                return true;
            }
            return startExponent(c);
        case State::Fraction:
            if (digit) {
                addDigit(c, true);
                return true;
            }
            return startExponent(c);
        case State::ExponentMark:
            if (c == '+' || c == '-') {
                m_exponentNegative = c == '-';
                m_state = State::ExponentSign;
                return true;
            }
            [[fallthrough]];
        case State::ExponentSign:
        case State::Exponent:
            if (!digit)
                return false;
            m_state = State::Exponent;
            if (m_exponent < kExponentLimit)
                m_exponent = m_exponent * 10 + (c - '0');
            return true;
        }
        return false;
    }

    /// The number read; false when it is too large for a double.
    bool value(double& out) const {
        out = 0.0;
        if (m_count == 0)
            return true; // no digits, or only zeros
        const std::int64_t exponent = m_shift + (m_exponentNegative ? -m_exponent : m_exponent);
        // The value is 0.d1d2...dn times ten to the power order.
        const std::int64_t order = exponent + m_count;
        if (order > DBL_MAX_10_EXP + 1)
            return false;
        if (order < DBL_MIN_10_EXP - DBL_DIG - 2)
            return true;
        char text[kMaxDigits + 16];
        std::copy(m_digits, m_digits + m_count, text);
        text[m_count] = 'e';
        char* const end = std::to_chars(text + m_count + 1, text + sizeof text, exponent).ptr;
        double magnitude = 0.0;
        const auto [ptr, ec] = std::from_chars(text, end, magnitude);
        if (ec == std::errc::result_out_of_range)
            return order <= 0; // underflow reads 0
        if (ec != std::errc() || !std::isfinite(magnitude))
            return false;
        out = m_negative ? -magnitude : magnitude;
        return true;
    }

private:
    enum class State { Start, Integer, Fraction, ExponentMark, ExponentSign, Exponent };

    // More digits than a double can tell apart only move the decimal point.
    static constexpr int kMaxDigits = 40;
    static constexpr std::int64_t kExponentLimit = 100'000'000;

    void addDigit(char c, bool fraction) {
        m_anyDigit = true;
        if (m_count == 0 && c == '0') {
            if (fraction)
                --m_shift;
            return;
        }
        if (m_count < kMaxDigits) {
            m_digits[m_count++] = c;
            if (fraction)
                --m_shift;
        } else if (!fraction) {
            ++m_shift;
        }
    }

    bool startExponent(char c) {
        if ((c != 'e' && c != 'E') || !m_anyDigit)
            return false;
        m_state = State::ExponentMark;
        return true;
    }

    State m_state = State::Start;
    bool m_negative = false;
    bool m_anyDigit = false;
    bool m_exponentNegative = false;
    char m_digits[kMaxDigits];
    int m_count = 0;          // significant digits kept, the first of them not 0
    std::int64_t m_shift = 0; // power of ten that the kept digits, read as a whole number, are scaled by
    std::int64_t m_exponent = 0;
};

// Splits the device's bytes into fields, each ending at a comma or a line end, reading the device in
// chunks so that a line of any length costs its length once.
class FieldReader {
public:
    enum class Got { Field, End, Failed };

    explicit FieldReader(QIODevice& device) : m_device(device) {}

    /// The next field, its number read by scanner (none: the field is skipped); End when the device
    /// ends before another field starts.
    Got next(NumberScanner* scanner) {
        // Leading blanks are skipped, and so are empty lines where a field starts a line: a CR LF pair
        // or a blank line between two lines of a file adds no field of its own.
        int c = peek();
        while (c == ' ' || c == '\t' || (!m_afterComma && (c == '\r' || c == '\n'))) {
            ++m_pos;
            c = peek();
        }
        if (c < 0 && !m_failed && !m_afterComma)
            return Got::End;
        bool numeric = scanner != nullptr;
        for (;; c = peek()) {
            if (c < 0) {
                if (m_failed)
                    return Got::Failed;
                m_afterComma = false;
                return Got::Field;
            }
            ++m_pos;
            if (c == ',' || c == '\r' || c == '\n') {
                m_afterComma = c == ',';
                return Got::Field;
            }
            if (numeric)
                numeric = scanner->take(static_cast<char>(c));
        }
    }

    QString error() const { return m_device.errorString(); }

private:
    // The next byte, -1 at the end of the device or after a failed read.
    int peek() {
        if (m_pos == m_length && !m_ended) {
            const qint64 got = m_device.read(m_buffer, sizeof m_buffer);
            m_pos = 0;
            m_length = std::max<qint64>(got, 0);
            m_ended = got <= 0;
            m_failed = got < 0;
        }
        return m_pos < m_length ? static_cast<unsigned char>(m_buffer[m_pos]) : -1;
    }

    QIODevice& m_device;
    char m_buffer[16384];
    qint64 m_pos = 0;
    qint64 m_length = 0;
    bool m_ended = false;
    bool m_failed = false;
    bool m_afterComma = false;
};

// Lenient: a double where it fits one, else 0, for a field whose content a file may leave to chance.
enum class Width { None, Single, Double, Lenient };

// The next field into value, read as a number of the given width (None: skipped); Failed with the
// reason in error when the device fails or the number does not fit its width.
FieldReader::Got readField(FieldReader& fields, double& value, Width width, QString& error) {
    NumberScanner scanner;
    const FieldReader::Got got = fields.next(width == Width::None ? nullptr : &scanner);
    if (got == FieldReader::Got::Failed) {
        error = fields.error();
    } else if (got == FieldReader::Got::Field && width == Width::Lenient) {
        if (!scanner.value(value))
            value = 0.0;
    } else if (got == FieldReader::Got::Field && width != Width::None) {
        if (!scanner.value(value) || (width == Width::Single && std::fabs(value) > FLT_MAX)) {
            error = QStringLiteral("the file holds a number too large to read");
            return FieldReader::Got::Failed;
        }
    }
    return got;
}

void appendNumber(QString& text, double value) {
    text += NumberFormat::format(value, QStringLiteral("0.00"));
}

} // namespace

Result<ReadOutcome> read(QIODevice& device, TraceStore& store) {
    Result<ReadOutcome> result;
    ReadOutcome& outcome = result.value;
    FieldReader fields(device);
    double ignored = 0.0;

    for (int i = 0; i < kHeaderFields; ++i) {
        if (const auto got = readField(fields, ignored, Width::None, result.error);
            got != FieldReader::Got::Field) {
            if (got == FieldReader::Got::End)
                result.error = QStringLiteral("the file ends within its header");
            return result;
        }
    }
    outcome.headerRead = true;

    // rate, error, P, I, IA, D, V1, V2, G, the sample interval and a spare field
    constexpr Width kGainLine[kGainLineFields] = {Width::Single, Width::Single,  Width::Double, Width::Double,
                                                  Width::Double, Width::Double,  Width::Double, Width::Double,
                                                  Width::Single, Width::Lenient, Width::None};
    double line[kGainLineFields] = {};
    for (int i = 0; i < kGainLineFields; ++i) {
        if (const auto got = readField(fields, line[i], kGainLine[i], result.error);
            got != FieldReader::Got::Field) {
            if (got == FieldReader::Got::End)
                result.error = QStringLiteral("the file ends within the line of gains");
            return result;
        }
    }
    store.TraceRate[0] = static_cast<float>(line[0]);
    store.TraceError[0] = static_cast<float>(line[1]);
    outcome.gains = {line[2], line[3], line[4], line[5], line[6], line[7], static_cast<float>(line[8])};
    // An interval a driver could send at; 0, as files of 100 samples a second have, or anything else
    // leaves the 10 ms.
    if (line[9] >= 1.0 && line[9] <= 1000.0)
        outcome.sampleMs = line[9];
    outcome.gainsRead = true;
    outcome.samplesStored = 1;

    for (int k = 1;; ++k) {
        double rate = 0.0;
        double error = 0.0;
        // The end of the file before both fields of a pair is the normal end, and leaves no error.
        if (readField(fields, rate, Width::Single, result.error) != FieldReader::Got::Field ||
            readField(fields, error, Width::Single, result.error) != FieldReader::Got::Field)
            return result;
        if (k >= TraceStore::kSamples) {
            result.error = QStringLiteral("the file holds more than %1 samples").arg(TraceStore::kSamples);
            return result;
        }
        store.TraceRate[static_cast<std::size_t>(k)] = static_cast<float>(rate);
        store.TraceError[static_cast<std::size_t>(k)] = static_cast<float>(error);
        outcome.samplesStored = k + 1;
    }
}

bool isHundredASecond(double sampleMs) {
    return std::fabs(sampleMs - kSampleMs) <= 0.02 * kSampleMs;
}

Status write(QIODevice& device, const TraceStore& store, const WorkingGains& gains, double sampleMs) {
    const int last = std::clamp<int>(store.TraceLength, 0, TraceStore::kSamples - 1);
    QString text;
    text.reserve(static_cast<qsizetype>(last + 2) * 16 + 64);
    text += QLatin1String(kHeader);
    text += QLatin1String("\r\n");
    for (int k = 0; k <= last; ++k) {
        appendNumber(text, store.TraceRate[static_cast<std::size_t>(k)]);
        text += QLatin1Char(',');
        appendNumber(text, store.TraceError[static_cast<std::size_t>(k)]);
        if (k == 0) {
            for (const double gain :
                 {gains.P, gains.I, gains.IA, gains.D, gains.V1, gains.V2, static_cast<double>(gains.G)}) {
                text += QLatin1Char(',');
                appendNumber(text, gain);
            }
            if (isHundredASecond(sampleMs)) {
                text += QLatin1String(",0,0");
            } else {
                text += QLatin1Char(',');
                appendNumber(text, sampleMs);
                text += QLatin1String(",0");
            }
        }
        text += QLatin1String("\r\n");
    }
    return writeAll(device, text.toLatin1());
}

} // namespace TuningFile
