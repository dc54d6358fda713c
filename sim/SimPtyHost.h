#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

/// The serial end qmt-sim sits on: a pseudo-terminal it creates, or an existing device.
/// Both are raw at 115200 8N1; writes never block, and what does not fit is dropped.
class SimPtyHost : public QObject {
public:
    explicit SimPtyHost(QObject* parent = nullptr);
    ~SimPtyHost() override;

    /// Opens a new pseudo-terminal; path() is then the terminal the tool opens.
    bool openPty(QString* error);
    /// Opens an existing serial device or terminal.
    bool openDevice(const QString& path, QString* error);
    QString path() const { return m_path; }

    void setReceiver(std::function<void(const QByteArray&)> receiver) { m_receiver = std::move(receiver); }
    /// Sends bytes without blocking; returns how many went out.
    qsizetype write(const QByteArray& bytes);
    /// Closes this end for good: the tool's end of a pseudo-terminal sees a hang-up, as when a device goes.
    void close();

private:
    bool makeRaw(int fd, QString* error);
    void watch();
    void readAvailable();

    int m_fd = -1;
    int m_slaveFd = -1; // held open so the master never sees a hang-up between tool connections
    QString m_path;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void(const QByteArray&)> m_receiver;
};
