#pragma once

#include <QColor>

/// The tuning plot's colours as its QImage holds them, for tests that read its pixels.
namespace PlotColours {
inline const QColor kGrid(43, 138, 11);
inline const QColor kCentre(65, 214, 15);
inline const QColor kBackground(128, 128, 128);
inline const QColor kRate(0, 255, 255);
inline const QColor kError(255, 255, 1);
inline const QColor kReferenceRate(0, 56, 56);
inline const QColor kReferenceError(52, 52, 0);
} // namespace PlotColours
