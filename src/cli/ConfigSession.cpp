#include "cli/ConfigSession.h"

#include "cli/CliStatus.h"
#include "cli/DriverLink.h"
#include "transactions/ConfigMessages.h"

#include <QEventLoop>

namespace {
// Compared exactly, leading space included; any other text counts as progress and keeps the wait
// going.
const QString kAnswered = QStringLiteral("OK");
const QString kTimedOut = QStringLiteral(" Timed out");
} // namespace

ConfigSession::ConfigSession(DriverLink& link, bool viaNavrix, int selectedAxis)
    : m_link(link), m_transfer(m_state, link, *this) {
    m_state.ViaNavrix = viaNavrix;
    m_state.SelectedAxis = selectedAxis;
    m_state.image = startupImage();
    m_link.setSink(this);
}

// Detaches from the link, which is only referenced here and must outlive the session.
ConfigSession::~ConfigSession() {
    m_link.setSink(nullptr);
}

int ConfigSession::transferredEntries() const {
    return m_state.ViaNavrix ? ConfigMessages::kRelayedBlockBytes : kMemoryBytes;
}

ConfigSession::Outcome ConfigSession::read() {
    return run(&ConfigTransfer::RequestConfigRead);
}

ConfigSession::Outcome ConfigSession::write() {
    return run(&ConfigTransfer::SendConfigWrite);
}

ConfigSession::Outcome ConfigSession::run(void (ConfigTransfer::*start)()) {
    // A link lost before this transaction, in the last one or between them, sends nothing more.
    if (m_link.failed())
        return Outcome::LinkFailed;
    QEventLoop loop;
    m_status.clear();
    // The link says what failed (DriverLink::failureText()).
    m_link.setFailed([this](const QString&) {
        m_linkFailed = true;
        if (m_waiting)
            m_waiting->quit();
    });
    (m_transfer.*start)();
    // The status the transfer shows ends the wait: an answer, or the timeout after a second.
    m_waiting = &loop;
    if (!m_linkFailed && m_status != kAnswered && m_status != kTimedOut)
        loop.exec();
    m_waiting = nullptr;
    m_link.setFailed({});
    if (m_linkFailed)
        return Outcome::LinkFailed;
    return m_status == kAnswered ? Outcome::Answered : Outcome::TimedOut;
}

void ConfigSession::ShowTransferStatus(const QString& text) {
    m_status = text;
    if (text != kAnswered && text != kTimedOut) {
        CliStatus::progress(m_link.device() + QStringLiteral(": ") + text);
        return;
    }
    CliStatus::endProgress();
    if (m_waiting)
        m_waiting->quit();
}
