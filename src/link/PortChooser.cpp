#include "link/PortChooser.h"

void PortChooser::scan(const std::function<bool(int port)>& portOpens) {
    m_lowestAvailablePort = PortTable::kLastPort;
    for (int n = PortTable::kFirstPort; n <= PortTable::kLastPort; ++n) {
        const bool opens = portOpens(n);
        m_portAvailable[static_cast<std::size_t>(n)] = opens;
        if (!opens)
            continue;
        // Never reset by a scan: only whether anything was ever found matters.
        ++m_availablePortCount;
        if (n < m_lowestAvailablePort)
            m_lowestAvailablePort = n;
    }
}

bool PortChooser::portAvailable(int port) const {
    return port >= PortTable::kFirstPort && port <= PortTable::kLastPort &&
           m_portAvailable[static_cast<std::size_t>(port)];
}

int PortChooser::portToOpen(int choice) const {
    // When the lowest port is gone too, or is the choice itself, the choice is tried as it is, instead of
    // bouncing between two unavailable ports for ever.
    if (m_availablePortCount > 0 && !portAvailable(choice) && portAvailable(m_lowestAvailablePort) &&
        m_lowestAvailablePort != choice)
        return m_lowestAvailablePort;
    return choice;
}
