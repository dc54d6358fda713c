#include "link/CommsLink.h"

#include "link/FrameWriter.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Failure.h"
#include "platform/SerialPort.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// No port choice survives a restart: every start opens this one.
constexpr int kStartUpPort = 10;
constexpr int kStartUpRate = 1; // " x2"
const QString kCommsPortTitle = QStringLiteral("Comms Port");

} // namespace

CommsLink::CommsLink(Platform& platform, SerialPort& port, PortTable portTable, QWidget* parent)
    : HideOnCloseWindow(parent), m_platform(platform), m_port(port), m_portTable(std::move(portTable)),
      m_commsTimeout(500), m_reopenTmr(1000), m_ageTmr(TelemetryWatch::kAgeTickMs) {
    setObjectName(QStringLiteral("CommsLink"));
    setWindowTitle(QStringLiteral("Comms Link"));
    m_parser.setDispatch([this] { ProcessInputMessage(); });
    buildWindow();
    connectEvents();
    m_commsTimeout.setEnabled(true);
    m_ageTmr.setEnabled(true);
}

CommsLink::~CommsLink() {
    m_port.setDataArrived({});
    m_port.setDeviceLost({});
}

void CommsLink::buildWindow() {
    QFont verdana(QStringLiteral("Verdana"));
    setFont(verdana);
    auto* layout = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(QStringLiteral("Valid Comms Ports"), this), QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);
    for (int i = 0; i < kPortCount; ++i) {
        const int port = PortTable::kFirstPort + i;
        auto* button = named(new QRadioButton(QString::number(port), Frame1), indexedName("CommsPortob", i));
        button->setToolTip(m_portTable.device(port));
        grid->addWidget(button, i / 6, i % 6);
        CommsPortob[static_cast<std::size_t>(i)] = button;
    }
    RescanCOMportscb =
        named(new QPushButton(QStringLiteral("Scan"), Frame1), QStringLiteral("RescanCOMportscb"));
    RescanCOMportscb->setToolTip(QStringLiteral("Scan and show available COM ports"));
    grid->addWidget(RescanCOMportscb, 3, 0, 1, 2);
    ScanMsglb = named(new QLabel(QStringLiteral("Please wait ..."), Frame1), QStringLiteral("ScanMsglb"));
    ScanMsglb->setVisible(false);
    grid->addWidget(ScanMsglb, 3, 2, 1, 4);
    layout->addWidget(Frame1);
    m_replay = std::make_unique<ReplayPanel>(m_platform, static_cast<ReplayPanel::Host&>(*this), this);
    auto* replay = new QHBoxLayout;
    replay->addWidget(m_replay->fileFrame(), 1);
    replay->addWidget(m_replay->rateFrame());
    layout->addLayout(replay);
    resizeToDesign(this, 7200, 4200);
}

void CommsLink::connectEvents() {
    for (int i = 0; i < kPortCount; ++i)
        connect(CommsPortob[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { CommsPortob_Click(i); });
    connect(RescanCOMportscb, &QPushButton::clicked, this, &CommsLink::RescanCOMportscb_Click);
    m_commsTimeout.setTick([this] { CommsTimeout_Timer(); });
    m_reopenTmr.setTick([this] { ReopenTmr_Timer(); });
    m_ageTmr.setTick([this] {
        if (m_watch.ageTick() && m_stateListener)
            m_stateListener->PutTelemetryStale();
    });
    m_port.setDataArrived([this] { MSComm1_OnComm(); });
    m_port.setDeviceLost([this] { deviceLost(); });
}

void CommsLink::Form_Load() {
    m_port.applyLineSettings();
    markPortButton(kStartUpPort);
    CommsPortob_Click(kStartUpPort - PortTable::kFirstPort);
    setDispatching(false);
    m_replay->selectRate(kStartUpRate);
    m_chooser.resetAvailablePortCount();
}

void CommsLink::closeEvent(QCloseEvent* event) {
    HideOnCloseWindow::closeEvent(event);
    // The program is ending: a flat-out replay that let the quit run must not play on to the end first.
    if (event->isAccepted())
        m_replay->StopLogIn_Click();
}

void CommsLink::MSComm1_OnComm() {
    // What has arrived is read in one go and handed on a byte at a time from the link's own buffer: a
    // dispatch that lets this handler run again goes on from where the outer call stands, so the stream
    // stays in order.
    for (;;) {
        while (m_receivedAt < m_receivedEnd) {
            const auto b = static_cast<std::uint8_t>(m_received[m_receivedAt++]);
            if (!m_ignorePortInput)
                m_parser.ReceiveByte(b);
        }
        const qint64 got =
            m_port.isOpen() ? m_port.read(m_received.data(), static_cast<qint64>(m_received.size())) : 0;
        if (got <= 0)
            return;
        m_lossReported = false; // the device works
        m_receivedAt = 0;
        m_receivedEnd = static_cast<std::size_t>(got);
    }
}

void CommsLink::closePort() {
    if (m_port.isOpen())
        m_port.close();
    // Bytes of the port just closed are not handed on after it.
    m_receivedAt = m_receivedEnd = 0;
}

void CommsLink::SendMessage(std::span<const std::int16_t> message) {
    if (!m_portReady || message.empty())
        return;
    FrameWriter::Frame frame;
    const std::size_t size = FrameWriter::write(message, frame);
    if (!m_port.write(frame.data(), static_cast<qint64>(size)))
        reportPortGone();
    else
        m_lossReported = false;
}

bool CommsLink::CheckPortOpen() {
    if (m_portReady)
        return true;
    reportFailure(m_platform, kCommsPortTitle,
                  QStringLiteral("Comms port %1 is closed. Please reselect comms port")
                      .arg(portAndDevice(m_chosenPort)));
    return false;
}

void CommsLink::deviceLost() {
    // Seen by the receiver first: the same report as a send that finds the device gone, and only one.
    if (m_portReady)
        reportPortGone();
}

void CommsLink::reportPortGone() {
    m_portReady = false;
    // An adapter plugged in again is found by trying its port every second.
    m_reopenTmr.setEnabled(true);
    if (m_lossReported)
        return;
    m_lossReported = true;
    reportFailure(m_platform, kCommsPortTitle, QStringLiteral("Error writing to comms port: "),
                  m_port.errorString() + QStringLiteral(". Please reselect comms port"));
}

void CommsLink::ProcessInputMessage() {
    m_dispatcher.dispatch(m_parser.buffer());
}

void CommsLink::CommsTimeout_Timer() {
    if (m_watch.tick() && m_lossListener)
        m_lossListener->PutCommsJustWentBad();
    setDispatching(false);
}

QRadioButton* CommsLink::portButton(int port) const {
    return CommsPortob[static_cast<std::size_t>(port - PortTable::kFirstPort)];
}

void CommsLink::markPortButton(int port) {
    if (port >= PortTable::kFirstPort && port <= PortTable::kLastPort)
        portButton(port)->setChecked(true);
}

void CommsLink::CommsPortob_Click(int index) {
    SelectCommsPort(PortTable::kFirstPort + index);
}

void CommsLink::SelectCommsPort(int port) {
    if (port < PortTable::kFirstPort || port > PortTable::kLastPort)
        return;
    // Marking the substitute's button raises its click; the chooser keeps an available port, so this
    // comes back here only once.
    if (const int substitute = m_chooser.portToOpen(port); substitute != port) {
        markPortButton(substitute);
        CommsPortob_Click(substitute - PortTable::kFirstPort);
        return;
    }
    m_chosenPort = port;
    m_lossReported = false;
    openPort(port, false);
}

bool CommsLink::openPort(int port, bool quiet) {
    m_portReady = false;
    // A device that is still away leaves its port the one a scan reopens.
    if (!quiet)
        m_portOpen = false;
    closePort();
    if (!m_port.open(port)) {
        if (!quiet)
            reportFailure(m_platform, kCommsPortTitle,
                          QStringLiteral("Error opening comms port %1 : ").arg(portAndDevice(port)),
                          m_port.errorString());
        // Only once the box has gone: the one of the load sequence stands before the main window's
        // start-up has run, which a device found meanwhile would otherwise overtake.
        m_reopenTmr.setEnabled(true);
        return false;
    }
    m_reopenTmr.setEnabled(false);
    m_portReady = true;
    m_portOpen = true;
    m_currentPort = port;
    if (m_stateListener)
        m_stateListener->PutPortOpened();
    return true;
}

void CommsLink::ReopenTmr_Timer() {
    if (m_portReady || m_chosenPort == 0) {
        m_reopenTmr.setEnabled(false);
        return;
    }
    openPort(m_chosenPort, true);
}

QString CommsLink::portAndDevice(int port) const {
    const QString device = m_portTable.device(port);
    return device.isEmpty() ? QString::number(port) : QStringLiteral("%1 (%2)").arg(port).arg(device);
}

void CommsLink::RescanCOMportscb_Click() {
    ScanCommsPorts();
}

void CommsLink::ScanCommsPorts() {
    ScanMsglb->setVisible(true);
    ScanMsglb->repaint();
    // A port whose device went away was closed underneath, but it is still the one the user chose: the
    // scan reopens it (or the lowest one found) as it does a port that is open.
    const bool wasOpen = m_portOpen;
    closePort();
    m_chooser.scan([this](int n) {
        if (!m_port.open(n) || !m_port.isOpen())
            return false;
        m_port.close();
        return true;
    });
    for (int n = PortTable::kFirstPort; n <= PortTable::kLastPort; ++n) {
        QRadioButton* button = portButton(n);
        if (m_chooser.portAvailable(n)) {
            button->setVisible(true);
            Colours::setCaptionColour(button, Colours::kGreen);
        } else {
            button->setVisible(false);
            Colours::setCaptionColour(button, Colours::kLightGrey);
        }
    }
    if (wasOpen)
        SelectCommsPort(m_currentPort);
    ScanMsglb->setVisible(false);
}

void CommsLink::SetBaudForQMT() {
    m_port.applyLineSettings();
}

void CommsLink::SetBaudForNavrix() {
    m_port.applyLineSettings();
}
