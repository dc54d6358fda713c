#include "ReplayPumpDriver.h"

#include "link/ReplayFile.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <cstring>

/// The window's side of the pump: hands each byte to the driver's checks, lets the driver's deferred
/// operations run where events would, and stops the replay at its end as "Stop" does.
class ReplayPumpDriver::Host : public ReplayPump::Host {
public:
    explicit Host(ReplayPumpDriver& driver) : m_driver(driver) {}
    void replayByte(std::uint8_t b) override { m_driver.replayed(b); }
    void showBytesReplayed(qint64) override {}
    void letEventsRun() override { m_driver.eventsRun(); }
    void replayAtEnd() override { m_driver.atEnd(); }

private:
    ReplayPumpDriver& m_driver;
};

/// A file on a disk that misbehaves: reads fail for a while, or give fewer bytes than asked for.
class ReplayPumpDriver::Device : public QIODevice {
public:
    Device(QByteArray content, ReplayPumpDriver& driver) : m_content(std::move(content)), m_driver(driver) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setErrorString(QStringLiteral("Input/output error"));
    }
    qint64 size() const override { return m_content.size(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        if (m_driver.m_failReads > 0) {
            --m_driver.m_failReads;
            return -1;
        }
        qint64 n = std::min(max, m_content.size() - pos());
        if (m_driver.m_readLimit > 0)
            n = std::min<qint64>(n, m_driver.m_readLimit);
        std::memcpy(data, m_content.constData() + pos(), static_cast<std::size_t>(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_content;
    ReplayPumpDriver& m_driver;
};

ReplayPumpDriver::ReplayPumpDriver(Violation violation)
    : m_violation(std::move(violation)), m_host(std::make_unique<Host>(*this)),
      m_pump(std::make_unique<ReplayPump>(*m_host)) {
    m_fileName = m_dir.filePath(QStringLiteral("Run 0.Log"));
}

ReplayPumpDriver::~ReplayPumpDriver() {
    m_pump.reset();
}

void ReplayPumpDriver::run(const std::uint8_t* data, std::size_t size) {
    std::size_t pos = 0;
    const auto next = [&]() -> std::uint8_t { return pos < size ? data[pos++] : 0; };
    const std::uint8_t setup = next();
    const std::size_t length = next() | (std::size_t(next()) << 8);
    const std::size_t taken = std::min(length, size - pos);
    m_content = QByteArray(reinterpret_cast<const char*>(data + pos), static_cast<qsizetype>(taken));
    pos += taken;

    stop();
    m_pump->setPaused(false);
    m_pump->setFlatOut(setup & 1);
    m_faultyDevice = setup & 2;
    m_failReads = 0;
    m_readLimit = 0;
    m_duringEvents.clear();
    m_duringDispatch.clear();
    m_markStart = 0;
    m_markEnd = 0;
    if (!m_faultyDevice) {
        QFile file(m_fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(m_content) != m_content.size())
            return;
    }
    start();
    while (pos < size) {
        const std::uint8_t op = next();
        operate(op & 15, next());
        if (m_pump->busy())
            m_violation(QStringLiteral("the pump is left busy after its tick"));
    }
    // The rest of the replay, as the timer would play it.
    m_duringEvents.clear();
    m_duringDispatch.clear();
    m_failReads = 0;
    m_pump->setPaused(false);
    for (int ticks = 0; m_pump->isOpen() && ticks < 2000; ++ticks)
        tick();
    if (m_pump->isOpen())
        m_violation(QStringLiteral("the replay does not end"));
}

void ReplayPumpDriver::operate(int op, std::uint8_t argument) {
    // An operation deferred into another may defer further; a chain that deep is no user's.
    if (m_depth > 8)
        return;
    ++m_depth;
    switch (op) {
    case 1:
        m_pump->setPaused(!m_pump->paused());
        break;
    case 2:
        m_pump->setFlatOut(!m_pump->flatOut());
        break;
    case 3:
        stop();
        break;
    case 4:
        start();
        break;
    case 5:
        m_duringEvents.push_back({argument & 15, static_cast<std::uint8_t>(argument >> 4)});
        break;
    case 6:
        m_duringDispatch.push_back({argument & 15, static_cast<std::uint8_t>(argument >> 4)});
        break;
    case 7:
        m_failReads = argument & 3;
        break;
    case 8:
        m_readLimit = argument + 1;
        break;
    case 9:
        m_markStart = m_pump->bytesReplayed();
        break;
    case 10:
        m_markEnd = m_pump->bytesReplayed();
        break;
    case 11:
        trim();
        break;
    default:
        tick();
        break;
    }
    --m_depth;
}

void ReplayPumpDriver::start() {
    if (m_faultyDevice) {
        m_pump->start(std::make_unique<Device>(m_content, *this));
    } else if (!m_pump->start(m_fileName).ok()) {
        m_violation(QStringLiteral("the replay file cannot be opened"));
    }
    m_session = m_pump->session();
    m_fed = 0;
    m_timerOn = true;
}

void ReplayPumpDriver::stop() {
    m_pump->stop();
    m_timerOn = false;
}

void ReplayPumpDriver::tick() {
    // The replay timer runs from Start to Stop; trimming holds it.
    if (!m_timerOn)
        return;
    const bool nested = m_pump->busy();
    const qsizetype fedBefore = m_fed;
    m_pump->tick();
    if (nested) {
        if (m_fed != fedBefore)
            m_violation(QStringLiteral("a tick inside a tick replayed bytes"));
        return;
    }
    // Between ticks the count is the number of bytes the parser has had.
    if (m_pump->isOpen() && m_pump->session() == m_session && m_pump->bytesReplayed() != m_fed)
        m_violation(QStringLiteral("%1 bytes counted, %2 replayed").arg(m_pump->bytesReplayed()).arg(m_fed));
}

void ReplayPumpDriver::replayed(std::uint8_t b) {
    if (!m_pump->isOpen() || m_pump->session() != m_session) {
        m_violation(QStringLiteral("a byte is replayed outside its replay"));
        return;
    }
    if (m_dispatchDepth > 0)
        m_violation(QStringLiteral("a byte is replayed while the one before is still being dispatched"));
    if (m_fed >= m_content.size() || static_cast<std::uint8_t>(m_content[m_fed]) != b) {
        m_violation(QStringLiteral("byte %1 of the file is not the one replayed next").arg(m_fed));
        return;
    }
    ++m_fed;
    ++m_dispatchDepth;
    if (!m_duringDispatch.empty()) {
        const Deferred d = m_duringDispatch.front();
        m_duringDispatch.pop_front();
        operate(d.op, d.argument);
    }
    --m_dispatchDepth;
}

void ReplayPumpDriver::eventsRun() {
    if (!m_duringEvents.empty()) {
        m_idleWhilePaused = 0;
        const Deferred d = m_duringEvents.front();
        m_duringEvents.pop_front();
        operate(d.op, d.argument);
        return;
    }
    // A flat-out tick that was paused keeps letting events run until the user resumes; this one does
    // after a while.
    if (m_pump->paused() && ++m_idleWhilePaused > kPatience) {
        m_idleWhilePaused = 0;
        m_pump->setPaused(false);
    }
}

void ReplayPumpDriver::atEnd() {
    if (m_pump->session() == m_session && m_fed != m_content.size())
        m_violation(QStringLiteral("the replay ends after %1 of %2 bytes").arg(m_fed).arg(m_content.size()));
    // As "Stop" does when the pump reports the end.
    stop();
}

// "Write File": the input is opened again from its beginning, without playing, and the bytes after the
// start mark up to the end mark are copied; events run after every 1024 bytes.
void ReplayPumpDriver::trim() {
    start();
    m_timerOn = false;
    QIODevice* input = m_pump->input();
    if (!input)
        return;
    const quint64 session = m_pump->session();
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    const qint64 markStart = m_markStart;
    const qint64 markEnd = m_markEnd;
    const Result<qint64> copied = ReplayFile::copyMarked(*input, output, markStart, markEnd, [&](qint64) {
        eventsRun();
        return m_pump->session() == session;
    });
    const QByteArray expected = m_content.mid(std::min<qint64>(markStart, m_content.size()),
                                              ReplayFile::trimLength(markStart, markEnd));
    const QByteArray& got = output.data();
    if (copied.ok() && got != expected)
        m_violation(QStringLiteral("the trimmed copy holds %1 bytes, %2 expected")
                        .arg(got.size())
                        .arg(expected.size()));
    if (!expected.startsWith(got))
        m_violation(QStringLiteral("the trimmed copy is not the marked stretch"));
    if (copied.ok() && copied.value != got.size())
        m_violation(
            QStringLiteral("the trimmed copy reports %1 bytes, wrote %2").arg(copied.value).arg(got.size()));
    if (m_pump->session() == session)
        stop();
}
