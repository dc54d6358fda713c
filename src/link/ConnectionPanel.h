#pragma once

#include <array>

class Lamp;
class MainEntry;
class QPushButton;

/// The main window's part for the connection target, the relayed axis and the axis indicator.
class ConnectionPanel {
public:
    explicit ConnectionPanel(MainEntry& main);

    void TgtSelcb_Click(int index);
    void QMTAxisSelcb_Click(int index);
    /// The axis indicator: 0..2 the relayed axis, 3 a direct link (no axis highlighted).
    void ShowConnectedAxis(int axis);
    /// The "Data Modified" question; true on Yes.
    bool ConfirmDiscardChanges();

    std::array<QPushButton*, 2> TgtSelcb{};
    std::array<QPushButton*, 3> QMTAxisSelcb{};
    std::array<Lamp*, 3> QMTHSLValidInd{};

private:
    void buildControls();
    void connectEvents();

    MainEntry& m_main;
};
