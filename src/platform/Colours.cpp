/*
 * Paints a widget's state colours through its palette and keeps the last one set in a dynamic
 * property, which the setters compare against and the getters read back.
 */
#include "platform/Colours.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace Colours {

void setBackColour(QWidget* widget, const QColor& colour) {
    // An unchanged colour ends here, which spares the palette work on frequent updates; a palette
    // changed by other means goes unnoticed.
    if (widget->property("backColour").value<QColor>() == colour)
        return;
    widget->setProperty("backColour", colour);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A plain label does not fill its background by itself, so the Window colour would not show.
    widget->setAutoFillBackground(true);
}

void setCaptionColour(QWidget* widget, const QColor& colour) {
    if (widget->property("captionColour").value<QColor>() == colour)
        return;
    widget->setProperty("captionColour", colour);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QColor backColour(const QWidget* widget) {
    return widget->property("backColour").value<QColor>();
}
QColor captionColour(const QWidget* widget) {
    return widget->property("captionColour").value<QColor>();
}

} // namespace Colours
