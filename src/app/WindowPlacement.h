#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

/// Where the windows go on the screen. Every rule works on the screen's available area (without panels)
/// and on window frames, title bar and borders included, all in pixels; a position is that of a frame's
/// top-left corner, as a window is moved.
namespace WindowPlacement {

/// A frame moved as little as possible to lie inside the area. One larger than the area keeps its top or
/// left edge on the area's, where its title bar can still be taken to move it.
QPoint keptInside(const QRect& frame, const QRect& area);

/// The wait window: 100 twips in from the area's top-left corner.
QPoint waitWindowPosition(const QRect& area);

/// The serial link window: under the wait window and centred on it, kept inside the area.
QPoint commsLinkPosition(const QRect& waitFrame, QSize commsLinkFrame, const QRect& area);

/// The frame sizes of the windows that come up with the first telemetry.
struct WorkingFrames {
    QSize tuning;
    QSize tuningMinimum; ///< the smallest tuning window that still shows all its controls
    QSize log;
    QSize main;            ///< as tall as its content, or as the area where the content is taller
    int mainLowest = 0;    ///< the lowest the main window may be made, its content then scrolling in it
    int mainNarrowest = 0; ///< the narrowest it may be made, its content still whole across; 0: as wide
};

/// Where those windows go; the tuning window may also be given another size.
struct WorkingArrangement {
    enum class Kind {
        Stacked,     ///< as designed: the tuning window on top, the log and main windows under it
        SideBySide,  ///< the tuning window beside the main window, as high as the area or the log leaves
        Overlapping, ///< the area holds neither: the main window is lifted over the tuning window
    };
    Kind kind = Kind::Stacked;
    QRect tuning;
    QRect log;
    QRect main;
};

/// The tuning window at the area's top-left corner, the log window under it and the main window right of
/// the log window. Where the main window would then reach out of the area, the tuning window goes left
/// of the main window instead, which stands at the area's top-right corner (as narrow as its content
/// allows where the tuning window would not get its smallest width beside it) with the log window under it,
/// or under the tuning window, made lower for it, where the main window leaves no room, or else under
/// the main window made lower for it; where even that does not fit, the main window is lifted to end at
/// the area's bottom. The log window shares space with
/// the others only where no rule leaves it room; every window is kept inside the area as far as it fits.
WorkingArrangement arrangeWorkingWindows(const QRect& area, const WorkingFrames& frames);

} // namespace WindowPlacement
