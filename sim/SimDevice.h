#pragma once

#include "SimOptions.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

/// The simulated QMT driver, or with navrix set a Navrix relaying three drivers (Tilt, Roll, Pan).
/// It takes the bytes the tool sends, answers them, and sends telemetry from its motor model.
/// Device time runs either from the wall clock (start) or by explicit steps (advance).
class SimDevice : public QObject {
    Q_OBJECT

public:
    explicit SimDevice(const SimOptions& options, QObject* parent = nullptr);
    ~SimDevice() override;

    /// Where the bytes the device sends go (to the tool).
    void setTransmit(std::function<void(const QByteArray&)> transmit);
    /// Called once when the device closes its end of the line (--close-mid-frame-after).
    void setHangUp(std::function<void()> hangUp);
    /// Called with the configuration memory of every driver, one after the other, now and whenever it
    /// changes.
    void setMemoryChanged(std::function<void(const QByteArray&)> memoryChanged);
    /// Bytes the tool sent; parsed byte by byte, in any chunking. Answers go out at once.
    void receive(const QByteArray& bytes);

    /// Runs device time from the wall clock on a timer, paced so that the rate does not drift.
    void start();
    void stop();
    bool isRunning() const;

    /// Runs the model for ms milliseconds of device time and sends the frames that fall due, at once.
    void advance(int ms);
    /// Device time since construction.
    qint64 elapsedMs() const;

    /// Navrix: the axis whose driver's telemetry is sent, or -1 before the first axis selection.
    int selectedAxis() const;
    /// Frames received whose check byte was wrong (they are ignored).
    int droppedFrames() const;
    /// The line has been cut mid-frame: the device neither sends nor hears any more.
    bool lineCut() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
