/*
 * Steps through the bytes from sync byte to sync byte by each frame's length and describes the
 * first fault found; empty input passes.
 */
#include "SentFrames.h"

#include "link/FrameParser.h"

QString sentFramesProblem(const QByteArray& written) {
    qsizetype i = 0;
    while (i < written.size()) {
        if (static_cast<unsigned char>(written[i]) != kSyncByte || i + 1 >= written.size())
            return QStringLiteral("sent bytes do not start a frame: %1").arg(written.mid(i).toHex(' '));
        // The length counts itself but not the sync byte: length 3 at i = 0 needs 4 bytes in
        // total.
        const int length = static_cast<unsigned char>(written[i + 1]);
        if (length < 3 || i + 1 + length > written.size())
            return QStringLiteral("a sent frame is cut short: %1").arg(written.mid(i).toHex(' '));
        MessageBuffer buffer{};
        for (int k = 0; k < length; ++k)
            buffer[static_cast<std::size_t>(k)] = static_cast<unsigned char>(written[i + 1 + k]);
        if (!CheckMessage(buffer))
            return QStringLiteral("a sent frame fails its check: %1")
                .arg(written.mid(i, 1 + length).toHex(' '));
        i += 1 + length;
    }
    return {};
}
