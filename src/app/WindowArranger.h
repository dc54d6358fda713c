#pragma once

#include "app/WindowPlacement.h"
#include "platform/FrameWatch.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <functional>
#include <vector>

class GraphWin;
class Platform;
class QWidget;

/// Puts the windows where the placement rules say, and keeps them there: a window's frame is known only
/// once the window manager has drawn it, so each window is placed again as its frame becomes known, and
/// again when the main window changes its size.
class WindowArranger {
public:
    struct Windows {
        QWidget* wait;
        QWidget* commsLink;
        GraphWin* tuning;
        QWidget* log;
        QWidget* main;
        /// The main window's height as its whole content asks, without its frame.
        std::function<int()> mainWholeHeight;
        /// Makes the main window this high without its frame, its content scrolling where taller.
        std::function<void(int height)> fitMainHeight;
        /// The main window's width as designed for its layout, and the least at which its content still
        /// shows whole across, both without its frame.
        std::function<int()> mainDesignedWidth;
        std::function<int()> mainNarrowestWidth;
        /// Makes the main window this wide without its frame, or as designed where that is narrower.
        std::function<void(int width)> fitMainWidth;
    };

    WindowArranger(Platform& platform, const Windows& windows);

    /// The wait window near the screen's top-left corner, the serial link window under it.
    void placeWaitWindows();
    /// The tuning, log and main windows, stacked as designed or side by side.
    void arrangeWorkingWindows();
    /// The working windows are up: from now on they are the user's to move.
    void workingWindowsShown() { m_workingWindowsShown = true; }
    /// A window that no rule places: once framed, and whenever its size changes, it is moved as little as
    /// it takes to stand wholly on the screen.
    void keepOnScreen(QWidget* window);

    const WindowPlacement::WorkingArrangement& arrangement() const { return m_arrangement; }

private:
    void frameChanged(QWidget* window, FrameWatch::Change change);
    /// The working windows stand where they were last put.
    bool standWhereArranged() const;
    QRect area() const;
    QMargins marginsOf(const QWidget* window) const;
    /// The window's frame rectangle, or where it will stand once framed.
    QRect frameOf(const QWidget* window) const;

    Platform& m_platform;
    Windows m_windows;
    QSize m_tuningDesigned; ///< the tuning window's own size, before any arrangement changed it
    FrameWatch m_frameWatch;
    QMargins m_knownMargins; ///< the frame last seen on any window: the window manager draws all alike
    WindowPlacement::WorkingArrangement m_arrangement;
    std::vector<QPointer<QWidget>> m_keptOnScreen;
    bool m_workingWindowsShown = false;
    bool m_arranging = false;
};
