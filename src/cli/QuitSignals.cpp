/*
 * Carries a signal into the event loop through a pipe. The handler writes one byte; a socket
 * notifier on the other end reads it and calls the stored function. The notifier then disables
 * itself, so later signals cause no second call.
 */
#include "cli/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};
std::function<void()> g_onQuit;

void onSignal(int) {
    // A handler may use only async-signal-safe calls: write is one, running g_onQuit here would
    // not be.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

namespace QuitSignals {

bool install(std::function<void()> onQuit) {
    if (g_signalPipe[0] < 0 && ::pipe(g_signalPipe) != 0)
        return false;
    g_onQuit = std::move(onQuit);
    auto* notifier =
        new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        if (g_onQuit)
            g_onQuit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace QuitSignals
