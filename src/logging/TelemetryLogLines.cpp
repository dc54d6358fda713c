/*
 * Turns each telemetry message into a log line in one pass: the link kind and axis are set, the
 * message is decoded into m_values, and lineDone() counts it, builds the text and hands it to the
 * callback. Both m_values and m_debug carry over from one message to the next.
 */
#include "logging/TelemetryLogLines.h"

#include "logging/TelemetryLogLine.h"
#include "telemetry/TelemetryDecoder.h"

namespace {
constexpr int kDirectLink = 3;
} // namespace

TelemetryLogLines::TelemetryLogLines(bool withDebug, LineReady lineReady)
    : m_withDebug(withDebug), m_lineReady(std::move(lineReady)) {}

QString TelemetryLogLines::fileTitles() const {
    const QString titles = m_withDebug ? m_debug.titlesText() : QString();
    return TelemetryLogLine::fileTitles(m_viaNavrix, m_withDebug ? &titles : nullptr);
}

void TelemetryLogLines::PutCyclicMsg(const MessageBuffer& buffer) {
    m_viaNavrix = false;
    m_connectedAxis = kDirectLink;
    TelemetryDecoder::decodeDirect(buffer, m_values);
    if (m_withDebug) {
        const auto d = TelemetryDecoder::debugSection(buffer);
        m_debug.put(d[0], {d[1], d[2], d[3], d[4], d[5], d[6]});
    }
    lineDone();
}

void TelemetryLogLines::PutCyclicNavrixMsg(const MessageBuffer& buffer) {
    // An axis the Navrix cannot have: the main window leaves such a message, and so does its log.
    const std::optional<int> axis = TelemetryDecoder::relayedAxis(buffer);
    if (!axis)
        return;
    m_viaNavrix = true;
    m_connectedAxis = *axis;
    TelemetryDecoder::decodeRelayed(buffer, *axis, m_values);
    // The debug values are not renewed on this path: the line repeats those of the last direct
    // message, or empty ones before the first.
    lineDone();
}

void TelemetryLogLines::lineDone() {
    ++m_telemetryMessages;
    if (m_withDebug)
        m_debugText = m_debug.valuesText();
    TelemetryLogLine::build(m_line, m_values, m_viaNavrix, m_connectedAxis,
                            m_withDebug ? &m_debugText : nullptr);
    // The callback gets a reference to the reused m_line, which the next message overwrites.
    if (m_lineReady)
        m_lineReady(m_line);
}
