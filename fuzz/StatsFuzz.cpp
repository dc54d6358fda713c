#include "CliCommandDrivers.h"
#include "SanitizerReports.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

StatsDriver* driver = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    keepSanitizerReportsOnStandardError();
    driver = new StatsDriver([](const QString& what) {
        std::fprintf(stderr, "stats violation: %s\n", qPrintable(what));
        std::abort();
    });
    return 0;
}

// Any file given to qmt-cli stats after a good tuning file: one row per file read, with the header's
// fields; a file without a row is named, exit 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    driver->run(data, size);
    return 0;
}
