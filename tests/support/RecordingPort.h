/*
 * Stands between the tool and another serial port, forwarding calls down to it and its arrival and
 * loss events back up, while written bytes are also copied for the test to compare.
 */
#pragma once

#include "platform/SerialPort.h"

#include <QByteArray>

/// Passes everything through to a real port and keeps a copy of every byte the tool writes.
class RecordingPort : public SerialPort {
public:
    // Takes over the inner port's two callbacks. The inner port is held by reference and must
    // outlive this object.
    explicit RecordingPort(SerialPort& inner) : m_inner(inner) {
        m_inner.setDataArrived([this] { notifyDataArrived(); });
        m_inner.setDeviceLost([this] { notifyDeviceLost(); });
    }
    // The callbacks hold this object's address, so they are cleared before it goes; a later event
    // would otherwise call into a destroyed object.
    ~RecordingPort() override {
        m_inner.setDataArrived({});
        m_inner.setDeviceLost({});
    }

    QByteArray written() const { return m_written; }

    bool open(int portNumber) override { return m_inner.open(portNumber); }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    qint64 bytesAvailable() const override { return m_inner.bytesAvailable(); }
    qint64 read(char* data, qint64 max) override { return m_inner.read(data, max); }
    bool write(const char* data, qint64 size) override {
        // Recorded before the inner port is tried, so the copy also holds bytes whose write
        // failed.
        m_written.append(data, size);
        return m_inner.write(data, size);
    }
    bool applyLineSettings() override { return m_inner.applyLineSettings(); }
    QString errorString() const override { return m_inner.errorString(); }

private:
    SerialPort& m_inner;
    QByteArray m_written;
};
