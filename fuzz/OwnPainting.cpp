#include "OwnPainting.h"

#include "platform/LiveValueLabel.h"
#include "plot/PlotCanvas.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {

bool ownPainted(QObject* object) {
    return dynamic_cast<PlotCanvas*>(object) || dynamic_cast<LiveValueLabel*>(object);
}

} // namespace

OwnPaintingOnly::OwnPaintingOnly() {
    QCoreApplication::instance()->installEventFilter(this);
}

OwnPaintingOnly::~OwnPaintingOnly() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void OwnPaintingOnly::paintOwnWidgets() {
    std::erase_if(m_own, [](const Painted& p) { return p.widget.isNull(); });
    for (Painted& painted : m_own) {
        QWidget& w = *painted.widget;
        if (!w.isVisible()) {
            painted.shown = false; // shown again, it paints
            continue;
        }
        const auto* plot = qobject_cast<const PlotCanvas*>(&w);
        const auto* label = qobject_cast<const LiveValueLabel*>(&w);
        const qint64 look = plot ? plot->picture().cacheKey() : w.palette().cacheKey();
        const QString text = label ? label->text() : QString();
        if (painted.shown && painted.size == w.size() && painted.look == look && painted.text == text)
            continue;
        painted = {painted.widget, true, w.size(), look, text};
        if (m_picture.width() < w.width() || m_picture.height() < w.height())
            m_picture = QImage(w.size().expandedTo(m_picture.size()), QImage::Format_RGB32);
        w.render(&m_picture, QPoint(), QRegion(), {});
    }
}

bool OwnPaintingOnly::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Polish:
        // Once for each widget, before it is first shown: the tool's own painted ones are kept.
        if (ownPainted(watched))
            m_own.push_back({static_cast<QWidget*>(watched)});
        return false;
    case QEvent::UpdateRequest:
        return true; // the paint cycle of a window whose widgets asked for it
    case QEvent::Paint:
        // A window being shown paints at once, without the cycle.
        return !ownPainted(watched);
    default:
        return false;
    }
}
