#pragma once

#include <QColor>

class QWidget;

/// The state colours: green for on, active or valid; light grey for off; red for invalid.
namespace Colours {

inline const QColor kGreen{0, 255, 0};
inline const QColor kLightGrey{192, 192, 192};
inline const QColor kRed{255, 0, 0};

/// Sets the back colour of a button, lamp or label and records it as the property "backColour".
void setBackColour(QWidget* widget, const QColor& colour);
/// Sets the caption (text) colour and records it as the property "captionColour".
void setCaptionColour(QWidget* widget, const QColor& colour);

QColor backColour(const QWidget* widget);
QColor captionColour(const QWidget* widget);

} // namespace Colours
