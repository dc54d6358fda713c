#pragma once

#include "tuning/WorkingGains.h"

#include <array>
#include <optional>

/// Four temporary gain sets for comparing tunings, each with the contents it had before its last store.
class GainMemories {
public:
    static constexpr int kCount = 4;

    /// Memory k takes the given set; what it held before becomes its undo copy.
    void StoreMemoryValues(int k, const WorkingGains& gains);
    /// Memory k takes back its undo copy, when it has one; the undo copy stays as it is.
    void restoreUndo(int k);
    /// The set held by memory k, or nothing while it is empty.
    std::optional<WorkingGains> recall(int k) const;
    bool used(int k) const { return at(m_memory, k).used; }
    /// True when memory k holds exactly the given set.
    bool matches(int k, const WorkingGains& gains) const;

private:
    struct Memory {
        WorkingGains gains;
        bool used = false;
    };
    static const Memory& at(const std::array<Memory, kCount>& memories, int k) {
        return memories[static_cast<std::size_t>(k)];
    }
    static Memory& at(std::array<Memory, kCount>& memories, int k) {
        return memories[static_cast<std::size_t>(k)];
    }

    std::array<Memory, kCount> m_memory{};
    std::array<Memory, kCount> m_undo{};
};
