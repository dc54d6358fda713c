#include "link/ReplayPump.h"

#include <QFile>
#include <QScopeGuard>

ReplayPump::ReplayPump(Host& host) : m_host(host) {}

ReplayPump::~ReplayPump() = default;

Status ReplayPump::start(const QString& fileName) {
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly)) {
        stop();
        return {file->errorString()};
    }
    start(std::move(file));
    return {};
}

void ReplayPump::start(std::unique_ptr<QIODevice> input) {
    reset();
    m_input = std::move(input);
    m_atEnd = false;
    // A tick left running further up by a restart sees the new session and leaves.
    m_busy = false;
    m_bytesReplayed = 0;
}

void ReplayPump::stop() {
    reset();
}

void ReplayPump::reset() {
    m_input.reset();
    m_chunkFilled = 0;
    m_chunkNext = 0;
    ++m_session;
}

ReplayPump::Read ReplayPump::nextByte(std::uint8_t& b) {
    if (m_chunkNext == m_chunkFilled) {
        const qint64 n = m_input->read(m_chunk.data(), static_cast<qint64>(m_chunk.size()));
        if (n < 0)
            return Read::Failed;
        if (n == 0)
            return Read::End;
        m_chunkFilled = n;
        m_chunkNext = 0;
    }
    b = static_cast<std::uint8_t>(m_chunk[static_cast<std::size_t>(m_chunkNext++)]);
    return Read::Byte;
}

bool ReplayPump::lastByteRead() const {
    return m_chunkNext == m_chunkFilled && m_input->atEnd();
}

void ReplayPump::tick() {
    if (m_busy || !m_input)
        return;
    m_busy = true;
    // A failed read ends the tick; the next one tries again.
    const auto done = qScopeGuard([this] { m_busy = false; });
    const quint64 session = m_session;
    while (!m_atEnd) {
        for (int i = 0; i < kBytesPerTick; ++i) {
            if (!m_paused) {
                std::uint8_t b = 0;
                const Read read = nextByte(b);
                if (read == Read::Failed)
                    return;
                if (read == Read::End) {
                    m_atEnd = true; // nothing left to read: an empty file
                } else {
                    ++m_bytesReplayed;
                    m_atEnd = lastByteRead();
                    if (m_bytesReplayed % kEventsEvery == 0) {
                        m_host.showBytesReplayed(m_bytesReplayed);
                        m_host.letEventsRun();
                        // Stopped or started again meanwhile: the byte belongs to a replay that is over.
                        if (m_session != session)
                            return;
                    }
                    m_host.replayByte(b);
                    if (m_session != session)
                        return;
                }
            }
            if (m_atEnd) {
                m_host.replayAtEnd();
                break;
            }
        }
        m_host.letEventsRun();
        // Paused, a flat-out tick ends too: the next timer tick looks again, instead of a loop that
        // would keep a core busy for as long as the pause lasts.
        if (!m_flatOut || m_paused || m_session != session)
            break;
    }
}
