#pragma once

#include <QString>
#include <array>

/// The driver's debug section: a debug identifier and three two-byte values whose meaning the
/// identifier gives. The titles and value texts the debug window shows and the log carries.
namespace DebugDecoder {

using Texts = std::array<QString, 3>;

/// The titles the window shows before any debug data has arrived.
Texts designedTitles();

/// The titles of the three values of an identifier.
Texts titles(int id);

/// The three values as text: bytes holds low, high of value 1, then of value 2, then of value 3.
Texts values(int id, const std::array<int, 6>& bytes);

} // namespace DebugDecoder
