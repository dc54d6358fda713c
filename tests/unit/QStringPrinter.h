#pragma once

#include <QString>
#include <ostream>

/// Shows a QString as its text in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
