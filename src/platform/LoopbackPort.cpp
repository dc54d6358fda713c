/*
 * Carries bytes both ways in memory: deliver() stores the device's bytes and queues a
 * notification, while write() hands its bytes to the device callback before it returns.
 */
#include "platform/LoopbackPort.h"

void LoopbackPort::deliver(const QByteArray& bytes) {
    if (!m_open)
        return;
    m_rx.append(bytes);
    if (m_notifyPending)
        return;
    // Deliveries made before the queued call runs share it: three in a row notify once.
    m_notifyPending = true;
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            // Cleared first, so that bytes delivered during the notification queue another one.
            m_notifyPending = false;
            notifyDataArrived();
        },
        Qt::QueuedConnection);
}

bool LoopbackPort::open(int portNumber) {
    if (portNumber != m_attachedPort) {
        m_error = QStringLiteral("No such file or directory");
        return false;
    }
    if (m_open) {
        m_error = QStringLiteral("Permission denied");
        return false;
    }
    m_open = true;
    m_rx.clear();
    return true;
}

void LoopbackPort::close() {
    m_open = false;
}

bool LoopbackPort::write(const char* data, qint64 size) {
    if (!m_open) {
        m_error = QStringLiteral("Device not open");
        return false;
    }
    if (m_toDevice)
        m_toDevice(QByteArray(data, size));
    return true;
}
