#pragma once

#include "logging/DebugDecoder.h"

#include <QString>
#include <array>

/// The debug values as the debug window holds them: the titles of the last debug identifier (the
/// designed ones until a debug section has arrived) and the texts of the last three values.
class DebugValues {
public:
    DebugValues() : m_titles(DebugDecoder::designedTitles()) {}

    /// Takes one debug section; true when its identifier differs from the last one, so the titles changed.
    bool put(int id, const std::array<int, 6>& bytes);

    const DebugDecoder::Texts& titles() const { return m_titles; }
    const DebugDecoder::Texts& values() const { return m_values; }
    int lastDebugID() const { return m_lastDebugID; }

    /// The three titles joined by ",", as the log's header carries them.
    QString titlesText() const;
    /// The three values joined by ",", as each log line carries them.
    QString valuesText() const;

private:
    int m_lastDebugID = -1;
    DebugDecoder::Texts m_titles;
    DebugDecoder::Texts m_values;
};
