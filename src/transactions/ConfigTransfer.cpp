/*
 * Runs the exchange of configuration memory with the driver. A read or write request is built in
 * the shared send buffer, sent, and timed for one second; a response fills the shared image, stops
 * the timer and has the host unpack and redraw. A timeout only reports and sends nothing again,
 * and a response arriving after it is still taken.
 */
#include "transactions/ConfigTransfer.h"

#include "config/MainState.h"
#include "link/MessageSender.h"
#include "transactions/ConfigMessages.h"

ConfigTransfer::ConfigTransfer(MainState& state, MessageSender& sender, Host& host)
    : m_state(state), m_sender(sender), m_host(host), m_memReqTimer(1000) {
    m_memReqTimer.setTick([this] { MemReqTimer_Timer(); });
}

void ConfigTransfer::RequestConfigRead() {
    ConfigMessages::buildReadRequest(m_state.SendBuffer, m_state.ViaNavrix, m_state.SelectedAxis);
    m_sender.SendMessage(m_state.SendBuffer);
    m_memReqTimer.restart(); // a new request gets its full second
    m_host.ShowTransferStatus(QStringLiteral("Reading ..."));
}

void ConfigTransfer::SendConfigWrite() {
    // The image goes out as it stands, so changed settings must be in it before this call.
    ConfigMessages::buildWrite(m_state.SendBuffer, m_state.image, m_state.ViaNavrix, m_state.SelectedAxis);
    m_sender.SendMessage(m_state.SendBuffer);
    m_host.ShowTransferStatus(QStringLiteral("Writing ..."));
    m_memReqTimer.restart(); // a new request gets its full second
}

void ConfigTransfer::PutMemoryMsg(const MessageBuffer& buffer) {
    ConfigMessages::takeMemoryResponse(buffer, m_state.image);
    memoryTaken();
}

void ConfigTransfer::PutAxisMemoryMsg(const MessageBuffer& buffer) {
    ConfigMessages::takeAxisMemoryResponse(buffer, m_state.image);
    m_host.ShowVersion(buffer[32], buffer[33]);
    memoryTaken();
}

// Both response forms end here once the image is filled. The one timer serves reads and writes
// alike, so a response settles whichever request is waiting.
void ConfigTransfer::memoryTaken() {
    m_host.ShowTransferStatus(QStringLiteral("OK"));
    m_memReqTimer.setEnabled(false);
    m_host.UnpackMemoryImage();
    m_host.RefreshConfigDisplay();
    // Set last, so during the host calls above the flag still has its earlier value.
    m_state.GainsHaveBeenLoaded = true;
}

void ConfigTransfer::MemReqTimer_Timer() {
    m_host.ShowTransferStatus(QStringLiteral(" Timed out"));
    m_memReqTimer.setEnabled(false);
}

void ConfigTransfer::abandon() {
    m_memReqTimer.setEnabled(false);
    m_host.ShowTransferStatus(QString());
}
