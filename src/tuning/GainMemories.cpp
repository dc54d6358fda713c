/*
 * Keeps gain sets and a one-level undo copy beside each; both arrays share the index k, which must
 * lie in 0..3.
 */
#include "tuning/GainMemories.h"

void GainMemories::StoreMemoryValues(int k, const WorkingGains& gains) {
    // A first store into an empty memory leaves its undo copy unused, so restoreUndo then changes
    // nothing.
    if (at(m_memory, k).used)
        at(m_undo, k) = at(m_memory, k);
    at(m_memory, k) = {gains, true};
}

void GainMemories::restoreUndo(int k) {
    if (at(m_undo, k).used)
        at(m_memory, k).gains = at(m_undo, k).gains;
}

std::optional<WorkingGains> GainMemories::recall(int k) const {
    if (!used(k))
        return std::nullopt;
    return at(m_memory, k).gains;
}

bool GainMemories::matches(int k, const WorkingGains& gains) const {
    return used(k) && at(m_memory, k).gains == gains;
}
