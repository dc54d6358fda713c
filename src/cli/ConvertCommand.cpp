/*
 * Replays one raw capture through the receive parser and writes the telemetry found in it as a CSV
 * log. CaptureReplay feeds the pump's bytes to the parser, whose frames go through the dispatcher
 * to a TelemetryLogLines sink; that sink hands finished lines back through the line-ready handler
 * set in runConvert. The capture must open before the save begins. The replay then runs inside the
 * save callback, so its outcome decides whether the save succeeds.
 */
#include "cli/CliArguments.h"
#include "cli/CliStatus.h"
#include "cli/Commands.h"
#include "link/Dispatcher.h"
#include "link/FrameParser.h"
#include "link/LinkHealth.h"
#include "link/ReplayPump.h"
#include "logging/TelemetryLogLines.h"
#include "platform/SaveFile.h"

#include <QElapsedTimer>
#include <QIODevice>

namespace {

// Lines are gathered and handed to the save file in pieces of this size: one write per line would
// cost a system call each.
constexpr qsizetype kWritePiece = 1 << 16;
constexpr qint64 kProgressAfterMs = 1000;

/// A replay at "Max" into the receive parser, with the window's pump; events need not run here.
class CaptureReplay : public ReplayPump::Host {
public:
    explicit CaptureReplay(MessageSink& sink) : m_pump(*this) {
        m_dispatcher.setSink(&sink);
        m_parser.setDispatch([this] { m_dispatcher.dispatch(m_parser.buffer()); });
        m_pump.setFlatOut(true);
        m_clock.start();
    }

    Status start(const QString& path) {
        if (Status opened = m_pump.start(path); !opened.ok())
            return opened;
        m_size = m_pump.input()->size();
        return {};
    }
    /// Replays the whole file; fails with the system's text when a read fails.
    Status run() {
        // One tick is expected to replay the whole file, as the pump is set flat out; a pump that
        // is not at the end afterwards counts as a failed read. The input may be gone by then,
        // hence the fallback text.
        m_pump.tick();
        if (!m_pump.atEnd())
            return {m_pump.input() ? m_pump.input()->errorString()
                                   : QStringLiteral("the capture was closed")};
        return {};
    }
    /// The capture ends in the middle of a frame.
    bool endsInsideFrame() const { return m_parser.synced(); }

private:
    void replayByte(std::uint8_t b) override { m_parser.ReceiveByte(b); }
    void showBytesReplayed(qint64 bytes) override {
        // Every 1024 bytes; shown once the work has taken a second, a few times a second.
        if (!CliStatus::progressShown() || m_clock.elapsed() < kProgressAfterMs || bytes % (1 << 20) != 0)
            return;
        // A size of 0 shows 0 instead of dividing by it; otherwise 3 MiB of a 12 MiB capture gives
        // 100 * 3 / 12 = 25.
        CliStatus::progress(QStringLiteral("%1 %").arg(m_size > 0 ? 100 * bytes / m_size : 0));
    }
    void letEventsRun() override {}
    void replayAtEnd() override {}

    FrameParser m_parser;
    TelemetryWatch m_watch;
    // Declared after m_watch, which its initializer refers to: members are built in declaration
    // order.
    Dispatcher m_dispatcher{m_watch};
    ReplayPump m_pump;
    QElapsedTimer m_clock;
    qint64 m_size = 0;
};

int runConvert(const CliArguments& arguments) {
    if (arguments.files.size() != 1)
        return CliStatus::wrongUsage(QStringLiteral("convert takes one capture file"));
    const QString& capturePath = arguments.files[0];

    TelemetryLogLines lines(arguments.debug);
    lines.setViaNavrix(arguments.navrix);
    CaptureReplay replay(lines);
    if (const Status opened = replay.start(capturePath); !opened.ok())
        return CliStatus::fail(QStringLiteral("cannot open %1: %2").arg(capturePath, opened.error));

    // Holds faults of the capture itself, so that they are not reported below as errors of writing
    // the log.
    QString failure;
    const Status saved = saveAtomically(arguments.output, [&](QIODevice& out) -> Status {
        QByteArray pending = lines.fileTitles().toLatin1();
        pending.reserve(2 * kWritePiece);
        Status written;
        // Whole lines are gathered, so a piece may exceed 65536 bytes: 65500 pending plus a line
        // of 120 makes 65620, written at once. After a failed write no other is tried, and the
        // first error stays.
        lines.setLineReady([&](const QByteArray& line) {
            pending += line;
            if (pending.size() >= kWritePiece && written.ok()) {
                written = writeAll(out, pending);
                pending.resize(0);
            }
        });
        if (const Status played = replay.run(); !played.ok()) {
            failure = QStringLiteral("%1: Error reading file: %2").arg(capturePath, played.error);
            return played;
        }
        // What has gathered since the last full piece is still pending here.
        if (written.ok())
            written = writeAll(out, pending);
        // Returned as a failure, so that a log of titles alone does not pass as a result.
        if (written.ok() && lines.telemetryMessages() == 0) {
            failure = QStringLiteral("%1: no telemetry in the capture").arg(capturePath);
            return {failure};
        }
        return written;
    });
    CliStatus::endProgress();
    if (!failure.isEmpty())
        return CliStatus::fail(failure);
    if (!saved.ok())
        return CliStatus::fail(
            QStringLiteral("%1: Error writing log file: %2").arg(arguments.output, saved.error));
    if (replay.endsInsideFrame())
        CliStatus::note(
            QStringLiteral("%1: the capture ends inside a frame, which is not in the log").arg(capturePath));
    return CliStatus::kSuccess;
}

} // namespace

const Command kConvertCommand{
    "convert",
    "CAPTURE -o FILE.csv [--debug] [--navrix]",
    "Turns a raw capture of the port (such as qmt-sim --record writes) into the log that the window\n"
    "writes when the capture is replayed with logging on. The header is the one a freshly started tool\n"
    "writes, that of a direct link; --navrix gives that of a Navrix link instead.",
    CliOption::Output | CliOption::Debug | CliOption::Navrix,
    runConvert,
};
