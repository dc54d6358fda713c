/*
 * Keeps the latest decoded section, looking up the titles when the identifier changes and the
 * values each time. The starting identifier of -1 makes a first section with identifier 0 count as
 * new.
 */
#include "logging/DebugValues.h"

bool DebugValues::put(int id, const std::array<int, 6>& bytes) {
    const bool newID = id != m_lastDebugID;
    if (newID) {
        m_titles = DebugDecoder::titles(id);
        m_lastDebugID = id;
    }
    m_values = DebugDecoder::values(id, bytes);
    return newID;
}

QString DebugValues::titlesText() const {
    return m_titles[0] + QLatin1Char(',') + m_titles[1] + QLatin1Char(',') + m_titles[2];
}

QString DebugValues::valuesText() const {
    return m_values[0] + QLatin1Char(',') + m_values[1] + QLatin1Char(',') + m_values[2];
}
