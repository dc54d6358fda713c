#pragma once

#include "FuzzPlatform.h"
#include "FuzzPort.h"
#include "platform/Timer.h"
#include "tuning/TraceStore.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>

class MainEntry;

/// Plays one input as a tuning graph file: the reader takes it, what it read is written and read again
/// (the second file must come out the same as the first), and the tuning window loads it with "Load" and
/// goes on with its gains: recalled from "Memory #1", stepped and used live, put into the configuration
/// and written to the driver, and the trace saved again with "Save".
class TuningFileDriver {
public:
    using Violation = std::function<void(const QString&)>;

    /// withWindows: also load the file into the real window set (created once).
    TuningFileDriver(Violation violation, bool withWindows);
    ~TuningFileDriver();

    void run(const std::uint8_t* data, std::size_t size);

private:
    void roundTrip(const QByteArray& content);
    void throughTheWindow(const QByteArray& content);
    void click(const char* name);

    Violation m_violation;
    QTemporaryDir m_dir;
    std::unique_ptr<TraceStore> m_store;
    std::unique_ptr<TraceStore> m_again;
    ManualClock m_clock;
    FuzzPlatform m_platform;
    FuzzPort m_port;
    std::unique_ptr<MainEntry> m_main;
};
