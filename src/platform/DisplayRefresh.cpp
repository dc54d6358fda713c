#include "platform/DisplayRefresh.h"

#include "platform/DirectPixels.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QRegion>
#include <QWidget>
#include <QWindow>

DisplayRefresh* DisplayRefresh::s_current = nullptr;

namespace {

// A window whose picture is in memory at one pixel per unit and on the screen now.
bool takesPixelsStraight(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    QBackingStore* store = window.backingStore();
    return window.isVisible() && handle && handle->isExposed() && store && store->size() == window.size() &&
           DirectPixels::suits(store->paintDevice());
}

} // namespace

// Where a widget's changed part shows in its window, when no other widget of the window lies over the
// widget: the toolkit would repaint such a widget too, so those are left to it.
std::optional<DisplayRefresh::Direct> DisplayRefresh::unobscured(const QWidget& widget,
                                                                 DirectRepaint& direct) {
    if (!widget.isVisible())
        return std::nullopt;
    QRect area = direct.prepareChanged().intersected(widget.rect());
    if (area.isEmpty())
        return std::nullopt;
    QRect shown = area; // in the coordinates of the widget reached on the way up
    QPoint at(0, 0);
    for (const QWidget* w = &widget; !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const QRect inParent = shown.translated(w->pos());
        const QObjectList& siblings = parent->children(); // in stacking order, the topmost last
        for (auto s = siblings.rbegin(); s != siblings.rend() && *s != w; ++s)
            if ((*s)->isWidgetType()) {
                const auto* sibling = static_cast<const QWidget*>(*s);
                if (!sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(inParent))
                    return std::nullopt;
            }
        at += w->pos();
        shown = inParent.intersected(parent->rect());
    }
    if (shown.isEmpty())
        return std::nullopt;
    return Direct{&direct, at, shown.translated(-at)};
}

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

bool DisplayRefresh::repaintSoon(QWidget* widget, DirectRepaint* direct) {
    const auto found = m_windows.find(widget->window());
    if (found == m_windows.end())
        return false;
    found->second.waiting.push_back({widget, direct});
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
    const bool direct = takesPixelsStraight(*window);
    for (const Pace::Waiting& w : m_due) {
        if (!w.widget)
            continue;
        if (direct)
            if (const std::optional<Direct> shown = unobscured(*w.widget, *w.direct)) {
                m_direct.push_back(*shown);
                continue;
            }
        w.direct->markChanged();
    }
    m_due.clear(); // kept, with its room, for the next window
    if (!m_direct.empty())
        writeDirectly(window);
    pace.sincePaint.start();
    // The updates marked above also posted a request, which the paint below answers: left in the queue it
    // would wake the event loop for nothing. Taken out before the paint, so that a request made while
    // painting stays.
    QCoreApplication::removePostedEvents(window, QEvent::UpdateRequest);
    // Painted now, within this turn of the event loop, together with whatever the toolkit holds dirty.
    m_painting = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window, &request);
    m_painting = false;
}

void DisplayRefresh::writeDirectly(QWidget* window) {
    QRegion region;
    for (const Direct& d : m_direct)
        region += d.area.translated(d.at);
    QBackingStore* store = window->backingStore();
    // As the toolkit itself paints a window: the picture may be another buffer once painting begins.
    store->beginPaint(region);
    QPaintDevice* picture = store->paintDevice();
    const bool straight = DirectPixels::suits(picture);
    for (const Direct& d : m_direct) {
        if (straight) {
            DirectPixels pixels(picture, d.at, QRegion(d.area));
            d.widget->writeChanged(pixels);
        } else {
            d.widget->markChanged();
        }
    }
    store->endPaint();
    if (straight)
        store->flush(region, window->windowHandle());
    m_direct.clear();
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
