#pragma once

#include "tuning/WorkingGains.h"

#include <QString>

/// A gain of the working set, in the order of the gain panel's columns.
enum class TunedGain { P, I, IA, D, G, V1, V2 };

/// The gain panel's rules for changing the working set: step buttons with their sizes and limits, the
/// voltage lock, and what the entry boxes ask and accept.
namespace GainSteps {

double value(const WorkingGains& gains, TunedGain gain);
/// Stores a value; G keeps single precision.
void setValue(WorkingGains& gains, TunedGain gain, double value);

/// One step button: up (">", ">>") or down ("<", "<<"), the small (0) or large (1) step, then the
/// limit rule of the gain's row. A voltage step moves the other voltage along while they are locked.
void step(WorkingGains& gains, TunedGain gain, bool up, int size, bool locked, float vLockOffset);

/// The limits after a P, I, IA or D step, applied to all four and G, in this order.
void ClampSteppedGains(WorkingGains& gains);
/// The limit after a G step.
void ClampGain(WorkingGains& gains);

/// What the entry box of a gain asks and which answers it takes.
struct Entry {
    QString prompt;
    double low;
    double high;
    bool onlyWhilePanelEnabled;
};
const Entry& entry(TunedGain gain);
/// The text an entry box proposes: the current value rounded to a whole number, with one decimal.
QString proposedText(double current);
/// Applies an entry box's answer (empty: the proposed text); a number outside the gain's range leaves
/// the gain as it was. Returns whether the gain took the number.
bool enter(WorkingGains& gains, TunedGain gain, const QString& answer, const QString& proposed);

/// The working set as the configuration stores it: every gain in single precision.
WorkingGains asStored(const WorkingGains& gains);

/// The configuration's gains widened to the working set's precision.
WorkingGains fromConfig(float P, float I, float IA, float D, float V1, float V2, float G);

} // namespace GainSteps
