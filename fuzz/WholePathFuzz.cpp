#include "FuzzApp.h"
#include "WholePathDriver.h"

#include <cstdio>
#include <cstdlib>

namespace {

WholePathDriver* driver = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzApplication();
    // QMT_FUZZ_FRESH=1: a new window set for each input, so that a finding replays from its input alone.
    const bool fresh = qEnvironmentVariableIntValue("QMT_FUZZ_FRESH") != 0;
    driver = new WholePathDriver(
        [](const QString& what) {
            std::fprintf(stderr, "whole-path violation: %s\n", qPrintable(what));
            std::abort();
        },
        fresh);
    return 0;
}

// Any byte stream at the serial link window's receive handler, with timers, boxes and controls between
// its pieces: nothing may crash, overflow or misbehave, and what the tool sends stays well framed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    driver->run(data, size);
    return 0;
}
