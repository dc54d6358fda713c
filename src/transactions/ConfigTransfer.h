#pragma once

#include "link/MessageBuffer.h"
#include "platform/Timer.h"

class MainEntry;

/// Moves the configuration memory between the tool and the driver: read request, write, the memory
/// responses, the status text and the one-second timeout.
class ConfigTransfer {
public:
    explicit ConfigTransfer(MainEntry& main);

    /// Sends the read request in the form the link needs and starts the timeout.
    void RequestConfigRead();
    /// Packs the record into the image and writes it to the driver.
    void WriteConfigcb_Click();
    /// Sends the image in the form the link needs and starts the timeout.
    void SendConfigWrite();
    /// The driver's memory, direct: both motor blocks.
    void PutMemoryMsg(const MessageBuffer& buffer);
    /// The driver's memory relayed by the Navrix: the relayed driver's block and its firmware version.
    void PutAxisMemoryMsg(const MessageBuffer& buffer);

    Timer& MemReqTimer() { return m_memReqTimer; }

private:
    void MemReqTimer_Timer();
    void memoryTaken();

    MainEntry& m_main;
    Timer m_memReqTimer;
};
