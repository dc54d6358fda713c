#include "FuzzApp.h"
#include "TuningFileDriver.h"

#include <cstdio>
#include <cstdlib>

namespace {

TuningFileDriver* driver = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFuzzApplication();
    driver = new TuningFileDriver(
        [](const QString& what) {
            std::fprintf(stderr, "tuning-file violation: %s\n", qPrintable(what));
            std::abort();
        },
        true);
    return 0;
}

// Any file content as a tuning graph file: reading ends with values or an error within the store, what
// was read writes and reads back alike, and the window shows it and goes on with its gains.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    driver->run(data, size);
    return 0;
}
