#pragma once

#include <functional>

/// Turns Ctrl+C (SIGINT) and SIGTERM into a call on the main thread, from the event loop, so that
/// whatever is being written can be finished and closed first.
namespace QuitSignals {

/// Installs the handlers; false when the system refuses. Call after the QCoreApplication exists.
bool install(std::function<void()> onQuit);

} // namespace QuitSignals
