#include "tuning/TuningInsight.h"

#include "analysis/StepLevel.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "plot/PlotRenderer.h"
#include "tuning/TraceRecorder.h"
#include "tuning/TuningWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

// The column beside the plot and the two lines above it, made and named as the window first shows them.

using TuningWidgets::button;
using TuningWidgets::onOff;
using TuningWidgets::row;

void TuningInsight::buildSideColumn(QWidget* frame) {
    Figuresfr = named(new QWidget(frame), QStringLiteral("Figuresfr"));
    auto* column = new QVBoxLayout(Figuresfr);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // Scrolled where the figures of many steps beside a reference's need more than the plot's height.
    auto* scrolled = named(new QScrollArea(Figuresfr), QStringLiteral("StepFiguresfr"));
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setFocusPolicy(Qt::NoFocus); // the tab order and the keys stay as they were
    scrolled->setWidgetResizable(true);
    scrolled->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StepFigureslb = named(new QLabel, QStringLiteral("StepFigureslb"));
    StepFigureslb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StepFigureslb->setWordWrap(true); // a line with its spread and band may be wider than the column
    StepFigureslb->setToolTip(QStringLiteral("The step response of the last trace, beside the reference's"));
    scrolled->setWidget(StepFigureslb);
    column->addWidget(scrolled, 1);

    // Beside "Single" and "Repeat" in spirit, but here, so that the row of frames under the plot keeps
    // its width.
    StepTrigfr = row(QStringLiteral("Step Trigger"), QStringLiteral("StepTrigfr"), Figuresfr);
    StepTrigcb = button(QStringLiteral("Step"),
                        QStringLiteral("The armed trace starts at a step of the axis error or of the tuning "
                                       "drive, a tenth of the trace after its start"),
                        QStringLiteral("StepTrigcb"), StepTrigfr);
    Colours::setBackColour(StepTrigcb, Colours::kLightGrey);
    StepLeveltb = named(new ClickLabel(StepLevel::text(m_recorder.step.threshold), StepTrigfr),
                        QStringLiteral("StepLeveltb"));
    StepLeveltb->setToolTip(QStringLiteral("The jump of the axis error, in degrees, that is a step"));
    StepLeveltb->setMinimumWidth(StepLeveltb->fontMetrics().horizontalAdvance(QStringLiteral("000.0\u00B0")));
    StepTrigfr->layout()->addWidget(StepTrigcb);
    StepTrigfr->layout()->addWidget(StepLeveltb);

    Referencefr = row(QStringLiteral("Reference"), QStringLiteral("Referencefr"), Figuresfr);
    RefHoldcb = button(QStringLiteral("Hold"),
                       QStringLiteral("Holds the last complete trace as the reference, drawn beneath the "
                                      "live traces"),
                       QStringLiteral("RefHoldcb"), Referencefr);
    RefLoadcb = button(QStringLiteral("Ref..."),
                       QStringLiteral("Loads a display file as the reference. Gains, memories and the "
                                      "display stay as they are."),
                       QStringLiteral("RefLoadcb"), Referencefr);
    RefClearcb = button(QStringLiteral("Clear"), QStringLiteral("Forgets the reference"),
                        QStringLiteral("RefClearcb"), Referencefr);
    for (QPushButton* b : {RefHoldcb, RefLoadcb, RefClearcb})
        Referencefr->layout()->addWidget(b);

    // Two rows of buttons, so that the column keeps the width of its figures.
    Viewfr = named(new QGroupBox(QStringLiteral("View"), Figuresfr), QStringLiteral("Viewfr"));
    auto* view = new QGridLayout(Viewfr);
    view->setContentsMargins(4, 2, 4, 4);
    view->setSpacing(2);
    ZoomResetcb = button(QStringLiteral("Whole"),
                         QStringLiteral("Shows the whole trace again. The wheel zooms a stopped trace, a "
                                        "drag moves it."),
                         QStringLiteral("ZoomResetcb"), Viewfr);
    SavePlotcb = button(QStringLiteral("PNG"), QStringLiteral("Saves a picture of the plot as a PNG file"),
                        QStringLiteral("SavePlotcb"), Viewfr);
    RunsShowcb = button(QStringLiteral("Runs"),
                        QStringLiteral("Shows the table of this session's runs and the spectrum under the "
                                       "frames, and what the memory last used holds"),
                        QStringLiteral("RunsShowcb"), Viewfr);
    Colours::setBackColour(RunsShowcb, Colours::kLightGrey);
    Markscb = button(QStringLiteral("Marks"),
                     QStringLiteral("Marks where the figures come from: the 10 % and 90 % crossings, the "
                                    "peak, the settling band and the settling time"),
                     QStringLiteral("Markscb"), Viewfr);
    Colours::setBackColour(Markscb, onOff(m_marksShown));
    // Beside "Auto" in spirit; here, so that the row of frames under the plot keeps its width.
    FitScalecb = button(QStringLiteral("Fit"),
                        QStringLiteral("Fits both axes to the trace and the reference, and shows the time "
                                       "around the steps"),
                        QStringLiteral("FitScalecb"), Viewfr);
    view->addWidget(ZoomResetcb, 0, 0);
    view->addWidget(Markscb, 0, 1);
    view->addWidget(FitScalecb, 0, 2);
    view->addWidget(SavePlotcb, 1, 0);
    view->addWidget(RunsShowcb, 1, 1);
    auto* stepAndView = new QHBoxLayout;
    stepAndView->setSpacing(2);
    stepAndView->addWidget(StepTrigfr);
    stepAndView->addWidget(Viewfr);
    stepAndView->addStretch(1);
    column->addLayout(stepAndView);
    column->addWidget(Referencefr);

    // Wide enough for the widest figure beside its reference's, never narrower than its frames, and as
    // high as the figures and the frames under them.
    const QFontMetrics metrics = StepFigureslb->fontMetrics();
    int lineWidth = 0;
    for (const char* line :
         {"Step -100.00 deg at 10.00 s (ref -100.00 deg)", "Peak error 100.00 deg (ref 100.00 deg, -100.00)",
          "Oscillation 10.00 Hz (ref 10.00 Hz, -10.00)", "Settling 10000 ms (ref 10000 ms, -10000)",
          "Overshoot not settled (ref not settled)"})
        lineWidth = std::max(lineWidth, metrics.horizontalAdvance(QString::fromLatin1(line)));
    Figuresfr->setFixedWidth(std::max({lineWidth + 4, Referencefr->sizeHint().width(),
                                       StepTrigfr->sizeHint().width() + Viewfr->sizeHint().width() + 2}));
    // A heading and seven figures, two of them on two lines with their spread and the reference's.
    const int figuresHeight = metrics.lineSpacing() * 9 + 4;
    Figuresfr->setMinimumHeight(figuresHeight + Referencefr->sizeHint().height() +
                                std::max(StepTrigfr->sizeHint().height(), Viewfr->sizeHint().height()) + 4);

    // Above the plot: the sample under the cursor on the left, the reference's legend on the right.
    Cursorlb = named(new QLabel(frame), QStringLiteral("Cursorlb"));
    RefLegendlb = named(new QLabel(frame), QStringLiteral("RefLegendlb"));
    RefLegendlb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Colours::setCaptionColour(RefLegendlb, PlotRenderer::colour(PlotInk::ReferenceRate));
}
