#include "ArgumentsDrivers.h"

#include <cstdio>
#include <cstdlib>

// Any arguments of any qmt-cli command: parsing ends with arguments or an error, accepted arguments hold
// what the command needs, and, spelled out plainly, read back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CliArgumentsDriver driver([](const QString& what) {
        std::fprintf(stderr, "qmt-cli-arguments violation: %s\n", qPrintable(what));
        std::abort();
    });
    driver.run(data, size);
    return 0;
}
