#include "platform/DisplayRefresh.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

DisplayRefresh* DisplayRefresh::s_current = nullptr;

DisplayRefresh::DisplayRefresh(QObject* parent) : QObject(parent) {
    s_current = this;
}

DisplayRefresh::~DisplayRefresh() {
    if (s_current == this)
        s_current = nullptr;
}

void DisplayRefresh::watch(QWidget* window) {
    Pace& pace = m_windows[window];
    pace.held = new QTimer(this);
    pace.held->setSingleShot(true);
    connect(pace.held, &QTimer::timeout, window, [this, window] { paint(window); });
    connect(window, &QObject::destroyed, this, [this, window] {
        if (const auto found = m_windows.find(window); found != m_windows.end()) {
            delete found->second.held;
            m_windows.erase(found);
        }
    });
    window->installEventFilter(this);
}

bool DisplayRefresh::repaintSoon(QWidget* widget) {
    return repaintSoon(widget, {});
}

bool DisplayRefresh::repaintSoon(QWidget* widget, std::function<void()> markChanged) {
    const auto found = m_windows.find(widget->window());
    if (found == m_windows.end())
        return false;
    found->second.waiting.push_back({widget, std::move(markChanged)});
    holdUntilDue(found->second);
    return true;
}

void DisplayRefresh::repaintNow(QWidget* widget) {
    DisplayRefresh* refresh = s_current;
    const bool painting = refresh && refresh->m_painting;
    if (refresh)
        refresh->m_painting = true;
    widget->repaint();
    if (refresh)
        refresh->m_painting = painting;
}

void DisplayRefresh::holdUntilDue(Pace& pace) {
    if (pace.held->isActive())
        return;
    const qint64 since = pace.sincePaint.isValid() ? pace.sincePaint.elapsed() : kIntervalMs;
    pace.held->start(static_cast<int>(std::max<qint64>(0, kIntervalMs - since)));
}

void DisplayRefresh::paint(QWidget* window) {
    const auto found = m_windows.find(window);
    if (found == m_windows.end())
        return;
    Pace& pace = found->second;
    // Taken out first: a widget may ask again while it marks what changed.
    m_due.swap(pace.waiting);
    for (const Pace::Waiting& w : m_due) {
        if (!w.widget)
            continue;
        if (w.markChanged)
            w.markChanged();
        else
            w.widget->update();
    }
    m_due.clear(); // kept, with its room, for the next window
    pace.sincePaint.start();
    // Painted now, within this turn of the event loop, together with whatever the toolkit holds dirty.
    m_painting = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
    m_painting = false;
    // The updates marked above also posted a request, which this paint has answered: left in the queue it
    // would wake the event loop for nothing.
    QCoreApplication::removePostedEvents(window, QEvent::UpdateRequest);
}

bool DisplayRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::UpdateRequest || m_painting)
        return false;
    const auto found = m_windows.find(watched);
    if (found == m_windows.end())
        return false;
    Pace& pace = found->second;
    if (pace.held->isActive())
        return true; // the held paint takes in everything gathered meanwhile
    if (pace.sincePaint.isValid() && pace.sincePaint.elapsed() < kIntervalMs) {
        holdUntilDue(pace);
        return true;
    }
    pace.sincePaint.start();
    return false;
}
