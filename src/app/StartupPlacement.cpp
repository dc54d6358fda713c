/*
 * Computes window positions by plain arithmetic on frame rectangles, with mainWindowPosition
 * passing belowTuningWindow's result through liftedOntoScreen.
 */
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

int liftedOntoScreen(int top, int frameHeight, int screenHeight) {
    // Top 700, height 400, screen 1000: the 300 left are too few, so the top becomes 600; height
    // 1200 gives -200, raised to 0 below.
    if (screenHeight - top < frameHeight)
        top = screenHeight - frameHeight;
    return std::max(0, top);
}

QPoint mainWindowPosition(const QRect& tuningFrame, const QRect& logFrame, int mainFrameHeight,
                          int screenHeight) {
    return {logFrame.left() + logFrame.width(),
            liftedOntoScreen(belowTuningWindow(tuningFrame), mainFrameHeight, screenHeight)};
}

} // namespace StartupPlacement
