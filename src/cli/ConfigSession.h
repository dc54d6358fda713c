#pragma once

#include "config/MainState.h"
#include "link/MessageSink.h"
#include "transactions/ConfigTransfer.h"

#include <QString>

class QEventLoop;

class DriverLink;

/// The main window's configuration transfer on the command line: the same messages, responses and
/// one-second timeout, on a link whose kind and selected axis the command gives. Each transaction runs
/// the event loop until it has ended.
class ConfigSession : private MessageSink, private ConfigTransfer::Host {
public:
    enum class Outcome { Answered, TimedOut, LinkFailed };

    ConfigSession(DriverLink& link, bool viaNavrix, int selectedAxis);
    ~ConfigSession() override;

    /// The read request, as "Read" sends it; on an answer the image holds the driver's memory.
    Outcome read();
    /// Sends the image as "Write" does (its caller packs it first); the answer replaces the image.
    Outcome write();

    MainState& state() { return m_state; }
    /// The entries a transfer carries: both motor blocks direct, the relayed driver's block through the
    /// Navrix.
    int transferredEntries() const;

private:
    Outcome run(void (ConfigTransfer::*start)());

    void PutMessageReceived(bool) override {}
    void PutCyclicMsg(const MessageBuffer&) override {}
    void PutCyclicNavrixMsg(const MessageBuffer&) override {}
    void PutMemoryMsg(const MessageBuffer& buffer) override { m_transfer.PutMemoryMsg(buffer); }
    void PutAxisMemoryMsg(const MessageBuffer& buffer) override { m_transfer.PutAxisMemoryMsg(buffer); }

    void ShowTransferStatus(const QString& text) override;
    void UnpackMemoryImage() override {}
    void RefreshConfigDisplay() override {}
    void ShowVersion(int, int) override {}

    DriverLink& m_link;
    MainState m_state;
    ConfigTransfer m_transfer;
    QString m_status;
    bool m_linkFailed = false;
    QEventLoop* m_waiting = nullptr;
};
