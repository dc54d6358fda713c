#pragma once

#include "tuning/WorkingGains.h"

#include <QString>

/// What a gain memory holds, as its tool-tip and the line under the "Memory" frame show it.
namespace MemoryText {

/// "Memory 2: P 400% (+300) I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0": the memory's gains, each that
/// differs from the working set followed by the difference as shown; "(as working)" when none does.
QString line(int k, const WorkingGains& memory, const WorkingGains& working);
/// "Memory 2: empty".
QString empty(int k);

} // namespace MemoryText
