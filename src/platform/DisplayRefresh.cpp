#include "platform/DisplayRefresh.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void DisplayRefresh::watch(QWidget* window) {
    Pace& pace = m_windows[window];
    pace.held = new QTimer(this);
    pace.held->setSingleShot(true);
    connect(pace.held, &QTimer::timeout, window, [window] {
        QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    connect(window, &QObject::destroyed, this, [this, window] { m_windows.erase(window); });
    window->installEventFilter(this);
}

bool DisplayRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::UpdateRequest)
        return false;
    const auto found = m_windows.find(watched);
    if (found == m_windows.end())
        return false;
    Pace& pace = found->second;
    if (pace.held->isActive())
        return true; // the held request paints everything gathered meanwhile
    if (pace.sincePaint.isValid() && pace.sincePaint.elapsed() < kIntervalMs) {
        pace.held->start(static_cast<int>(kIntervalMs - pace.sincePaint.elapsed()));
        return true;
    }
    pace.sincePaint.start();
    return false;
}
