#include "app/MainEntry.h"

#include "app/StartupFile.h"
#include "app/frmAbout.h"
#include "config/ConfigPanel.h"
#include "config/ParameterEntry.h"
#include "link/CommsLink.h"
#include "link/ConnectionPanel.h"
#include "link/PUPWait.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetrySetup.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/NumberFormat.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "telemetry/CurrentValuesPanel.h"
#include "telemetry/TelemetryDecoder.h"
#include "transactions/ConfigTransfer.h"
#include "transactions/TestPanel.h"
#include "tuning/GraphWin.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QGroupBox* frame(const QString& caption, const QString& name, QWidget* parent) {
    return named(new QGroupBox(caption, parent), name);
}

} // namespace

MainEntry::MainEntry(Platform& platform, SerialPort& port, PortTable portTable)
    : m_platform(platform), m_commsQualityTmr(500) {
    setObjectName(QStringLiteral("MainEntry"));
    setWindowTitle(QStringLiteral("HOVRAN Brushless Motor Driver"));
    buildWindow();
    buildMenus();

    // The other windows, in the order their start-up depends on.
    m_pupWait = std::make_unique<PUPWait>();
    m_commsLink = std::make_unique<CommsLink>(platform, port, std::move(portTable));
    m_commsLink->setMessageSink(this);
    m_telemetrySetup = std::make_unique<TelemetrySetup>();
    m_debugDisp = std::make_unique<DebugDisp>();
    m_graphWin = std::make_unique<GraphWin>();
    m_commsLink->setCommsLossListener(m_graphWin.get());

    m_configPanel = std::make_unique<ConfigPanel>(*this);
    m_configTransfer = std::make_unique<ConfigTransfer>(*this);
    m_currentValuesPanel = std::make_unique<CurrentValuesPanel>(*this);
    m_connectionPanel = std::make_unique<ConnectionPanel>(*this);
    m_testPanel = std::make_unique<TestPanel>(*this);

    connectEvents();
    // The designed size, so that placing the window at start-up reckons with its real height.
    resize(Twips::toPixels(m_widthTwips), sizeHint().height());
    m_pupWait->setMainEntry(this);
    m_commsQualityTmr.setEnabled(true);
    m_commsLink->Form_Load();
    Form_Load();
}

MainEntry::~MainEntry() = default;

void MainEntry::buildWindow() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Everything but the second motor sits in the left column, so that the one-motor width shows it all.
    auto* layout = new QGridLayout(central);

    ConfigFr = frame(QStringLiteral("Configuration"), QStringLiteral("ConfigFr"), central);
    auto* config = new QGridLayout(ConfigFr);
    ReadConfigcb = named(new QPushButton(QStringLiteral("Read"), ConfigFr), QStringLiteral("ReadConfigcb"));
    ReadConfigcb->setToolTip(
        QStringLiteral("Read the config from the QMT module (overwrites current settings)"));
    WriteConfigcb =
        named(new QPushButton(QStringLiteral("Write"), ConfigFr), QStringLiteral("WriteConfigcb"));
    WriteConfigcb->setToolTip(QStringLiteral("Writes the current settings to the QMT module"));
    Colours::setBackColour(WriteConfigcb, Colours::kLightGrey);
    SaveConfigcb = named(new QPushButton(QStringLiteral("Save"), ConfigFr), QStringLiteral("SaveConfigcb"));
    LoadConfigcb = named(new QPushButton(QStringLiteral("Load"), ConfigFr), QStringLiteral("LoadConfigcb"));
    MemReqtb = named(new QLabel(QString(), ConfigFr), QStringLiteral("MemReqtb"));
    MemReqtb->setMinimumWidth(110);
    config->addWidget(ReadConfigcb, 0, 0);
    config->addWidget(WriteConfigcb, 0, 1);
    config->addWidget(SaveConfigcb, 1, 0);
    config->addWidget(LoadConfigcb, 1, 1);
    config->addWidget(MemReqtb, 2, 0, 1, 2);
    TargetFr = frame(QString(), QStringLiteral("TargetFr"), central);
    new QVBoxLayout(TargetFr);
    NavrixConnectFr = frame(QStringLiteral("Navrix Connect"), QStringLiteral("NavrixConnectFr"), central);
    new QGridLayout(NavrixConnectFr);
    VersionFr = frame(QStringLiteral("Version"), QStringLiteral("VersionFr"), central);
    Versiontb = named(new QLabel(QStringLiteral("-"), VersionFr), QStringLiteral("Versiontb"));
    (new QVBoxLayout(VersionFr))->addWidget(Versiontb);
    VoltageFr = frame(QStringLiteral("Voltage"), QStringLiteral("VoltageFr"), central);
    new QVBoxLayout(VoltageFr);
    ButtonFr = frame(QStringLiteral("Button"), QStringLiteral("ButtonFr"), central);
    new QVBoxLayout(ButtonFr);
    ButtonFr->setVisible(false);
    CommsQualitylb = named(new QLabel(QStringLiteral(" "), central), QStringLiteral("CommsQualitylb"));
    auto* top = new QHBoxLayout;
    top->addWidget(ConfigFr);
    top->addWidget(TargetFr);
    top->addStretch(1);
    layout->addLayout(top, 0, 0);
    auto* status = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(VersionFr), static_cast<QWidget*>(VoltageFr),
                       static_cast<QWidget*>(ButtonFr), static_cast<QWidget*>(CommsQualitylb)})
        status->addWidget(w);
    status->addStretch(1);
    layout->addLayout(status, 1, 0);
    layout->addWidget(NavrixConnectFr, 2, 0);

    for (int m = 0; m < 2; ++m) {
        const auto i = static_cast<std::size_t>(m);
        MotorConfigfr[i] = frame(QStringLiteral("Motor %1 Configuration").arg(m + 1),
                                 indexedName("MotorConfigfr", m), central);
        auto* config = new QVBoxLayout(MotorConfigfr[i]);
        GainSettingsfr[i] =
            frame(QStringLiteral("Gain Settings"), indexedName("GainSettingsfr", m), MotorConfigfr[i]);
        new QGridLayout(GainSettingsfr[i]);
        MotorVoltsfr[i] =
            frame(QStringLiteral("Motor Volts"), indexedName("MotorVoltsfr", m), MotorConfigfr[i]);
        new QGridLayout(MotorVoltsfr[i]);
        MotorTestfr[i] = frame(QStringLiteral("Test"), indexedName("MotorTestfr", m), MotorConfigfr[i]);
        new QGridLayout(MotorTestfr[i]);
        motorConfigGrid[i] = new QGridLayout;
        config->addLayout(motorConfigGrid[i]);
        config->addWidget(GainSettingsfr[i]);
        config->addWidget(MotorVoltsfr[i]);
        config->addWidget(MotorTestfr[i]);
        layout->addWidget(MotorConfigfr[i], 3, m);

        MotorValuesfr[i] = frame(QStringLiteral("Current Values"), indexedName("MotorValuesfr", m), central);
        new QGridLayout(MotorValuesfr[i]);
        layout->addWidget(MotorValuesfr[i], 4, m);
    }

    auto* bottom = new QHBoxLayout;
    TestModefr = frame(QStringLiteral("Test Mode"), QStringLiteral("TestModefr"), central);
    auto* testMode = new QGridLayout(TestModefr);
    TestRatetb = named(new ClickLabel(QStringLiteral("8"), TestModefr), QStringLiteral("TestRatetb"));
    TestRatetb->setToolTip(QStringLiteral("Rate of turn for Motor Test mode"));
    TestPtb = named(new ClickLabel(QStringLiteral("30%"), TestModefr), QStringLiteral("TestPtb"));
    TestPtb->setToolTip(QStringLiteral("Power level for Motor Test mode"));
    testMode->addWidget(captionedValue(QStringLiteral("Rate"), TestRatetb, TestModefr), 0, 0);
    testMode->addWidget(captionedValue(QStringLiteral("Power"), TestPtb, TestModefr), 0, 1);
    DebugIDFr = frame(QStringLiteral("DbgID"), QStringLiteral("DebugIDFr"), central);
    new QVBoxLayout(DebugIDFr);
    bottom->addWidget(TestModefr);
    bottom->addWidget(DebugIDFr);
    bottom->addStretch(1);
    layout->addLayout(bottom, 5, 0);
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
}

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
    connect(mnuGraphicalTuning, &QAction::triggered, this, [this] {
        m_graphWin->show();
        m_graphWin->raise();
        m_graphWin->activateWindow();
    });
    connect(mnuDataLogging, &QAction::triggered, this, [this] { m_telemetrySetup->show(); });
    connect(mnuCommsLink, &QAction::triggered, this, [this] { m_commsLink->show(); });
    connect(mnuAbout, &QAction::triggered, this, &MainEntry::showAbout);
    connect(ReadConfigcb, &QPushButton::clicked, this, &MainEntry::ReadConfigcb_Click);
    connect(mnuExit, &QAction::triggered, this, [this] {
        bool cancel = false;
        Form_QueryUnload(cancel, 0);
    });
}

void MainEntry::Form_Load() {
    m_pupWait->show();
    m_pupWait->move(Twips::toPixels(100), Twips::toPixels(100));
    m_commsLink->show(); // shown first so that its frame counts in the placement
    arrangeWindows();
    m_graphWin->hide();
    m_telemetrySetup->hide();
    hide();
    m_commsLink->show();

    m_state.DisplayShown = false;
    m_debugDisp->hide();
    DebugIDFr->setVisible(false);
    m_state.currentValues.HslValid = false;
    m_currentValuesPanel->HslValidShown = false;

    m_configPanel->setStartupValues();
    m_state.TestRate = 8.0f;
    m_state.TestPower = 30.0;
    m_state.GainsHaveBeenLoaded = false;

    m_graphWin->move(0, 0);
    const QRect graph = m_graphWin->frameGeometry();
    int top = graph.top() + graph.height();
    const int left = m_telemetrySetup->x() + m_telemetrySetup->frameGeometry().width();
    m_telemetrySetup->move(m_telemetrySetup->x(), top);
    const int screenHeight = Twips::toPixels(m_platform.screenSize().height());
    if (screenHeight - top < frameGeometry().height())
        top = screenHeight - frameGeometry().height();
    // On a screen lower than the window itself its title bar stays on the screen, where it can be moved.
    move(left, std::max(0, top));

    m_configPanel->prepareBackupDialog();

    const QString fileName = startupFileName(m_platform.commandLine());
    if (fileName.endsWith(QLatin1String("qmt")))
        StartLoadOnInit(fileName);
    m_state.FirmwareMinor = 0;
    m_state.FirmwareMajor = 0;
    m_connectionPanel->ShowConnectedAxis(3);
    if (fileName.endsWith(QLatin1String("qtf")))
        m_graphWin->LoadTuningFileOnInit(fileName);
}

void MainEntry::arrangeWindows() {
    const QRect wait = m_pupWait->frameGeometry();
    const int left = wait.left() + wait.width() / 2 - m_commsLink->frameGeometry().width() / 2;
    m_commsLink->move(left, wait.top() + wait.height());
    m_telemetrySetup->move(0, m_telemetrySetup->y());
}

void MainEntry::CommsQualityTmr_Timer() {
    CommsQualitylb->setText(m_quality.tick());
}

void MainEntry::sendMessage(std::span<const std::int16_t> message) {
    m_commsLink->SendMessage(message);
}

void MainEntry::SetDataModified(bool flag) {
    m_state.DataModified = flag;
    if (flag) {
        Colours::setBackColour(WriteConfigcb, Colours::kGreen);
        MemReqtb->setText(QStringLiteral("Write to Apply"));
    } else {
        Colours::setBackColour(WriteConfigcb, Colours::kLightGrey);
    }
}

void MainEntry::RefreshConfigDisplay() {
    m_configPanel->RefreshConfigDisplay();
    TestPtb->setText(NumberFormat::format(m_state.TestPower, QStringLiteral("0")) + QLatin1Char('%'));
    TestRatetb->setText(NumberFormat::format(m_state.TestRate, QStringLiteral("0")));
}

float MainEntry::EnterParameter(float current, const QString& prompt) {
    return ::EnterParameter(m_platform, current, prompt);
}

void MainEntry::RequestConfigRead() {
    m_configTransfer->RequestConfigRead();
}

void MainEntry::ShowVersion(int minor, int major) {
    if (minor == m_state.FirmwareMinor && major == m_state.FirmwareMajor)
        return;
    m_state.FirmwareMinor = minor;
    m_state.FirmwareMajor = major;
    Versiontb->setText(NumberFormat::format(major, QStringLiteral("0")) + QLatin1Char('.') +
                       NumberFormat::format(minor, QStringLiteral("00")));
}

void MainEntry::PutCyclicMsg(const MessageBuffer& buffer) {
    m_currentValuesPanel->SetSingleMotorLayout(false);
    m_connectionPanel->ShowConnectedAxis(3);
    TelemetryDecoder::decodeDirect(buffer, m_state.currentValues);
    m_currentValuesPanel->ShowSecondMotor(
        !TelemetryDecoder::secondMotorHidden(m_state.currentValues.HardwareFlags));
    if (m_debugDisp->isVisible()) {
        const auto d = TelemetryDecoder::debugSection(buffer);
        m_debugDisp->PutDebugData(d[0], d[1], d[2], d[3], d[4], d[5], d[6]);
    }
    const auto version = TelemetryDecoder::firmwareVersion(buffer);
    ShowVersion(version.minor, version.major);
    for (int m = 0; m < 2; ++m) {
        const MotorTelemetryRecord& motor = m_state.currentValues.MotorTelemetry[static_cast<std::size_t>(m)];
        m_graphWin->PutSample(m, motor.AxisRate, motor.AxisError);
    }
    m_currentValuesPanel->ShowCurrentValues();
    m_telemetrySetup->LogTelemetryLine();
    // Asked on every message until a memory response has been unpacked.
    if (!m_state.GainsHaveBeenLoaded)
        RequestConfigRead();
    if (!m_state.DisplayShown) {
        SetDisplayVisible();
        NavrixConnectFr->setVisible(false);
    }
}
void MainEntry::UnpackMemoryImage() {
    m_configPanel->UnpackMemoryImage();
}
void MainEntry::PackMemoryImage() {
    m_configPanel->PackMemoryImage();
}
void MainEntry::WriteConfigcb_Click() {
    m_configTransfer->WriteConfigcb_Click();
}
float MainEntry::GetP(int motor) const {
    return m_state.record.gain(&GainSet::P, motor);
}
float MainEntry::GetI(int motor) const {
    return m_state.record.gain(&GainSet::I, motor);
}
float MainEntry::GetIA(int motor) const {
    return m_state.record.gain(&GainSet::IA, motor);
}
float MainEntry::GetD(int motor) const {
    return m_state.record.gain(&GainSet::D, motor);
}
float MainEntry::GetV1(int motor) const {
    return m_state.record.gain(&GainSet::V1, motor);
}
float MainEntry::GetV2(int motor) const {
    return m_state.record.gain(&GainSet::V2, motor);
}
float MainEntry::GetG(int motor) const {
    return m_state.record.gain(&GainSet::G, motor);
}
void MainEntry::PutP(float value, int motor) {
    m_configPanel->putGain(&GainSet::P, value, motor);
}
void MainEntry::PutI(float value, int motor) {
    m_configPanel->putGain(&GainSet::I, value, motor);
}
void MainEntry::PutIA(float value, int motor) {
    m_configPanel->putGain(&GainSet::IA, value, motor);
}
void MainEntry::PutD(float value, int motor) {
    m_configPanel->putGain(&GainSet::D, value, motor);
}
void MainEntry::PutV1(float value, int motor) {
    m_configPanel->putGain(&GainSet::V1, value, motor);
}
void MainEntry::PutV2(float value, int motor) {
    m_configPanel->putGain(&GainSet::V2, value, motor);
}
void MainEntry::PutG(float value, int motor) {
    m_configPanel->putGain(&GainSet::G, value, motor);
}
void MainEntry::LoadConfigWithDialog() {
    m_configPanel->LoadConfigWithDialog();
}
void MainEntry::SaveConfigWithDialog() {
    m_configPanel->SaveConfigWithDialog();
}
void MainEntry::StartLoadOnInit(const QString& fileName) {
    m_configPanel->StartLoadOnInit(fileName);
}
void MainEntry::SetShortFileName() {
    m_configPanel->SetShortFileName();
}

void MainEntry::PutCyclicNavrixMsg(const MessageBuffer& buffer) {
    // An axis the Navrix cannot have: the dispatcher has counted the frame, the decoder leaves it.
    const std::optional<int> axis = TelemetryDecoder::relayedAxis(buffer);
    if (!axis)
        return;
    m_currentValuesPanel->SetSingleMotorLayout(true);
    m_connectionPanel->ShowConnectedAxis(*axis);
    TelemetryDecoder::decodeRelayed(buffer, *axis, m_state.currentValues);
    const MotorTelemetryRecord& motor = m_state.currentValues.MotorTelemetry[0];
    m_graphWin->PutSample(0, motor.AxisRate, motor.AxisError);
    m_currentValuesPanel->ShowCurrentValues();
    m_telemetrySetup->LogTelemetryLine();
    // Asked once from here: a change of axis does not repeat it.
    if (!m_state.GainsHaveBeenLoaded) {
        RequestConfigRead();
        m_state.GainsHaveBeenLoaded = true;
    }
    const auto& valid = m_state.currentValues.HslAxisValid;
    if (!m_state.DisplayShown && (valid[0] || valid[1] || valid[2]))
        SetDisplayVisible();
}

void MainEntry::PutMemoryMsg(const MessageBuffer& buffer) {
    m_configTransfer->PutMemoryMsg(buffer);
}

void MainEntry::PutAxisMemoryMsg(const MessageBuffer& buffer) {
    m_configTransfer->PutAxisMemoryMsg(buffer);
}

void MainEntry::showAbout() {
    // Closing the About window discards it; each use shows a new one.
    if (!m_about) {
        m_about = new frmAbout([this] { RestartIntoBootloader(); }, this);
        m_about->setAttribute(Qt::WA_DeleteOnClose, true);
        m_about->setWindowFlag(Qt::Window);
    }
    m_about->show();
    m_about->raise();
}

void MainEntry::SetDisplayVisible() {
    m_currentValuesPanel->SetDisplayVisible();
}

void MainEntry::setWidthTwips(int twips) {
    m_widthTwips = twips;
    // Frames just hidden or shown still count in the layout's minimum until it is brought up to date.
    centralWidget()->layout()->activate();
    layout()->activate();
    resize(Twips::toPixels(twips), height());
}

// The configuration area writes DebIDtb from the record's DebugID here.
void MainEntry::ShowDebugID() {
    m_configPanel->ShowDebugID();
}

void MainEntry::TgtSelcb_Click(int index) {
    m_connectionPanel->TgtSelcb_Click(index);
}

void MainEntry::QMTAxisSelcb_Click(int index) {
    m_connectionPanel->QMTAxisSelcb_Click(index);
}

void MainEntry::SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor) {
    m_testPanel->SendPID(P, I, IA, D, G, V1, V2, motor);
}

void MainEntry::CancelTest() {
    m_testPanel->CancelTest();
}

void MainEntry::RestartIntoBootloader() {
    m_testPanel->RestartIntoBootloader();
}

bool MainEntry::GoForQuit() {
    const QString title = QStringLiteral("Tuning Data Modified");
    if (m_graphWin->GetDataModified())
        return m_platform.messageBox(
                   QStringLiteral("The Tuning Window data has been modified but not updated to "
                                  "the configuration data. Still Quit ?"),
                   title, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
    if (GetDataModified())
        return m_platform.messageBox(
                   QStringLiteral("The current settings been modified but not written to the "
                                  "QMT module. Still Quit ?"),
                   title, MsgIcon::Question, MsgButtons::YesNo) == MsgResult::Yes;
    return true;
}

void MainEntry::Form_QueryUnload(bool& cancel, int) {
    if (!GoForQuit()) {
        cancel = true;
        return;
    }
    m_quitting = true;
    m_telemetrySetup->closeForGood();
    m_commsLink->closeForGood();
    m_graphWin->closeForGood();
    m_pupWait->closeForGood();
    endTheProgram();
}

void MainEntry::RemoteQueryUnload() {
    if (!GoForQuit())
        return;
    m_quitting = true;
    m_telemetrySetup->closeForGood();
    m_commsLink->closeForGood();
    m_graphWin->closeForGood();
    endTheProgram();
}

void MainEntry::endTheProgram() {
    if (endProgram)
        endProgram();
    else
        QCoreApplication::exit(0);
}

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
