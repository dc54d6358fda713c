#include "logging/CaptureLog.h"

#include "link/Dispatcher.h"
#include "link/FrameParser.h"
#include "link/LinkHealth.h"
#include "link/ReplayPump.h"
#include "logging/TelemetryLogLines.h"
#include "platform/SaveFile.h"

#include <QIODevice>

namespace CaptureLog {
namespace {

// Lines are gathered and handed to the output in pieces of this size: one write per line would cost a
// system call each.
constexpr qsizetype kWritePiece = 1 << 16;

/// A replay at "Max" into the receive parser, with the window's pump; events need not run here.
class Replay : public ReplayPump::Host {
public:
    Replay(MessageSink& sink, const Progress& progress) : m_pump(*this), m_progress(progress) {
        m_dispatcher.setSink(&sink);
        m_parser.setDispatch([this] { m_dispatcher.dispatch(m_parser.buffer()); });
        m_pump.setFlatOut(true);
    }

    /// Replays the whole capture, unless stop() ends it; false when a read failed, with its text.
    bool run(std::unique_ptr<QIODevice> capture, QString& error) {
        m_size = capture->size();
        m_pump.start(std::move(capture));
        m_pump.tick();
        if (m_stopped || m_pump.atEnd())
            return true;
        error = m_pump.input() ? m_pump.input()->errorString() : QStringLiteral("the capture was closed");
        return false;
    }
    void stop() {
        m_stopped = true;
        m_pump.stop();
    }
    bool endsInsideFrame() const { return m_parser.synced(); }

private:
    void replayByte(std::uint8_t b) override { m_parser.ReceiveByte(b); }
    void showBytesReplayed(qint64 bytes) override {
        if (m_progress)
            m_progress(bytes, m_size);
    }
    void letEventsRun() override {}
    void replayAtEnd() override {}

    FrameParser m_parser;
    TelemetryWatch m_watch;
    Dispatcher m_dispatcher{m_watch};
    ReplayPump m_pump;
    const Progress& m_progress;
    qint64 m_size = 0;
    bool m_stopped = false;
};

QByteArray headerOf(bool withDebug, bool viaNavrix) {
    // The titles as a freshly started tool has them, before any debug values came.
    TelemetryLogLines fresh(withDebug);
    fresh.setViaNavrix(viaNavrix);
    return fresh.fileTitles().toLatin1();
}

} // namespace

Outcome write(std::unique_ptr<QIODevice> capture, QIODevice& out, bool withDebug, Kind kind,
              const Progress& progress) {
    Outcome outcome;
    TelemetryLogLines lines(withDebug);
    Replay replay(lines, progress);
    QByteArray pending;
    const auto fail = [&](Outcome::Failure failure, const QString& error = {}) {
        outcome.failure = failure;
        outcome.error = error;
        replay.stop();
    };
    lines.setLineReady([&](const QByteArray& line) {
        outcome.telemetryMessages = lines.telemetryMessages();
        if (outcome.telemetryMessages == 1) {
            outcome.viaNavrix = lines.viaNavrix();
            if ((kind == Kind::Direct && outcome.viaNavrix) || (kind == Kind::Navrix && !outcome.viaNavrix))
                return fail(Outcome::Failure::OtherKind);
            pending = headerOf(withDebug, outcome.viaNavrix);
            pending.reserve(2 * kWritePiece);
        } else if (lines.viaNavrix() != outcome.viaNavrix) {
            // A log holds one kind: its header names the fields of every line.
            return fail(Outcome::Failure::MixedKinds);
        }
        pending += line;
        if (pending.size() >= kWritePiece) {
            if (const Status written = writeAll(out, pending); !written.ok())
                return fail(Outcome::Failure::Write, written.error);
            pending.resize(0);
        }
    });
    QString readError;
    const bool read = replay.run(std::move(capture), readError);
    outcome.endsInsideFrame = replay.endsInsideFrame();
    if (!outcome.ok())
        return outcome;
    if (!read) {
        outcome.failure = Outcome::Failure::Read;
        outcome.error = readError;
        return outcome;
    }
    if (lines.telemetryMessages() == 0) {
        outcome.failure = Outcome::Failure::NoTelemetry;
        return outcome;
    }
    if (const Status written = writeAll(out, pending); !written.ok()) {
        outcome.failure = Outcome::Failure::Write;
        outcome.error = written.error;
    }
    return outcome;
}

} // namespace CaptureLog
