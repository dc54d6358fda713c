#pragma once

#include <QFile>
#include <QString>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

/// A folder that takes no new files while its files stay writable, as a folder the user may change
/// files in but not add to: its write permission is taken away. Root passes folder permissions by its
/// file-access override, so for root that override is put aside on the calling thread while the folder
/// is closed, and a child process started meanwhile gets closeForChildren() before it runs its program.
class NoNewFiles {
public:
    explicit NoNewFiles(QString folder) : m_folder(std::move(folder)) {
        QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (geteuid() == 0)
            m_overrideDropped = setAccessOverride(false);
    }
    ~NoNewFiles() {
        if (m_overrideDropped)
            setAccessOverride(true);
        QFile::setPermissions(m_folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    NoNewFiles(const NoNewFiles&) = delete;
    NoNewFiles& operator=(const NoNewFiles&) = delete;

    /// Whether the folder binds this thread: false where root's override could not be put aside.
    bool binds() const { return geteuid() != 0 || m_overrideDropped; }

    /// For a child process before it starts its program: root keeps no capabilities across the start,
    /// so that folder permissions bind the program as they bind any other user.
    static void closeForChildren() {
        if (geteuid() == 0)
            ::prctl(PR_SET_SECUREBITS, 1ul /* SECBIT_NOROOT */, 0, 0, 0);
    }

private:
    static bool setAccessOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (on)
            data[0].effective |= bits & data[0].permitted;
        else
            data[0].effective &= ~bits;
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    QString m_folder;
    bool m_overrideDropped = false;
};
