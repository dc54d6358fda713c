#include "ArgumentsDrivers.h"

#include <cstdio>
#include <cstdlib>

// Any arguments of the window program: parsing ends with options or an error, and what it accepted,
// spelled out plainly, reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CommandLineDriver driver([](const QString& what) {
        std::fprintf(stderr, "command-line violation: %s\n", qPrintable(what));
        std::abort();
    });
    driver.run(data, size);
    return 0;
}
