/*
 * Converts between the memory image and its text file of fixed 36-byte records. read collects the
 * values record by record; whether their count suits the link is left to acceptsRecordCount. text
 * builds the reverse form, which write sends to an open device and save stores through
 * saveAtomically. Since records are found by size and not by line ends, a line of another length
 * shifts those after it.
 */
#include "config/BackupFile.h"

#include "link/GeneralUtilities.h"
#include "platform/SaveFile.h"

#include <QIODevice>

#include <algorithm>

namespace BackupFile {
namespace {

// Must stay 34 characters, which CR and LF make into one 36-byte record, with '!' second so that
// read skips it.
constexpr char kHeader[] = "*!    HOVRAN QMT Backup File     *";
constexpr int kPairsPerRecord = 16;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// "1F" gives 31, "1G" gives 1 and "G1" gives 0; a bad digit is not reported as an error.
int hexPair(char high, char low) {
    const int h = hexDigit(high);
    if (h < 0)
        return 0;
    const int l = hexDigit(low);
    return l < 0 ? h : h * 16 + l;
}

ReadResult read(QIODevice& device) {
    ReadResult result;
    int recordNumber = 0;
    char record[kRecordSize];
    while (true) {
        const qint64 got = device.read(record, kRecordSize);
        if (got < 0) {
            result.error = device.errorString();
            return result;
        }
        if (got < kRecordSize)
            break; // the end; a short final record is ignored
        ++recordNumber;
        // Comments have been counted too, so an error names the line as it stands in the file.
        if (record[1] == '!')
            continue;
        if (record[0] != '*' || record[33] != '*') {
            result.error = QStringLiteral("Invalid data format on input line %1").arg(recordNumber);
            return result;
        }
        // 31 records make 496 values; a 32nd would make 512, beyond 501.
        if (result.values.size() + kPairsPerRecord > kMaxValues) {
            result.error = QStringLiteral("Too many data records");
            return result;
        }
        // Pair 0 is at bytes 1 and 2, pair 15 at 31 and 32, just before the closing star.
        for (int p = 0; p < kPairsPerRecord; ++p)
            result.values.push_back(static_cast<std::int16_t>(hexPair(record[1 + 2 * p], record[2 + 2 * p])));
        ++result.dataRecords;
    }
    return result;
}

bool acceptsRecordCount(int dataRecords, int expected) {
    // Four records pass on either link, so a two-motor file can be loaded through the Navrix; two
    // pass only where 2 is expected.
    return dataRecords == expected || dataRecords == kTwoAxisLines;
}

QByteArray text(const MemoryImage& image, int lines) {
    QByteArray out(kHeader);
    out += "\r\n";
    for (int r = 0; r < lines; ++r) {
        out += '*';
        for (int i = 16 * r; i < 16 * r + 16; ++i)
            out += GeneralUtilities::Hex2(image[static_cast<std::size_t>(i)]).toLatin1();
        out += "*\r\n";
    }
    return out;
}

Status write(QIODevice& device, const MemoryImage& image, int lines) {
    return writeAll(device, text(image, lines));
}

int linesFor(bool viaNavrix) {
    return viaNavrix ? kSingleAxisLines : kTwoAxisLines;
}

Status save(const QString& path, const MemoryImage& image, int lines) {
    return saveAtomically(path, [&](QIODevice& file) { return write(file, image, lines); });
}

QString shortFileName(const QString& path) {
    if (path.isEmpty())
        return QStringLiteral("Ruvidi.qmt");
    // lastIndexOf gives -1 for an absent separator; with neither present, cut + 1 is 0 and the
    // whole path is kept.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

} // namespace BackupFile

QString AxisName(int n) {
    switch (n) {
    case 0:
        return QStringLiteral("Tilt");
    case 1:
        return QStringLiteral("Roll");
    case 2:
        return QStringLiteral("Pan");
    case 3:
        return QStringLiteral("None");
    }
    return {};
}
