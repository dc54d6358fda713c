#pragma once

#include <QString>
#include <functional>

/// A serial port opened by port number (1 to 18) at 115200 8N1 without handshaking, raw bytes.
class SerialPort {
public:
    virtual ~SerialPort() = default;

    /// Opens the port; false with errorString() on failure.
    virtual bool open(int portNumber) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual qint64 bytesAvailable() const = 0;
    /// Reads up to max bytes that are waiting.
    virtual qint64 read(char* data, qint64 max) = 0;
    /// Hands all bytes to the device at once, or fails with errorString(), also when the device has gone.
    virtual bool write(const char* data, qint64 size) = 0;
    /// Applies 115200, no parity, 8 data bits, 1 stop bit again; false when the port refuses.
    virtual bool applyLineSettings() = 0;
    virtual QString errorString() const = 0;

    /// Called whenever bytes have arrived.
    void setDataArrived(std::function<void()> callback) { m_dataArrived = std::move(callback); }
    /// Called when the device has gone (an adapter pulled out) while no write was under way; the port is
    /// closed by then and errorString() tells why. A write that finds the device gone fails instead.
    void setDeviceLost(std::function<void()> callback) { m_deviceLost = std::move(callback); }

protected:
    void notifyDataArrived() {
        if (m_dataArrived)
            m_dataArrived();
    }
    void notifyDeviceLost() {
        if (m_deviceLost)
            m_deviceLost();
    }

private:
    std::function<void()> m_dataArrived;
    std::function<void()> m_deviceLost;
};
