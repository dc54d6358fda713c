#pragma once

#include <array>

class Lamp;
class PlotCanvas;
class QAction;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QWidget;

/// The tuning window's own controls, made and named as the window first shows them: the menus, the
/// plot's frame with its surface and value labels, the "Controls" frame, and the "Display" frame with
/// ">>". They do nothing by themselves; the window's handlers work them. The gain panel and the column
/// beside the plot make their own.
class GraphWinControls {
public:
    QFrame* Graphfr = nullptr;
    PlotCanvas* Graphpb = nullptr;
    std::array<QLabel*, 9> Y1lb{};
    std::array<QLabel*, 9> Y2lb{};
    QGroupBox* Controlsfr = nullptr;
    QGroupBox* HSLfr = nullptr;
    Lamp* HSLValid = nullptr;
    QGroupBox* Motorfr = nullptr;
    QGroupBox* TracesLoadSavefr = nullptr;
    QPushButton* LoadTracecb = nullptr;
    QPushButton* SaveTracecb = nullptr;
    QPushButton* FullWidthcb = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSaveTrace = nullptr;
    QAction* mnuClose = nullptr;
    QPushButton* StopTracecb = nullptr;
    QPushButton* DisplayClearcb = nullptr;
    QPushButton* NowTrigcb = nullptr;
    QPushButton* RepeatTrigcb = nullptr;
    QPushButton* AutoScalecb = nullptr;
    QPushButton* DefaultScalecb = nullptr;
    QPushButton* Trace5scb() const { return m_durationButtons[0]; }
    QPushButton* Trace10scb() const { return m_durationButtons[1]; }
    QPushButton* Trace30scb() const { return m_durationButtons[2]; }
    QPushButton* Trace60scb() const { return m_durationButtons[3]; }
    QLabel* AxisRatelb = nullptr;
    QLabel* AxisAnglelb = nullptr;
    QLabel* AxisRateUnitlb = nullptr;
    QLabel* AxisAngleUnitlb = nullptr;
    QAction* mnuSavePicture = nullptr;
    QAction* mnuCopyPicture = nullptr;

protected:
    ~GraphWinControls() = default; // only the window is one

    void buildMenus(QWidget* window);
    /// The plot's frame in the window, its drawing surface and the value labels on both sides.
    void buildPlotFrame(QWidget* window);
    void buildControls();
    /// Load and Save in the "Display" frame, and ">>", in the plot's frame.
    void buildDisplayFrame();

    QMenuBar* m_menuBar = nullptr;
    std::array<QPushButton*, 4> m_durationButtons{};

private:
    void buildTraceControls(QGridLayout* controls);
};
