#pragma once

#include "platform/PortTable.h"

#include <array>
#include <functional>

/// The port-choice rules of the link window: what the scans found, and which port a choice opens.
class PortChooser {
public:
    /// Runs one scan: asks portOpens about every port number in turn and records the ones that opened.
    void scan(const std::function<bool(int port)>& portOpens);
    /// Forgets how many ports the scans have found, as the window's load does; the last results stay.
    void resetAvailablePortCount() { m_availablePortCount = 0; }

    /// True when the last scan could open the port.
    bool portAvailable(int port) const;
    /// The lowest port the last scan found; the last port when it found none below it.
    int lowestAvailablePort() const { return m_lowestAvailablePort; }
    /// Ports found, added up over every scan since the count was last reset.
    int availablePortCount() const { return m_availablePortCount; }

    /// The port to open for a choice: the choice itself, or the lowest port found when a scan says the
    /// choice is unavailable.
    int portToOpen(int choice) const;

private:
    std::array<bool, PortTable::kLastPort + 1> m_portAvailable{};
    int m_lowestAvailablePort = PortTable::kLastPort;
    int m_availablePortCount = 0;
};
