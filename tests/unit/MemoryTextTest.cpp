/*
 * Pins down the text shown for a stored gain set, with the differences from the working set in
 * brackets, and for an empty slot.
 */
#include "tuning/MemoryText.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// I, D and V1 stay fixed, so the cases can differ in P, IA, G and V2.
WorkingGains gains(double p, double ia, float g, double v2) {
    WorkingGains w;
    w.P = p;
    w.I = 20;
    w.IA = ia;
    w.D = 30;
    w.G = g;
    w.V1 = 4;
    w.V2 = v2;
    return w;
}

TEST(MemoryText, aMemoryShowsItsGainsAndHowEachDiffersFromTheWorkingSet) {
    const WorkingGains working = gains(100, 5, 100, 4);
    const struct {
        WorkingGains memory;
        const char* line;
    } cases[] = {
        {working, "Memory 2: P 100% I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0 (as working)"},
        {gains(400, 5, 100, 4), "Memory 2: P 400% (+300) I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0"},
        {gains(90, 4.9375, 80, 3.5),
         "Memory 2: P 90% (-10) I 20 IA 4.94 (-0.06) D 30% G 80% (-20) V1 4.0 V2 3.5 (-0.5)"},
    };
    // Slot numbers count from zero: index 1 prints as Memory 2.
    for (const auto& c : cases)
        EXPECT_EQ(MemoryText::line(1, c.memory, working), QString::fromLatin1(c.line));
    EXPECT_EQ(MemoryText::empty(3), QStringLiteral("Memory 4: empty"));
}

} // namespace
