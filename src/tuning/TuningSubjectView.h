#pragma once

#include "plot/PlotPicture.h"

#include <array>

class QLabel;
class QPushButton;
class QWidget;

/// Names the driver the tuning window plots in its caption, its legend and its picture's legend, after
/// the axis the main window's indicator shows and the motor chosen.
class TuningSubjectView {
public:
    /// The legend labels are made wide enough for the longest name they can take.
    TuningSubjectView(QWidget& window, QLabel& rateLegend, QLabel& errorLegend, const int& selectedMotor,
                      const std::array<QPushButton*, 2>& motorButtons);

    /// The axis of the Navrix link, 0..2, or 3 for a direct link.
    void setAxis(int axis);
    /// The picture's texts with its legend named as the window's.
    PlotPicture::Texts named(PlotPicture::Texts texts) const;
    /// Names the subject again, after the motor chosen.
    void show();

private:
    QWidget& m_window;
    QLabel& m_rateLegend;
    QLabel& m_errorLegend;
    const int& m_selectedMotor;
    int m_axis = 3;
};
