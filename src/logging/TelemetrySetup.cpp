/*
 * Runs the data logging window: its buttons start, pause and stop a TelemetryLog, and
 * PutStringToLog() feeds it one line at a time. The text of LogFileName is the name the next Start
 * uses, so stepping or choosing a name means changing that label. Both ways a log ends, the Stop
 * button and a failed write, go through stopLogging(), which brings the button, the count and the
 * file name back in step with the closed log.
 */
#include "logging/TelemetrySetup.h"

#include "logging/LogNaming.h"
#include "platform/Controls.h"
#include "platform/LiveValueLabel.h"
#include "platform/Twips.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// The order matters: connectEvents() needs the widgets that buildWindow() creates, and Form_Load()
// reads the name label.
TelemetrySetup::TelemetrySetup(Platform& platform, Host& host, QWidget* parent)
    : HideOnCloseWindow(parent), m_platform(platform), m_host(host) {
    setObjectName(QStringLiteral("TelemetrySetup"));
    setWindowTitle(QStringLiteral("Data Logging"));
    m_telemLogFileSelect.title = QStringLiteral("Log File Select");
    buildWindow();
    connectEvents();
    resizeToDesign(this, 3000, 3000);
    Form_Load();
}

void TelemetrySetup::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuClose = file->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    layout->setMenuBar(menus);

    LogControlfr = named(new QGroupBox(QStringLiteral("Log Control"), this), QStringLiteral("LogControlfr"));
    auto* control = new QVBoxLayout(LogControlfr);
    auto* buttons = new QHBoxLayout;
    m_logControl = new QButtonGroup(this);
    // The button group is exclusive by default, so checking one of these buttons releases the
    // other two.
    const auto choice = [this, buttons](const QString& caption, const QString& name) {
        auto* button = named(new QPushButton(caption, LogControlfr), name);
        button->setCheckable(true);
        m_logControl->addButton(button);
        buttons->addWidget(button);
        return button;
    };
    StartLog = choice(QStringLiteral("Start"), QStringLiteral("StartLog"));
    PauseLog = choice(QStringLiteral("Pause"), QStringLiteral("PauseLog"));
    StopLog = choice(QStringLiteral("Stop"), QStringLiteral("StopLog"));
    // setChecked() does not emit clicked(), so checking a button from code does not run its
    // handler.
    StopLog->setChecked(true);
    control->addLayout(buttons);
    LogEvents = named(
        new LiveValueLabel(QStringLiteral("0"), QStringLiteral("-0000000000"), QFrame::Panel, LogControlfr),
        QStringLiteral("LogEvents"));
    control->addWidget(LogEvents, 0, Qt::AlignCenter);
    layout->addWidget(LogControlfr);

    LogFilefr = named(new QGroupBox(QStringLiteral("Log File"), this), QStringLiteral("LogFilefr"));
    auto* fileFrame = new QVBoxLayout(LogFilefr);
    LogFileName = named(new QLabel(LogNaming::designedName(), LogFilefr), QStringLiteral("LogFileName"));
    // Without this, QLabel could take a file name that looks like markup for rich text.
    LogFileName->setTextFormat(Qt::PlainText);
    LogFileName->setWordWrap(true);
    fileFrame->addWidget(LogFileName);
    auto* fileButtons = new QHBoxLayout;
    NextLogFile = named(new QPushButton(QStringLiteral("Next"), LogFilefr), QStringLiteral("NextLogFile"));
    ChangeLogFile =
        named(new QPushButton(QStringLiteral("Change"), LogFilefr), QStringLiteral("ChangeLogFile"));
    fileButtons->addWidget(NextLogFile);
    fileButtons->addWidget(ChangeLogFile);
    fileFrame->addLayout(fileButtons);
    layout->addWidget(LogFilefr);
    layout->addStretch(1);
}

void TelemetrySetup::connectEvents() {
    connect(StartLog, &QPushButton::clicked, this, &TelemetrySetup::StartLog_Click);
    connect(PauseLog, &QPushButton::clicked, this, &TelemetrySetup::PauseLog_Click);
    connect(StopLog, &QPushButton::clicked, this, &TelemetrySetup::StopLog_Click);
    connect(NextLogFile, &QPushButton::clicked, this, &TelemetrySetup::NextLogFile_Click);
    connect(ChangeLogFile, &QPushButton::clicked, this, &TelemetrySetup::ChangeLogFile_Click);
    connect(mnuClose, &QAction::triggered, this, &TelemetrySetup::mnuClose_Click);
}

// Steps the designed name once, so the first log offered is Run1.csv, not Run0.csv.
void TelemetrySetup::Form_Load() {
    NextLogFile_Click();
}

// With no log open, or during a pause, the line is dropped without a message. On a failed write
// put() has already closed the log; stopLogging() is still needed for the button, the count and
// the next name.
void TelemetrySetup::PutStringToLog(const QByteArray& line) {
    const bool counted = m_log.logging() && !m_log.paused();
    if (const Status written = m_log.put(line); !written.ok()) {
        // Stopped before the message box, so that lines arriving while it is open neither fail again nor are
        // lost unnoticed, and so that the next Start takes a new name instead of the partial file's.
        stopLogging();
        reportFailure(m_platform, QStringLiteral("File Write"), QStringLiteral("Error writing log file: "),
                      written.error);
        return;
    }
    // The label is renewed at every tenth line: after 27 lines it shows 20 until the log stops.
    // Without counted, a log paused at 20 would set the label again for each dropped line.
    if (counted && m_log.linesWritten() % 10 == 0)
        showLinesWritten();
}

// While a log is open, Start just ends a pause: the file and the count go on as they were.
void TelemetrySetup::StartLog_Click() {
    if (m_log.logging()) {
        m_log.setPaused(false);
        return;
    }
    const Status opened = m_log.start(LogFileName->text(), m_host.GetTelemetryFileTitles().toLatin1());
    // The count is 0 once the file was made; when it could not be, the label shows the count already.
    showLinesWritten();
    if (opened.ok())
        return;
    // The click has already checked Start, so Stop is checked again to show that no log is open.
    // The file name is not stepped, and another Start tries the same one.
    StopLog->setChecked(true);
    reportFailure(m_platform, QStringLiteral("File Open"), QStringLiteral("Error opening log file: "),
                  opened.error);
}

// Without an open log this has no lasting effect, because a successful start() clears the pause.
void TelemetrySetup::PauseLog_Click() {
    m_log.setPaused(true);
}

void TelemetrySetup::StopLog_Click() {
    // Without this test, each click on Stop with no log open would step the file name once more.
    if (m_log.logging())
        stopLogging();
}

void TelemetrySetup::stopLogging() {
    // The log must be stopped first, since NextLogFile_Click() does nothing while it is open. The
    // count outlives stop(), so the label then shows the final number.
    m_log.stop();
    StopLog->setChecked(true);
    showLinesWritten();
    NextLogFile_Click();
}

void TelemetrySetup::NextLogFile_Click() {
    if (m_log.logging())
        return;
    LogFileName->setText(LogNaming::next(LogFileName->text()));
    m_telemLogFileSelect.proposedName = LogFileName->text();
}

void TelemetrySetup::ChangeLogFile_Click() {
    // The label may have changed since the dialog was last used, so the proposal is taken from it
    // afresh.
    m_telemLogFileSelect.proposedName = LogFileName->text();
    // A cancelled dialog reports the name it was preset with.
    const QString chosen =
        m_platform.saveFileDialog(m_telemLogFileSelect).value_or(m_telemLogFileSelect.proposedName);
    // A chosen "Flight" becomes "Flight.csv". A cancelled dialog passes through here too, with the
    // preset name.
    LogFileName->setText(LogNaming::withExtension(chosen));
}

// Only hides the window: an open log keeps taking lines.
void TelemetrySetup::mnuClose_Click() {
    hide();
}

void TelemetrySetup::showLinesWritten() {
    LogEvents->setText(QString::number(m_log.linesWritten()));
}
