#pragma once

#include "link/ReplayPump.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <functional>

/// Plays one input through the replay pump and the trimming copy, with the window's part played by a
/// host that checks every byte: each replay hands the parser the file's bytes in order, each once, and
/// nothing after Stop; Pause, Stop, Start, rate changes and further ticks may come while the pump lets
/// events run or while a replayed byte is being dispatched.
///
/// An input is: byte 0 bit 0 flat out, bit 1 a device whose reads fail or come short on purpose instead
/// of a file; bytes 1-2 the file's length n (low byte first); n bytes of file (fewer at the end of the
/// input); then one operation a byte, low 4 bits:
///   0 tick, 1 pause or resume, 2 flat out on or off, 3 Stop, 4 Start, 5 the next time events run, do the
///   operation of the following byte, 6 the same while the next byte is dispatched, 7 the next (byte & 3)
///   reads fail, 8 reads give at most (byte + 1) bytes, 9 Mark Start, 10 Mark End, 11 Write File (the
///   marked stretch is copied), 12-15 tick
class ReplayPumpDriver {
public:
    using Violation = std::function<void(const QString&)>;

    explicit ReplayPumpDriver(Violation violation);
    ~ReplayPumpDriver();

    void run(const std::uint8_t* data, std::size_t size);

private:
    class Host;
    class Device;

    void operate(int op, std::uint8_t argument);
    void start();
    void stop();
    void tick();
    void trim();
    void replayed(std::uint8_t b);
    void eventsRun();
    void atEnd();

    Violation m_violation;
    QTemporaryDir m_dir;
    QString m_fileName;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<ReplayPump> m_pump;

    QByteArray m_content;
    bool m_faultyDevice = false;
    int m_failReads = 0;
    int m_readLimit = 0;
    struct Deferred {
        int op;
        std::uint8_t argument;
    };
    std::deque<Deferred> m_duringEvents;
    std::deque<Deferred> m_duringDispatch;

    bool m_timerOn = false;
    quint64 m_session = 0;
    qsizetype m_fed = 0;                 ///< bytes of the current session handed to the parser
    static constexpr int kPatience = 16; ///< events let run while paused before the user resumes
    int m_idleWhilePaused = 0;
    int m_dispatchDepth = 0;
    int m_depth = 0; ///< operations running inside other operations
    qint64 m_markStart = 0;
    qint64 m_markEnd = 0;
};
