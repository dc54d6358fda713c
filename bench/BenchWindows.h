#pragma once

// What the in-process benchmarks share: a capture of changing telemetry and the controls they click.
#include "LiveFrames.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace bench {

/// A capture of direct telemetry frames in which every value changes from one frame to the next.
inline bool writeCapture(const QString& path, int frames) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (int n = 0; n < frames; ++n)
        if (file.write(changingTelemetry(n)) < 0)
            return false;
    return true;
}

/// The capture a benchmark replays: the file given, or else one of that many changing frames written
/// into the folder under the name; empty when it cannot be written.
inline QString captureToReplay(const QString& given, const QTemporaryDir& dir, const QString& name,
                               int frames) {
    if (!given.isEmpty())
        return given;
    const QString path = dir.filePath(name);
    if (writeCapture(path, frames))
        return path;
    std::fprintf(stderr, "cannot write the capture\n");
    return {};
}

/// A control of a window by its name; a benchmark without it cannot measure anything.
template <typename W> W& control(QWidget& window, const char* name) {
    W* w = window.findChild<W*>(QString::fromLatin1(name));
    if (!w) {
        std::fprintf(stderr, "no control named %s\n", name);
        std::exit(1);
    }
    return *w;
}

} // namespace bench
