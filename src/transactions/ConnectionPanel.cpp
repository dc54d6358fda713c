/*
 * Keeps the choice of link and relayed axis in step with the main state and the driver. A click on
 * a target button sets the baud rate, shows or hides the axis frame and moves the axis indicator.
 * A click on an axis button sends an axis-select message and then asks the host for a
 * configuration read. Telemetry results come back through ShowConnectedAxis and ShowHslAxisValid,
 * which repaint only on a change and so rely on the last shown values held in the state and in the
 * panel.
 */
#include "transactions/ConnectionPanel.h"

#include "config/MainState.h"
#include "link/CommsLink.h"
#include "link/MessageSender.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Platform.h"
#include "transactions/CommandMessages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position is the axis index used throughout: the button at 0 is Tilt, and 0 is also what its
// click puts into the axis-select message.
const char* const kAxisNames[] = {"Tilt", "Roll", "Pan"};

} // namespace

// The buttons must exist before connectEvents, which takes each one as the sender of its signal.
ConnectionPanel::ConnectionPanel(MainState& state, Platform& platform, CommsLink& link, MessageSender& sender,
                                 Host& host, QWidget* parent)
    : m_state(state), m_platform(platform), m_link(link), m_sender(sender), m_host(host) {
    buildControls(parent);
    connectEvents();
}

void ConnectionPanel::buildControls(QWidget* parent) {
    TargetFr = named(new QGroupBox(QString(), parent), QStringLiteral("TargetFr"));
    auto* target = new QHBoxLayout(TargetFr);
    TgtSelcb[0] = named(new QPushButton(QStringLiteral("QMT"), TargetFr), indexedName("TgtSelcb", 0));
    TgtSelcb[0]->setToolTip(QStringLiteral("Connect directly to a QMT module"));
    TgtSelcb[1] = named(new QPushButton(QStringLiteral("Navrix"), TargetFr), indexedName("TgtSelcb", 1));
    TgtSelcb[1]->setToolTip(QStringLiteral("Connect to a QMT module through the Navrix module"));
    // Both buttons get the width of the longer caption, so they come out equal.
    for (QPushButton* button : TgtSelcb)
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("Navrix")) + 24);
    for (QPushButton* button : TgtSelcb)
        target->addWidget(button);

    NavrixConnectFr =
        named(new QGroupBox(QStringLiteral("Navrix Connect"), parent), QStringLiteral("NavrixConnectFr"));
    auto* grid = new QGridLayout(NavrixConnectFr);
    for (int j = 0; j < 3; ++j) {
        const auto i = static_cast<std::size_t>(j);
        const QString axis = QString::fromLatin1(kAxisNames[i]);
        QMTAxisSelcb[i] = named(new QPushButton(axis, NavrixConnectFr), indexedName("QMTAxisSelcb", j));
        QMTAxisSelcb[i]->setToolTip(
            QStringLiteral("Connects to the %1 QMT axis through the Navrix").arg(axis));
        QMTAxisSelcb[i]->setFixedWidth(
            QMTAxisSelcb[i]->fontMetrics().horizontalAdvance(QStringLiteral("Roll")) + 40);
        QMTHSLValidInd[i] = named(new Lamp(NavrixConnectFr), indexedName("QMTHSLValidInd", j));
        // Red matches HslAxisValidShown, which starts all false. ShowHslAxisValid skips equal
        // values, so a lamp with another starting colour would keep it until its axis first became
        // valid.
        Colours::setBackColour(QMTHSLValidInd[i], Colours::kRed);
        // Each axis takes two grid columns: Pan, j = 2, has its button in column 4 and its lamp in
        // column 5.
        grid->addWidget(QMTAxisSelcb[i], 0, 2 * j);
        grid->addWidget(QMTHSLValidInd[i], 0, 2 * j + 1); // the lamp beside its axis, on one line
    }
}

void ConnectionPanel::connectEvents() {
    for (int k = 0; k < 2; ++k) {
        QPushButton* button = TgtSelcb[static_cast<std::size_t>(k)];
        // The index is captured by value, so each button keeps its own number after the loop has
        // ended.
        QObject::connect(button, &QPushButton::clicked, button, [this, k] { TgtSelcb_Click(k); });
    }
    for (int j = 0; j < 3; ++j) {
        QPushButton* button = QMTAxisSelcb[static_cast<std::size_t>(j)];
        QObject::connect(button, &QPushButton::clicked, button, [this, j] { QMTAxisSelcb_Click(j); });
    }
}

void ConnectionPanel::TgtSelcb_Click(int index) {
    if (index == 0) {
        m_link.SetBaudForQMT();
        NavrixConnectFr->setVisible(false);
        // kDirectLink is 3, which matches none of the buttons 0 to 2, so all of them turn light
        // grey.
        ShowConnectedAxis(kDirectLink);
    } else {
        m_link.SetBaudForNavrix();
        NavrixConnectFr->setVisible(true);
        ShowConnectedAxis(0);
    }
}

void ConnectionPanel::QMTAxisSelcb_Click(int index) {
    // On a refusal nothing has been built, recorded or sent yet, so the old axis and the edited
    // data both stay.
    if (m_state.DataModified && !ConfirmDiscardChanges())
        return;
    CommandMessages::buildAxisSelect(m_state.SendBuffer, index);
    m_state.SelectedAxis = index;
    // The selection goes out before the read request, so that the read is meant for the newly
    // chosen axis.
    m_sender.SendMessage(m_state.SendBuffer);
    m_host.RequestConfigRead();
}

void ConnectionPanel::PortOpened() {
    // A Navrix that has been restarted, or reached again through a new adapter, relays nothing until an
    // axis is selected.
    if (!m_state.ViaNavrix)
        return;
    // Takes SelectedAxis, which an axis click records, and not ConnectedAxis, which follows the
    // indicator.
    CommandMessages::buildAxisSelect(m_state.SendBuffer, m_state.SelectedAxis);
    m_sender.SendMessage(m_state.SendBuffer);
}

void ConnectionPanel::ShowStale(bool stale) {
    for (std::size_t j = 0; j < 3; ++j) {
        Colours::setStale(QMTAxisSelcb[j], stale);
        Colours::setStale(QMTHSLValidInd[j], stale);
    }
}

bool ConnectionPanel::ConfirmDiscardChanges() {
    return m_platform.messageBox(
               QStringLiteral("The current data has been modified but not written. Continue with read ?"),
               QStringLiteral("Data Modified"), MsgIcon::Exclamation, MsgButtons::YesNo) == MsgResult::Yes;
}

void ConnectionPanel::ShowConnectedAxis(int axis) {
    // Without this return a repeated report of the same axis would switch the live gains off each
    // time.
    if (axis == m_state.ConnectedAxis)
        return;
    m_state.ConnectedAxis = axis;
    for (int j = 0; j < 3; ++j)
        Colours::setBackColour(QMTAxisSelcb[static_cast<std::size_t>(j)],
                               j == axis ? Colours::kGreen : Colours::kLightGrey);
    // Live gains are addressed by ConnectedAxis, so after a change they would reach another
    // driver. They stop here until the user switches them on again.
    m_host.SetTuningEnable(false);
    m_host.ShowTuningAxis(axis);
}

void ConnectionPanel::ShowHslAxisValid(const std::array<bool, 3>& valid) {
    for (std::size_t j = 0; j < 3; ++j) {
        if (valid[j] == HslAxisValidShown[j])
            continue;
        HslAxisValidShown[j] = valid[j];
        Colours::setBackColour(QMTHSLValidInd[j], valid[j] ? Colours::kGreen : Colours::kRed);
    }
}

void ConnectionPanel::ShowNavrixConnect(bool shown) {
    NavrixConnectFr->setVisible(shown);
}
