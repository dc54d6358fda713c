#include "tuning/TuningWidgets.h"

#include "platform/Colours.h"
#include "platform/Controls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

namespace TuningWidgets {

QPushButton* button(const QString& caption, const QString& toolTip, const QString& name, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setToolTip(toolTip);
    // As narrow as the caption allows, so that the row of frames below the plot fits a laptop screen.
    b->setFixedWidth(std::max(b->fontMetrics().horizontalAdvance(caption) + 14, 30));
    return b;
}

QGroupBox* row(const QString& caption, const QString& name, QWidget* parent) {
    auto* frame = named(new QGroupBox(caption, parent), name);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    return frame;
}

QColor onOff(bool on) {
    return on ? Colours::kGreen : Colours::kLightGrey;
}

} // namespace TuningWidgets
