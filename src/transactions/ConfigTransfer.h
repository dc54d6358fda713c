#pragma once

#include "link/MessageBuffer.h"
#include "platform/Timer.h"

#include <QString>

struct MainState;
class MessageSender;

/// Moves the configuration memory between the tool and the driver: read request, write, the memory
/// responses, the status text and the one-second timeout.
class ConfigTransfer {
public:
    /// What the transfer needs from the main window.
    class Host {
    public:
        virtual ~Host() = default;
        /// The transaction status beside the configuration buttons.
        virtual void ShowTransferStatus(const QString& text) = 0;
        virtual void UnpackMemoryImage() = 0;
        virtual void RefreshConfigDisplay() = 0;
        virtual void ShowVersion(int minor, int major) = 0;
    };

    ConfigTransfer(MainState& state, MessageSender& sender, Host& host);

    /// Sends the read request in the form the link needs and starts the timeout.
    void RequestConfigRead();
    /// Sends the image in the form the link needs and starts the timeout.
    void SendConfigWrite();
    /// The driver's memory, direct: both motor blocks.
    void PutMemoryMsg(const MessageBuffer& buffer);
    /// The driver's memory relayed by the Navrix: the relayed driver's block and its firmware version.
    void PutAxisMemoryMsg(const MessageBuffer& buffer);

    Timer& MemReqTimer() { return m_memReqTimer; }
    /// Gives up a read or write that waits for its answer, without a word: the status is cleared.
    void abandon();

private:
    void MemReqTimer_Timer();
    void memoryTaken();

    MainState& m_state;
    MessageSender& m_sender;
    Host& m_host;
    Timer m_memReqTimer;
};
