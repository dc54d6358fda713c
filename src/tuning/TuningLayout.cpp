#include "tuning/TuningLayout.h"

#include <algorithm>

namespace TuningLayout {

Placement place(const Sizes& s) {
    Placement p;
    p.graphFrame = QRect(0, 20, s.width - 200, s.height - 850);
    const int rowTop = p.graphFrame.height() - s.gain.height() - 100;
    const int fullWidthTop = rowTop + s.gain.height() - s.fullWidth.height();
    const int loadSaveTop = fullWidthTop - s.loadSave.height() - 100;
    const int controlsLeft = 40;
    const int memoryLeft = controlsLeft + s.controls.width() + 40;
    const int gainLeft = memoryLeft + s.memory.width() + 40;
    const int fullWidthLeft = gainLeft + s.gain.width() + 40;
    p.controls = QRect(QPoint(controlsLeft, rowTop), s.controls);
    p.memory = QRect(QPoint(memoryLeft, rowTop), s.memory);
    p.gain = QRect(QPoint(gainLeft, rowTop), s.gain);
    p.fullWidth = QRect(QPoint(fullWidthLeft, fullWidthTop), s.fullWidth);
    p.loadSave = QRect(QPoint(fullWidthLeft, loadSaveTop), s.loadSave);
    p.plot = QRect(p.graphFrame.left() + 500, 240, std::max(1000, p.graphFrame.width() - 1000),
                   std::max(kMinimumPlotHeight, rowTop - 250));
    return p;
}

} // namespace TuningLayout
