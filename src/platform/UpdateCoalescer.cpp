/*
 * Collects requests in m_due and serves them together when a single-shot timer runs out. The first
 * request starts the timer; later ones join it without putting it off.
 */
#include "platform/UpdateCoalescer.h"

#include <QCoreApplication>

UpdateCoalescer& UpdateCoalescer::shared() {
    // Turns null when the application object deletes the coalescer, so a later call makes a new
    // one instead of using a dangling pointer.
    static QPointer<UpdateCoalescer> instance;
    if (!instance)
        instance = new UpdateCoalescer(QCoreApplication::instance());
    return *instance;
}

UpdateCoalescer::UpdateCoalescer(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &UpdateCoalescer::refresh);
}

void UpdateCoalescer::showSoon(QWidget* widget, CoalescedWidget* changes) {
    m_due.push_back({widget, changes});
    if (!m_timer.isActive())
        m_timer.start();
}

void UpdateCoalescer::refresh() {
    // Swapped first: a widget may ask again while it shows its changes.
    m_refreshing.swap(m_due);
    // The QPointer guards the raw pointer beside it: both mean the same object, so changes may be
    // used only while widget is not null.
    for (const Due& due : m_refreshing)
        if (due.widget)
            due.changes->showChanges();
    m_refreshing.clear();
}
