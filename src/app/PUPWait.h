#pragma once

#include "platform/Timer.h"

#include <QWidget>

class ClickLabel;
class CommsLink;
class Platform;
class QLabel;
class QPushButton;

/// The power-up wait window, shown until the first telemetry arrives. Every second it offers both kinds
/// of connection: an axis-select for Tilt with a read request, then the direct line settings.
class PUPWait : public QWidget {
    Q_OBJECT
public:
    /// What the wait window needs from the main window.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void QMTAxisSelcb_Click(int index) = 0;
        virtual void SetDisplayVisible() = 0;
        virtual void RemoteQueryUnload() = 0;
    };

    explicit PUPWait(QWidget* parent = nullptr);

    /// What the ticks, the picture and Quit act on; created after this window, so handed over later.
    void attach(Host& host, CommsLink& link, Platform& platform);

    Timer& InputSwitchTimer() { return m_inputSwitchTimer; }
    /// Stops the timer for good once the working windows are up.
    void StopInputSwitch();
    bool SwitchPhase() const { return m_switchPhase; }
    void setSwitchPhase(bool phase) { m_switchPhase = phase; }
    /// Closes the window when the program ends, without asking to quit.
    void closeForGood();

    ClickLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Quitcb = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InputSwitchTimer_Timer();
    void Image1_Click();
    void Quitcb_Click();

    Host* m_host = nullptr;
    CommsLink* m_link = nullptr;
    Platform* m_platform = nullptr;
    Timer m_inputSwitchTimer;
    bool m_switchPhase = false;
    bool m_stopped = false;
    bool m_closingForGood = false;
};
