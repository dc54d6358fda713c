#pragma once

#include "app/MainState.h"
#include "link/LinkHealth.h"
#include "link/MessageBuffer.h"
#include "link/MessageSink.h"
#include "platform/PortTable.h"
#include "platform/Timer.h"
#include "telemetry/CurrentValues.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <span>

class CommsLink;
class ConfigPanel;
class ConfigTransfer;
class ConnectionPanel;
class CurrentValuesPanel;
class DebugDisp;
class GraphWin;
class Platform;
class PUPWait;
class SerialPort;
class TelemetrySetup;
class TestPanel;
class frmAbout;
class QAction;
class QGroupBox;
class QLabel;
class QGridLayout;
class QPushButton;
class ClickLabel;

/// The main window: configuration, current values, transactions, start-up and quitting. It creates the
/// other windows and composes one panel per area; its named operations delegate to those panels.
class MainEntry : public QMainWindow, public MessageSink {
    Q_OBJECT
public:
    MainEntry(Platform& platform, SerialPort& port, PortTable portTable = {});
    ~MainEntry() override;

    // Windows created at start-up.
    PUPWait& pupWait() { return *m_pupWait; }
    CommsLink& commsLink() { return *m_commsLink; }
    TelemetrySetup& telemetrySetup() { return *m_telemetrySetup; }
    DebugDisp& debugDisp() { return *m_debugDisp; }
    GraphWin& graphWin() { return *m_graphWin; }
    Platform& platform() { return m_platform; }

    // Dispatcher side.
    void PutMessageReceived(bool good) override { m_quality.PutMessageReceived(good); }
    void PutCyclicMsg(const MessageBuffer& buffer) override;
    void PutCyclicNavrixMsg(const MessageBuffer& buffer) override;
    void PutMemoryMsg(const MessageBuffer& buffer) override;
    void PutAxisMemoryMsg(const MessageBuffer& buffer) override;

    /// Sends a message built in the send buffer (or any message array) through the serial link.
    void sendMessage(std::span<const std::int16_t> message);

    MainState& state() { return m_state; }

    // Frames of the window, filled by the panels.
    QGroupBox* ConfigFr = nullptr;                 ///< "Configuration": Read, Write, Save, Load, status
    std::array<QGroupBox*, 2> MotorConfigfr{};     ///< "Motor 1 Configuration", "Motor 2 Configuration"
    std::array<QGridLayout*, 2> motorConfigGrid{}; ///< value frames of a motor configuration frame
    std::array<QGroupBox*, 2> GainSettingsfr{};    ///< "Gain Settings"
    std::array<QGroupBox*, 2> MotorVoltsfr{};      ///< "Motor Volts"
    std::array<QGroupBox*, 2> MotorTestfr{};       ///< "Test"
    QGroupBox* TestModefr = nullptr;               ///< "Test Mode"
    std::array<QGroupBox*, 2> MotorValuesfr{};     ///< "Current Values"
    QGroupBox* VoltageFr = nullptr;                ///< "Voltage"
    QGroupBox* ButtonFr = nullptr;                 ///< "Button", hidden at start
    QGroupBox* VersionFr = nullptr;                ///< "Version"
    QGroupBox* TargetFr = nullptr;                 ///< "QMT" and "Navrix" target buttons
    QGroupBox* NavrixConnectFr = nullptr;          ///< "Navrix Connect": axis buttons and HSL lamps
    QGroupBox* DebugIDFr = nullptr;                ///< "DbgID", hidden at start
    QLabel* CommsQualitylb = nullptr;

    // Controls several areas use.
    QPushButton* ReadConfigcb = nullptr;  ///< "Read"
    QPushButton* WriteConfigcb = nullptr; ///< "Write"; green while the configuration is modified
    QPushButton* SaveConfigcb = nullptr;  ///< "Save"
    QPushButton* LoadConfigcb = nullptr;  ///< "Load"
    QLabel* MemReqtb = nullptr;           ///< transaction status
    QLabel* Versiontb = nullptr;          ///< firmware version, "-" until one arrives
    ClickLabel* TestRatetb = nullptr;     ///< motor-test rate of turn
    ClickLabel* TestPtb = nullptr;        ///< motor-test power

    // Menu items.
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuGraphicalTuning = nullptr;
    QAction* mnuDataLogging = nullptr;
    QAction* mnuCommsLink = nullptr;
    QAction* mnuAbout = nullptr;

    // --- configuration: record and image, display and entry, backup files, read and write
    ConfigPanel& configPanel() { return *m_configPanel; }
    ConfigTransfer& configTransfer() { return *m_configTransfer; }
    void SetDataModified(bool flag);
    bool GetDataModified() const { return m_state.DataModified; }
    void RefreshConfigDisplay();
    float EnterParameter(float current, const QString& prompt);
    void RequestConfigRead();
    void ReadConfigcb_Click() { RequestConfigRead(); }
    /// Shows the firmware version when it differs from the one shown.
    void ShowVersion(int minor, int major);
    void UnpackMemoryImage();
    void PackMemoryImage();
    void WriteConfigcb_Click();
    float GetP(int motor) const;
    float GetI(int motor) const;
    float GetIA(int motor) const;
    float GetD(int motor) const;
    float GetV1(int motor) const;
    float GetV2(int motor) const;
    float GetG(int motor) const;
    void PutP(float value, int motor);
    void PutI(float value, int motor);
    void PutIA(float value, int motor);
    void PutD(float value, int motor);
    void PutV1(float value, int motor);
    void PutV2(float value, int motor);
    void PutG(float value, int motor);
    bool GetGainsHaveBeenLoaded() const { return m_state.GainsHaveBeenLoaded; }
    void LoadConfigWithDialog();
    void SaveConfigWithDialog();
    /// Loads a backup file named at start-up, without asking.
    void StartLoadOnInit(const QString& fileName);
    void SetShortFileName();

    // --- telemetry, connection target, commands, quitting
    CurrentValuesPanel& currentValuesPanel() { return *m_currentValuesPanel; }
    ConnectionPanel& connectionPanel() { return *m_connectionPanel; }
    TestPanel& testPanel() { return *m_testPanel; }
    /// Brings up the working windows: the first telemetry, or a Shift-click on the wait window's picture.
    void SetDisplayVisible();
    /// The window width as the layout sets it (two motors or one), in twips.
    int widthTwips() const { return m_widthTwips; }
    void setWidthTwips(int twips);
    /// Writes the configuration's debug identifier to DebIDtb, as every telemetry display does.
    void ShowDebugID();
    void TgtSelcb_Click(int index);
    void QMTAxisSelcb_Click(int index);
    /// Sends one live-gain message; note G before V1 and V2.
    void SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor);
    void CancelTest();
    void RestartIntoBootloader();
    /// Asks about unsaved tuning gains or an unwritten configuration; true when the program may quit.
    bool GoForQuit();
    /// The main window's close request (close box and "&Exit"); sets cancel when the quit is refused.
    void Form_QueryUnload(bool& cancel, int mode);
    /// The quit request of the other windows.
    void RemoteQueryUnload();
    /// Ends the program once quitting is decided; tests replace it. Empty: leave the event loop.
    std::function<void()> endProgram;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildMenus();
    void connectEvents();
    void Form_Load();
    void arrangeWindows();
    void CommsQualityTmr_Timer();
    void showAbout();

    Platform& m_platform;
    std::unique_ptr<PUPWait> m_pupWait;
    std::unique_ptr<CommsLink> m_commsLink;
    std::unique_ptr<TelemetrySetup> m_telemetrySetup;
    std::unique_ptr<DebugDisp> m_debugDisp;
    std::unique_ptr<GraphWin> m_graphWin;
    QPointer<frmAbout> m_about; // gone once closed

    LinkQualityMeter m_quality;
    Timer m_commsQualityTmr;

    MainState m_state;
    std::unique_ptr<ConfigPanel> m_configPanel;
    std::unique_ptr<ConfigTransfer> m_configTransfer;

    // --- telemetry, connection target, commands, quitting
    std::unique_ptr<CurrentValuesPanel> m_currentValuesPanel;
    std::unique_ptr<ConnectionPanel> m_connectionPanel;
    std::unique_ptr<TestPanel> m_testPanel;
    int m_widthTwips = 9720;
    bool m_quitting = false;
    void endTheProgram();
};
