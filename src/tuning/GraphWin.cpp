/*
 * Ties the tuning window together: it builds the plot, the gain panel and the helpers around them,
 * and passes clicks, keys and samples between them. Samples enter through PutSample into the
 * recorder, whose store, trigger and flags the drawing methods read. Changes of scale, trace
 * length or zoom end in Redraw, which works out the visible span and paints the surface from the
 * back forwards. Layout is reckoned in twips and applied to widgets in pixels. Tuning files
 * replace the recorded trace but hand their gains to a memory, not to the working set.
 */
#include "tuning/GraphWin.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/SaveFile.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotRenderer.h"
#include "tuning/ConfigGains.h"
#include "tuning/GainKeys.h"
#include "tuning/GainPanel.h"
#include "tuning/RunsBand.h"
#include "tuning/TuningFile.h"
#include "tuning/TuningInsight.h"
#include "tuning/TuningLayout.h"
#include "tuning/TuningRuns.h"
#include "tuning/TuningSubjectView.h"
#include "tuning/TuningWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>

using TuningWidgets::onOff;

namespace {

// Frame sizes and positions are calculated in twips while Qt widgets report pixels, so sizes read
// from a widget pass through here before they meet a layout constant.
int twips(int pixels) {
    return Twips::fromPixels(pixels);
}

// Converts the origin and the size separately; the right and bottom edges then follow from the
// rounded values.
QRect pixelRect(const QRect& twips) {
    return {Twips::toPixels(twips.x()), Twips::toPixels(twips.y()), Twips::toPixels(twips.width()),
            Twips::toPixels(twips.height())};
}

QSize twipSize(const QWidget* widget) {
    return {twips(widget->width()), twips(widget->height())};
}

} // namespace

// The order of construction matters: the renderer, the insight and the gain panel take widgets
// made by the build calls before them, and later helpers take references to earlier ones. Event
// connections come after all of these, and the initial display state last, because setting it
// already draws.
GraphWin::GraphWin(Platform& platform, ConfigGains& configGains, QWidget* parent)
    : HideOnCloseWindow(parent), m_platform(platform), m_configGains(configGains) {
    setObjectName(QStringLiteral("GraphWin"));
    setWindowTitle(QStringLiteral("Tuning Display"));
    buildMenus(this);
    buildPlotFrame(this);
    m_renderer = std::make_unique<PlotRenderer>(m_figure, *Graphpb, Y1lb, Y2lb);
    buildControls();
    m_insight = std::make_unique<TuningInsight>(platform, static_cast<TuningInsightHost&>(*this), m_recorder,
                                                m_figure, *m_renderer, *Graphpb, *this, Graphfr);
    m_gainPanel =
        std::make_unique<GainPanel>(platform, configGains, m_recorder.SelectedMotor, Graphfr, Motorfr);
    // Shares the motor buttons that the gain panel has just created, so the panel must exist
    // first.
    m_subject = std::make_unique<TuningSubjectView>(*this, *AxisRatelb, *AxisAnglelb,
                                                    m_recorder.SelectedMotor, m_gainPanel->MotorSelcb);
    buildDisplayFrame();
    // The frames of the bottom row keep the size their contents need; the resize rule only moves them.
    for (QWidget* frame : std::initializer_list<QWidget*>{
             Controlsfr, m_gainPanel->MemoryFr, m_gainPanel->Gainfr, TracesLoadSavefr, FullWidthcb}) {
        frame->adjustSize();
        frame->setFixedSize(frame->size());
    }
    // The callbacks read the insight and the recorder when they are called, so a step search uses
    // the threshold and sample time of that moment, not those of construction.
    m_runs = std::make_unique<TuningRuns>(
        platform, this, *Graphpb, *m_renderer, Graphfr, Y1lb, Y2lb,
        TuningRuns::Host{[this](const ReferenceTrace& trace) { m_insight->setReference(trace); },
                         [this] { Redraw(); },
                         [this] {
                             return StepResponse::Search{m_recorder.step.threshold, m_recorder.sampleMs};
                         }});
    // The insight is built before the runs, whose callbacks need it, so it receives them
    // afterwards.
    m_insight->setRuns(*m_runs);
    m_keys = std::make_unique<GainKeys>(*m_gainPanel);
    m_band = std::make_unique<RunsBand>(*this, *m_runs, *m_gainPanel);
    // Read after the loop above has fixed the frame's size. The sum is made in twips: the Gain
    // frame's height plus 2200, then back to pixels.
    m_designedMinimumHeight = Twips::toPixels(m_gainPanel->Gainfr->height() * Twips::kPerPixel + 2200);
    setMinimumHeight(m_designedMinimumHeight);
    // Wide enough for the whole row of frames below the plot, and the plot about twice their height.
    const int rowWidth = Controlsfr->width() + m_gainPanel->MemoryFr->width() + m_gainPanel->Gainfr->width() +
                         std::max(FullWidthcb->width(), TracesLoadSavefr->width()) +
                         Twips::toPixels(4 * 40 + 200);
    resize(std::max(Twips::toPixels(15000), rowWidth),
           Twips::toPixels(m_gainPanel->Gainfr->height() * Twips::kPerPixel + 5400));
    connect(Graphpb, &PlotCanvas::resized, this, &GraphWin::Redraw);
    // Must follow the creation of the controls, because the key filter is installed on the
    // children that exist at that moment.
    connectEvents();

    // The load sequence of the plot and the trigger: repeat mode, default scales, 10 s traces.
    PutYAxisMinMax(0, 100, 0);
    PutYAxisMinMax(0, 100, 1);
    PutXAxisMinMax(0, 100);
    m_figure.HorizontalDivisions = 10;
    m_figure.VerticalDivisions = 10;
    m_recorder.DisplayClear = false;
    // The handler toggles the flag, so clearing it first makes the window start with the option on
    // and the button reading "On".
    DisplayClearcb_Click();
    m_recorder.AutoScaleOn = false;
    for (QPushButton* button : {AutoScalecb, DefaultScalecb})
        Colours::setBackColour(button, Colours::kLightGrey);
    ResetTrigger();
    RepeatTrigcb_Click();
    DefaultScale();
    Trace10scb_Click();
    SetStopped(false);
    // The settings common to loading and saving; tuningFileDialog adds the file name for each
    // request.
    m_tuningDialog.filter = QStringLiteral("QMT Tuning Files (*.qtf)|*.qtf|All Files (*.*)|*.*");
    m_tuningDialog.filterIndex = 1;
    m_tuningDialog.defaultExtension = QStringLiteral("qtf");
    m_tuningDialog.overwritePrompt = true;
    m_tuningDialog.pathMustExist = true;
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
    connect(m_insight->RunsShowcb, &QPushButton::clicked, this, &GraphWin::RunsShowcb_Click);
    connect(mnuSavePicture, &QAction::triggered, m_insight.get(), &TuningInsight::SavePlotcb_Click);
    connect(mnuCopyPicture, &QAction::triggered, m_insight.get(), &TuningInsight::mnuCopyPicture_Click);
    // The window sees a key before its controls do: every control passes its key presses here first.
    installEventFilter(this);
    // The search includes nested children, so buttons inside the frames are covered too. A control
    // added after this call has to get the filter separately.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Qt offers an ignored key to the parent next, and the parent has this filter as well. Comparing
// with the focus widget makes one press act once: with a button focused, only the button's event
// reaches Form_KeyDown. If the focus is not on a child of this window, the window itself is the
// one that counts.
bool GraphWin::eventFilter(QObject* watched, QEvent* event) {
    // Seen once, at the control the key goes to first: a key that control leaves climbs to its parents.
    if (event->type() == QEvent::KeyPress) {
        QWidget* focus = QApplication::focusWidget();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == (focus && isAncestorOf(focus) ? focus : this))
            Form_KeyDown(key);
        if (GainKeys::steps(key))
            return true; // a key that steps a gain moves no focus
    }
    return HideOnCloseWindow::eventFilter(watched, event);
}

void GraphWin::Form_KeyDown(int key) {
    // The space bar toggles STOP/START whichever control has the focus; the key still reaches it.
    if (key == Qt::Key_Space)
        StopTracecb_Click();
    m_keys->press(key);
}

// Trace length and time axis are set from the same number, so a full trace spans the whole axis.
// Only the chosen button is lit: with chosen 1, the second turns on and the others off.
void GraphWin::selectDuration(std::size_t chosen, std::int16_t samples, float divisions) {
    m_recorder.store.TraceLength = samples;
    m_figure.VerticalDivisions = divisions;
    for (std::size_t k = 0; k < m_durationButtons.size(); ++k)
        Colours::setBackColour(m_durationButtons[k], onOff(k == chosen));
    PutXAxisMinMax(0, samples);
    Redraw();
}

// The gains go first because forgetting them returns the selected motor to the first, which the
// subject view then shows. DefaultScale comes last since it redraws, and by then the traces and
// old scale labels are gone.
void GraphWin::forgetTracesAndGains() {
    m_gainPanel->forgetGains();
    m_recorder.forgetTraces();
    m_insight->forgetTraces();
    m_figure.ScaleMax = {}; // no automatic rescale behind the labels
    m_subject->show();
    ShowTrigger();
    DefaultScale();
}

// Runs for every sample, so the buttons are recoloured only when a shown state differs from the
// one remembered here.
void GraphWin::ShowTrigger() {
    const TraceTrigger& t = m_recorder.trigger;
    if (t.singleShown() == m_singleShown && t.repeatShown() == m_repeatShown)
        return;
    m_singleShown = t.singleShown();
    m_repeatShown = t.repeatShown();
    Colours::setBackColour(NowTrigcb, onOff(m_singleShown));
    Colours::setBackColour(RepeatTrigcb, onOff(m_repeatShown));
}

// The trigger takes the new state first, as the test below reads it. Restarting in the middle of a
// trace drops cursor and zoom; without a running trace the zoom stays until a new trace prepares
// the surface. The button names what a click will do: a stopped display offers a green START.
void GraphWin::SetStopped(bool stop) {
    m_recorder.trigger.SetStopped(stop);
    if (!stop && m_recorder.trigger.TraceRunning) {
        m_insight->clearCursor();
        if (m_insight->unzoom()) // a running display is never zoomed
            Redraw();
    }
    Colours::setBackColour(StopTracecb, stop ? Colours::kGreen : Colours::kRed);
    StopTracecb->setText(stop ? QStringLiteral("START") : QStringLiteral("STOP"));
}

void GraphWin::DisplayClearcb_Click() {
    m_recorder.DisplayClear = !m_recorder.DisplayClear;
    Colours::setBackColour(DisplayClearcb, onOff(m_recorder.DisplayClear));
    DisplayClearcb->setText(m_recorder.DisplayClear ? QStringLiteral("On") : QStringLiteral("Off"));
    // Called even with automatic scaling off, because it redraws in either case and the flag just
    // changed decides which samples are shown.
    AutoScale(m_recorder.AutoScaleOn);
}

void GraphWin::AutoScalecb_Click() {
    m_recorder.AutoScaleOn = !m_recorder.AutoScaleOn;
    Colours::setBackColour(AutoScalecb, onOff(m_recorder.AutoScaleOn));
    AutoScale(m_recorder.AutoScaleOn);
}

// Defined here, where the types held by the unique pointers are complete, as deleting them
// requires.
GraphWin::~GraphWin() = default;

void GraphWin::resizeEvent(QResizeEvent* event) {
    HideOnCloseWindow::resizeEvent(event);
    Form_Resize();
}

// Places everything for the current window size. The frames go where TuningLayout puts them, then
// the plot gives up width on both sides to labels that need more room than designed.
void GraphWin::Form_Resize() {
    m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
    const int menu = twips(m_menuBar->height());
    // The rule reckons with the outer height, title bar included, and the menu bar outside the client
    // area; where the decorations are thinner than it expects, the frame still ends inside the window.
    const int below = m_band->height();
    // With a frame of 9600 twips, a client height of 9000 and a menu bar of 300, the second term
    // gives 9490 and wins. The runs band's height then comes off, so the layout ends above it.
    const int outerHeight =
        std::min(twips(frameGeometry().height()), twips(height()) - menu + 790) - twips(below);
    const TuningLayout::Sizes sizes = layoutSizes(twips(frameGeometry().width()), outerHeight);
    // Frames wrapped into two rows need more height for the plot to keep its own.
    setMinimumHeight(std::max(m_designedMinimumHeight, Twips::toPixels(TuningLayout::minimumHeight(sizes)) -
                                                           (frameGeometry().height() - height())) +
                     below);
    const TuningLayout::Placement p = TuningLayout::place(sizes);
    // The placement leaves the menu bar out of account, so the graph frame is shifted down by its
    // height.
    Graphfr->setGeometry(pixelRect(p.graphFrame.translated(0, menu)));
    m_band->place(Graphfr->geometry(), m_gainPanel->MemoryFr->x(), width());
    Controlsfr->move(pixelRect(p.controls).topLeft());
    m_gainPanel->MemoryFr->move(pixelRect(p.memory).topLeft());
    m_gainPanel->Gainfr->move(pixelRect(p.gain).topLeft());
    FullWidthcb->move(pixelRect(p.fullWidth).topLeft());
    TracesLoadSavefr->move(pixelRect(p.loadSave).topLeft());
    // The left margin widens where the value labels need more than the designed 375 twips.
    const int widen = std::max(0, twips(Y1lb[0]->width()) + 40 - 500);
    // And the right one, so that the column beside the plot starts right of the error's labels.
    int errorLabels = 0;
    for (const QLabel* label : Y2lb)
        errorLabels = std::max(errorLabels, twips(label->width()));
    const int widenRight = std::max(0, errorLabels + 40 - 500);
    QRect plot = p.plot;
    plot.setLeft(plot.left() + widen);
    // Moving the left edge keeps the right one, and the new width then trims the right by
    // widenRight. A plot at 500, 8000 wide, with 200 and 100 to give up, becomes 700 and 7700
    // wide. The width never falls below 1000 twips.
    plot.setWidth(std::max(1000, p.plot.width() - widen - widenRight));
    const QRect before = Graphpb->geometry();
    Graphpb->setGeometry(pixelRect(plot));
    // Normally the two terms cancel and the side column stays put. When the 1000 twip floor holds,
    // the column moves by what the plot could not give up: a width of 1200 less 200 and 100 would
    // be 900, so it shifts by 100.
    m_insight->place(pixelRect(p.side.translated(plot.right() - p.plot.right() + widenRight, 0)));
    // Moved, the plot is drawn again for the labels beside it; a new size redraws through the surface's
    // own resize; where it stands as it stood, what it shows is still true.
    if (Graphpb->size() == before.size() && Graphpb->pos() != before.topLeft())
        Redraw();
}

// The figures frame counts with its minimum height, not its present one, so having been stretched
// earlier does not raise the height the layout asks for.
TuningLayout::Sizes GraphWin::layoutSizes(int outerWidth, int outerHeight) const {
    return {outerWidth,
            outerHeight,
            twipSize(Controlsfr),
            twipSize(m_gainPanel->MemoryFr),
            twipSize(m_gainPanel->Gainfr),
            twipSize(FullWidthcb),
            twipSize(TracesLoadSavefr),
            QSize(twips(m_insight->Figuresfr->width()), twips(m_insight->Figuresfr->minimumHeight())),
            twips(m_insight->Cursorlb->fontMetrics().height() + 2)};
}

// The height is worked out at the smallest width, since a narrow window may wrap the bottom frames
// into two rows and need more of it.
QSize GraphWin::smallestFrame() const {
    const int width = TuningLayout::minimumWidth(layoutSizes(0, 0));
    return {Twips::toPixels(width), smallestHeightAt(Twips::toPixels(width))};
}

int GraphWin::smallestHeightAt(int frameWidth) const {
    // The band's height is already in pixels, so it is added after the conversion.
    return Twips::toPixels(TuningLayout::minimumHeight(layoutSizes(twips(frameWidth), 0))) + m_band->height();
}

void GraphWin::RunsShowcb_Click() {
    // Showing or hiding the band changes the height left for the layout, so the callback places
    // everything again.
    m_band->toggle(*m_insight->RunsShowcb, Twips::toPixels(m_platform.screenArea()),
                   [this] { Form_Resize(); });
}

// Toggles between the screen's width and the earlier one; a stored rectangle means the window is
// wide now. Going back restores only width and left edge, so a height or vertical position changed
// meanwhile is kept.
void GraphWin::FullWidthcb_Click() {
    if (m_beforeFullWidth) {
        resize(m_beforeFullWidth->width(), height());
        move(m_beforeFullWidth->left(), pos().y());
        m_beforeFullWidth.reset();
        FullWidthcb->setText(QStringLiteral(">>"));
        return;
    }
    // Frame position and client size are stored together because move() and resize() take exactly
    // these.
    m_beforeFullWidth = QRect(pos(), size());
    // The frame, borders included, takes the screen's width.
    const QRect screen = Twips::toPixels(m_platform.screenArea());
    // resize() sets the client width, so the borders are taken off: a screen of 1920 with a frame
    // of 1016 around a client of 1000 gives 1904.
    resize(screen.width() - (frameGeometry().width() - width()), height());
    // Its left edge stays where it is, unless the screen's width from there would reach beyond it.
    if (frameGeometry().right() > screen.right())
        move(screen.left(), pos().y());
    FullWidthcb->setText(QStringLiteral("<<"));
}

void GraphWin::PutXAxisMinMax(float min, float max) {
    m_figure.mapping.XMin = min;
    m_figure.mapping.XMax = max;
    m_insight->setWhole(max);
}

void GraphWin::PutYAxisMinMax(float min, float max, int channel) {
    // The channel is used directly as an index into the two ranges, so it must be 0 or 1.
    m_figure.range[static_cast<std::size_t>(channel)] = PlotScale::symmetricRange(min, max);
}

// The result of unzoom is not needed here, since the whole surface is prepared again anyway.
void GraphWin::InitGraphFull() {
    m_insight->unzoom(); // a new trace is never shown zoomed
    prepareWholeSurface();
}

// Unlike a full start, this keeps the picture on the surface, so a zoomed one must first be
// replaced by the whole one.
void GraphWin::InitGraphPartial() {
    if (m_insight->unzoom())
        Redraw(); // the circular display overwrites the whole picture, not the zoomed one
    m_renderer->InitGraphPartial();
    m_renderer->LabelTimeAxis(Graphfr);
}

// The reference goes on right after the background, so the trace drawn later lies over it. It gets
// the span not limited to what the running trace has recorded, and so is there from the start.
void GraphWin::prepareWholeSurface() {
    m_renderer->InitGraphFull();
    m_renderer->drawReference(m_figure.shown(m_recorder.store, false));
    m_renderer->LabelTimeAxis(Graphfr);
}

void GraphWin::erasePreviousTrace(int x1, int x2) {
    m_renderer->erasePreviousTrace(m_recorder.store, x1, x2);
}

void GraphWin::DrawCursor(int x) {
    m_renderer->DrawCursor(m_recorder.store, x);
}

// With scaling off this is a plain redraw. Otherwise the ranges are fitted to the trace first and
// the insight then adjusts them for the reference, both over the same span.
void GraphWin::AutoScale(bool enabled) {
    if (enabled) {
        const SampleSpan span = m_figure.shown(m_recorder.store, m_recorder.trigger.TraceRunning);
        m_figure.autoScale(m_recorder.store, span);
        m_insight->scaleForReference(span);
    }
    Redraw();
}

void GraphWin::Redraw() {
    // While a trace runs with clearing on, only its own samples may show; with clearing off, the
    // older ones stay visible until they are overwritten.
    const bool onlyRecorded = m_recorder.DisplayClear && m_recorder.trigger.TraceRunning;
    const SampleSpan span = m_figure.shown(m_recorder.store, onlyRecorded);
    // A true result means the spectrum has taken the surface, and drawing the trace would cover
    // it.
    if (m_runs->drawSpectrumOf(m_recorder.store, span))
        return;
    prepareWholeSurface();
    m_renderer->drawTrace(m_recorder.store, span);
    // Marks come last so that they lie on top of the trace.
    m_insight->drawMarks();
}

// Leaves the AutoScaleOn flag alone, so a later automatic rescale may replace these ranges.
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

// Compares the trigger before and after the sample to find the moment a trace ends or starts. A
// sample that leaves TraceRunning unchanged tells the insight nothing.
void GraphWin::PutSample(int motor, double rate, float error, bool tuningDrive) {
    const bool wasRunning = m_recorder.trigger.TraceRunning;
    m_recorder.PutSample(motor, rate, error, tuningDrive);
    ShowTrigger(); // a trace that has just ended greys "Single"
    if (wasRunning && !m_recorder.trigger.TraceRunning)
        m_insight->traceCompleted();
    else if (!wasRunning && m_recorder.trigger.TraceRunning)
        m_insight->traceStarted();
}

void GraphWin::mnuClose_Click() {
    hide();
    if (m_mainWindow)
        m_mainWindow->activateWindow();
}

void GraphWin::closeEvent(QCloseEvent* event) {
    HideOnCloseWindow::closeEvent(event);
    // The base class decides what a close request does; the main window comes forward only if the
    // event was left unaccepted.
    if (!event->isAccepted() && m_mainWindow)
        m_mainWindow->activateWindow();
}

// A cancelled dialog keeps the previous name, so the next dialog still proposes it. The chosen
// name is stored before reading and stays even if the read fails.
void GraphWin::ChooseAndLoadTuningFile() {
    const std::optional<QString> chosen = m_platform.openFileDialog(tuningFileDialog());
    if (!chosen)
        return;
    TuningFileName = *chosen;
    if (!TuningFileName.isEmpty())
        ReadTuningFile();
}

void GraphWin::ChooseAndSaveTuningFile() {
    const std::optional<QString> chosen = m_platform.saveFileDialog(tuningFileDialog());
    if (!chosen)
        return;
    TuningFileName = *chosen;
    if (!TuningFileName.isEmpty())
        WriteTuningFile();
}

void GraphWin::WriteTuningFile() {
    // Through a save file, so that a failed save leaves the previous run's file as it was.
    const Status saved = saveAtomically(TuningFileName, [this](QIODevice& file) {
        // Saves the working gains shown in the panel, whether or not live use is on.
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
    // Reads straight into the recorder's store, so even a failed read can have changed the trace.
    // headerRead tells the two failures apart: without a header the display carries on as it was,
    // with one it has to stop.
    const Result<TuningFile::ReadOutcome> read = TuningFile::read(file, m_recorder.store);
    if (read.value.headerRead) {
        // Recording must end here, or new samples would be written among the loaded ones.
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
    // Reached only after a complete read, so a broken file leaves the memories and the sample time
    // untouched. The gains go to the first memory and must be recalled from there to become the
    // working set.
    m_gainPanel->StoreMemoryValues(0, read.value.gains);
    m_recorder.sampleMs = read.value.sampleMs;
    // Passes the index of the last sample, not the count: 1000 stored samples give 999.
    m_insight->traceLoaded(read.value.samplesStored - 1, read.value.gains, TuningFileName);
    // Fits the scale to the loaded trace once, whatever the button says, without changing the
    // AutoScaleOn flag.
    AutoScale(true);
    m_gainPanel->UpdateGainIndicators();
}

FileDialogRequest GraphWin::tuningFileDialog() const {
    // Works on a copy, so the shared settings stay free of any file name.
    FileDialogRequest request = m_tuningDialog;
    request.proposedName = TuningFileName;
    return request;
}
