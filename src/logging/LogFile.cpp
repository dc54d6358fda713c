#include "logging/LogFile.h"

#include "platform/SaveFile.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// What the system gives a file it creates: all may read and write it, less what the process's mask
// takes away.
QFileDevice::Permissions newFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QFileDevice::Permission bits[] = {QFileDevice::ReadOwner, QFileDevice::WriteOwner,
                                            QFileDevice::ReadGroup, QFileDevice::WriteGroup,
                                            QFileDevice::ReadOther, QFileDevice::WriteOther};
    const mode_t modes[] = {S_IRUSR, S_IWUSR, S_IRGRP, S_IWGRP, S_IROTH, S_IWOTH};
    QFileDevice::Permissions permissions;
    for (std::size_t i = 0; i < std::size(modes); ++i)
        if (!(mask & modes[i]))
            permissions |= bits[i];
    return permissions;
}

} // namespace

Status LogFile::create(const QString& name) {
    m_file.close();
    m_whole = 0;
    m_file.setFileName(name);
    if (m_file.exists() && !m_file.remove())
        return {m_file.errorString()};
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {m_file.errorString()};
    return {};
}

Status LogFile::createWith(const QString& chosen, const QByteArray& first) {
    m_file.close();
    m_whole = 0;
    // A link is followed, as a save file follows it: the file it names is replaced, the link stays.
    const QFileInfo link(chosen);
    const QString name = link.isSymLink() ? link.symLinkTarget() : chosen;
    // Removed again by the temporary file unless it has been put in place.
    QTemporaryFile fresh(name + QStringLiteral(".XXXXXX"));
    // Unbuffered, as the log is: a write the system takes only in part fails with the system's reason.
    if (!static_cast<QFile&>(fresh).open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return {fresh.errorString()};
    if (Status written = writeAll(fresh, first); !written.ok())
        return written;
    // The permissions of the file it replaces, or those of any new file, not a temporary file's own.
    const QFileInfo earlier(name);
    fresh.setPermissions(earlier.exists() ? earlier.permissions() : newFilePermissions());
    fresh.close();
    if (std::rename(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(name).constData()) !=
        0)
        return {QString::fromLocal8Bit(std::strerror(errno))};
    fresh.setAutoRemove(false);
    m_file.setFileName(name);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return {m_file.errorString()};
    m_whole = first.size();
    return {};
}

Status LogFile::write(const QByteArray& bytes) {
    Status written = writeAll(m_file, bytes);
    if (written.ok())
        m_whole += bytes.size();
    else
        m_file.resize(m_whole); // the part of a line that was taken goes again
    return written;
}
