#pragma once

// The figures of a process that the benchmarks read from /proc.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <unistd.h>

namespace bench {

/// User plus system CPU time of a process ("self" or a pid), in seconds.
inline double cpuSeconds(const QString& process) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The VmRSS line's value of a process ("self" or a pid), such as "35048 kB"; empty when unknown.
inline QByteArray residentMemory(const QString& process) {
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed();
    return {};
}

} // namespace bench
