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

    Timer& MemReqTimer() { return m_memReqTimer; }

private:
    void MemReqTimer_Timer();

    MainEntry& m_main;
    Timer m_memReqTimer;
};
