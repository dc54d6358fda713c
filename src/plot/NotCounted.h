#pragma once

/// Marks a function whose loop takes the same steps whatever the input: a run of pixels, a trace's samples
/// turned into points. Under a coverage fuzzer each step would be counted and its comparisons traced, at
/// more cost than the work; the branches that choose what such a loop does stay counted in its callers.
/// Not inlined, or its loop would be counted as a part of its caller.
#if defined(__clang__)
#define QMT_NOT_COUNTED __attribute__((no_sanitize("coverage"), noinline))
#else
#define QMT_NOT_COUNTED
#endif
