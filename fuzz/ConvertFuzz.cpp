#include "CliCommandDrivers.h"
#include "SanitizerReports.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

ConvertDriver* driver = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    keepSanitizerReportsOnStandardError();
    driver = new ConvertDriver([](const QString& what) {
        std::fprintf(stderr, "convert violation: %s\n", qPrintable(what));
        std::abort();
    });
    return 0;
}

// Any capture given to qmt-cli convert: exit 0 with a log of plain values, or exit 1 with a reason and
// the earlier output as it was; the same capture converts again to the same log.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    driver->run(data, size);
    return 0;
}
