/*
 * Plays a recorded byte stream into the receive parser at a chosen rate, and copies a marked
 * stretch of it to a new file. Each timer tick drives the pump, which hands its bytes and byte
 * count back through the private host methods and, at the end of the file, runs the same stop as
 * the button. Start and Stop switch the timer, the lamp and the blocking of port input together,
 * so that file and port bytes do not mix in the parser. The trim borrows Start to open its input,
 * then copies with the timer off.
 */
#include "link/ReplayPanel.h"

#include "link/ReplayFile.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/LiveValueLabel.h"
#include "platform/SaveFile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kZeroKilobytes = QStringLiteral("0K");
const QString kWidestKilobytes = QStringLiteral("9999999K");

LiveValueLabel* kilobyteLabel(QWidget* parent, const char* name) {
    return named(new LiveValueLabel(kZeroKilobytes, kWidestKilobytes, QFrame::Panel, parent),
                 QString::fromLatin1(name));
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name, const QString& toolTip = {}) {
    auto* b = named(new QPushButton(caption, parent), QString::fromLatin1(name));
    b->setToolTip(toolTip);
    return b;
}

} // namespace

ReplayPanel::ReplayPanel(Platform& platform, Host& host, QWidget* parent)
    : m_platform(platform), m_host(host) {
    buildControls(parent);
    connectEvents();
}

ReplayPanel::~ReplayPanel() = default;

// Qt's parent links own the widgets, and the panel keeps plain pointers to them. The two frames
// are not placed in a layout here; fileFrame() and rateFrame() hand them out for that.
void ReplayPanel::buildControls(QWidget* parent) {
    CommsFileIPFr = named(new QGroupBox(QStringLiteral("File"), parent), QStringLiteral("CommsFileIPFr"));
    auto* grid = new QGridLayout(CommsFileIPFr);
    // Start and the trim both read the file name back from this label, so its text must stay the
    // full, unshortened name.
    LogFileInName =
        named(new QLabel(ReplayFile::defaultName(), CommsFileIPFr), QStringLiteral("LogFileInName"));
    LogFileInName->setFrameShape(QFrame::Panel);
    LogFileInName->setFrameShadow(QFrame::Sunken);
    // A long name is cut at the label's edge instead of widening the window.
    LogFileInName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LogFileInName->setMinimumWidth(200);
    LogFileInChangecb = button(CommsFileIPFr, QStringLiteral("Change"), "LogFileInChangecb",
                               QStringLiteral("Select a new data-file to read from"));
    StartLogIn = button(CommsFileIPFr, QStringLiteral("Start"), "StartLogIn",
                        QStringLiteral("Begin reading data from file"));
    PauseLogIn =
        button(CommsFileIPFr, QStringLiteral("Pause"), "PauseLogIn", QStringLiteral("Pause data-play"));
    StopLogIn =
        button(CommsFileIPFr, QStringLiteral("Stop"), "StopLogIn", QStringLiteral("Stop playing data"));
    DoingInFile = named(new Lamp(CommsFileIPFr), QStringLiteral("DoingInFile"));
    Colours::setBackColour(DoingInFile, Colours::kRed);
    KProcessedlab = kilobyteLabel(CommsFileIPFr, "KProcessedlab");
    MarkStartcb = button(CommsFileIPFr, QStringLiteral("Mark Start"), "MarkStartcb");
    MarkStarttb = kilobyteLabel(CommsFileIPFr, "MarkStarttb");
    MarkEndcb = button(CommsFileIPFr, QStringLiteral("Mark End"), "MarkEndcb");
    MarkEndtb = kilobyteLabel(CommsFileIPFr, "MarkEndtb");
    Trimcb = button(CommsFileIPFr, QStringLiteral("Write File"), "Trimcb");
    Trimtb = kilobyteLabel(CommsFileIPFr, "Trimtb");

    grid->addWidget(LogFileInName, 0, 0, 1, 3);
    grid->addWidget(LogFileInChangecb, 0, 3);
    grid->addWidget(StartLogIn, 1, 0);
    grid->addWidget(PauseLogIn, 1, 1);
    grid->addWidget(StopLogIn, 1, 2);
    grid->addWidget(DoingInFile, 1, 3, Qt::AlignCenter);
    grid->addWidget(KProcessedlab, 1, 4);
    grid->addWidget(MarkStartcb, 2, 0);
    grid->addWidget(MarkStarttb, 2, 1);
    grid->addWidget(MarkEndcb, 2, 2);
    grid->addWidget(MarkEndtb, 2, 3, 1, 2);
    grid->addWidget(Trimcb, 3, 0);
    grid->addWidget(Trimtb, 3, 1);

    Frame3 = named(new QGroupBox(QStringLiteral("Rate"), parent), QStringLiteral("Frame3"));
    auto* rates = new QVBoxLayout(Frame3);
    // Button i stands for kReplayRates[i]; the click handlers pass the same index on to
    // Rateob_Click.
    for (std::size_t i = 0; i < kReplayRates.size(); ++i) {
        Rateob[i] = named(new QRadioButton(QString::fromLatin1(kReplayRates[i].caption), Frame3),
                          indexedName("Rateob", static_cast<int>(i)));
        rates->addWidget(Rateob[i]);
    }
}

void ReplayPanel::connectEvents() {
    // Each button is also the context of its connection, so the connection ends when the button is
    // destroyed. The handlers capture the panel itself, which must therefore outlive any click.
    QObject::connect(LogFileInChangecb, &QPushButton::clicked, LogFileInChangecb,
                     [this] { LogFileInChangecb_Click(); });
    QObject::connect(StartLogIn, &QPushButton::clicked, StartLogIn, [this] { StartLogIn_Click(); });
    QObject::connect(PauseLogIn, &QPushButton::clicked, PauseLogIn, [this] { PauseLogIn_Click(); });
    QObject::connect(StopLogIn, &QPushButton::clicked, StopLogIn, [this] { StopLogIn_Click(); });
    QObject::connect(MarkStartcb, &QPushButton::clicked, MarkStartcb, [this] { MarkStartcb_Click(); });
    QObject::connect(MarkEndcb, &QPushButton::clicked, MarkEndcb, [this] { MarkEndcb_Click(); });
    QObject::connect(Trimcb, &QPushButton::clicked, Trimcb, [this] { Trimcb_Click(); });
    for (std::size_t i = 0; i < Rateob.size(); ++i)
        QObject::connect(Rateob[i], &QRadioButton::clicked, Rateob[i],
                         [this, i] { Rateob_Click(static_cast<int>(i)); });
    m_fileInputTimer.setTick([this] { FileInputTimer_Timer(); });
}

void ReplayPanel::SetInputFilename(const QString& name) {
    LogFileInName->setText(name);
}

// Changes the timer interval and the pump's mode together, also in the middle of a replay. An
// index outside the table leaves both as they were.
void ReplayPanel::Rateob_Click(int index) {
    if (index < 0 || index >= static_cast<int>(kReplayRates.size()))
        return;
    const ReplayRate& rate = kReplayRates[static_cast<std::size_t>(index)];
    m_fileInputTimer.setInterval(rate.intervalMs);
    m_pump.setFlatOut(rate.flatOut);
}

void ReplayPanel::selectRate(int index) {
    // setChecked does not emit clicked, so the handler has to be called by hand or the button
    // would show a rate that is not in force. The array is indexed before the handler's range
    // check, so the index must be valid here.
    Rateob[static_cast<std::size_t>(index)]->setChecked(true);
    Rateob_Click(index);
}

void ReplayPanel::LogFileInChangecb_Click() {
    // The dialog remembers the name chosen at its last use, and a cancel reports that name again.
    if (const std::optional<QString> chosen = m_platform.openFileDialog(m_fileDialog))
        m_fileDialog.proposedName = *chosen;
    SetInputFilename(m_fileDialog.proposedName);
}

void ReplayPanel::StartLogIn_Click() {
    // A pause left from before is lifted first, which also puts the button's caption back to
    // "Pause".
    if (m_pump.paused())
        PauseLogIn_Click();
    if (const Status opened = m_pump.start(LogFileInName->text()); !opened.ok()) {
        // A replay that was playing has been closed by the attempt: nothing may go on feeding the parser
        // once the port's bytes reach it again.
        StopLogIn_Click();
        reportFailure(m_platform, QStringLiteral("File Open"), QStringLiteral("Error opening log file: "),
                      opened.error);
        return;
    }
    // Port input is shut out before the timer is enabled, so no tick can feed the parser while
    // port bytes still reach it.
    m_host.setIgnorePortInput(true);
    showFileOpen(true);
    m_fileInputTimer.setEnabled(true);
}

// A toggle, not a setter: callers that want the pause lifted must test paused() first, as Start
// and Stop do. The caption names what the next press will do.
void ReplayPanel::PauseLogIn_Click() {
    m_pump.setPaused(!m_pump.paused());
    PauseLogIn->setText(m_pump.paused() ? QStringLiteral("Resume") : QStringLiteral("Pause"));
}

// The common way out for the button, the end of a file, a failed Start and a finished trim. It
// undoes all that Start switched on and gives the parser back to the port.
void ReplayPanel::StopLogIn_Click() {
    m_pump.stop();
    m_fileInputTimer.setEnabled(false);
    showFileOpen(false);
    m_host.setIgnorePortInput(false);
    // Without this the button would still read "Resume" with no replay to resume.
    if (m_pump.paused())
        PauseLogIn_Click();
}

void ReplayPanel::showFileOpen(bool open) {
    Colours::setBackColour(DoingInFile, open ? Colours::kGreen : Colours::kRed);
}

void ReplayPanel::showBytesReplayed(qint64 bytes) {
    KProcessedlab->setText(ReplayFile::kilobyteText(bytes));
}

void ReplayPanel::MarkStartcb_Click() {
    // The mark keeps the exact byte count and only the label is rounded: at 2500 bytes it shows
    // "2K", but a trim skips 2500. Start and Stop leave both marks alone, which the trim needs
    // because it reopens the file.
    m_markStart = m_pump.bytesReplayed();
    MarkStarttb->setText(ReplayFile::kilobyteText(m_markStart));
}

void ReplayPanel::MarkEndcb_Click() {
    m_markEnd = m_pump.bytesReplayed();
    MarkEndtb->setText(ReplayFile::kilobyteText(m_markEnd));
}

void ReplayPanel::WriteTrimmedFile() {
    const QString outputName = ReplayFile::trimmedName(LogFileInName->text());
    // The input is opened as for a replay, but nothing is played.
    StartLogIn_Click();
    // Start has already reported the failure and cleaned up, so there is nothing to add.
    if (!m_pump.isOpen())
        return;
    // The copy bypasses the parser, so the port may use it again meanwhile.
    m_host.setIgnorePortInput(false);
    // The copy lets events run, and a timer tick among them would have the pump read from the same
    // input and take bytes out of the copy.
    m_fileInputTimer.setEnabled(false);

    // Through a save file: a trim that fails leaves an earlier copy of that name as it was.
    const quint64 session = m_pump.session();
    const Status written = saveAtomically(outputName, [&](QIODevice& output) -> Status {
        return ReplayFile::copyMarked(*m_pump.input(), output, m_markStart, m_markEnd, [&](qint64 copied) {
            Trimtb->setText(ReplayFile::kilobyteText(copied));
            m_platform.processEvents();
            // Stop or Start pressed meanwhile has closed the input under the copy.
            return m_pump.session() == session;
        });
    });
    if (!written.ok())
        reportFailure(m_platform, QStringLiteral("Comms Port"),
                      QStringLiteral("Error during file trimming."));
    // Runs after success and failure alike, to close the input and turn the lamp red.
    StopLogIn_Click();
}
