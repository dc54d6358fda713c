/*
 * Fills two of the main window's group boxes with the link and axis buttons and carries out what a
 * click on them means. Clicks are connected to the main window's handlers of the same names, not
 * to this panel's own methods. The connected axis lives in the shared MainState, and
 * ShowConnectedAxis keeps it, the button colours and the graph window in step.
 */
#include "link/ConnectionPanel.h"

#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "transactions/CommandMessages.h"
#include "tuning/GraphWin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

// One past the last axis index, so it matches no axis button and ShowConnectedAxis turns all three
// grey.
constexpr int kDirectLink = 3;
const char* const kAxisNames[] = {"Tilt", "Roll", "Pan"};

} // namespace

ConnectionPanel::ConnectionPanel(MainEntry& main) : m_main(main) {
    // The buttons must exist before connectEvents, which uses their pointers as signal senders.
    buildControls();
    connectEvents();
}

void ConnectionPanel::buildControls() {
    QGroupBox* target = m_main.TargetFr;
    TgtSelcb[0] = named(new QPushButton(QStringLiteral("QMT"), target), indexedName("TgtSelcb", 0));
    TgtSelcb[0]->setToolTip(QStringLiteral("Connect directly to a QMT module"));
    TgtSelcb[1] = named(new QPushButton(QStringLiteral("Navrix"), target), indexedName("TgtSelcb", 1));
    TgtSelcb[1]->setToolTip(QStringLiteral("Connect to a QMT module through the Navrix module"));
    for (QPushButton* button : TgtSelcb)
        target->layout()->addWidget(button);

    QGroupBox* navrix = m_main.NavrixConnectFr;
    // The cast is unchecked: the main window must have given this box a QGridLayout before the
    // panel is constructed.
    auto* grid = static_cast<QGridLayout*>(navrix->layout());
    for (int j = 0; j < 3; ++j) {
        const auto i = static_cast<std::size_t>(j);
        const QString axis = QString::fromLatin1(kAxisNames[i]);
        QMTAxisSelcb[i] = named(new QPushButton(axis, navrix), indexedName("QMTAxisSelcb", j));
        QMTAxisSelcb[i]->setToolTip(
            QStringLiteral("Connects to the %1 QMT axis through the Navrix").arg(axis));
        QMTHSLValidInd[i] = named(new Lamp(navrix), indexedName("QMTHSLValidInd", j));
        Colours::setBackColour(QMTHSLValidInd[i], Colours::kRed);
        grid->addWidget(QMTAxisSelcb[i], 0, j);
        grid->addWidget(QMTHSLValidInd[i], 1, j, Qt::AlignHCenter);
    }
}

void ConnectionPanel::connectEvents() {
    // The group box is the context object, so the connection ends when it is destroyed. The lambda
    // holds this panel's pointer, so the panel must outlive any click.
    for (int k = 0; k < 2; ++k)
        QObject::connect(TgtSelcb[static_cast<std::size_t>(k)], &QPushButton::clicked, m_main.TargetFr,
                         [this, k] { m_main.TgtSelcb_Click(k); });
    for (int j = 0; j < 3; ++j)
        QObject::connect(QMTAxisSelcb[static_cast<std::size_t>(j)], &QPushButton::clicked,
                         m_main.NavrixConnectFr, [this, j] { m_main.QMTAxisSelcb_Click(j); });
}

void ConnectionPanel::TgtSelcb_Click(int index) {
    if (index == 0) {
        m_main.commsLink().SetBaudForQMT();
        m_main.NavrixConnectFr->setVisible(false);
        ShowConnectedAxis(kDirectLink);
    } else {
        m_main.commsLink().SetBaudForNavrix();
        m_main.NavrixConnectFr->setVisible(true);
        // Axis 0 (Tilt) is shown as connected at once; no axis-select message is built here.
        ShowConnectedAxis(0);
    }
}

void ConnectionPanel::QMTAxisSelcb_Click(int index) {
    // The question appears only when there are unwritten changes. Answering No returns before
    // SelectedAxis or the send buffer is touched.
    if (m_main.GetDataModified() && !ConfirmDiscardChanges())
        return;
    CommandMessages::buildAxisSelect(m_main.state().SendBuffer, index);
    m_main.state().SelectedAxis = index;
    // The axis selection is sent before the read is requested, so that the configuration asked for
    // is that of the new axis.
    m_main.sendMessage(m_main.state().SendBuffer);
    m_main.RequestConfigRead();
}

bool ConnectionPanel::ConfirmDiscardChanges() {
    return m_main.platform().messageBox(
               QStringLiteral("The current data has been modified but not written. Continue with read ?"),
               QStringLiteral("Data Modified"), MsgIcon::Exclamation, MsgButtons::YesNo) == MsgResult::Yes;
}

void ConnectionPanel::ShowConnectedAxis(int axis) {
    // Repeating the current axis must not disable the graph window again. ConnectedAxis starts at
    // -1, so the first call with a real axis or the direct link gets through.
    if (axis == m_main.state().ConnectedAxis)
        return;
    m_main.state().ConnectedAxis = axis;
    for (int j = 0; j < 3; ++j)
        Colours::setBackColour(QMTAxisSelcb[static_cast<std::size_t>(j)],
                               j == axis ? Colours::kGreen : Colours::kLightGrey);
    m_main.graphWin().SetEnable(false);
}
