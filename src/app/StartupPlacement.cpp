#include "app/StartupPlacement.h"

#include <algorithm>

namespace StartupPlacement {

QPoint commsLinkPosition(const QRect& waitFrame, int commsLinkFrameWidth) {
    return {waitFrame.left() + waitFrame.width() / 2 - commsLinkFrameWidth / 2,
            waitFrame.top() + waitFrame.height()};
}

int belowTuningWindow(const QRect& tuningFrame) {
    return tuningFrame.top() + tuningFrame.height();
}

QPoint mainWindowPosition(const QRect& tuningFrame, const QRect& logFrame, int mainFrameHeight,
                          int screenHeight) {
    int top = belowTuningWindow(tuningFrame);
    if (screenHeight - top < mainFrameHeight)
        top = screenHeight - mainFrameHeight;
    return {logFrame.left() + logFrame.width(), std::max(0, top)};
}

} // namespace StartupPlacement
