#include "tuning/GraphWin.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Failure.h"
#include "platform/Platform.h"
#include "platform/SaveFile.h"
#include "platform/Twips.h"
#include "tuning/ConfigGains.h"
#include "tuning/GainPanel.h"
#include "tuning/PlotCanvas.h"
#include "tuning/PlotRenderer.h"
#include "tuning/TuningFile.h"
#include "tuning/TuningLayout.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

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
    setMinimumHeight(Twips::toPixels(m_gainPanel->Gainfr->height() * Twips::kPerPixel + 2200));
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
    scale->layout()->addWidget(AutoScalecb);
    scale->layout()->addWidget(DefaultScalecb);

    AxisRatelb = named(new QLabel(QStringLiteral("Axis Rate"), Controlsfr), QStringLiteral("AxisRatelb"));
    AxisAnglelb = named(new QLabel(QStringLiteral("Axis Error"), Controlsfr), QStringLiteral("AxisAnglelb"));
    Colours::setCaptionColour(AxisRatelb, PlotRenderer::colour(PlotInk::Rate));
    Colours::setCaptionColour(AxisAnglelb, PlotRenderer::colour(PlotInk::Error));
    auto* legend = new QVBoxLayout;
    legend->addWidget(AxisRatelb);
    legend->addWidget(AxisAnglelb);

    controls->addWidget(StopTracecb, 0, 0);
    controls->addWidget(HSLfr, 0, 1);
    controls->addWidget(clear, 0, 2);
    controls->addWidget(duration, 0, 3, 1, 2);
    controls->addWidget(trigger, 1, 0, 1, 2);
    controls->addWidget(Motorfr, 1, 2);
    controls->addWidget(scale, 1, 3);
    controls->addLayout(legend, 1, 4);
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
    // The window sees a key before its controls do: every control passes its key presses here first.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool GraphWin::eventFilter(QObject* watched, QEvent* event) {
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
    const TuningLayout::Placement p = TuningLayout::place(
        {twips(frameGeometry().width()), outerHeight, twipSize(Controlsfr), twipSize(m_gainPanel->MemoryFr),
         twipSize(m_gainPanel->Gainfr), twipSize(FullWidthcb), twipSize(TracesLoadSavefr)});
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
    if (Graphpb->size() == before)
        Redraw(); // a new size redraws through the surface's own resize
}

void GraphWin::FullWidthcb_Click() {
    const int decoration = frameGeometry().width() - width();
    resize(Twips::toPixels(m_platform.screenSize().width()) - decoration, height());
}

void GraphWin::PutXAxisMinMax(float min, float max) {
    m_figure.mapping.XMin = min;
    m_figure.mapping.XMax = max;
}

void GraphWin::PutYAxisMinMax(float min, float max, int channel) {
    m_figure.range[static_cast<std::size_t>(channel)] = PlotScale::symmetricRange(min, max);
}

void GraphWin::InitGraphFull() {
    m_renderer->InitGraphFull();
}

void GraphWin::InitGraphPartial() {
    m_renderer->InitGraphPartial();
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
    if (enabled)
        m_figure.autoScale(m_recorder.store,
                           m_figure.shown(m_recorder.store, m_recorder.trigger.TraceRunning));
    Redraw();
}

void GraphWin::Redraw() {
    InitGraphFull();
    const bool onlyRecorded = m_recorder.DisplayClear && m_recorder.trigger.TraceRunning;
    m_renderer->drawTrace(m_recorder.store, m_figure.shown(m_recorder.store, onlyRecorded));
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
    m_recorder.PutSample(motor, rate, error);
    ShowTrigger(); // a trace that has just ended greys "Single"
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
        return TuningFile::write(file, m_recorder.store, m_gainPanel->workingGains());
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
    AutoScale(true);
    m_gainPanel->UpdateGainIndicators();
}
