#pragma once

#include <QColor>

class QWidget;

/// The state colours: green for on, active or valid; light grey for off; red for invalid.
namespace Colours {

inline const QColor kGreen{0, 255, 0};
inline const QColor kLightGrey{192, 192, 192};
inline const QColor kRed{255, 0, 0};
/// A value or lamp whose reading is old: its text, and the back colour of a lamp or coloured button.
inline const QColor kStaleText{128, 128, 128};
inline const QColor kStaleBack{160, 160, 160};

/// Sets the back colour of a button, lamp or label and records it as the property "backColour".
void setBackColour(QWidget* widget, const QColor& colour);
/// Sets the caption (text) colour and records it as the property "captionColour".
void setCaptionColour(QWidget* widget, const QColor& colour);

QColor backColour(const QWidget* widget);
QColor captionColour(const QWidget* widget);

/// Shows a control as stale, its reading old: grey text and, where a back colour was set, a grey back.
/// The colours set meanwhile are recorded as ever and shown once the control is fresh again. Recorded
/// as the property "stale".
void setStale(QWidget* widget, bool stale);
bool isStale(const QWidget* widget);

} // namespace Colours
