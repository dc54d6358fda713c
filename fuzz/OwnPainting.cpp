#include "OwnPainting.h"

#include "platform/LiveValueLabel.h"
#include "plot/PlotCanvas.h"

#include <QCoreApplication>
#include <QEvent>

OwnPaintingOnly::OwnPaintingOnly() {
    QCoreApplication::instance()->installEventFilter(this);
}

OwnPaintingOnly::~OwnPaintingOnly() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool OwnPaintingOnly::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint)
        return false;
    return !dynamic_cast<PlotCanvas*>(watched) && !dynamic_cast<LiveValueLabel*>(watched);
}
