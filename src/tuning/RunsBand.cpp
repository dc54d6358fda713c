/*
 * Shows and hides the band below the graph frame, resizing the window to make room. height()
 * reports 0 while it is hidden, and toggle() takes the difference before and after the switch as
 * the window's change.
 */
#include "tuning/RunsBand.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "tuning/GainPanel.h"
#include "tuning/TuningRuns.h"
#include "tuning/TuningWidgets.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

RunsBand::RunsBand(QWidget& window, TuningRuns& runs, GainPanel& gainPanel)
    : m_window(window), m_runs(runs),
      m_memoryLine(named(new QLabel(&window), QStringLiteral("MemoryLinelb"))) {
    gainPanel.setMemoryLine(m_memoryLine);
    // Both parts start hidden, to agree with m_shown.
    m_memoryLine->hide();
    m_runs.RunTablefr->hide();
}

int RunsBand::height() const {
    return m_shown ? m_memoryLine->fontMetrics().height() + 2 + m_runs.height() : 0;
}

void RunsBand::place(const QRect& graphFrame, int memoryLeft, int width) {
    // QRect's bottom() is the last row inside, so + 1 starts right below the frame.
    m_memoryLine->setGeometry(graphFrame.x() + memoryLeft, graphFrame.bottom() + 1, width - memoryLeft,
                              m_memoryLine->fontMetrics().height() + 2);
    m_runs.place(m_memoryLine->geometry().bottom() + 1, width);
}

void RunsBand::toggle(QPushButton& button, const QRect& area, const std::function<void()>& relayout) {
    const int before = height();
    m_shown = !m_shown;
    Colours::setBackColour(&button, TuningWidgets::onOff(m_shown));
    m_memoryLine->setVisible(m_shown);
    m_runs.RunTablefr->setVisible(m_shown);
    // The window grows by the band and the plot keeps its size, as far as the screen allows; it shrinks
    // back when the band goes.
    QWidget& w = m_window;
    const int decorations = w.frameGeometry().height() - w.height();
    // Works both ways: a band of 150 takes a window of 600 to 750, and hiding it gives 600 again.
    const int wanted = w.height() + height() - before;
    relayout(); // the new minimum height first
    // The screen limits the height, but the minimum height wins over it. With 700 available and 30
    // of decorations, 750 becomes 670.
    w.resize(w.width(), std::max(w.minimumHeight(), std::min(wanted, area.height() - decorations)));
    // Moves up just enough to bring the frame's bottom back, though never above the area's top.
    if (w.frameGeometry().bottom() > area.bottom())
        w.move(w.pos().x(), std::max(area.top(), area.bottom() + 1 - w.frameGeometry().height()));
    relayout();
}
