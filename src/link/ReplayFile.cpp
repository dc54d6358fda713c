/*
 * Supplies the names and size texts for raw data files and copies a marked stretch from one device
 * to another. The copy reads forward only: it discards the bytes before the start mark, then moves
 * the rest in small pieces so that the caller can show progress or abandon it.
 */
#include "link/ReplayFile.h"

#include <QDir>
#include <QIODevice>
#include <algorithm>
#include <array>

namespace ReplayFile {

QString defaultName() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\Logs\\Run 0.Log");
#else
    return QDir::tempPath() + QStringLiteral("/Run 0.Log");
#endif
}

QString trimmedName(const QString& inputName) {
    return inputName + QStringLiteral("_t");
}

QString kilobyteText(qint64 bytes) {
    // Whole division rounds down, so 2047 bytes show as "1K".
    return QString::number(bytes / 1024) + QLatin1Char('K');
}

qint64 trimLength(qint64 markStart, qint64 markEnd) {
    // Marks of 5000 and 3000 would give -2000; the result is 1 instead.
    return std::max<qint64>(markEnd - markStart, 1);
}

Result<qint64> copyMarked(QIODevice& input, QIODevice& output, qint64 markStart, qint64 markEnd,
                          const Progress& progress) {
    std::array<char, kProgressEvery> piece{};
    Result<qint64> result;
    // A mark beyond the end of the input: the skip and the copy both stop at the end.
    for (qint64 skipped = 0; skipped < markStart;) {
        const qint64 n = input.read(piece.data(), std::min<qint64>(markStart - skipped, kProgressEvery));
        if (n < 0) {
            result.error = input.errorString();
            return result;
        }
        if (n == 0)
            return result;
        skipped += n;
    }
    const qint64 length = trimLength(markStart, markEnd);
    qint64& copied = result.value;
    while (copied < length) {
        // Pieces end at the multiples of 1024 copied, where progress is shown.
        const qint64 want = std::min(length - copied, kProgressEvery - copied % kProgressEvery);
        const qint64 n = input.read(piece.data(), want);
        if (n < 0) {
            result.error = input.errorString();
            return result;
        }
        if (n == 0)
            return result;
        if (output.write(piece.data(), n) != n) {
            result.error = output.errorString();
            return result;
        }
        copied += n;
        // A short read of 1000 bytes makes the next request 24, so 1024 is still hit exactly. A
        // copy of 2500 bytes reports 1024 and 2048, but not its end.
        if (copied % kProgressEvery == 0 && progress && !progress(copied)) {
            result.error = QStringLiteral("the replay file was closed during the copy");
            return result;
        }
    }
    return result;
}

} // namespace ReplayFile
