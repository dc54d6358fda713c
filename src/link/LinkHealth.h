#pragma once

#include <QString>
#include <cstdint>

/// Counts good frames between quality ticks and turns the count into the shown percentage.
class LinkQualityMeter {
public:
    void PutMessageReceived(bool good) {
        if (good)
            ++m_goodMessageCount;
    }
    /// One 500 ms tick: returns the caption for the quality label and starts a new count.
    QString tick();

    int goodMessageCount() const { return m_goodMessageCount; }
    float linkQuality() const { return m_linkQuality; }

private:
    int m_goodMessageCount = 0;
    float m_linkQuality = 0.0f;
};

/// Notices when telemetry stops: good while telemetry messages keep arriving between link ticks.
class TelemetryWatch {
public:
    static constexpr int kCountWrap = 32000;

    void telemetryDispatched() {
        m_telemetryCount = static_cast<std::int16_t>((m_telemetryCount + 1) % kCountWrap);
        m_commsGood = true;
    }
    /// One 500 ms tick: true exactly when the link has just gone from good to bad.
    bool tick();
    /// One tick of the age watch, every kAgeTickMs: true exactly when telemetry has been seen and none
    /// has come for a second, so that what it showed is now old.
    bool ageTick();
    static constexpr int kAgeTickMs = 250;

    bool commsGood() const { return m_commsGood; }
    std::int16_t telemetryCount() const { return m_telemetryCount; }
    void setTelemetryCount(std::int16_t count) { m_telemetryCount = count; }

private:
    std::int16_t m_telemetryCount = 0;
    std::int16_t m_telemetryCountSeen = 0;
    bool m_commsGood = false;
    std::int16_t m_countAtAgeTick = 0;
    int m_quietAgeTicks = -1; ///< age ticks in a row without telemetry; -1 before any telemetry
};
