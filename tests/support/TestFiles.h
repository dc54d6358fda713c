#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// The whole content of a file, empty when it cannot be read.
inline QByteArray fileBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Writes a file with exactly these bytes, replacing any earlier one; false when it cannot.
inline bool writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
