#pragma once

#include "app/PUPWait.h"
#include "config/ConfigPanel.h"
#include "config/MainState.h"
#include "link/LinkHealth.h"
#include "link/MessageSink.h"
#include "logging/TelemetrySetup.h"
#include "platform/PortTable.h"
#include "platform/Timer.h"
#include "telemetry/CurrentValuesPanel.h"
#include "transactions/ConfigTransfer.h"
#include "transactions/ConnectionPanel.h"
#include "transactions/TestPanel.h"
#include "tuning/ConfigGains.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class CommsLink;
class DebugDisp;
class GraphWin;
class Platform;
class SerialPort;
class WindowArranger;
class frmAbout;
class QAction;
class QGroupBox;
class QLabel;
class MainWindowSize;

/// The main window: configuration, current values, transactions, start-up and quitting. It creates the
/// other windows and one panel per area, and answers each panel's and window's few calls to it; its
/// described operations delegate to the panels.
class MainEntry : public QMainWindow,
                  public MessageSink,
                  public LinkStateListener,
                  public ConfigGains,
                  public ConfigPanel::Host,
                  public CurrentValuesPanel::Host,
                  public ConnectionPanel::Host,
                  public TestPanel::Host,
                  public ConfigTransfer::Host,
                  public PUPWait::Host,
                  public TelemetrySetup::Host {
    Q_OBJECT
public:
    static constexpr int kTwoMotorWidth = 9720; ///< twips
    static constexpr int kOneMotorWidth = 5865; ///< twips

    MainEntry(Platform& platform, SerialPort& port, PortTable portTable = {});
    ~MainEntry() override;

    // Windows created at start-up.
    PUPWait& pupWait() { return *m_pupWait; }
    CommsLink& commsLink() { return *m_commsLink; }
    TelemetrySetup& telemetrySetup() { return *m_telemetrySetup; }
    /// The debug window; asked for at each use, never kept.
    DebugDisp& debugDisp();
    GraphWin& graphWin() { return *m_graphWin; }

    MainState& state() { return m_state; }
    ConfigPanel& configPanel() { return *m_configPanel; }
    ConfigTransfer& configTransfer() { return *m_configTransfer; }
    TestPanel& testPanel() { return *m_testPanel; }

    // The dispatcher's side.
    void PutMessageReceived(bool good) override { m_quality.PutMessageReceived(good); }
    void PutCyclicMsg(const MessageBuffer& buffer) override;
    void PutCyclicNavrixMsg(const MessageBuffer& buffer) override;
    void PutMemoryMsg(const MessageBuffer& buffer) override { m_configTransfer->PutMemoryMsg(buffer); }
    void PutAxisMemoryMsg(const MessageBuffer& buffer) override {
        m_configTransfer->PutAxisMemoryMsg(buffer);
    }

    // The link's state.
    void PutTelemetryStale() override { ShowTelemetryStale(true); }
    void PutPortOpened() override { m_connectionPanel->PortOpened(); }

    // Telemetry display.
    void ShowCurrentValues();
    /// Shows the firmware version when it differs from the one shown.
    void ShowVersion(int minor, int major) override;
    void SetSingleMotorLayout(bool single);
    /// Brings up the working windows: the first telemetry, or a Shift-click on the wait window's picture.
    void SetDisplayVisible() override;
    /// Appends one line built from the current values while logging is on.
    void LogTelemetryLine();
    /// The log's header for the current link kind, with the debug titles while the debug window shows.
    QString GetTelemetryFileTitles() override;
    /// Writes the configuration's debug identifier to its label, as every telemetry display does.
    void ShowDebugID() { m_configPanel->ShowDebugID(); }
    /// Back to what the window knows before a driver has answered: the start-up configuration shown, no
    /// read or write waiting, nothing loaded or modified, no firmware version, no link quality measured.
    void forgetDriver();
    /// The window width as the layout sets it (two motors or one), in twips.
    int widthTwips() const;

    // Configuration.
    void SetDataModified(bool flag) override;
    bool GetDataModified() const override { return m_state.DataModified; }
    bool GetGainsHaveBeenLoaded() const override { return m_state.GainsHaveBeenLoaded; }
    void RefreshConfigDisplay() override;
    void RequestConfigRead() override { m_configTransfer->RequestConfigRead(); }
    void ReadConfigcb_Click() override;
    void WriteConfigcb_Click() override;
    void UnpackMemoryImage() override { m_configPanel->UnpackMemoryImage(); }
    void PackMemoryImage() { m_configPanel->PackMemoryImage(); }
    float GetP(int motor) const override { return m_state.record.gains(motor).P; }
    float GetI(int motor) const override { return m_state.record.gains(motor).I; }
    float GetIA(int motor) const override { return m_state.record.gains(motor).IA; }
    float GetD(int motor) const override { return m_state.record.gains(motor).D; }
    float GetV1(int motor) const override { return m_state.record.gains(motor).V1; }
    float GetV2(int motor) const override { return m_state.record.gains(motor).V2; }
    float GetG(int motor) const override { return m_state.record.gains(motor).G; }
    void PutP(float value, int motor) override { m_configPanel->putGain(&GainSet::P, value, motor); }
    void PutI(float value, int motor) override { m_configPanel->putGain(&GainSet::I, value, motor); }
    void PutIA(float value, int motor) override { m_configPanel->putGain(&GainSet::IA, value, motor); }
    void PutD(float value, int motor) override { m_configPanel->putGain(&GainSet::D, value, motor); }
    void PutV1(float value, int motor) override { m_configPanel->putGain(&GainSet::V1, value, motor); }
    void PutV2(float value, int motor) override { m_configPanel->putGain(&GainSet::V2, value, motor); }
    void PutG(float value, int motor) override { m_configPanel->putGain(&GainSet::G, value, motor); }
    /// Loads a backup file named at start-up, without asking.
    void StartLoadOnInit(const QString& fileName) { m_configPanel->StartLoadOnInit(fileName); }

    // Connection target, commands.
    void QMTAxisSelcb_Click(int index) override { m_connectionPanel->QMTAxisSelcb_Click(index); }
    void ShowConnectedAxis(int axis) { m_connectionPanel->ShowConnectedAxis(axis); }
    /// Sends one live-gain message; note G before V1 and V2.
    void SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor) override {
        m_testPanel->SendPID(P, I, IA, D, G, V1, V2, motor);
    }
    void CancelTest() { m_testPanel->CancelTest(); }
    void RestartIntoBootloader() { m_testPanel->RestartIntoBootloader(); }

    // Quitting.
    /// Asks about unsaved tuning gains or an unwritten configuration; true when the program may quit.
    bool GoForQuit();
    /// The main window's close request (close box and "&Exit"); sets cancel when the quit is refused.
    void Form_QueryUnload(bool& cancel, int mode);
    /// The quit request of the other windows.
    void RemoteQueryUnload() override;
    /// Ends the program once quitting is decided; tests replace it. Empty: leave the event loop.
    std::function<void()> endProgram;

    // Menu items.
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuGraphicalTuning = nullptr;
    QAction* mnuDataLogging = nullptr;
    QAction* mnuCommsLink = nullptr;
    QAction* mnuAbout = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The panels' remaining calls.
    void ShowTransferStatus(const QString& text) override { m_configPanel->ShowStatus(text); }
    void SetTuningEnable(bool flag) override;
    void ShowTuningAxis(int axis) override;
    /// Greys the live values, lamps and axis indicator while no telemetry comes, and restores them.
    void ShowTelemetryStale(bool stale);
    void ShowDebugDisplay() override;
    /// True while the debug window shows, so that the log carries its values.
    bool GetLogDebugData() const;

    void createPanels(Platform& platform, QWidget* central);
    void buildWindow(QWidget* central);
    static void compactLayouts(QWidget* central);
    void buildMenus();
    void connectEvents();
    void Form_Load();
    void CommsQualityTmr_Timer();
    void ShowSecondMotor(bool shown);
    void showAbout();
    void closeWindowsForGood(bool waitWindowToo);
    void endTheProgram();

    Platform& m_platform;
    MainState m_state;
    std::unique_ptr<PUPWait> m_pupWait;
    std::unique_ptr<CommsLink> m_commsLink;
    std::unique_ptr<TelemetrySetup> m_telemetrySetup;
    std::unique_ptr<DebugDisp> m_debugDisp;
    std::unique_ptr<GraphWin> m_graphWin;
    std::unique_ptr<WindowArranger> m_arranger; ///< after the windows it watches
    QPointer<frmAbout> m_about;                 // gone once closed
    QByteArray m_logLine;                       // kept, so that a line needs no new memory

    std::unique_ptr<ConfigPanel> m_configPanel;
    std::unique_ptr<CurrentValuesPanel> m_currentValuesPanel;
    std::unique_ptr<ConnectionPanel> m_connectionPanel;
    std::unique_ptr<TestPanel> m_testPanel;
    std::unique_ptr<ConfigTransfer> m_configTransfer;

    LinkQualityMeter m_quality;
    Timer m_commsQualityTmr;
    QGroupBox* VersionFr = nullptr;
    QLabel* Versiontb = nullptr; ///< firmware version, "-" until one arrives
    QLabel* CommsQualitylb = nullptr;
    std::unique_ptr<MainWindowSize> m_size;
    bool m_quitting = false;
    bool m_relayedReadAsked = false; ///< the relayed telemetry's one read request has been made
    bool m_telemetryStale = false;   ///< the values shown are old
};
