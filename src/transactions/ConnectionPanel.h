#pragma once

#include <array>

struct MainState;
class CommsLink;
class Lamp;
class MessageSender;
class Platform;
class QGroupBox;
class QPushButton;
class QWidget;

/// The main window's part for the connection target, the relayed axis and the axis indicator: the
/// "QMT"/"Navrix" target frame and the "Navrix Connect" frame with its axis buttons and HSL lamps.
class ConnectionPanel {
public:
    /// The axis indicator's value for a direct link: no axis highlighted.
    static constexpr int kDirectLink = 3;

    /// What the panel needs from the main window.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void RequestConfigRead() = 0;
        /// Switches the tuning window's live gains on or off.
        virtual void SetTuningEnable(bool flag) = 0;
        /// Tells the tuning window the axis the indicator shows (3: a direct link), for its caption.
        virtual void ShowTuningAxis(int axis) = 0;
    };

    ConnectionPanel(MainState& state, Platform& platform, CommsLink& link, MessageSender& sender, Host& host,
                    QWidget* parent);

    void TgtSelcb_Click(int index);
    void QMTAxisSelcb_Click(int index);
    /// The axis indicator: 0..2 the relayed axis, 3 a direct link (no axis highlighted).
    void ShowConnectedAxis(int axis);
    /// The lamps under the axis buttons, repainted only where a validity changed.
    void ShowHslAxisValid(const std::array<bool, 3>& valid);
    /// After a port has opened on the Navrix link: selects the selected axis again, as its button does but
    /// without the question and the read, so that the Navrix relays that driver's telemetry again.
    void PortOpened();
    /// Greys the axis indicator and the lamps under it while no telemetry comes.
    void ShowStale(bool stale);
    /// The "Data Modified" question; true on Yes.
    bool ConfirmDiscardChanges();
    void ShowNavrixConnect(bool shown);

    QGroupBox* targetFrame() const { return TargetFr; }
    QGroupBox* navrixConnectFrame() const { return NavrixConnectFr; }

private:
    void buildControls(QWidget* parent);
    void connectEvents();

    MainState& m_state;
    Platform& m_platform;
    CommsLink& m_link;
    MessageSender& m_sender;
    Host& m_host;

    QGroupBox* TargetFr = nullptr;
    QGroupBox* NavrixConnectFr = nullptr;
    std::array<QPushButton*, 2> TgtSelcb{};
    std::array<QPushButton*, 3> QMTAxisSelcb{};
    std::array<Lamp*, 3> QMTHSLValidInd{};
    std::array<bool, 3> HslAxisValidShown{}; ///< the lamps change only when a validity does
};
