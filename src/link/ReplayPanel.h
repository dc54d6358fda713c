#pragma once

#include "link/ReplayPump.h"
#include "platform/Platform.h"
#include "platform/Timer.h"

#include <QString>
#include <array>
#include <cstdint>

class Lamp;
class LiveValueLabel;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

/// The serial link window's part for replaying raw data files: the "File" frame with its buttons, lamp
/// and counters, the "Rate" frame, and the replay timer that drives the pump.
class ReplayPanel : private ReplayPump::Host {
public:
    /// What the panel needs from the serial link window.
    class Host {
    public:
        virtual ~Host() = default;
        /// A replayed byte, for the receive parser, exactly as a byte from the port.
        virtual void ReceiveByte(std::uint8_t b) = 0;
        /// Drops the port's bytes while a file is open.
        virtual void setIgnorePortInput(bool on) = 0;
    };

    ReplayPanel(Platform& platform, Host& host, QWidget* parent);
    ~ReplayPanel() override;

    /// Puts a name into the file label; the next Start replays that file.
    void SetInputFilename(const QString& name);

    void LogFileInChangecb_Click();
    void StartLogIn_Click();
    void PauseLogIn_Click();
    void StopLogIn_Click();
    void MarkStartcb_Click();
    void MarkEndcb_Click();
    void Trimcb_Click() { WriteTrimmedFile(); }
    void Rateob_Click(int index);
    /// Marks the option button of a rate and selects it, as a click on it does.
    void selectRate(int index);
    void FileInputTimer_Timer() { m_pump.tick(); }

    QGroupBox* fileFrame() const { return CommsFileIPFr; }
    QGroupBox* rateFrame() const { return Frame3; }
    const ReplayPump& pump() const { return m_pump; }
    Timer& FileInputTimer() { return m_fileInputTimer; }
    qint64 MarkStart() const { return m_markStart; }
    qint64 MarkEnd() const { return m_markEnd; }

private:
    void buildControls(QWidget* parent);
    void connectEvents();
    void WriteTrimmedFile();
    void showFileOpen(bool open);

    void replayByte(std::uint8_t b) override { m_host.ReceiveByte(b); }
    void showBytesReplayed(qint64 bytes) override;
    void letEventsRun() override { m_platform.processEvents(); }
    void replayAtEnd() override { StopLogIn_Click(); }

    Platform& m_platform;
    Host& m_host;
    ReplayPump m_pump{*this};
    Timer m_fileInputTimer;
    FileDialogRequest m_fileDialog; ///< keeps the name chosen at its last use
    qint64 m_markStart = 0;
    qint64 m_markEnd = 0;

    QGroupBox* CommsFileIPFr = nullptr;
    QLabel* LogFileInName = nullptr;
    QPushButton* LogFileInChangecb = nullptr;
    QPushButton* StartLogIn = nullptr;
    QPushButton* PauseLogIn = nullptr;
    QPushButton* StopLogIn = nullptr;
    Lamp* DoingInFile = nullptr;
    LiveValueLabel* KProcessedlab = nullptr;
    QPushButton* MarkStartcb = nullptr;
    LiveValueLabel* MarkStarttb = nullptr;
    QPushButton* MarkEndcb = nullptr;
    LiveValueLabel* MarkEndtb = nullptr;
    QPushButton* Trimcb = nullptr;
    LiveValueLabel* Trimtb = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, kReplayRates.size()> Rateob{};
};
