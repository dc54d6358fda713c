#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstring>

/// Bytes that have arrived from a device and wait to be read, in order. Once everything has been read
/// the memory is used again from its start, so that a port fed for hours stays small.
class ReceivedBytes {
public:
    void append(const char* data, qsizetype size) {
        if (m_readPos > 0 && m_readPos == m_bytes.size())
            clear();
        m_bytes.append(data, size);
    }
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }
    void clear() {
        m_bytes.clear();
        m_readPos = 0;
    }
    qint64 available() const { return m_bytes.size() - m_readPos; }
    /// Takes up to max bytes.
    qint64 read(char* data, qint64 max) {
        const qint64 n = std::min(max, available());
        std::memcpy(data, m_bytes.constData() + m_readPos, static_cast<std::size_t>(n));
        m_readPos += n;
        return n;
    }

private:
    QByteArray m_bytes;
    qsizetype m_readPos = 0;
};
