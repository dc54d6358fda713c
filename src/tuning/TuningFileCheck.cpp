/*
 * Judges a tuning file line by line, storing its samples as it goes and stopping at the first line
 * that breaks the format. LineReader cuts the device's bytes into lines, numbers() turns a line
 * into checked doubles, and read() decides from the line number alone what a line must be. A
 * line's values go into the store only once the whole line has passed, so a failure leaves the
 * samples of earlier lines there, and samplesStored tells how many.
 */
#include "tuning/TuningFileCheck.h"

#include <QByteArrayList>
#include <QIODevice>
#include <cfloat>
#include <cmath>

namespace TuningFileCheck {
namespace {

// The device's lines one at a time, each without its line end, reading in chunks.
class LineReader {
public:
    enum class Got { Line, End, TooLong, Failed };

    explicit LineReader(QIODevice& device) : m_device(device) {}

    // Refills the buffer whenever it runs out, so a line may span two chunks. End is reported only
    // when nothing was gathered, so a file ending in CR LF yields no extra empty line.
    Got next(QByteArray& line) {
        line.resize(0);
        for (;;) {
            if (m_pos == m_length) {
                if (m_ended)
                    return line.isEmpty() ? Got::End : Got::Line; // a last line without its line end
                const qint64 got = m_device.read(m_buffer, sizeof m_buffer);
                if (got < 0)
                    return Got::Failed;
                m_pos = 0;
                m_length = got;
                m_ended = got == 0;
                continue;
            }
            const char c = m_buffer[m_pos++];
            if (c == '\n') {
                if (line.endsWith('\r'))
                    line.chop(1);
                return Got::Line;
            }
            // Tested before the byte is added: 256 bytes pass, a CR among them, and the 257th is
            // refused. This also bounds the memory that a file without line ends can take.
            if (line.size() >= kMaxLineBytes)
                return Got::TooLong;
            line += c;
        }
    }

private:
    QIODevice& m_device;
    char m_buffer[16384];
    qint64 m_pos = 0;
    qint64 m_length = 0;
    bool m_ended = false;
};

// Blanks around fields do not count, so the header matches with or without a space after each
// comma. Empty fields are kept: "1,2," gives three fields and fails a count of two.
QByteArrayList trimmedFields(const QByteArray& line) {
    QByteArrayList fields = line.split(',');
    for (QByteArray& field : fields)
        field = field.trimmed();
    return fields;
}

// The fields of a line as numbers, or why they are not; wide: the number may exceed a float's range.
QString numbers(const QByteArray& line, qsizetype count, const char* what, double* out,
                const bool* wide = nullptr) {
    // Asked first, because splitting an empty line still yields one field and would be reported as
    // a wrong count.
    if (line.trimmed().isEmpty())
        return QStringLiteral("an empty line where %1 should be").arg(QLatin1String(what));
    const QByteArrayList fields = trimmedFields(line);
    if (fields.size() != count)
        return QStringLiteral("%1 holds %2 numbers, this line %3 fields")
            .arg(QLatin1String(what))
            .arg(count)
            .arg(fields.size());
    for (qsizetype i = 0; i < count; ++i) {
        bool ok = false;
        const double value = fields[i].toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return QStringLiteral("field %1 is not a number").arg(i + 1);
        // Values bound for a float must fit one, as the later cast would be undefined otherwise.
        // 1e39 fails as a rate but passes as P, which stays a double.
        if (!(wide && wide[i]) && std::fabs(value) > FLT_MAX)
            return QStringLiteral("field %1 holds a number too large to read").arg(i + 1);
        out[i] = value;
    }
    return {};
}

} // namespace

Result<TuningFile::ReadOutcome> read(QIODevice& device, TraceStore& store) {
    Result<TuningFile::ReadOutcome> result;
    TuningFile::ReadOutcome& outcome = result.value;
    LineReader reader(device);
    QByteArray line;
    // Adds the error to the result as it stands, so headerRead, gainsRead and samplesStored still
    // tell how far the file was in order.
    const auto failAt = [&](qint64 number, const QString& why) {
        result.error = QStringLiteral("line %1: %2").arg(number).arg(why);
        return result;
    };
    for (qint64 number = 1;; ++number) {
        const LineReader::Got got = reader.next(line);
        if (got == LineReader::Got::Failed) {
            result.error = device.errorString();
            return result;
        }
        if (got == LineReader::Got::TooLong)
            return failAt(number, QStringLiteral("longer than any line of a tuning file"));
        if (got == LineReader::Got::End) {
            if (number == 1)
                result.error = QStringLiteral("the file is empty");
            else if (number == 2)
                result.error = QStringLiteral("the file ends before its line of gains, line 2");
            return result;
        }
        if (number == 1) {
            if (trimmedFields(line) != trimmedFields(QByteArray(TuningFile::kHeader)))
                return failAt(number, QStringLiteral("not the header of a tuning file, \"%1\"")
                                          .arg(QLatin1String(TuningFile::kHeader)));
            outcome.headerRead = true;
            continue;
        }
        if (number == 2) {
            // rate, error, P, I, IA, D, V1, V2, G, the sample interval and a spare field
            double values[TuningFile::kGainLineFields] = {};
            // True for fields not stored as floats; rate, error and G are cast below.
            constexpr bool kWide[TuningFile::kGainLineFields] = {false, false, true,  true, true, true,
                                                                 true,  true,  false, true, true};
            if (const QString wrong =
                    numbers(line, TuningFile::kGainLineFields, "the line of gains", values, kWide);
                !wrong.isEmpty())
                return failAt(number, wrong);
            store.TraceRate[0] = static_cast<float>(values[0]);
            store.TraceError[0] = static_cast<float>(values[1]);
            outcome.gains = {values[2],
                             values[3],
                             values[4],
                             values[5],
                             values[6],
                             values[7],
                             static_cast<float>(values[8])};
            // The interval as the window's reader takes it: 0, as files of 100 samples a second have,
            // or anything no driver sends at leaves the 10 ms.
            if (values[9] >= 1.0 && values[9] <= 1000.0)
                outcome.sampleMs = values[9];
            outcome.gainsRead = true;
            outcome.samplesStored = 1;
            continue;
        }
        const qint64 sample = number - 2;
        if (sample >= TraceStore::kSamples)
            return failAt(number, QStringLiteral("more than %1 samples").arg(TraceStore::kSamples));
        double pair[2] = {};
        if (const QString wrong = numbers(line, 2, "a sample line", pair); !wrong.isEmpty())
            return failAt(number, wrong);
        store.TraceRate[static_cast<std::size_t>(sample)] = static_cast<float>(pair[0]);
        store.TraceError[static_cast<std::size_t>(sample)] = static_cast<float>(pair[1]);
        outcome.samplesStored = static_cast<int>(sample + 1);
    }
}

} // namespace TuningFileCheck
