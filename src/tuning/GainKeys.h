#pragma once

#include "tuning/GainSteps.h"

#include <optional>

class GainPanel;

/// Gain steps from the keyboard while the tuning window is active: Up and Down step the chosen gain by
/// its small step, Page Up and Page Down by its large step, Left and Right choose the gain. A step clicks
/// the gain's step button, so it does exactly what the button does (the first one ticks live use). The
/// chosen gain's value is marked once a key has been used.
class GainKeys {
public:
    /// Names each step button's key in its tool-tip.
    explicit GainKeys(GainPanel& panel);

    /// True for the six keys that step or choose, which then go no further.
    static bool steps(int key);
    /// Does what the key says; false for a key that neither steps nor chooses.
    bool press(int key);
    /// The gain the keys step, once one is marked.
    std::optional<TunedGain> chosen() const;

private:
    void mark(TunedGain gain);

    GainPanel& m_panel;
    TunedGain m_chosen = TunedGain::P;
    bool m_marked = false;
};
