#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstring>

/// Bytes in which neighbours differ, so that a byte out of place or twice shows.
inline QByteArray replayContent(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256 + 3) & 255);
    return bytes;
}

inline bool writeWholeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

/// A device over fixed bytes whose reads or writes fail on purpose, as a disk that goes away does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(QByteArray content = {}) : m_content(std::move(content)) {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
        setErrorString(QStringLiteral("Input/output error"));
    }

    int failingReads = 0; ///< reads that fail before they succeed again
    bool failWrites = false;
    QByteArray written;

    qint64 size() const override { return m_content.size(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (failingReads > 0) {
            --failingReads;
            return -1;
        }
        const qint64 n = std::min(max, m_content.size() - m_readPos);
        std::memcpy(data, m_content.constData() + m_readPos, static_cast<std::size_t>(n));
        m_readPos += n;
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override {
        if (failWrites)
            return -1;
        written.append(data, size);
        return size;
    }

private:
    QByteArray m_content;
    qint64 m_readPos = 0;
};
