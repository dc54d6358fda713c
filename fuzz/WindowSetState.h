#pragma once

#include <QStringList>

class MainEntry;

/// What a user and the next input could tell apart in a window set, one line each: every window's and
/// widget's visibility, enabled state, geometry, text, check state and value, and the configuration, trace
/// and link state behind them. Two window sets with the same lines start an input alike.
QStringList windowSetState(MainEntry& main);
