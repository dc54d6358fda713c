/*
 * Writes one subject, the axis and the motor, into the window's caption, both legend labels and a
 * picture's texts. The axis is stored by setAxis(), while the motor is read through a reference at
 * each call, so show() has to run after a change of motor for the labels to follow; named() needs
 * no such step.
 */
#include "tuning/TuningSubjectView.h"

#include "plot/PlotReadout.h"
#include "tuning/TuningSubject.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kRate = QStringLiteral("Axis Rate");
const QString kError = QStringLiteral("Axis Error");

// Takes the widest of the five possible legends in the label's present font, plus 2 pixels, as a
// minimum, so that a longer name fits without widening the label.
void fitLongest(QLabel& label, const QString& channel) {
    int widest = 0;
    for (const QString& text : TuningSubject::allLegends(channel))
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(text));
    label.setMinimumWidth(widest + 2);
}

} // namespace

// Slots run in the order they were connected, so the gain panel has to connect its handlers before
// this is constructed.
TuningSubjectView::TuningSubjectView(QWidget& window, QLabel& rateLegend, QLabel& errorLegend,
                                     const int& selectedMotor,
                                     const std::array<QPushButton*, 2>& motorButtons)
    : m_window(window), m_rateLegend(rateLegend), m_errorLegend(errorLegend), m_selectedMotor(selectedMotor) {
    fitLongest(m_rateLegend, kRate);
    fitLongest(m_errorLegend, kError);
    // After the gain panel's own handler, which may keep the motor it had.
    for (QPushButton* button : motorButtons)
        QObject::connect(button, &QPushButton::clicked, &m_window, [this] { show(); });
    show();
}

void TuningSubjectView::setAxis(int axis) {
    m_axis = axis;
    show();
}

void TuningSubjectView::show() {
    m_window.setWindowTitle(TuningSubject::caption(m_axis, m_selectedMotor));
    m_rateLegend.setText(TuningSubject::legend(m_axis, m_selectedMotor, kRate));
    m_errorLegend.setText(TuningSubject::legend(m_axis, m_selectedMotor, kError));
}

PlotPicture::Texts TuningSubjectView::named(PlotPicture::Texts texts) const {
    texts.rateLegend = QStringLiteral("%1 (%2)").arg(TuningSubject::legend(m_axis, m_selectedMotor, kRate),
                                                     QLatin1String(PlotReadout::kRateUnit));
    texts.errorLegend = QStringLiteral("%1 (%2)").arg(TuningSubject::legend(m_axis, m_selectedMotor, kError),
                                                      QLatin1String(PlotReadout::kErrorUnit));
    return texts;
}
