/*
 * Shows a waiting window and, on each timer tick, switches the serial link between the Navrix and
 * direct settings until told to stop. The timer runs from construction, but ticks and clicks have
 * no effect before attach supplies the main window and link. Quitting is left to the host.
 */
#include "app/PUPWait.h"

#include "app/ProductPicture.h"
#include "link/CommsLink.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PUPWait::PUPWait(QWidget* parent) : QWidget(parent, Qt::Window), m_inputSwitchTimer(500) {
    setObjectName(QStringLiteral("PUPWait"));
    setWindowTitle(QStringLiteral("HOVRAN Brushless Driver"));
    auto* layout = new QVBoxLayout(this);
    Label1 = named(new QLabel(QStringLiteral("Please connect a Navrix QMT Module"), this),
                   QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Image1 = named(new ClickLabel(QString(), this), QStringLiteral("Image1"));
    Image1->setFrameShape(QFrame::NoFrame);
    Image1->setPixmap(ProductPicture::pixmap(QSize(240, 160)));
    Quitcb = named(new QPushButton(QStringLiteral("Quit"), this), QStringLiteral("Quitcb"));
    layout->addWidget(Label1);
    layout->addWidget(Image1, 0, Qt::AlignCenter);
    layout->addWidget(Quitcb, 0, Qt::AlignCenter);
    resizeToDesign(this, 4800, 3600);
    connect(Image1, &ClickLabel::clicked, this, &PUPWait::Image1_Click);
    connect(Quitcb, &QPushButton::clicked, this, &PUPWait::Quitcb_Click);
    m_inputSwitchTimer.setTick([this] { InputSwitchTimer_Timer(); });
    m_inputSwitchTimer.setEnabled(true);
}

void PUPWait::attach(Host& host, CommsLink& link, Platform& platform) {
    m_host = &host;
    m_link = &link;
    m_platform = &platform;
}

void PUPWait::InputSwitchTimer_Timer() {
    if (!m_host)
        return;
    // Held for the whole tick: its "Data Modified" question may stay open while time passes, and no
    // later tick may send before this one has its answer.
    m_inputSwitchTimer.setEnabled(false);
    // With the phase starting at false, the first tick sets the Navrix speed and selects axis 0,
    // the second sets the direct speed, and so on in turn.
    if (!m_switchPhase) {
        m_link->SetBaudForNavrix();
        m_host->QMTAxisSelcb_Click(0);
    } else {
        m_link->SetBaudForQMT();
    }
    m_switchPhase = !m_switchPhase;
    // StopInputSwitch may run while the tick is held up by the question; without this test the
    // timer would start again.
    if (!m_stopped)
        m_inputSwitchTimer.setEnabled(true);
}

void PUPWait::StopInputSwitch() {
    m_stopped = true;
    m_inputSwitchTimer.setEnabled(false);
}

void PUPWait::Image1_Click() {
    if (m_host && m_platform->shiftHeld())
        m_host->SetDisplayVisible();
}

void PUPWait::Quitcb_Click() {
    if (m_host)
        m_host->RemoteQueryUnload();
}

// The flag goes first because close() delivers the close event before it returns, and that event
// would otherwise request a quit.
void PUPWait::closeForGood() {
    m_closingForGood = true;
    close();
}

void PUPWait::closeEvent(QCloseEvent* event) {
    // The window closes either way; a refused quit leaves the program waiting with the serial link window.
    event->accept();
    if (!m_closingForGood && m_host)
        m_host->RemoteQueryUnload();
}
