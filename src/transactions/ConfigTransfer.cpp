#include "transactions/ConfigTransfer.h"

#include "app/MainEntry.h"
#include "config/ConfigPanel.h"
#include "transactions/ConfigMessages.h"

#include <QLabel>
#include <QPushButton>

ConfigTransfer::ConfigTransfer(MainEntry& main) : m_main(main), m_memReqTimer(1000) {
    m_memReqTimer.setTick([this] { MemReqTimer_Timer(); });
    QObject::connect(m_main.WriteConfigcb, &QPushButton::clicked, &m_main, [this] { WriteConfigcb_Click(); });
}

void ConfigTransfer::RequestConfigRead() {
    ConfigMessages::buildReadRequest(m_main.state().SendBuffer, m_main.state().ViaNavrix,
                                     m_main.state().SelectedAxis);
    m_main.sendMessage(m_main.state().SendBuffer);
    m_memReqTimer.restart(); // a new request gets its full second
    m_main.MemReqtb->setText(QStringLiteral("Reading ..."));
}

void ConfigTransfer::WriteConfigcb_Click() {
    m_main.PackMemoryImage();
    SendConfigWrite();
}

void ConfigTransfer::SendConfigWrite() {
    ConfigMessages::buildWrite(m_main.state().SendBuffer, m_main.state().image, m_main.state().ViaNavrix,
                               m_main.state().SelectedAxis);
    m_main.sendMessage(m_main.state().SendBuffer);
    m_main.MemReqtb->setText(QStringLiteral("Writing ..."));
    m_memReqTimer.restart(); // a new request gets its full second
}

void ConfigTransfer::PutMemoryMsg(const MessageBuffer& buffer) {
    ConfigMessages::takeMemoryResponse(buffer, m_main.state().image);
    memoryTaken();
}

void ConfigTransfer::PutAxisMemoryMsg(const MessageBuffer& buffer) {
    ConfigMessages::takeAxisMemoryResponse(buffer, m_main.state().image);
    m_main.ShowVersion(buffer[32], buffer[33]);
    memoryTaken();
}

void ConfigTransfer::memoryTaken() {
    m_main.MemReqtb->setText(QStringLiteral("OK"));
    m_memReqTimer.setEnabled(false);
    m_main.UnpackMemoryImage();
    m_main.RefreshConfigDisplay();
    m_main.state().GainsHaveBeenLoaded = true;
}

void ConfigTransfer::MemReqTimer_Timer() {
    m_main.MemReqtb->setText(QStringLiteral(" Timed out"));
    m_memReqTimer.setEnabled(false);
}
