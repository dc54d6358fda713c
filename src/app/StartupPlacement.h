#pragma once

#include <QPoint>
#include <QRect>

/// Where start-up puts the windows, from their frame rectangles in pixels.
namespace StartupPlacement {

/// The serial link window: centred under the wait window.
QPoint commsLinkPosition(const QRect& waitFrame, int commsLinkFrameWidth);

/// The top of the log window and of the main window: under the tuning window.
int belowTuningWindow(const QRect& tuningFrame);

/// A window's top, lifted so that its bottom stays on the screen, but never above the screen's top.
int liftedOntoScreen(int top, int frameHeight, int screenHeight);

/// The main window: right of the log window and under the tuning window, lifted so that its bottom stays
/// on the screen; on a screen lower than the window itself its top stays at 0, where its title bar can
/// still be taken to move it.
QPoint mainWindowPosition(const QRect& tuningFrame, const QRect& logFrame, int mainFrameHeight,
                          int screenHeight);

} // namespace StartupPlacement
