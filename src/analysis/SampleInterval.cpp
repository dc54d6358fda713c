/*
 * Times samples by arrival and averages over the indices covered; arrived() does nothing until
 * start() has run.
 */
#include "analysis/SampleInterval.h"

#include <QElapsedTimer>

#include <memory>

SampleInterval::SampleInterval() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clockMs = [timer] { return static_cast<double>(timer->nsecsElapsed()) / 1e6; };
}

void SampleInterval::start(int index) {
    m_firstIndex = index;
    m_firstMs = m_lastMs = clockMs();
    m_lastIndex = index;
}

void SampleInterval::arrived(int index) {
    if (!m_firstIndex)
        return;
    m_lastIndex = index;
    m_lastMs = clockMs();
}

std::optional<double> SampleInterval::measured() const {
    // Started at index 5, the first answer comes at index 25; this also keeps the divisor above
    // zero.
    if (!m_firstIndex || m_lastIndex - *m_firstIndex < kFewestTimed)
        return std::nullopt;
    const double ms = (m_lastMs - m_firstMs) / (m_lastIndex - *m_firstIndex);
    // Written negated so that a NaN is rejected too.
    if (!(ms >= kShortestMs && ms <= kLongestMs))
        return std::nullopt;
    return ms;
}
