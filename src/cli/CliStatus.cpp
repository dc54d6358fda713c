/*
 * Writes the program's messages to standard error and keeps one progress line there that is
 * rewritten in place. A flag remembers whether that line is on the screen, and each message clears
 * it first so that the two do not run together. The failing calls return the exit status, so a
 * caller can report and return in one statement.
 */
#include "cli/CliStatus.h"

#include <cstdio>
#include <unistd.h>

namespace CliStatus {
namespace {

bool g_progressOnScreen = false;

void say(const QString& text) {
    endProgress();
    std::fprintf(stderr, "qmt-cli: %s\n", qPrintable(text));
}

} // namespace

int fail(const QString& text) {
    say(text);
    return kFailure;
}

int wrongUsage(const QString& text) {
    say(text);
    std::fputs("Try 'qmt-cli --help'.\n", stderr);
    return kWrongUsage;
}

void note(const QString& text) {
    say(text);
}

bool progressShown() {
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    return terminal;
}

void progress(const QString& text) {
    if (!progressShown())
        return;
    // Back to the start of the line and clear it, so that a shorter text leaves nothing behind.
    std::fprintf(stderr, "\r\033[K%s", qPrintable(text));
    std::fflush(stderr);
    g_progressOnScreen = true;
}

void endProgress() {
    // The flag is set only on a terminal, so a redirected standard error gets no escape codes.
    if (!g_progressOnScreen)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    g_progressOnScreen = false;
}

QString telemetryKind(bool viaNavrix) {
    return viaNavrix ? QStringLiteral("Navrix telemetry") : QStringLiteral("direct telemetry");
}

} // namespace CliStatus
