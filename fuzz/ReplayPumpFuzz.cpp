#include "ReplayPumpDriver.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

ReplayPumpDriver* driver = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    driver = new ReplayPumpDriver([](const QString& what) {
        std::fprintf(stderr, "replay violation: %s\n", qPrintable(what));
        std::abort();
    });
    return 0;
}

// Any file replayed with any order of ticks, pauses, stops, starts, marks and trims, also from inside a
// tick: every byte reaches the parser once and in order, and a trim copies the marked stretch.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    driver->run(data, size);
    return 0;
}
