#include "link/LinkHealth.h"

#include "platform/NumberFormat.h"

QString LinkQualityMeter::tick() {
    int n = m_goodMessageCount;
    // 49 frames still show a full link: the driver's 100 Hz stream jitters across tick boundaries.
    if (n == 49 || n > 50)
        n = 50;
    m_linkQuality = static_cast<float>(n) / 50.0f;
    m_goodMessageCount = 0;
    return NumberFormat::format(m_linkQuality, QStringLiteral("0%"));
}

// The flag is cleared before the caller warns, not after: the warning is a modal QMessageBox, and ticks that
// run while it is open must not warn again for the same loss, while telemetry that resumes meanwhile must
// leave the link good rather than be overwritten when it closes.
bool TelemetryWatch::tick() {
    if (m_telemetryCount == m_telemetryCountSeen) {
        const bool wentBad = m_commsGood;
        m_commsGood = false;
        return wentBad;
    }
    m_telemetryCountSeen = m_telemetryCount;
    return false;
}

// The count is compared rather than a time kept per message, so the per-message path stays as it was.
// Four quarter-second ticks without telemetry make the values old between 1.0 and 1.25 s after the last.
bool TelemetryWatch::ageTick() {
    constexpr int kStaleTicks = 1000 / kAgeTickMs;
    if (m_telemetryCount != m_countAtAgeTick) {
        m_countAtAgeTick = m_telemetryCount;
        m_quietAgeTicks = 0;
        return false;
    }
    if (m_quietAgeTicks < 0)
        return false;
    return ++m_quietAgeTicks == kStaleTicks;
}
