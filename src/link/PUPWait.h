#pragma once

#include "platform/Timer.h"

#include <QWidget>

class ClickLabel;
class QLabel;
class QPushButton;

/// The power-up wait window, shown until the first telemetry arrives.
class PUPWait : public QWidget {
    Q_OBJECT
public:
    explicit PUPWait(QWidget* parent = nullptr);

    Timer& InputSwitchTimer() { return m_inputSwitchTimer; }
    bool SwitchPhase() const { return m_switchPhase; }
    void setSwitchPhase(bool phase) { m_switchPhase = phase; }
    /// Closes the window when the program ends, without asking to quit.
    void closeForGood();

    ClickLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Quitcb = nullptr;

    /// Asked when the user closes the window; the program's own close passes by.
    std::function<void()> onCloseRequest;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Timer m_inputSwitchTimer;
    bool m_switchPhase = false;
    bool m_closingForGood = false;
};
