#pragma once

#include "platform/Timer.h"

#include <QWidget>

class ClickLabel;
class MainEntry;
class QLabel;
class QPushButton;

/// The power-up wait window, shown until the first telemetry arrives. Every second it offers both kinds
/// of connection: an axis-select for Tilt with a read request, then the direct line settings.
class PUPWait : public QWidget {
    Q_OBJECT
public:
    explicit PUPWait(QWidget* parent = nullptr);

    /// The main window that the wait window's ticks, picture and Quit act on.
    void setMainEntry(MainEntry* main) { m_main = main; }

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

    MainEntry* m_main = nullptr;
    Timer m_inputSwitchTimer;
    bool m_switchPhase = false;
    bool m_stopped = false;
    bool m_closingForGood = false;
};
