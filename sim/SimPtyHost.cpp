/*
 * Opens a pseudo-terminal or a device and moves bytes through one non-blocking descriptor, m_fd.
 * Both ways of opening end in a notifier, so input reaches the receiver only while the Qt event
 * loop runs, whereas writes happen directly in the caller. A failed open leaves its descriptors in
 * the members until close, which the destructor also calls.
 */
#include "SimPtyHost.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {
QString systemError(const char* what) {
    // Reads errno, so it must be called straight after the failing call.
    return QStringLiteral("%1: %2").arg(what, strerror(errno));
}
} // namespace

SimPtyHost::SimPtyHost(QObject* parent) : QObject(parent) {}

SimPtyHost::~SimPtyHost() {
    close();
}

void SimPtyHost::close() {
    // The notifier goes before its descriptor is closed, so it never watches a closed number.
    // Resetting the members makes a second close harmless and lets write return 0.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    m_fd = -1;
    m_slaveFd = -1;
}

bool SimPtyHost::makeRaw(int fd, QString* error) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        *error = systemError("tcgetattr");
        return false;
    }
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    // CLOCAL ignores the modem control lines and CREAD enables reception; cfmakeraw has already
    // chosen eight data bits.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        *error = systemError("tcsetattr");
        return false;
    }
    return true;
}

bool SimPtyHost::openPty(QString* error) {
    m_fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_fd < 0) {
        *error = systemError("posix_openpt");
        return false;
    }
    // The slave side cannot be opened until the master has been unlocked.
    if (grantpt(m_fd) != 0 || unlockpt(m_fd) != 0) {
        *error = systemError("grantpt/unlockpt");
        return false;
    }
    char name[128] = {};
    if (ptsname_r(m_fd, name, sizeof name) != 0) {
        *error = systemError("ptsname_r");
        return false;
    }
    m_path = QString::fromLocal8Bit(name);
    m_slaveFd = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveFd < 0) {
        *error = systemError("open slave");
        return false;
    }
    // The terminal settings belong to the slave side; raw there means no echo and no line editing.
    if (!makeRaw(m_slaveFd, error))
        return false;
    // Without O_NONBLOCK, the read loop in readAvailable would block once the input is drained.
    fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    watch();
    return true;
}

bool SimPtyHost::openDevice(const QString& path, QString* error) {
    // O_NONBLOCK also keeps the open itself from waiting for a carrier signal.
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        *error = systemError("open");
        return false;
    }
    m_path = path;
    if (!makeRaw(m_fd, error))
        return false;
    watch();
    return true;
}

void SimPtyHost::watch() {
    // The notifier has no parent; close deletes it.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

void SimPtyHost::readAvailable() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            // Chunks follow what the terminal has ready, up to 4096 bytes, so a message may arrive
            // split or joined with others.
            if (m_receiver)
                m_receiver(QByteArray(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN: drained. EIO: no slave open just now; the next tool to open it will be heard.
        return;
    }
}

qsizetype SimPtyHost::write(const QByteArray& bytes) {
    if (m_fd < 0)
        return 0;
    qsizetype done = 0;
    bool flushed = false;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nobody is reading and the terminal is full: throw away the stale bytes once, so that a tool
        // that connects later hears current telemetry, then drop whatever still does not fit.
        if (n < 0 && errno == EAGAIN && m_slaveFd >= 0 && !flushed) {
            // What the master writes is the slave's input, hence TCIFLUSH on the slave. A device
            // has no slave descriptor and skips this. The flag allows one flush per call, so the
            // loop ends.
            tcflush(m_slaveFd, TCIFLUSH);
            flushed = true;
            continue;
        }
        break;
    }
    // Less than bytes.size() means the tail was dropped; nothing is queued for later.
    return done;
}
