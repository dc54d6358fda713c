/*
 * Gives the end-to-end tests a pseudo-terminal to stand in for a serial line, child processes that
 * are stopped when their owner goes, and counting helpers for captured bytes. A test holds the
 * master end while the program under test opens the slave path. Reads, writes and process waits
 * have time limits, so a silent partner makes a test fail and not hang. On a timeout the helpers
 * return what they have, or an empty result, and the caller has to check it.
 */
#include "Harness.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    // Non-blocking, so that a full or empty terminal cannot hold a call beyond the deadlines kept
    // below.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return;
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        // Marks the descriptor as gone, so the destructor does not close it a second time.
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    // An own handle on the slave end keeps the line up while no program has it open. Without it,
    // the master would see a hang-up as soon as the tool closes the port.
    m_slaveKeeper = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    if (m_slaveKeeper >= 0) {
        termios tio{};
        tcgetattr(m_slaveKeeper, &tio);
        cfmakeraw(&tio); // no echo or line editing before the tool sets its own line settings
        tcsetattr(m_slaveKeeper, TCSANOW, &tio);
    }
}

PtyPair::~PtyPair() {
    if (m_slaveKeeper >= 0)
        ::close(m_slaveKeeper);
    if (m_master >= 0)
        ::close(m_master);
}

// Goes on after partial writes and retries every millisecond while the terminal is full. It gives
// up without a report after 2 s or on another error.
void PtyPair::write(const QByteArray& bytes) {
    qsizetype done = 0;
    QDeadlineTimer deadline(2000);
    while (done < bytes.size() && !deadline.hasExpired()) {
        const ssize_t n =
            ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
            ::usleep(1000);
    }
}

QByteArray PtyPair::readFor(int ms) {
    return readUntil([](const QByteArray&) { return false; }, ms);
}

// The condition is tested after each poll, at least about every 50 ms and even when no bytes came.
// It sees all bytes gathered so far, not just the newest.
QByteArray PtyPair::readUntil(const std::function<bool(const QByteArray&)>& done, int timeoutMs) {
    QByteArray all;
    QDeadlineTimer deadline(timeoutMs);
    char buffer[4096];
    while (!deadline.hasExpired()) {
        pollfd pfd{m_master, POLLIN, 0};
        const int remaining = static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
        if (::poll(&pfd, 1, std::min(remaining, 50)) > 0 && (pfd.revents & POLLIN)) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                all.append(buffer, n);
        }
        if (done(all))
            break;
    }
    return all;
}

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments)
    : m_process(std::make_unique<QProcess>()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(program, arguments);
    m_started = m_process->waitForStarted(10000);
}

ChildProcess::~ChildProcess() {
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        // A polite end comes first, so the child can finish its files. It is killed only if it is
        // still running after 3 s.
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
}

QString ChildProcess::firstLine(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process->canReadLine() && !deadline.hasExpired() && m_process->state() == QProcess::Running)
        m_process->waitForReadyRead(50);
    // A complete line is returned even if the child has already exited. Text without a newline
    // does not count and gives a null string.
    return m_process->canReadLine() ? QString::fromLocal8Bit(m_process->readLine()).trimmed() : QString();
}

std::unique_ptr<ChildProcess> startTool(const QString& port10Device, const QStringList& extra) {
    QStringList args{QStringLiteral("--port"), QStringLiteral("10=") + port10Device};
    args += extra;
    return std::make_unique<ChildProcess>(QStringLiteral(QMT_DRIVER_BINARY), args);
}

std::unique_ptr<ChildProcess> startSimulator(const QStringList& arguments, QString* ptyPath) {
    auto sim = std::make_unique<ChildProcess>(QStringLiteral(QMT_SIM_BINARY), arguments);
    *ptyPath = sim->firstLine(kSlowStartMs);
    return sim;
}

int countOccurrences(const QByteArray& haystack, const QByteArray& needle) {
    int count = 0;
    // The search resumes behind each match, so overlapping ones are not counted: "aa" occurs twice
    // in "aaaa". The needle must not be empty, or the search would never advance.
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + needle.size()))
        ++count;
    return count;
}

// The poll function must itself spend the given milliseconds and return a running total. If the
// first non-zero total is 1 and the last is 4, the result is 3.
std::optional<int> countAfterFirst(const std::function<int(int ms)>& poll, int firstWithinMs, int windowMs) {
    constexpr int kStepMs = 10;
    const QDeadlineTimer start(firstWithinMs);
    int seen = 0;
    while ((seen = poll(kStepMs)) == 0)
        if (start.hasExpired())
            return std::nullopt;
    const int atFirst = seen;
    const QDeadlineTimer window(windowMs);
    // The last step is cut to the time left, 4 ms and not 10 for instance, so the window is not
    // overrun by a full step.
    while (!window.hasExpired())
        seen = poll(static_cast<int>(std::clamp<qint64>(window.remainingTime(), 1, kStepMs)));
    return seen - atFirst;
}
