#include "tuning/GraphWin.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/SaveFile.h"
#include "platform/Twips.h"
#include "tuning/ConfigGains.h"
#include "tuning/GainPanel.h"
#include "tuning/GainSteps.h"
#include "tuning/PlotCanvas.h"
#include "tuning/PlotPictureImage.h"
#include "tuning/PlotReadout.h"
#include "tuning/PlotRenderer.h"
#include "tuning/StepFiguresText.h"
#include "tuning/StepLevel.h"
#include "tuning/StepMarks.h"
#include "tuning/TuningFile.h"
#include "tuning/TuningLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

int twips(int pixels) {
    return Twips::fromPixels(pixels);
}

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

QRect pixelRect(const QRect& twips) {
    return {Twips::toPixels(twips.x()), Twips::toPixels(twips.y()), Twips::toPixels(twips.width()),
            Twips::toPixels(twips.height())};
}

QSize twipSize(const QWidget* widget) {
    return {twips(widget->width()), twips(widget->height())};
}

} // namespace

GraphWin::GraphWin(Platform& platform, ConfigGains& configGains, QWidget* parent)
    : HideOnCloseWindow(parent), m_platform(platform), m_configGains(configGains) {
    setObjectName(QStringLiteral("GraphWin"));
    setWindowTitle(QStringLiteral("Tuning Display"));
    buildMenus();
    Graphfr = named(new QFrame(this), QStringLiteral("Graphfr"));
    Graphpb = named(new PlotCanvas(Graphfr), QStringLiteral("Graphpb"));
    for (int k = 0; k < 9; ++k) {
        const auto i = static_cast<std::size_t>(k);
        Y1lb[i] = named(new QLabel(Graphfr), indexedName("Y1lb", k));
        Y2lb[i] = named(new QLabel(Graphfr), indexedName("Y2lb", k));
        // Wide enough for every value they show: at the designed 375 twips "-12.0" loses its sign.
        for (QLabel* label : {Y1lb[i], Y2lb[i]}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int width = label->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0")) + 2;
            label->resize(std::max(Twips::toPixels(375), width), Twips::toPixels(250));
        }
        Colours::setCaptionColour(Y1lb[i], PlotRenderer::colour(PlotInk::Rate));
        Colours::setCaptionColour(Y2lb[i], PlotRenderer::colour(PlotInk::Error));
        Y2lb[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_renderer = std::make_unique<PlotRenderer>(m_figure, *Graphpb, Y1lb, Y2lb);
    buildControls();
    buildSideColumn();
    m_gainPanel =
        std::make_unique<GainPanel>(platform, configGains, m_recorder.SelectedMotor, Graphfr, Motorfr);
    TracesLoadSavefr = row(QStringLiteral("Display"), QStringLiteral("TracesLoadSavefr"), Graphfr);
    LoadTracecb = button(QStringLiteral("Load"),
                         QStringLiteral("Loads a display file for viewing. The Gain settings are also loaded "
                                        "into Memory #1."),
                         QStringLiteral("LoadTracecb"), TracesLoadSavefr);
    SaveTracecb =
        button(QStringLiteral("Save"), QStringLiteral("Saves the current Tuning Display to a file."),
               QStringLiteral("SaveTracecb"), TracesLoadSavefr);
    TracesLoadSavefr->layout()->addWidget(LoadTracecb);
    TracesLoadSavefr->layout()->addWidget(SaveTracecb);
    FullWidthcb =
        button(QStringLiteral(">>"), QStringLiteral("Expand the graph for the full width of the screen"),
               QStringLiteral("FullWidthcb"), Graphfr);
    // The frames of the bottom row keep the size their contents need; the resize rule only moves them.
    for (QWidget* frame : std::initializer_list<QWidget*>{
             Controlsfr, m_gainPanel->MemoryFr, m_gainPanel->Gainfr, TracesLoadSavefr, FullWidthcb}) {
        frame->adjustSize();
        frame->setFixedSize(frame->size());
    }
    m_designedMinimumHeight = Twips::toPixels(m_gainPanel->Gainfr->height() * Twips::kPerPixel + 2200);
    setMinimumHeight(m_designedMinimumHeight);
    // Wide enough for the whole row of frames below the plot, and the plot about twice their height.
    const int rowWidth = Controlsfr->width() + m_gainPanel->MemoryFr->width() + m_gainPanel->Gainfr->width() +
                         std::max(FullWidthcb->width(), TracesLoadSavefr->width()) +
                         Twips::toPixels(4 * 40 + 200);
    resize(std::max(Twips::toPixels(15000), rowWidth),
           Twips::toPixels(m_gainPanel->Gainfr->height() * Twips::kPerPixel + 5400));
    connect(Graphpb, &PlotCanvas::resized, this, &GraphWin::Redraw);
    connectEvents();

    // The load sequence of the plot and the trigger: repeat mode, default scales, 10 s traces.
    PutYAxisMinMax(0, 100, 0);
    PutYAxisMinMax(0, 100, 1);
    PutXAxisMinMax(0, 100);
    m_figure.HorizontalDivisions = 10;
    m_figure.VerticalDivisions = 10;
    m_recorder.DisplayClear = false;
    DisplayClearcb_Click();
    m_recorder.AutoScaleOn = false;
    for (QPushButton* button : {AutoScalecb, DefaultScalecb})
        Colours::setBackColour(button, Colours::kLightGrey);
    ResetTrigger();
    RepeatTrigcb_Click();
    DefaultScale();
    Trace10scb_Click();
    SetStopped(false);
    m_tuningDialog.filter = QStringLiteral("QMT Tuning Files (*.qtf)|*.qtf|All Files (*.*)|*.*");
    m_tuningDialog.filterIndex = 1;
    m_tuningDialog.defaultExtension = QStringLiteral("qtf");
    m_tuningDialog.overwritePrompt = true;
    m_tuningDialog.pathMustExist = true;
    m_pictureDialog.filter = QStringLiteral("PNG Pictures (*.png)|*.png|All Files (*.*)|*.*");
    m_pictureDialog.defaultExtension = QStringLiteral("png");
    m_pictureDialog.overwritePrompt = true;
    m_pictureDialog.pathMustExist = true;
    m_pictureDialog.title = QStringLiteral("Save Picture");
}

void GraphWin::buildControls() {
    Controlsfr = named(new QGroupBox(QStringLiteral("Controls"), Graphfr), QStringLiteral("Controlsfr"));
    auto* controls = new QGridLayout(Controlsfr);
    controls->setContentsMargins(4, 2, 4, 4);
    controls->setSpacing(2);
    HSLfr = row(QStringLiteral("HSL"), QStringLiteral("HSLfr"), Controlsfr);
    HSLValid = named(new Lamp(HSLfr), QStringLiteral("HSLValid"));
    Colours::setBackColour(HSLValid, Colours::kRed);
    HSLfr->layout()->addWidget(HSLValid);
    Motorfr = row(QStringLiteral("Motor"), QStringLiteral("Motorfr"), Controlsfr);
    buildTraceControls(controls);
}

void GraphWin::buildTraceControls(QGridLayout* controls) {
    StopTracecb = button(QStringLiteral("STOP"), QStringLiteral("Stops the trace immediately"),
                         QStringLiteral("StopTracecb"), Controlsfr);

    QGroupBox* clear = row(QStringLiteral("Disp Clear"), QStringLiteral("DispClearfr"), Controlsfr);
    DisplayClearcb =
        button(QStringLiteral("Off"),
               QStringLiteral("When on, the display is cleared after each sweep. When off, it is "
                              "like a circular buffer."),
               QStringLiteral("DisplayClearcb"), clear);
    clear->layout()->addWidget(DisplayClearcb);

    QGroupBox* duration =
        row(QStringLiteral("Trace Duration"), QStringLiteral("TraceDurationfr"), Controlsfr);
    const char* const seconds[] = {"4s", "10s", "30s", "60s"};
    const char* const names[] = {"Trace5scb", "Trace10scb", "Trace30scb", "Trace60scb"};
    for (std::size_t k = 0; k < 4; ++k) {
        m_durationButtons[k] =
            button(QString::fromLatin1(seconds[k]),
                   QStringLiteral("One trace shows %1 of data").arg(QLatin1String(seconds[k])),
                   QString::fromLatin1(names[k]), duration);
        duration->layout()->addWidget(m_durationButtons[k]);
    }

    QGroupBox* trigger = row(QStringLiteral("Trigger"), QStringLiteral("Triggerfr"), Controlsfr);
    NowTrigcb = button(QStringLiteral("Single"), QStringLiteral("Trigger now for a one-shot record"),
                       QStringLiteral("NowTrigcb"), trigger);
    RepeatTrigcb = button(QStringLiteral("Repeat"), QStringLiteral("The trace will trigger continuously"),
                          QStringLiteral("RepeatTrigcb"), trigger);
    trigger->layout()->addWidget(NowTrigcb);
    trigger->layout()->addWidget(RepeatTrigcb);

    QGroupBox* scale = row(QStringLiteral("Scale"), QStringLiteral("Scalefr"), Controlsfr);
    AutoScalecb = button(QStringLiteral("Auto"), QStringLiteral("Auto scales the Y axis"),
                         QStringLiteral("AutoScalecb"), scale);
    DefaultScalecb =
        button(QStringLiteral("Default"), QStringLiteral("Sets the Y axis scale to the default range"),
               QStringLiteral("DefaultScalecb"), scale);
    FitScalecb = button(QStringLiteral("Fit"),
                        QStringLiteral("Fits both axes to the trace and the reference, and shows the time "
                                       "around the steps"),
                        QStringLiteral("FitScalecb"), Controlsfr);
    scale->layout()->addWidget(AutoScalecb);
    scale->layout()->addWidget(DefaultScalecb);

    AxisRatelb = named(new QLabel(QStringLiteral("Axis Rate"), Controlsfr), QStringLiteral("AxisRatelb"));
    AxisAnglelb = named(new QLabel(QStringLiteral("Axis Error"), Controlsfr), QStringLiteral("AxisAnglelb"));
    Colours::setCaptionColour(AxisRatelb, PlotRenderer::colour(PlotInk::Rate));
    Colours::setCaptionColour(AxisAnglelb, PlotRenderer::colour(PlotInk::Error));
    AxisRateUnitlb = named(new QLabel(QString::fromLatin1(PlotReadout::kRateUnit), Controlsfr),
                           QStringLiteral("AxisRateUnitlb"));
    AxisAngleUnitlb = named(new QLabel(QString::fromLatin1(PlotReadout::kErrorUnit), Controlsfr),
                            QStringLiteral("AxisAngleUnitlb"));
    Colours::setCaptionColour(AxisRateUnitlb, PlotRenderer::colour(PlotInk::Rate));
    Colours::setCaptionColour(AxisAngleUnitlb, PlotRenderer::colour(PlotInk::Error));
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(4);
    legend->addWidget(AxisRatelb, 0, 0);
    legend->addWidget(AxisRateUnitlb, 0, 1);
    legend->addWidget(AxisAnglelb, 1, 0);
    legend->addWidget(AxisAngleUnitlb, 1, 1);

    controls->addWidget(StopTracecb, 0, 0);
    controls->addWidget(HSLfr, 0, 1);
    controls->addWidget(clear, 0, 2);
    controls->addWidget(duration, 0, 3, 1, 2);
    controls->addWidget(trigger, 1, 0, 1, 2);
    controls->addWidget(Motorfr, 1, 2);
    controls->addWidget(scale, 1, 3);
    controls->addLayout(legend, 1, 4);
}

void GraphWin::buildSideColumn() {
    Figuresfr = named(new QWidget(Graphfr), QStringLiteral("Figuresfr"));
    auto* column = new QVBoxLayout(Figuresfr);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    StepFigureslb = named(new QLabel(Figuresfr), QStringLiteral("StepFigureslb"));
    StepFigureslb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StepFigureslb->setWordWrap(true); // a line with its spread and band may be wider than the column
    StepFigureslb->setToolTip(QStringLiteral("The step response of the last trace, beside the reference's"));
    column->addWidget(StepFigureslb, 1);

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

    Viewfr = row(QStringLiteral("View"), QStringLiteral("Viewfr"), Figuresfr);
    ZoomResetcb = button(QStringLiteral("Whole"),
                         QStringLiteral("Shows the whole trace again. The wheel zooms a stopped trace, a "
                                        "drag moves it."),
                         QStringLiteral("ZoomResetcb"), Viewfr);
    SavePlotcb = button(QStringLiteral("PNG"), QStringLiteral("Saves a picture of the plot as a PNG file"),
                        QStringLiteral("SavePlotcb"), Viewfr);
    Markscb = button(QStringLiteral("Marks"),
                     QStringLiteral("Marks where the figures come from: the 10 % and 90 % crossings, the "
                                    "peak, the settling band and the settling time"),
                     QStringLiteral("Markscb"), Viewfr);
    Colours::setBackColour(Markscb, onOff(m_marksShown));
    Viewfr->layout()->addWidget(ZoomResetcb);
    Viewfr->layout()->addWidget(Markscb);
    // Beside "Auto" in spirit; here, so that the row of frames under the plot keeps its width.
    FitScalecb->setParent(Viewfr);
    Viewfr->layout()->addWidget(FitScalecb);
    Viewfr->layout()->addWidget(SavePlotcb);
    auto* stepAndView = new QHBoxLayout;
    stepAndView->setSpacing(2);
    stepAndView->addWidget(StepTrigfr);
    stepAndView->addWidget(Viewfr);
    stepAndView->addStretch(1);
    column->addLayout(stepAndView);
    column->addWidget(Referencefr);

    // Wide enough for a figure beside its reference's, and never narrower than its frames.
    const int lineWidth = StepFigureslb->fontMetrics().horizontalAdvance(
        QStringLiteral("Oscillation 10.00 Hz (ref 10.00 Hz, -10.00)"));
    Figuresfr->setFixedWidth(std::max({lineWidth + 4, Referencefr->sizeHint().width(),
                                       StepTrigfr->sizeHint().width() + Viewfr->sizeHint().width() + 2}));
    Figuresfr->setMinimumHeight(Referencefr->sizeHint().height() +
                                std::max(StepTrigfr->sizeHint().height(), Viewfr->sizeHint().height()) + 2);

    // Above the plot: the sample under the cursor on the left, the reference's legend on the right.
    Cursorlb = named(new QLabel(Graphfr), QStringLiteral("Cursorlb"));
    RefLegendlb = named(new QLabel(Graphfr), QStringLiteral("RefLegendlb"));
    RefLegendlb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Colours::setCaptionColour(RefLegendlb, PlotRenderer::colour(PlotInk::ReferenceRate));
}

void GraphWin::buildMenus() {
    m_menuBar = named(new QMenuBar(this), QStringLiteral("GraphWinMenu"));
    const auto item = [this](QMenu* menu, const QString& caption, const QString& name) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("File"));
    mnuExit = item(file, QStringLiteral("Exit"), QStringLiteral("mnuExit"));
    QMenu* loadSave = m_menuBar->addMenu(QStringLiteral("Load/Save"));
    mnuLoad = item(loadSave, QStringLiteral("Load Tuning Graph"), QStringLiteral("mnuLoad"));
    mnuSaveTrace = item(loadSave, QStringLiteral("Save Tuning Graph"), QStringLiteral("mnuSaveTrace"));
    loadSave->addSeparator();
    mnuSavePicture = item(loadSave, QStringLiteral("Save Picture..."), QStringLiteral("mnuSavePicture"));
    mnuCopyPicture = item(loadSave, QStringLiteral("Copy Picture"), QStringLiteral("mnuCopyPicture"));
    QMenu* window = m_menuBar->addMenu(QStringLiteral("Window"));
    mnuClose = item(window, QStringLiteral("Close"), QStringLiteral("mnuClose"));
}

void GraphWin::connectEvents() {
    connect(StopTracecb, &QPushButton::clicked, this, &GraphWin::StopTracecb_Click);
    connect(DisplayClearcb, &QPushButton::clicked, this, &GraphWin::DisplayClearcb_Click);
    connect(Trace5scb(), &QPushButton::clicked, this, &GraphWin::Trace5scb_Click);
    connect(Trace10scb(), &QPushButton::clicked, this, &GraphWin::Trace10scb_Click);
    connect(Trace30scb(), &QPushButton::clicked, this, &GraphWin::Trace30scb_Click);
    connect(Trace60scb(), &QPushButton::clicked, this, &GraphWin::Trace60scb_Click);
    connect(NowTrigcb, &QPushButton::clicked, this, &GraphWin::NowTrigcb_Click);
    connect(RepeatTrigcb, &QPushButton::clicked, this, &GraphWin::RepeatTrigcb_Click);
    connect(AutoScalecb, &QPushButton::clicked, this, &GraphWin::AutoScalecb_Click);
    connect(DefaultScalecb, &QPushButton::clicked, this, &GraphWin::DefaultScalecb_Click);
    connect(FullWidthcb, &QPushButton::clicked, this, &GraphWin::FullWidthcb_Click);
    connect(mnuExit, &QAction::triggered, this, &GraphWin::mnuExit_Click);
    connect(mnuClose, &QAction::triggered, this, &GraphWin::mnuClose_Click);
    connect(LoadTracecb, &QPushButton::clicked, this, &GraphWin::ChooseAndLoadTuningFile);
    connect(mnuLoad, &QAction::triggered, this, &GraphWin::ChooseAndLoadTuningFile);
    connect(SaveTracecb, &QPushButton::clicked, this, &GraphWin::ChooseAndSaveTuningFile);
    connect(mnuSaveTrace, &QAction::triggered, this, &GraphWin::ChooseAndSaveTuningFile);
    connect(StepTrigcb, &QPushButton::clicked, this, &GraphWin::StepTrigcb_Click);
    connect(StepLeveltb, &ClickLabel::clicked, this, &GraphWin::StepLeveltb_Click);
    connect(RefHoldcb, &QPushButton::clicked, this, &GraphWin::RefHoldcb_Click);
    connect(RefLoadcb, &QPushButton::clicked, this, &GraphWin::RefLoadcb_Click);
    connect(RefClearcb, &QPushButton::clicked, this, &GraphWin::RefClearcb_Click);
    connect(ZoomResetcb, &QPushButton::clicked, this, &GraphWin::ZoomResetcb_Click);
    connect(Markscb, &QPushButton::clicked, this, &GraphWin::Markscb_Click);
    connect(FitScalecb, &QPushButton::clicked, this, &GraphWin::FitScalecb_Click);
    connect(SavePlotcb, &QPushButton::clicked, this, &GraphWin::SavePlotcb_Click);
    connect(mnuSavePicture, &QAction::triggered, this, &GraphWin::SavePlotcb_Click);
    connect(mnuCopyPicture, &QAction::triggered, this, &GraphWin::mnuCopyPicture_Click);
    Graphpb->setMouseTracking(true);
    // The window sees a key before its controls do: every control passes its key presses here first.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool GraphWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Graphpb && plotMouseEvent(event))
        return true;
    // Seen once, at the control the key goes to first: a key that control leaves climbs to its parents.
    if (event->type() == QEvent::KeyPress) {
        QWidget* focus = QApplication::focusWidget();
        if (watched == (focus && isAncestorOf(focus) ? focus : this))
            Form_KeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return HideOnCloseWindow::eventFilter(watched, event);
}

void GraphWin::Form_KeyDown(int key) {
    // The space bar toggles STOP/START whichever control has the focus; the key still reaches it.
    if (key == Qt::Key_Space)
        StopTracecb_Click();
}

void GraphWin::selectDuration(std::size_t chosen, std::int16_t samples, float divisions) {
    m_recorder.store.TraceLength = samples;
    m_figure.VerticalDivisions = divisions;
    for (std::size_t k = 0; k < m_durationButtons.size(); ++k)
        Colours::setBackColour(m_durationButtons[k], onOff(k == chosen));
    PutXAxisMinMax(0, samples);
    Redraw();
}

void GraphWin::Trace5scb_Click() {
    selectDuration(0, 400, 4);
}
void GraphWin::Trace10scb_Click() {
    selectDuration(1, 1000, 10);
}
void GraphWin::Trace30scb_Click() {
    selectDuration(2, 3000, 30);
}
void GraphWin::Trace60scb_Click() {
    selectDuration(3, 6000, 60);
}

void GraphWin::ShowTrigger() {
    const TraceTrigger& t = m_recorder.trigger;
    if (t.singleShown() == m_singleShown && t.repeatShown() == m_repeatShown)
        return;
    m_singleShown = t.singleShown();
    m_repeatShown = t.repeatShown();
    Colours::setBackColour(NowTrigcb, onOff(m_singleShown));
    Colours::setBackColour(RepeatTrigcb, onOff(m_repeatShown));
}

void GraphWin::NowTrigcb_Click() {
    m_recorder.trigger.NowTrig();
    ShowTrigger();
}

void GraphWin::RepeatTrigcb_Click() {
    m_recorder.trigger.RepeatTrig();
    ShowTrigger();
}

void GraphWin::ResetTrigger() {
    m_recorder.trigger.ResetTrigger();
    ShowTrigger();
}

void GraphWin::SetStopped(bool stop) {
    m_recorder.trigger.SetStopped(stop);
    if (!stop && m_recorder.trigger.TraceRunning) {
        Cursorlb->clear();
        if (m_zoom.zoomed()) {
            showWholeTrace(); // a running display is never zoomed
            Redraw();
        }
    }
    Colours::setBackColour(StopTracecb, stop ? Colours::kGreen : Colours::kRed);
    StopTracecb->setText(stop ? QStringLiteral("START") : QStringLiteral("STOP"));
}

void GraphWin::StopTracecb_Click() {
    SetStopped(!m_recorder.trigger.DisplayStopped);
}

void GraphWin::DisplayClearcb_Click() {
    m_recorder.DisplayClear = !m_recorder.DisplayClear;
    Colours::setBackColour(DisplayClearcb, onOff(m_recorder.DisplayClear));
    DisplayClearcb->setText(m_recorder.DisplayClear ? QStringLiteral("On") : QStringLiteral("Off"));
    AutoScale(m_recorder.AutoScaleOn);
}

void GraphWin::AutoScalecb_Click() {
    m_recorder.AutoScaleOn = !m_recorder.AutoScaleOn;
    Colours::setBackColour(AutoScalecb, onOff(m_recorder.AutoScaleOn));
    AutoScale(m_recorder.AutoScaleOn);
}

void GraphWin::DefaultScalecb_Click() {
    DefaultScale();
}

GraphWin::~GraphWin() = default;

void GraphWin::resizeEvent(QResizeEvent* event) {
    HideOnCloseWindow::resizeEvent(event);
    Form_Resize();
}

void GraphWin::Form_Resize() {
    m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    const int menu = twips(m_menuBar->height());
    // The rule reckons with the outer height, title bar included, and the menu bar outside the client
    // area; where the decorations are thinner than it expects, the frame still ends inside the window.
    const int outerHeight = std::min(twips(frameGeometry().height()), twips(height()) - menu + 790);
    const TuningLayout::Sizes sizes = layoutSizes(twips(frameGeometry().width()), outerHeight);
    // Frames wrapped into two rows need more height for the plot to keep its own.
    setMinimumHeight(std::max(m_designedMinimumHeight, Twips::toPixels(TuningLayout::minimumHeight(sizes)) -
                                                           (frameGeometry().height() - height())));
    const TuningLayout::Placement p = TuningLayout::place(sizes);
    Graphfr->setGeometry(pixelRect(p.graphFrame.translated(0, menu)));
    Controlsfr->move(pixelRect(p.controls).topLeft());
    m_gainPanel->MemoryFr->move(pixelRect(p.memory).topLeft());
    m_gainPanel->Gainfr->move(pixelRect(p.gain).topLeft());
    FullWidthcb->move(pixelRect(p.fullWidth).topLeft());
    TracesLoadSavefr->move(pixelRect(p.loadSave).topLeft());
    // The left margin widens where the value labels need more than the designed 375 twips.
    const int widen = std::max(0, twips(Y1lb[0]->width()) + 40 - 500);
    QRect plot = p.plot;
    plot.setLeft(plot.left() + widen);
    plot.setWidth(std::max(1000, p.plot.width() - widen));
    const QSize before = Graphpb->size();
    Graphpb->setGeometry(pixelRect(plot));
    const QRect side = pixelRect(p.side);
    Figuresfr->setGeometry(side.left(), Graphpb->y(), side.width(), Graphpb->height());
    const int band = Graphpb->y();
    Cursorlb->setGeometry(Graphpb->x(), 0, Graphpb->width() / 2, band);
    RefLegendlb->setGeometry(Graphpb->x() + Graphpb->width() / 2, 0, Graphpb->width() / 2, band);
    if (Graphpb->size() == before)
        Redraw(); // a new size redraws through the surface's own resize
}

TuningLayout::Sizes GraphWin::layoutSizes(int outerWidth, int outerHeight) const {
    return {outerWidth,
            outerHeight,
            twipSize(Controlsfr),
            twipSize(m_gainPanel->MemoryFr),
            twipSize(m_gainPanel->Gainfr),
            twipSize(FullWidthcb),
            twipSize(TracesLoadSavefr),
            QSize(twips(Figuresfr->width()), twips(Figuresfr->minimumHeight())),
            twips(Cursorlb->fontMetrics().height() + 2)};
}

QSize GraphWin::smallestFrame() const {
    const int width = TuningLayout::minimumWidth(layoutSizes(0, 0));
    return {Twips::toPixels(width), Twips::toPixels(TuningLayout::minimumHeight(layoutSizes(width, 0)))};
}

void GraphWin::FullWidthcb_Click() {
    if (m_beforeFullWidth) {
        resize(m_beforeFullWidth->width(), height());
        move(m_beforeFullWidth->left(), pos().y());
        m_beforeFullWidth.reset();
        FullWidthcb->setText(QStringLiteral(">>"));
        return;
    }
    m_beforeFullWidth = QRect(pos(), size());
    // The frame, borders included, takes the screen's width.
    const QRect screen = Twips::toPixels(m_platform.screenArea());
    resize(screen.width() - (frameGeometry().width() - width()), height());
    // Its left edge stays where it is, unless the screen's width from there would reach beyond it.
    if (frameGeometry().right() > screen.right())
        move(screen.left(), pos().y());
    FullWidthcb->setText(QStringLiteral("<<"));
}

void GraphWin::PutXAxisMinMax(float min, float max) {
    m_figure.mapping.XMin = min;
    m_figure.mapping.XMax = max;
    m_zoom.setWhole(max);
    m_figure.zoomed = false;
}

void GraphWin::PutYAxisMinMax(float min, float max, int channel) {
    m_figure.range[static_cast<std::size_t>(channel)] = PlotScale::symmetricRange(min, max);
}

void GraphWin::InitGraphFull() {
    // A new trace is never shown zoomed.
    if (m_zoom.zoomed()) {
        m_zoom.reset();
        applyZoom();
    }
    prepareWholeSurface();
}

void GraphWin::InitGraphPartial() {
    if (m_zoom.zoomed()) {
        m_zoom.reset();
        applyZoom();
        Redraw(); // the circular display overwrites the whole picture, not the zoomed one
    }
    m_renderer->InitGraphPartial();
    m_renderer->LabelTimeAxis(Graphfr);
}

void GraphWin::prepareWholeSurface() {
    m_renderer->InitGraphFull();
    m_renderer->drawReference(m_figure.shown(m_recorder.store, false));
    m_renderer->LabelTimeAxis(Graphfr);
}

void GraphWin::DrawSegment(int x1, int x2, float y1, float y2, int channel) {
    m_renderer->DrawSegment(x1, x2, y1, y2, channel);
}

void GraphWin::erasePreviousTrace(int x1, int x2) {
    m_renderer->erasePreviousTrace(m_recorder.store, x1, x2);
}

void GraphWin::DrawCursor(int x) {
    m_renderer->DrawCursor(m_recorder.store, x);
}

void GraphWin::AutoScale(bool enabled) {
    if (enabled) {
        const SampleSpan span = m_figure.shown(m_recorder.store, m_recorder.trigger.TraceRunning);
        m_figure.autoScale(m_recorder.store, span);
        scaleForReference(span);
    }
    Redraw();
}

void GraphWin::scaleForReference(SampleSpan span) {
    if (m_reference)
        StepMarks::holdReference(m_figure, span, m_reference->rate, m_reference->error);
}

void GraphWin::Redraw() {
    prepareWholeSurface();
    const bool onlyRecorded = m_recorder.DisplayClear && m_recorder.trigger.TraceRunning;
    m_renderer->drawTrace(m_recorder.store, m_figure.shown(m_recorder.store, onlyRecorded));
    // The marks belong to the figures' trace: shown while it is the one in the store, and not in the
    // circular display, where the next sweep takes the picture away piece by piece.
    if (m_marksShown && m_lastTrace && !m_recorder.trigger.TraceRunning && m_recorder.DisplayClear)
        m_renderer->drawStrokes(StepMarks::strokes(m_lastTrace->figures, m_figure));
}

void GraphWin::Markscb_Click() {
    m_marksShown = !m_marksShown;
    Colours::setBackColour(Markscb, onOff(m_marksShown));
    Redraw();
}

void GraphWin::FitScalecb_Click() {
    // The time around the steps, where a trace at rest may be zoomed; then both axes over what is shown.
    if (m_lastTrace && !m_recorder.trigger.TraceRunning)
        if (const std::optional<SampleSpan> steps = StepMarks::aroundSteps(
                m_lastTrace->figures, static_cast<int>(m_lastTrace->error.size()) - 1)) {
            m_zoom.show(static_cast<float>(steps->first), static_cast<float>(steps->last));
            applyZoom();
        }
    const SampleSpan span = m_figure.shown(m_recorder.store, m_recorder.trigger.TraceRunning);
    m_figure.autoScale(m_recorder.store, span);
    scaleForReference(span);
    Redraw();
}

void GraphWin::DefaultScale() {
    m_figure.range = {PlotScale::defaultRange(0), PlotScale::defaultRange(1)};
    Redraw();
}

void GraphWin::ShowHslValid(bool valid) {
    if (valid == m_hslValidShown)
        return;
    m_hslValidShown = valid;
    Colours::setBackColour(HSLValid, valid ? Colours::kGreen : Colours::kRed);
}

void GraphWin::ShowSecondMotorButton(bool shown) {
    m_gainPanel->MotorSelcb[1]->setVisible(shown);
}

void GraphWin::PutSample(int motor, double rate, float error) {
    PutSample(motor, rate, error, false);
}

void GraphWin::PutSample(int motor, double rate, float error, bool tuningDrive) {
    const bool wasRunning = m_recorder.trigger.TraceRunning;
    m_recorder.PutSample(motor, rate, error, tuningDrive);
    ShowTrigger(); // a trace that has just ended greys "Single"
    if (wasRunning && !m_recorder.trigger.TraceRunning)
        traceCompleted();
    else if (!wasRunning && m_recorder.trigger.TraceRunning) {
        Cursorlb->clear();
        showFigures(); // they are the last trace's now
    }
}

void GraphWin::SetEnable(bool flag) {
    m_gainPanel->SetEnable(flag);
}

bool GraphWin::GoForUpdate() {
    return m_gainPanel->GoForUpdate();
}

bool GraphWin::GetDataModified() const {
    return m_gainPanel->GetDataModified();
}

void GraphWin::PutCommsJustWentBad() {
    m_gainPanel->PutCommsJustWentBad();
}

void GraphWin::mnuExit_Click() {
    m_configGains.RemoteQueryUnload();
}

void GraphWin::mnuClose_Click() {
    hide();
    if (m_mainWindow)
        m_mainWindow->activateWindow();
}

void GraphWin::closeEvent(QCloseEvent* event) {
    HideOnCloseWindow::closeEvent(event);
    if (!event->isAccepted() && m_mainWindow)
        m_mainWindow->activateWindow();
}

void GraphWin::LoadTuningFileOnInit(const QString& fileName) {
    TuningFileName = fileName;
    ReadTuningFile();
}

void GraphWin::ChooseAndLoadTuningFile() {
    m_tuningDialog.proposedName = TuningFileName;
    const std::optional<QString> chosen = m_platform.openFileDialog(m_tuningDialog);
    if (!chosen)
        return;
    TuningFileName = *chosen;
    if (!TuningFileName.isEmpty())
        ReadTuningFile();
}

void GraphWin::ChooseAndSaveTuningFile() {
    m_tuningDialog.proposedName = TuningFileName;
    const std::optional<QString> chosen = m_platform.saveFileDialog(m_tuningDialog);
    if (!chosen)
        return;
    TuningFileName = *chosen;
    if (!TuningFileName.isEmpty())
        WriteTuningFile();
}

void GraphWin::WriteTuningFile() {
    // Through a save file, so that a failed save leaves the previous run's file as it was.
    const Status saved = saveAtomically(TuningFileName, [this](QIODevice& file) {
        return TuningFile::write(file, m_recorder.store, m_gainPanel->workingGains(), m_recorder.sampleMs);
    });
    if (!saved.ok())
        reportFailure(m_platform, QStringLiteral("File Write"), QStringLiteral("Error writing trace file: "),
                      saved.error);
}

void GraphWin::ReadTuningFile() {
    QFile file(TuningFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFailure(m_platform, QStringLiteral("File Read"), QStringLiteral("Error opening config file: "),
                      file.errorString());
        return;
    }
    const Result<TuningFile::ReadOutcome> read = TuningFile::read(file, m_recorder.store);
    if (read.value.headerRead) {
        SetStopped(true);
        m_recorder.trigger.TraceRunning = false;
        m_recorder.store.ClearPreviousTrace();
    }
    if (!read.ok()) {
        if (read.value.headerRead)
            Redraw(); // stopped, showing what was read
        reportFailure(m_platform, QStringLiteral("File Read"), QStringLiteral("Error reading file: "),
                      read.error);
        return;
    }
    m_gainPanel->StoreMemoryValues(0, read.value.gains);
    m_recorder.sampleMs = read.value.sampleMs;
    m_lastTrace = ReferenceTrace::fromStore(m_recorder.store, read.value.samplesStored - 1, read.value.gains,
                                            stepSearch(std::nullopt));
    showFigures();
    AutoScale(true);
    m_gainPanel->UpdateGainIndicators();
}

StepResponse::Search GraphWin::stepSearch(std::optional<int>) const {
    return {m_recorder.step.threshold, m_recorder.sampleMs};
}

void GraphWin::traceCompleted() {
    const int stepAt = m_recorder.stepIndex();
    m_lastTrace =
        ReferenceTrace::fromStore(m_recorder.store, m_recorder.store.TraceLength, m_gainPanel->workingGains(),
                                  stepSearch(stepAt >= 0 ? std::optional<int>(stepAt) : std::nullopt));
    showFigures();
    if (m_marksShown && m_recorder.DisplayClear)
        m_renderer->drawStrokes(StepMarks::strokes(m_lastTrace->figures, m_figure));
}

QStringList GraphWin::figureLines() const {
    if (!m_lastTrace)
        return {};
    return m_reference ? StepFiguresText::linesBeside(m_lastTrace->figures, m_reference->figures)
                       : StepFiguresText::lines(m_lastTrace->figures);
}

void GraphWin::showFigures() {
    const auto samplesPerSecond = static_cast<float>(1000.0 / m_recorder.sampleMs);
    if (samplesPerSecond != m_figure.samplesPerSecond) {
        m_figure.samplesPerSecond = samplesPerSecond;
        m_renderer->LabelTimeAxis(Graphfr);
    }
    if (!m_lastTrace) {
        StepFigureslb->clear();
        return;
    }
    const bool nextRecording = m_recorder.trigger.TraceRunning && !m_recorder.trigger.DisplayStopped;
    StepFigureslb->setText(StepFiguresText::richText(
        StepFiguresText::compared(m_lastTrace->figures, m_reference ? &m_reference->figures : nullptr),
        StepFiguresText::heading(nextRecording)));
}

void GraphWin::showReference() {
    m_renderer->setReference(m_reference ? &*m_reference : nullptr);
    RefLegendlb->setText(m_reference ? PlotReadout::referenceLegend(m_reference->gains) : QString());
    showFigures();
    Redraw();
}

void GraphWin::StepTrigcb_Click() {
    m_recorder.step.enabled = !m_recorder.step.enabled;
    Colours::setBackColour(StepTrigcb, onOff(m_recorder.step.enabled));
}

void GraphWin::StepLeveltb_Click() {
    const float current = m_recorder.step.threshold;
    const QString answer =
        m_platform.inputBox(QStringLiteral("Enter the step threshold in degrees (0.05..180)"),
                            QStringLiteral("Step Trigger"), StepLevel::proposedText(current));
    m_recorder.step.threshold = StepLevel::entered(answer, current);
    StepLeveltb->setText(StepLevel::text(m_recorder.step.threshold));
}

void GraphWin::RefHoldcb_Click() {
    if (!m_lastTrace)
        return;
    m_reference = m_lastTrace;
    showReference();
}

void GraphWin::RefLoadcb_Click() {
    FileDialogRequest request = m_tuningDialog;
    request.proposedName = TuningFileName;
    const std::optional<QString> chosen = m_platform.openFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return;
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFailure(m_platform, QStringLiteral("File Read"), QStringLiteral("Error opening config file: "),
                      file.errorString());
        return;
    }
    Result<ReferenceTrace> read = ReferenceTrace::fromFile(file, stepSearch(std::nullopt));
    if (!read.ok()) {
        reportFailure(m_platform, QStringLiteral("File Read"), QStringLiteral("Error reading file: "),
                      read.error);
        return;
    }
    m_reference = std::move(read.value);
    showReference();
}

void GraphWin::RefClearcb_Click() {
    if (!m_reference)
        return;
    m_reference.reset();
    showReference();
}

bool GraphWin::traceAtRest() const {
    return m_recorder.trigger.DisplayStopped || !m_recorder.trigger.TraceRunning;
}

void GraphWin::applyZoom() {
    m_figure.mapping.XMin = m_zoom.first();
    m_figure.mapping.XMax = m_zoom.last();
    m_figure.zoomed = m_zoom.zoomed();
}

void GraphWin::showWholeTrace() {
    m_zoom.reset();
    applyZoom();
}

void GraphWin::ZoomResetcb_Click() {
    if (!m_zoom.zoomed())
        return;
    showWholeTrace();
    Redraw();
}

bool GraphWin::plotMouseEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!traceAtRest() || wheel->angleDelta().y() == 0)
            return true;
        const float at =
            ZoomWindow::sampleAt(static_cast<float>(twips(qRound(wheel->position().x()))), m_figure.mapping);
        // One notch of the wheel narrows the stretch shown by a fifth, or widens it back.
        const float notches = static_cast<float>(wheel->angleDelta().y()) / 120.0f;
        m_zoom.zoomAbout(at, std::pow(0.8f, notches));
        applyZoom();
        Redraw();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_dragFrom = static_cast<float>(twips(qRound(mouse->position().x())));
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_dragFrom.reset();
        return false;
    case QEvent::MouseButtonDblClick:
        m_dragFrom.reset();
        ZoomResetcb_Click();
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const auto at = static_cast<float>(twips(qRound(mouse->position().x())));
        if (m_dragFrom && (mouse->buttons() & Qt::LeftButton) && traceAtRest() && m_zoom.zoomed()) {
            // Dragged right, the trace follows the mouse: earlier samples come into view.
            const float perTwip =
                (m_figure.mapping.XMax - m_figure.mapping.XMin) / m_figure.mapping.PlotWidth;
            m_zoom.panBy((*m_dragFrom - at) * perTwip);
            m_dragFrom = at;
            applyZoom();
            Redraw();
        }
        showCursorAt(at);
        return false;
    }
    case QEvent::Leave:
        m_dragFrom.reset();
        return false;
    default:
        return false;
    }
}

void GraphWin::showCursorAt(float pxTwips) {
    if (!traceAtRest()) {
        Cursorlb->clear();
        return;
    }
    const int last = m_figure.shown(m_recorder.store, false).last;
    const int index = ZoomWindow::nearestSample(pxTwips, m_figure.mapping, last);
    Cursorlb->setText(PlotReadout::cursorText(m_recorder.store, index, m_figure.samplesPerSecond));
}

PlotPicture::Texts GraphWin::pictureTexts() const {
    return PlotPicture::texts(m_gainPanel->workingGains(),
                              m_reference ? std::optional<WorkingGains>(m_reference->gains) : std::nullopt,
                              figureLines());
}

QImage GraphWin::plotPicture() const {
    return composePlotPicture(Graphpb->picture(), m_figure, pictureTexts(), font());
}

QRect GraphWin::plotPictureArea() const {
    return ::plotPictureArea(Graphpb->picture(), pictureTexts(), font());
}

void GraphWin::SavePlotcb_Click() {
    const std::optional<QString> chosen = m_platform.saveFileDialog(m_pictureDialog);
    if (!chosen || chosen->isEmpty())
        return;
    m_pictureDialog.proposedName = *chosen;
    const QImage picture = plotPicture();
    const Status saved = saveAtomically(*chosen, [&picture](QIODevice& file) {
        Status written;
        if (!picture.save(&file, "PNG"))
            written.error = file.errorString().isEmpty() ? QStringLiteral("the picture could not be encoded")
                                                         : file.errorString();
        return written;
    });
    if (!saved.ok())
        reportFailure(m_platform, QStringLiteral("File Write"),
                      QStringLiteral("Error writing picture file: "), saved.error);
}

void GraphWin::mnuCopyPicture_Click() {
    QGuiApplication::clipboard()->setImage(plotPicture());
}
