#pragma once

#include <cstdint>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

/// Sanitizer reports go to the standard error the process started with, also while a CapturedOutput holds
/// it. For the fuzz targets only: they always run with the sanitizers.
inline void keepSanitizerReportsOnStandardError() {
    static const int original = ::dup(STDERR_FILENO);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(original)));
}
