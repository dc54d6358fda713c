#include "platform/FrameWatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

FrameWatch::FrameWatch(Changed changed, QObject* parent) : QObject(parent), m_changed(std::move(changed)) {}

void FrameWatch::watch(QWidget* window) {
    std::erase_if(m_seen, [](const Seen& seen) { return !seen.window; });
    if (std::any_of(m_seen.begin(), m_seen.end(),
                    [window](const Seen& seen) { return seen.window == window; }))
        return;
    m_seen.push_back({window, margins(window), window->frameGeometry().size()});
    window->installEventFilter(this);
}

QMargins FrameWatch::margins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
        // The frame comes with the native window, whose own events tell when the window manager framed it.
        if (type == QEvent::Show && widget->windowHandle())
            widget->windowHandle()->installEventFilter(this);
        if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::Move)
            check(widget, event->spontaneous());
    } else if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose) {
        // The widget takes the native window's new geometry after this event: look once it has.
        for (const Seen& seen : m_seen)
            if (seen.window && seen.window->windowHandle() == watched)
                QMetaObject::invokeMethod(
                    this,
                    [this, window = seen.window] {
                        if (window)
                            check(window, true);
                    },
                    Qt::QueuedConnection);
    }
    return false;
}

void FrameWatch::check(QWidget* window, bool bySystem) {
    // A hidden window loses its frame for a while; what it had is what it gets again when shown.
    if (!window->isVisible())
        return;
    for (Seen& seen : m_seen) {
        if (seen.window != window)
            continue;
        const QMargins now = margins(window);
        const QSize frame = window->frameGeometry().size();
        const bool marginsChanged = now != seen.margins && !now.isNull();
        if (!marginsChanged && frame == seen.frame)
            return;
        if (marginsChanged)
            seen.margins = now;
        seen.frame = frame;
        m_changed(window, marginsChanged ? Change::Framed
                          : bySystem     ? Change::ResizedBySystem
                                         : Change::Resized);
        return;
    }
}
