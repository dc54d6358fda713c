#pragma once

#include "link/Dispatcher.h"
#include "link/FrameParser.h"
#include "link/LinkHealth.h"
#include "link/MessageSender.h"
#include "link/MessageSink.h"
#include "link/PortChooser.h"
#include "link/ReplayPanel.h"
#include "platform/PortTable.h"
#include "platform/Timer.h"

#include "platform/HideOnCloseWindow.h"
#include <array>
#include <memory>
#include <span>

class Platform;
class SerialPort;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

/// The serial link window: owns the port and the receive parser, dispatches frames, watches the link,
/// replays raw data files.
class CommsLink : public HideOnCloseWindow, public MessageSender, private ReplayPanel::Host {
    Q_OBJECT
public:
    CommsLink(Platform& platform, SerialPort& port, PortTable portTable, QWidget* parent = nullptr);
    ~CommsLink() override;

    void setMessageSink(MessageSink* sink) { m_dispatcher.setSink(sink); }
    void setCommsLossListener(CommsLossListener* listener) { m_lossListener = listener; }
    void setLinkStateListener(LinkStateListener* listener) { m_stateListener = listener; }

    /// The load sequence: configures the port and opens port 10.
    void Form_Load();

    /// Frames and transmits a message built with its length at element 0 and its check byte at L-1.
    void SendMessage(std::span<const std::int16_t> message) override;
    /// True when the port is open; otherwise the "Comms Port" box names the chosen port and its device.
    bool CheckPortOpen() override;
    void ResetSync() { m_parser.ResetSync(); }
    void ProcessInputMessage();
    bool GetCommsGood() const { return m_watch.commsGood(); }

    void SelectCommsPort(int port);
    void SetBaudForQMT();
    void SetBaudForNavrix();

    // State the other windows and tests look at.
    bool PortReady() const { return m_portReady; }
    int CurrentPort() const { return m_currentPort; }
    /// The port last chosen (by the user, a scan or the start-up), open or not.
    int ChosenPort() const { return m_chosenPort; }
    bool IgnorePortInput() const { return m_ignorePortInput; }
    void setIgnorePortInput(bool on) override { m_ignorePortInput = on; }
    bool Dispatching() const { return m_parser.dispatching(); }
    void setDispatching(bool on) { m_parser.setDispatching(on); }
    const MessageBuffer& messageBuffer() const { return m_parser.buffer(); }
    TelemetryWatch& telemetryWatch() { return m_watch; }
    /// Feeds one byte to the parser, as the port's receive event and the replay do.
    void ReceiveByte(std::uint8_t b) override { m_parser.ReceiveByte(b); }

    /// Puts a name into the replay's file label; the next Start replays that file.
    void SetInputFilename(const QString& name) { m_replay->SetInputFilename(name); }
    ReplayPanel& replayPanel() { return *m_replay; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void deviceLost();
    /// The message box for a device that has gone; sending stops until a port is chosen again.
    void reportPortGone();
    /// Opens a port as the choice of it does; quiet, a failure shows no box. Until it opens it is tried
    /// again every second.
    bool openPort(int port, bool quiet);
    void ReopenTmr_Timer();
    /// "10 (/dev/ttyUSB0)": the port number with the device it stands for.
    QString portAndDevice(int port) const;
    static constexpr int kPortCount = PortTable::kLastPort - PortTable::kFirstPort + 1;

    void buildWindow();
    void connectEvents();
    void MSComm1_OnComm();
    /// Closes the port, if open, and drops what was read from it and not yet handed on.
    void closePort();
    void CommsPortob_Click(int index);
    void RescanCOMportscb_Click();
    void ScanCommsPorts();
    void CommsTimeout_Timer();
    QRadioButton* portButton(int port) const;
    void markPortButton(int port);

    Platform& m_platform;
    SerialPort& m_port;
    PortTable m_portTable;
    CommsLossListener* m_lossListener = nullptr;
    LinkStateListener* m_stateListener = nullptr;

    FrameParser m_parser;
    TelemetryWatch m_watch;
    Dispatcher m_dispatcher{m_watch};
    PortChooser m_chooser;
    Timer m_commsTimeout;
    Timer m_reopenTmr; ///< runs while the chosen port is not open
    Timer m_ageTmr;    ///< notices telemetry grown old
    std::unique_ptr<ReplayPanel> m_replay;

    bool m_portReady = false;
    bool m_portOpen = false; ///< a port was chosen and opened; stays set when its device goes away
    int m_currentPort = 0;
    int m_chosenPort = 0;
    /// A lost device has been reported; a device reopened unasked that fails again at once is not
    /// reported again until it has worked or the user chooses a port.
    bool m_lossReported = false;
    bool m_ignorePortInput = false;
    std::array<char, 1024> m_received{}; ///< read from the port, handed on from m_receivedAt
    std::size_t m_receivedAt = 0;
    std::size_t m_receivedEnd = 0;

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, kPortCount> CommsPortob{};
    QPushButton* RescanCOMportscb = nullptr;
    QLabel* ScanMsglb = nullptr;
};
