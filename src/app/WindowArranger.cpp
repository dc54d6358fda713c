#include "app/WindowArranger.h"

#include "platform/Platform.h"
#include "platform/Twips.h"
#include "tuning/GraphWin.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>

WindowArranger::WindowArranger(Platform& platform, const Windows& windows)
    : m_platform(platform), m_windows(windows), m_tuningDesigned(windows.tuning->size()),
      m_frameWatch([this](QWidget* window, FrameWatch::Change change) { frameChanged(window, change); }) {
    for (QWidget* window : {m_windows.wait, m_windows.commsLink, static_cast<QWidget*>(m_windows.tuning),
                            m_windows.log, m_windows.main})
        m_frameWatch.watch(window);
}

QRect WindowArranger::area() const {
    return Twips::toPixels(m_platform.screenArea());
}

QMargins WindowArranger::marginsOf(const QWidget* window) const {
    const QMargins own = FrameWatch::margins(window);
    return own.isNull() ? m_knownMargins : own;
}

QRect WindowArranger::frameOf(const QWidget* window) const {
    if (!FrameWatch::margins(window).isNull())
        return window->frameGeometry();
    // Until it is framed, a window's position is where its frame will stand.
    return {window->pos(), window->size().grownBy(m_knownMargins)};
}

void WindowArranger::placeWaitWindows() {
    m_windows.wait->move(WindowPlacement::waitWindowPosition(area()));
    m_windows.commsLink->move(WindowPlacement::commsLinkPosition(
        frameOf(m_windows.wait), frameOf(m_windows.commsLink).size(), area()));
}

void WindowArranger::arrangeWorkingWindows() {
    GraphWin& tuning = *m_windows.tuning;
    const QMargins tuningMargins = marginsOf(&tuning);
    const QMargins mainMargins = marginsOf(m_windows.main);
    const int mainDecoration = mainMargins.top() + mainMargins.bottom();
    const int mainBorders = mainMargins.left() + mainMargins.right();
    QSize main = frameOf(m_windows.main).size();
    if (m_windows.mainWholeHeight)
        main.setHeight(std::min(m_windows.mainWholeHeight() + mainDecoration, area().height()));
    // As wide as designed, though an earlier arrangement made it narrower.
    if (m_windows.mainDesignedWidth)
        main.setWidth(m_windows.mainDesignedWidth() + mainBorders);
    // The designed size, as high at least as the window's layout needs at that width.
    QSize designed = m_tuningDesigned.grownBy(tuningMargins);
    designed.setHeight(std::max(designed.height(), tuning.smallestHeightAt(designed.width())));
    const WindowPlacement::WorkingFrames frames{
        designed,
        tuning.smallestFrame(),
        frameOf(m_windows.log).size(),
        main,
        m_windows.mainWholeHeight ? main.height() / 2 : 0,
        m_windows.mainNarrowestWidth ? m_windows.mainNarrowestWidth() + mainBorders : 0};
    m_arrangement = WindowPlacement::arrangeWorkingWindows(area(), frames);
    m_arranging = true;
    if (m_windows.fitMainWidth)
        m_windows.fitMainWidth(m_arrangement.main.width() - mainBorders);
    if (m_windows.fitMainHeight)
        m_windows.fitMainHeight(m_arrangement.main.height() - mainDecoration);
    const QSize tuningSize = m_arrangement.tuning.size().shrunkBy(tuningMargins);
    if (tuningSize.width() > tuning.width())
        tuning.releaseMinimumHeight();
    if (tuning.size() == tuningSize)
        tuning.Form_Resize(); // its layout reckons with the frame, which may only now be known
    tuning.resize(tuningSize);
    tuning.move(m_arrangement.tuning.topLeft());
    m_windows.log->move(m_arrangement.log.topLeft());
    m_windows.main->move(m_arrangement.main.topLeft());
    m_arranging = false;
}

namespace {

// At a fractional scale a frame may stand a pixel off where it was put, rounded to whole display pixels.
bool near(QPoint a, QPoint b) {
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

bool near(const QRect& a, const QRect& b) {
    return near(a.topLeft(), b.topLeft()) && near(a.bottomRight(), b.bottomRight());
}

} // namespace

bool WindowArranger::standWhereArranged() const {
    return near(frameOf(m_windows.tuning), m_arrangement.tuning) &&
           near(frameOf(m_windows.log).topLeft(), m_arrangement.log.topLeft()) &&
           near(frameOf(m_windows.main).topLeft(), m_arrangement.main.topLeft());
}

void WindowArranger::keepOnScreen(QWidget* window) {
    // A QPointer turns null when its widget is destroyed; such entries are dropped before the
    // search.
    std::erase_if(m_keptOnScreen, [](const QPointer<QWidget>& kept) { return !kept; });
    if (std::find(m_keptOnScreen.begin(), m_keptOnScreen.end(), window) == m_keptOnScreen.end())
        m_keptOnScreen.emplace_back(window);
    m_frameWatch.watch(window);
}

void WindowArranger::frameChanged(QWidget* window, FrameWatch::Change change) {
    if (m_arranging)
        return;
    const bool framed = change == FrameWatch::Change::Framed;
    // Stored before anything is placed, since frameOf and marginsOf use it for the windows still
    // without a frame.
    if (framed)
        m_knownMargins = FrameWatch::margins(window);
    if (std::find(m_keptOnScreen.begin(), m_keptOnScreen.end(), window) != m_keptOnScreen.end()) {
        if (const QRect frame = frameOf(window); !area().contains(frame))
            window->move(WindowPlacement::keptInside(frame, area()));
        return;
    }
    if (!m_workingWindowsShown) {
        // Nothing has been moved by hand yet: everything is placed again with the frames now known.
        if (framed) {
            placeWaitWindows();
            arrangeWorkingWindows();
        }
        return;
    }
    // From here on the tuning and log windows count only when newly framed; their later moves and
    // sizes are left to the user.
    if (window != m_windows.main && !(framed && (window == m_windows.tuning || window == m_windows.log)))
        return;
    // A new layout of the main window arranges the windows again, unless the user has moved them.
    if (framed || (change == FrameWatch::Change::Resized && standWhereArranged()))
        arrangeWorkingWindows();
    else
        window->move(WindowPlacement::keptInside(frameOf(window), area()));
}
