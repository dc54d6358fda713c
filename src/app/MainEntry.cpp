/*
 * Builds the program's windows and panels around one shared state, and keeps the panels, the
 * tuning graph and the log in step with the telemetry that arrives. Telemetry is decoded into the
 * current values first; display, graph samples and log line are then taken from there. Early
 * messages also ask the driver for its configuration and swap the start-up windows for the working
 * ones. Construction order matters, since windows and panels are handed references to one another
 * and the link calls back into them. Quit requests from this and the other windows pass the same
 * question about unsaved data before anything is closed.
 */
#include "app/MainEntry.h"

#include "app/MainScrollArea.h"
#include "app/MainWindowSize.h"
#include "app/QuitQuestion.h"
#include "app/StartupFile.h"
#include "app/WindowArranger.h"
#include "app/frmAbout.h"
#include "link/CommsLink.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetryLogLine.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "platform/Platform.h"
#include "telemetry/TelemetryDecoder.h"
#include "tuning/GraphWin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

// Everything a callback touches has to exist before that callback can run: the telemetry handlers
// use the panels, the size helper and the arranger without testing them for null.
MainEntry::MainEntry(Platform& platform, SerialPort& port, PortTable portTable)
    : m_platform(platform), m_commsQualityTmr(500) {
    setObjectName(QStringLiteral("MainEntry"));
    setWindowTitle(QStringLiteral("HOVRAN Brushless Motor Driver"));

    // The other windows, in the order their start-up depends on.
    m_pupWait = std::make_unique<PUPWait>();
    m_commsLink = std::make_unique<CommsLink>(platform, port, std::move(portTable));
    m_commsLink->setMessageSink(this);
    m_telemetrySetup = std::make_unique<TelemetrySetup>(platform, *this);
    // Called for its effect alone: it creates the debug window, which Form_Load then hides.
    debugDisp();
    m_graphWin = std::make_unique<GraphWin>(platform, *this);
    m_graphWin->setMainWindow(this);
    m_commsLink->setCommsLossListener(m_graphWin.get());
    m_pupWait->attach(*this, *m_commsLink, platform);

    auto* central = new QWidget;
    auto* scrollArea = new MainScrollArea(
        central,
        [this] {
            // The scroll area is built before the size helper, which needs a reference to it, so a
            // content change reported in between finds no helper yet.
            if (m_size)
                m_size->contentChanged();
        },
        this);
    setCentralWidget(scrollArea);
    m_size = std::make_unique<MainWindowSize>(*this, *scrollArea, kTwoMotorWidth);
    createPanels(platform, central);
    // Comes after createPanels, because an opened port or stale telemetry is passed straight on to
    // the panels.
    m_commsLink->setLinkStateListener(this);
    buildWindow(central);
    buildMenus();
    connectEvents();
    // The designed size, so that placing the window at start-up reckons with its real height.
    resize(m_size->designedWidth(), sizeHint().height());
    // The arranger gets functions instead of numbers, so that it reads the heights and widths as
    // they are when it places a window, not as they were here.
    m_arranger = std::make_unique<WindowArranger>(
        platform,
        WindowArranger::Windows{
            m_pupWait.get(), m_commsLink.get(), m_graphWin.get(), m_telemetrySetup.get(), this,
            [this] { return m_size->wholeHeight(); }, [this](int height) { m_size->fitHeight(height); },
            [this] { return m_size->designedWidth(); }, [this] { return m_size->narrowestWidth(); },
            [this](int width) { m_size->fitWidth(width); }});
    // Started once the label it writes to exists and connectEvents has given it its tick.
    m_commsQualityTmr.setEnabled(true);
    m_commsLink->Form_Load();
    Form_Load();
}

// Defined here and not in the header, where several of the owned windows are only declared: a
// unique_ptr needs the complete type to delete its object.
MainEntry::~MainEntry() = default;

// Creates the window on first use and again after it was closed. The close box empties the
// pointer, so a reference kept from an earlier call would dangle, and code that must not create
// the window tests m_debugDisp instead.
DebugDisp& MainEntry::debugDisp() {
    if (!m_debugDisp) {
        // Its close box discards it; it goes once its close has run.
        m_debugDisp = std::make_unique<DebugDisp>([this] { m_debugDisp.release()->deleteLater(); });
    }
    return *m_debugDisp;
}

void MainEntry::createPanels(Platform& platform, QWidget* central) {
    m_configPanel = std::make_unique<ConfigPanel>(m_state, platform, *this, central);
    m_currentValuesPanel =
        std::make_unique<CurrentValuesPanel>(m_state.currentValues, platform, *this, central);
    m_connectionPanel =
        std::make_unique<ConnectionPanel>(m_state, platform, *m_commsLink, *m_commsLink, *this, central);
    m_testPanel = std::make_unique<TestPanel>(m_state, platform, *m_commsLink, *this, central);
    m_configTransfer = std::make_unique<ConfigTransfer>(m_state, *m_commsLink, *this);
    // Values of other panels that sit in the motor configuration frames.
    for (int m = 0; m < 2; ++m) {
        // These widgets belong to panels made just above, so this loop has to follow all of them.
        m_configPanel->placeInGainSettings(m, m_currentValuesPanel->extGainValue(m));
        m_configPanel->placeInMotorTest(m, m_testPanel->motorTestButtons(m));
    }
}

// Takes the frames from the panels and lays them out in a grid of two columns, one for each motor;
// createPanels must have run.
void MainEntry::buildWindow(QWidget* central) {
    VersionFr = named(new QGroupBox(QStringLiteral("Version"), central), QStringLiteral("VersionFr"));
    Versiontb = named(new QLabel(QStringLiteral("-"), VersionFr), QStringLiteral("Versiontb"));
    (new QVBoxLayout(VersionFr))->addWidget(Versiontb);
    CommsQualitylb = named(new QLabel(QStringLiteral(" "), central), QStringLiteral("CommsQualitylb"));

    // Everything but the second motor sits in the left column, so that the one-motor width shows it all;
    // the rows above and below the motors may also use the right one's width.
    auto* layout = new QGridLayout(central);
    // Puts widgets side by side in a line that spans both grid columns; the stretch at its end
    // keeps them to the left.
    const auto row = [layout](int r, std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        layout->addLayout(line, r, 0, 1, 2);
    };
    row(0, {m_configPanel->configFrame(), m_connectionPanel->targetFrame()});
    row(1, {VersionFr, m_currentValuesPanel->voltageFrame(), m_currentValuesPanel->buttonFrame(),
            CommsQualitylb});
    layout->addWidget(m_connectionPanel->navrixConnectFrame(), 2, 0, 1, 2, Qt::AlignLeft);
    for (int m = 0; m < 2; ++m) {
        layout->addWidget(m_configPanel->motorConfigFrame(m), 3, m);
        layout->addWidget(m_currentValuesPanel->motorValuesFrame(m), 4, m);
    }
    row(5, {m_testPanel->testModeFrame(), m_configPanel->debugIDFrame()});
    // Row 6 holds nothing and takes the spare height, so that the frames above stay together at
    // the top when the window grows.
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // Has to be last, as it reaches just those layouts that already hang below the central widget.
    compactLayouts(central);
}

// Tight margins and spacing everywhere, so that the whole window fits a laptop screen's height.
void MainEntry::compactLayouts(QWidget* central) {
    for (QLayout* layout : central->findChildren<QLayout*>()) {
        // A layout nested in another reports zero margins unless they are set, so the lines made
        // by buildWindow are passed over here too and keep their spacing.
        if (layout->contentsMargins().isNull())
            continue; // a value under its caption is as tight as it gets
        layout->setContentsMargins(4, 1, 4, 3);
        layout->setSpacing(2);
    }
}

// The actions are kept in members for connectEvents, which must therefore run afterwards; before
// this they are null.
void MainEntry::buildMenus() {
    const auto menu = [this](const QString& caption, const QString& name) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    const auto item = [](QMenu* m, const QString& caption, const QString& name) {
        QAction* action = m->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    QMenu* file = menu(QStringLiteral("&File"), QStringLiteral("mnuFile"));
    mnuLoad = item(file, QStringLiteral("Load Config"), QStringLiteral("mnuLoad"));
    mnuSave = item(file, QStringLiteral("Save Config"), QStringLiteral("mnuSave"));
    mnuExit = item(file, QStringLiteral("&Exit"), QStringLiteral("mnuExit"));
    QMenu* window = menu(QStringLiteral("&Window"), QStringLiteral("mnuWindow"));
    mnuGraphicalTuning =
        item(window, QStringLiteral("Graphical Tuning"), QStringLiteral("mnuGraphicalTuning"));
    mnuDataLogging = item(window, QStringLiteral("Data &Logging"), QStringLiteral("mnuDataLogging"));
    mnuCommsLink = item(window, QStringLiteral("&Comms Link"), QStringLiteral("mnuCommsLink"));
    QMenu* help = menu(QStringLiteral("Help"), QStringLiteral("mnuHelp"));
    mnuAbout = item(help, QStringLiteral("About ..."), QStringLiteral("mnuAbout"));
}

void MainEntry::connectEvents() {
    m_commsQualityTmr.setTick([this] { CommsQualityTmr_Timer(); });
    connect(mnuLoad, &QAction::triggered, this, [this] { m_configPanel->LoadConfigWithDialog(); });
    connect(mnuSave, &QAction::triggered, this, [this] { m_configPanel->SaveConfigWithDialog(); });
    connect(mnuExit, &QAction::triggered, this, [this] {
        // The answer is dropped on purpose: unlike a close event, a menu choice has nothing to
        // call off, so a refused quit simply leaves the window open.
        bool cancel = false;
        Form_QueryUnload(cancel, 0);
    });
    connect(mnuGraphicalTuning, &QAction::triggered, this, [this] {
        m_graphWin->show();
        m_graphWin->raise();
        m_graphWin->activateWindow();
    });
    connect(mnuDataLogging, &QAction::triggered, this, [this] { m_telemetrySetup->show(); });
    connect(mnuCommsLink, &QAction::triggered, this, [this] {
        m_commsLink->show();
        m_commsLink->raise();
    });
    connect(mnuAbout, &QAction::triggered, this, &MainEntry::showAbout);
}

// Sets the start-up scene: wait window and link window visible, the working windows hidden until
// SetDisplayVisible. A file named on the command line is loaded towards the end, because the
// start-up values set before it would otherwise overwrite what it brought.
void MainEntry::Form_Load() {
    // Placed before they are shown, so that the window manager puts their frames there from the first.
    m_arranger->placeWaitWindows();
    m_pupWait->show();
    m_graphWin->hide();
    m_telemetrySetup->hide();
    hide();
    m_commsLink->show();

    // While this is false, the telemetry handlers look for the moment to bring up the working
    // windows.
    m_state.DisplayShown = false;
    debugDisp().hide();
    m_configPanel->ShowDebugIDFrame(false);
    m_state.currentValues.HslValid = false;

    m_configPanel->setStartupValues();
    m_state.TestRate = 8.0f;
    m_state.TestPower = 30.0;
    m_state.GainsHaveBeenLoaded = false;

    m_arranger->arrangeWorkingWindows();

    const QString fileName = startupFileName(m_platform.commandLine());
    // The ending decides what the file is: qmt goes to the configuration, qtf to the tuning
    // window. The comparison is case-sensitive, and an empty name matches neither.
    if (fileName.endsWith(QLatin1String("qmt")))
        StartLoadOnInit(fileName);
    // ShowVersion writes only on a difference from these, so the first version other than 0.00
    // replaces the dash.
    m_state.FirmwareMinor = 0;
    m_state.FirmwareMajor = 0;
    ShowConnectedAxis(ConnectionPanel::kDirectLink);
    if (fileName.endsWith(QLatin1String("qtf")))
        m_graphWin->LoadTuningFileOnInit(fileName);
}

void MainEntry::CommsQualityTmr_Timer() {
    CommsQualitylb->setText(m_quality.tick());
}

// Handles telemetry from a directly connected driver. The order counts: the layout leaves
// single-motor mode first, then the message is decoded, and only the decoded hardware flags tell
// whether the second motor is shown.
void MainEntry::PutCyclicMsg(const MessageBuffer& buffer) {
    ShowTelemetryStale(false);
    SetSingleMotorLayout(false);
    ShowConnectedAxis(ConnectionPanel::kDirectLink);
    TelemetryDecoder::decodeDirect(buffer, m_state.currentValues);
    ShowSecondMotor(!TelemetryDecoder::secondMotorHidden(m_state.currentValues.HardwareFlags));
    // The debug section is unpacked just for a visible window. The pointer is tested directly,
    // since debugDisp() would bring a closed window back into being with every message.
    if (m_debugDisp && m_debugDisp->isVisible()) {
        const auto d = TelemetryDecoder::debugSection(buffer);
        m_debugDisp->PutDebugData(d[0], d[1], d[2], d[3], d[4], d[5], d[6]);
    }
    const auto version = TelemetryDecoder::firmwareVersion(buffer);
    ShowVersion(version.minor, version.major);
    for (int m = 0; m < 2; ++m) {
        // Samples of both motors go to the graph, even when the flags hide the second one.
        const MotorTelemetryRecord& motor = m_state.currentValues.MotorTelemetry[static_cast<std::size_t>(m)];
        m_graphWin->PutSample(m, motor.AxisRate, motor.AxisError,
                              m_state.currentValues.TuningActive[static_cast<std::size_t>(m)]);
    }
    ShowCurrentValues();
    LogTelemetryLine();
    // Asked on every message until a memory response has been unpacked.
    if (!m_state.GainsHaveBeenLoaded)
        RequestConfigRead();
    // The panels already carry this message's values when the windows first appear.
    if (!m_state.DisplayShown) {
        SetDisplayVisible();
        m_connectionPanel->ShowNavrixConnect(false);
    }
}

// Handles telemetry relayed for one axis. Whichever axis it is, its values are read from motor
// slot 0, so the graph and the log find a relayed axis 2 in the same place as the first motor of a
// direct link.
void MainEntry::PutCyclicNavrixMsg(const MessageBuffer& buffer) {
    // An axis the Navrix cannot have: the dispatcher has counted the frame, the decoder leaves it.
    const std::optional<int> axis = TelemetryDecoder::relayedAxis(buffer);
    if (!axis)
        return;
    ShowTelemetryStale(false);
    SetSingleMotorLayout(true);
    ShowConnectedAxis(*axis);
    TelemetryDecoder::decodeRelayed(buffer, *axis, m_state.currentValues);
    const MotorTelemetryRecord& motor = m_state.currentValues.MotorTelemetry[0];
    m_graphWin->PutSample(0, motor.AxisRate, motor.AxisError, m_state.currentValues.TuningActive[0]);
    ShowCurrentValues();
    LogTelemetryLine();
    // Asked once from here: a change of axis does not repeat it. Only the answer (or a backup file) loads
    // the gains: a motor chosen before it would take the start-up defaults, whose G of 0 sent live leaves
    // the motor limp.
    if (!m_state.GainsHaveBeenLoaded && !m_relayedReadAsked) {
        RequestConfigRead();
        // Stays set until forgetDriver clears it, which allows one new request for the next
        // driver.
        m_relayedReadAsked = true;
    }
    // A relayed message can arrive while no axis is valid; the wait window then stays up, though
    // the configuration may already have been requested.
    const auto& valid = m_state.currentValues.HslAxisValid;
    if (!m_state.DisplayShown && (valid[0] || valid[1] || valid[2]))
        SetDisplayVisible();
}

// Redraws from the shared current values alone, so it can be called at any time after
// construction, with or without a new message.
void MainEntry::ShowCurrentValues() {
    const CurrentValues& values = m_state.currentValues;
    m_currentValuesPanel->ShowMotorValues(0);
    m_currentValuesPanel->ShowMotorValues(1);
    m_testPanel->ShowTuningActive(values.TuningActive);
    m_currentValuesPanel->ShowModuleValues();
    m_graphWin->ShowHslValid(values.HslValid);
    m_connectionPanel->ShowHslAxisValid(values.HslAxisValid);
    ShowDebugID();
}

void MainEntry::ShowTelemetryStale(bool stale) {
    // Every telemetry message calls this with false, so the recolouring is done only when the
    // state really changes.
    if (stale == m_telemetryStale)
        return;
    m_telemetryStale = stale;
    m_currentValuesPanel->ShowStale(stale);
    m_connectionPanel->ShowStale(stale);
    m_testPanel->ShowStale(stale);
    Colours::setStale(m_graphWin->HSLValid, stale);
}

void MainEntry::ShowVersion(int minor, int major) {
    if (minor == m_state.FirmwareMinor && major == m_state.FirmwareMajor)
        return;
    m_state.FirmwareMinor = minor;
    m_state.FirmwareMajor = major;
    // The minor number is padded to two digits: major 1 with minor 5 reads 1.05, distinct from
    // 1.50.
    Versiontb->setText(NumberFormat::format(major, QStringLiteral("0")) + QLatin1Char('.') +
                       NumberFormat::format(minor, QStringLiteral("00")));
}

// Acts only when the kind of link changes, by comparing with the ViaNavrix flag left by the
// previous call. Repeated relayed messages therefore do not set the width again.
void MainEntry::SetSingleMotorLayout(bool single) {
    if (single && !m_state.ViaNavrix) {
        m_graphWin->ShowSecondMotorButton(false);
        m_configPanel->ShowSecondMotor(false);
        m_currentValuesPanel->ShowSecondMotor(false);
        m_size->setWidthTwips(kOneMotorWidth);
    } else if (!single && m_state.ViaNavrix) {
        // Only the graph's button comes back here. The second motor's frames and the window width
        // wait for ShowSecondMotor, which PutCyclicMsg calls once it has read the hardware flags.
        m_graphWin->ShowSecondMotorButton(true);
    }
    // The log line and the log header also choose their form by this flag, so it must be up to
    // date before either is built.
    m_state.ViaNavrix = single;
}

// Frames and width change together: 9720 twips with the second motor, 5865 without it.
void MainEntry::ShowSecondMotor(bool shown) {
    m_currentValuesPanel->ShowSecondMotor(shown);
    m_configPanel->ShowSecondMotor(shown);
    m_size->setWidthTwips(shown ? kTwoMotorWidth : kOneMotorWidth);
}

int MainEntry::widthTwips() const {
    return m_size->widthTwips();
}

void MainEntry::SetDisplayVisible() {
    // For the window's size now: a relayed first message has already narrowed it to one motor.
    m_arranger->arrangeWorkingWindows();
    m_telemetrySetup->show();
    m_pupWait->hide();
    m_graphWin->show();
    show();
    m_commsLink->hide();
    m_arranger->workingWindowsShown();
    // Keeps the messages that follow from arranging and showing the windows again, which would
    // bring back one the user has hidden.
    m_state.DisplayShown = true;
    m_pupWait->StopInputSwitch();
}

// Does nothing while logging is off. Otherwise the line is built in a buffer that is reused, so
// its content lasts only until the next call.
void MainEntry::LogTelemetryLine() {
    if (!m_telemetrySetup->GetLoggingDataToFile())
        return;
    const bool debug = GetLogDebugData();
    // The dereference relies on GetLogDebugData, which returns false when there is no debug
    // window. A null pointer passed on below means no debug values, which is not the same as an
    // empty text.
    const QString debugValues = debug ? m_debugDisp->GetDebugStrToLog() : QString();
    TelemetryLogLine::build(m_logLine, m_state.currentValues, m_state.ViaNavrix, m_state.ConnectedAxis,
                            debug ? &debugValues : nullptr);
    m_telemetrySetup->PutStringToLog(m_logLine);
}

bool MainEntry::GetLogDebugData() const {
    return m_debugDisp && m_debugDisp->GetLogDebugData();
}

// Tests the same two conditions as LogTelemetryLine, link kind and debug window, so that the
// header fits lines written in the same state.
QString MainEntry::GetTelemetryFileTitles() {
    const bool debug = GetLogDebugData();
    const QString titles = debug ? m_debugDisp->GetDebugTitles() : QString();
    return TelemetryLogLine::fileTitles(m_state.ViaNavrix, debug ? &titles : nullptr);
}

void MainEntry::ShowDebugDisplay() {
    // The window may be a new one since the last use, so the arranger is told of it each time,
    // before it is shown.
    m_arranger->keepOnScreen(&debugDisp());
    debugDisp().show();
    m_configPanel->ShowDebugIDFrame(true);
}

void MainEntry::forgetDriver() {
    // Abandoned first, so that no transfer begun with the old driver is still waiting while its
    // values are reset.
    m_configTransfer->abandon();
    m_configPanel->setStartupValues();
    m_state.TestRate = 8.0f;
    m_state.TestPower = 30.0;
    m_state.GainsHaveBeenLoaded = false;
    m_relayedReadAsked = false;
    m_state.FirmwareMinor = 0;
    m_state.FirmwareMajor = 0;
    // Written by hand, because ShowVersion compares with the stored numbers and would never
    // restore the dash.
    Versiontb->setText(QStringLiteral("-"));
    // Follows the resets above, since it shows whatever the state holds at this moment.
    RefreshConfigDisplay();
    SetDataModified(false);
    m_quality = {};
    CommsQualitylb->setText(QStringLiteral(" "));
    // Starts a whole new interval along with the emptied meter, so that the first figure does not
    // come from a partial one.
    m_commsQualityTmr.restart();
}

void MainEntry::SetDataModified(bool flag) {
    m_state.DataModified = flag;
    m_configPanel->ShowDataModified(flag);
}

void MainEntry::RefreshConfigDisplay() {
    m_configPanel->RefreshConfigDisplay();
    m_testPanel->ShowTestSettings();
}

// The button checks the port first; the requests made by the telemetry handlers skip this, as a
// message has just come in through it.
void MainEntry::ReadConfigcb_Click() {
    if (m_commsLink->CheckPortOpen())
        RequestConfigRead();
}

void MainEntry::WriteConfigcb_Click() {
    if (!m_commsLink->CheckPortOpen())
        return;
    // Packed before sending, so that the write carries the settings as they stand now.
    PackMemoryImage();
    m_configTransfer->SendConfigWrite();
}

void MainEntry::SetTuningEnable(bool flag) {
    m_graphWin->SetEnable(flag);
}

void MainEntry::ShowTuningAxis(int axis) {
    m_graphWin->ShowConnectedAxis(axis);
}

// The pointer turns null by itself when the window is deleted on closing, which is how the next
// use knows to build another.
void MainEntry::showAbout() {
    // Closing the About window discards it; each use shows a new one.
    if (!m_about) {
        m_about = new frmAbout([this] { RestartIntoBootloader(); }, this);
        m_about->setAttribute(Qt::WA_DeleteOnClose, true);
        // Makes it a window of its own although the main window is its parent.
        m_about->setWindowFlag(Qt::Window);
    }
    m_about->show();
    m_about->raise();
}

bool MainEntry::GoForQuit() {
    const std::optional<QString> question = quitQuestion(m_graphWin->GetDataModified(), GetDataModified());
    // With nothing unsaved there is no question and the answer is yes without a message box;
    // otherwise only Yes lets the program quit.
    return !question || m_platform.messageBox(*question, kQuitQuestionTitle, MsgIcon::Question,
                                              MsgButtons::YesNo) == MsgResult::Yes;
}

// Sets cancel only to refuse and never clears it, so the caller has to pass it in as false.
void MainEntry::Form_QueryUnload(bool& cancel, int) {
    if (!GoForQuit()) {
        cancel = true;
        return;
    }
    closeWindowsForGood(true);
}

// Takes the same question as the main window's own request, but does not close the wait window.
void MainEntry::RemoteQueryUnload() {
    if (GoForQuit())
        closeWindowsForGood(false);
}

void MainEntry::closeWindowsForGood(bool waitWindowToo) {
    // Set before any window closes, so that a close event reaching the main window from here on is
    // accepted without asking a second time.
    m_quitting = true;
    m_telemetrySetup->closeForGood();
    m_commsLink->closeForGood();
    m_graphWin->closeForGood();
    if (waitWindowToo)
        m_pupWait->closeForGood();
    endTheProgram();
}

void MainEntry::endTheProgram() {
    // Without a replacement, exit only tells the event loop to return: the code after this call
    // still runs, and so does the rest of closeEvent.
    if (endProgram)
        endProgram();
    else
        QCoreApplication::exit(0);
}

// An accepted close has already ended the program through Form_QueryUnload; a refused one has to
// be ignored, or Qt would close the window all the same.
void MainEntry::closeEvent(QCloseEvent* event) {
    // Once quitting is decided, a close that follows (the event loop winding down) asks nothing more.
    bool cancel = false;
    if (!m_quitting)
        Form_QueryUnload(cancel, 0);
    if (cancel)
        event->ignore();
    else
        event->accept();
}
