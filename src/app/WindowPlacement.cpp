#include "app/WindowPlacement.h"

#include "platform/Twips.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// The far edge is corrected first and the near edge last, so the near edge wins. In an area from 0
// to 1000, start 900 with length 300 becomes 700; length 1200 gives -200 and then 0.
int keptBetween(int start, int length, int areaStart, int areaLength) {
    if (start + length > areaStart + areaLength)
        start = areaStart + areaLength - length;
    return start < areaStart ? areaStart : start;
}

WorkingArrangement stacked(const QRect& area, const WorkingFrames& frames, QSize tuning) {
    WorkingArrangement a;
    a.tuning = QRect(area.topLeft(), tuning);
    // QRect::bottom() is top + height - 1, so the next free row is one further; right() below
    // works the same way.
    const int below = a.tuning.bottom() + 1;
    a.log = QRect(QPoint(area.left(), below), frames.log);
    a.main = QRect(QPoint(a.log.right() + 1, below), frames.main);
    return a;
}

} // namespace

QPoint keptInside(const QRect& frame, const QRect& area) {
    return {keptBetween(frame.left(), frame.width(), area.left(), area.width()),
            keptBetween(frame.top(), frame.height(), area.top(), area.height())};
}

QPoint waitWindowPosition(const QRect& area) {
    return area.topLeft() + QPoint(Twips::toPixels(100), Twips::toPixels(100));
}

QPoint commsLinkPosition(const QRect& waitFrame, QSize commsLinkFrame, const QRect& area) {
    const QPoint centredBelow(waitFrame.left() + waitFrame.width() / 2 - commsLinkFrame.width() / 2,
                              waitFrame.top() + waitFrame.height());
    return keptInside(QRect(centredBelow, commsLinkFrame), area);
}

WorkingArrangement arrangeWorkingWindows(const QRect& area, const WorkingFrames& frames) {
    WorkingArrangement a = stacked(area, frames, frames.tuning);
    if (area.contains(a.tuning) && area.contains(a.main)) {
        a.log.moveTopLeft(keptInside(a.log, area));
        return a;
    }

    // Where the tuning window would be narrower than its smallest beside the main window, the main window
    // gives up all the width its content can spare, so that the tuning window's texts have room too.
    QSize mainSize = frames.main;
    if (frames.mainNarrowest > 0 && area.width() - mainSize.width() < frames.tuningMinimum.width())
        mainSize.setWidth(std::min(mainSize.width(), frames.mainNarrowest));
    const QRect main(QPoint(area.right() + 1 - mainSize.width(), area.top()), mainSize);
    const QRect tuning(area.topLeft(), QSize(main.left() - area.left(), area.height()));
    if (area.contains(main) && tuning.width() >= frames.tuningMinimum.width() &&
        tuning.height() >= frames.tuningMinimum.height()) {
        a.kind = WorkingArrangement::Kind::SideBySide;
        a.tuning = tuning;
        a.main = main;
        a.log = QRect(QPoint(main.left(), main.bottom() + 1), frames.log);
        // Where the log window does not fit under the main window, the tuning window leaves room for it,
        // or else the main window, its content then scrolling.
        const int leftByLog = area.height() - frames.log.height();
        if (!area.contains(a.log)) {
            if (leftByLog >= frames.tuningMinimum.height() && frames.log.width() <= tuning.width()) {
                a.tuning.setHeight(leftByLog);
                a.log.moveTopLeft(QPoint(area.left(), a.tuning.bottom() + 1));
            } else if (frames.mainLowest > 0 && leftByLog >= frames.mainLowest &&
                       frames.log.width() <= main.width()) {
                a.main.setHeight(leftByLog);
                a.log.moveTopLeft(QPoint(main.left(), a.main.bottom() + 1));
            }
        }
        a.log.moveTopLeft(keptInside(a.log, area));
        return a;
    }

    // No better than the lift the design asks for; a tuning window larger than the area is made smaller.
    a = stacked(area, frames, frames.tuning.boundedTo(area.size()).expandedTo(frames.tuningMinimum));
    a.kind = WorkingArrangement::Kind::Overlapping;
    a.tuning.moveTopLeft(keptInside(a.tuning, area));
    a.log.moveTopLeft(keptInside(a.log, area));
    a.main.moveTopLeft(keptInside(a.main, area));
    return a;
}

} // namespace WindowPlacement
