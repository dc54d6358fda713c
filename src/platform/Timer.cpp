/*
 * Runs a timer from one of two sources, picked once in its constructor: the active manual clock or
 * a QTimer of its own. Both end in fire(); with the clock, ticks come only from advance(). The
 * clock and its timers hold plain pointers to each other, so each unhooks itself when destroyed.
 */
#include "platform/Timer.h"

#include <QTimer>
#include <algorithm>

ManualClock* ManualClock::s_active = nullptr;

Timer::Timer(int intervalMs, Tick tick) : m_interval(intervalMs), m_tick(std::move(tick)) {
    m_clock = ManualClock::active();
    if (m_clock) {
        m_clock->add(this);
    } else {
        m_qtimer = std::make_unique<QTimer>();
        m_qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_qtimer.get(), &QTimer::timeout, [this] { fire(); });
    }
}

Timer::~Timer() {
    if (m_clock)
        m_clock->remove(this);
}

void Timer::setInterval(int ms) {
    m_interval = ms;
    if (m_enabled)
        restart();
}

void Timer::setEnabled(bool on) {
    if (on && m_enabled)
        return;
    if (on)
        restart();
    else
        stop();
}

void Timer::stop() {
    m_enabled = false;
    if (m_qtimer)
        m_qtimer->stop();
}

void Timer::restart() {
    m_enabled = true;
    if (m_clock)
        m_due = m_clock->now() + std::max(1, m_interval);
    else if (m_qtimer)
        m_qtimer->start(m_interval);
}

void Timer::fire() {
    if (!m_enabled)
        return;
    // Moved on before the callback, so that a restart() inside the tick has the last word. The
    // step is at least 1 ms, or an interval of 0 would keep advance() looping on the same instant.
    if (m_clock)
        m_due += std::max(1, m_interval);
    if (m_tick)
        m_tick();
}

ManualClock::ManualClock() {
    s_active = this;
}

ManualClock::~ManualClock() {
    for (Timer* t : m_timers)
        t->m_clock = nullptr;
    if (s_active == this)
        s_active = nullptr;
}

void ManualClock::add(Timer* timer) {
    m_timers.push_back(timer);
}

void ManualClock::remove(Timer* timer) {
    std::erase(m_timers, timer);
}

void ManualClock::advance(long long ms) {
    const long long target = m_now + ms;
    // The search starts afresh after each tick, because a callback may create, destroy, stop or
    // restart timers. Of two timers due together, the one added first fires first.
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : m_timers)
            if (t->m_enabled && t->m_due <= target && (!next || t->m_due < next->m_due))
                next = t;
        if (!next)
            break;
        m_now = next->m_due;
        next->fire();
    }
    m_now = target;
}
