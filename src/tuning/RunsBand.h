#pragma once

#include <QRect>
#include <functional>

class GainPanel;
class QLabel;
class QPushButton;
class QWidget;
class TuningRuns;

/// The band under the tuning window's frames that "Runs" shows: the line of what the memory last used
/// holds, and the table of runs. Shown, it grows the window by its height, so that the plot keeps its own.
class RunsBand {
public:
    RunsBand(QWidget& window, TuningRuns& runs, GainPanel& gainPanel);

    /// Pixels along the window's bottom below the graph frame: none while the band is hidden.
    int height() const;
    /// The band under the graph frame, its memory line from the memory frame's left edge.
    void place(const QRect& graphFrame, int memoryLeft, int width);
    /// Shows or hides the band, within the available area; relayout lays out the window again.
    void toggle(QPushButton& button, const QRect& area, const std::function<void()>& relayout);

private:
    QWidget& m_window;
    TuningRuns& m_runs;
    QLabel* m_memoryLine;
    bool m_shown = false;
};
