#pragma once

#include "link/MessageSink.h"
#include "logging/DebugValues.h"
#include "telemetry/CurrentValues.h"

#include <QByteArray>
#include <QString>
#include <functional>

/// The log lines that the main window writes for a stream of frames: each telemetry message is decoded
/// into the current values as the main window decodes it, with the link kind and the connected axis it
/// shows and, while the debug values are logged, the debug window's texts, and then turned into a line.
/// Frames of other types leave the log alone.
class TelemetryLogLines : public MessageSink {
public:
    /// Called with each line, its CR LF included, right after its message was decoded.
    using LineReady = std::function<void(const QByteArray& line)>;

    /// withDebug: the debug window is shown, so that the header and every line carry its values.
    explicit TelemetryLogLines(bool withDebug, LineReady lineReady = {});

    void setLineReady(LineReady lineReady) { m_lineReady = std::move(lineReady); }
    /// The link kind the tool shows before the first message: direct as it starts, or a Navrix link
    /// that earlier telemetry made it show.
    void setViaNavrix(bool viaNavrix) { m_viaNavrix = viaNavrix; }

    /// The header the log starts with for the link and debug titles as they stand now.
    QString fileTitles() const;

    bool viaNavrix() const { return m_viaNavrix; }
    int telemetryMessages() const { return m_telemetryMessages; }

    void PutMessageReceived(bool) override {}
    void PutCyclicMsg(const MessageBuffer& buffer) override;
    void PutCyclicNavrixMsg(const MessageBuffer& buffer) override;
    void PutMemoryMsg(const MessageBuffer&) override {}
    void PutAxisMemoryMsg(const MessageBuffer&) override {}

private:
    void lineDone();

    bool m_withDebug;
    LineReady m_lineReady;
    CurrentValues m_values;
    DebugValues m_debug;
    bool m_viaNavrix = false;
    int m_connectedAxis = 3; ///< a direct link, as the tool starts
    int m_telemetryMessages = 0;
    QByteArray m_line; // kept, so that a line needs no new memory
    QString m_debugText;
};
