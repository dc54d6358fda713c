#pragma once

#include "platform/Failure.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QIODevice;

/// Plays a file of raw serial data into the receive parser, one byte at a time in file order, 256 bytes
/// a tick or, flat out, to the end in one tick. It lets pending events run every 1024 bytes and after
/// every 256, so that Pause, Stop and the marks act in the middle of a flat-out replay.
class ReplayPump {
public:
    static constexpr int kBytesPerTick = 256;
    static constexpr qint64 kEventsEvery = 1024;

    /// What the pump needs from its window.
    class Host {
    public:
        virtual ~Host() = default;
        /// The next byte of the file, for the receive parser.
        virtual void replayByte(std::uint8_t b) = 0;
        /// The count of bytes replayed, at every multiple of 1024.
        virtual void showBytesReplayed(qint64 bytes) = 0;
        /// Lets the waiting window, port and timer events run.
        virtual void letEventsRun() = 0;
        /// The last byte of the file has been replayed.
        virtual void replayAtEnd() = 0;
    };

    explicit ReplayPump(Host& host);
    ~ReplayPump();
    ReplayPump(const ReplayPump&) = delete;
    ReplayPump& operator=(const ReplayPump&) = delete;

    /// Opens a file and replays it from its beginning; fails with the file's errorString(), leaving none
    /// open.
    Status start(const QString& fileName);
    /// Replays a device the caller opened, from its current position.
    void start(std::unique_ptr<QIODevice> input);
    /// Closes the file; the counters stay as they were.
    void stop();

    /// One tick of the replay timer.
    void tick();

    bool isOpen() const { return m_input != nullptr; }
    /// The open file, for trimming; null when none is open.
    QIODevice* input() const { return m_input.get(); }
    /// Changes whenever a replay starts or stops: whoever let events run can tell that the replay it
    /// worked on has gone.
    quint64 session() const { return m_session; }

    bool paused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    bool flatOut() const { return m_flatOut; }
    void setFlatOut(bool flatOut) { m_flatOut = flatOut; }
    bool busy() const { return m_busy; }
    bool atEnd() const { return m_atEnd; }
    qint64 bytesReplayed() const { return m_bytesReplayed; }

private:
    enum class Read { Byte, End, Failed };
    Read nextByte(std::uint8_t& b);
    bool lastByteRead() const;
    void reset();

    Host& m_host;
    std::unique_ptr<QIODevice> m_input;
    // Read ahead of the parser; what a pause leaves here is replayed on resume.
    std::array<char, 4096> m_chunk{};
    qint64 m_chunkFilled = 0;
    qint64 m_chunkNext = 0;
    quint64 m_session = 0;
    bool m_paused = false;
    bool m_busy = false;
    bool m_atEnd = false;
    bool m_flatOut = false;
    qint64 m_bytesReplayed = 0;
};

/// One replay rate: its option button's caption, the timer interval and whether a tick reads to the end.
struct ReplayRate {
    const char* caption;
    int intervalMs;
    bool flatOut;
};

/// The four rates in the order of their option buttons; a tick reads 256 bytes at the paced ones.
inline constexpr std::array<ReplayRate, 4> kReplayRates{{
    {"Max", 1, true},
    {" x2", 32, false},
    {"x1", 64, false},
    {"x 0.5", 256, false},
}};
