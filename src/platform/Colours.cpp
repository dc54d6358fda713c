/*
 * Paints widgets through their palettes and records the wanted colours as dynamic properties, so
 * that record and look can differ for a while. The setters update the record but paint only a
 * fresh widget. setStale lays grey over the look, then rebuilds it from the saved palette and the
 * record.
 */
#include "platform/Colours.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace Colours {

namespace {

void paintBack(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void paintCaption(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

void setBackColour(QWidget* widget, const QColor& colour) {
    // A colour never set reads as an invalid QColor, so the first valid one always gets through.
    if (widget->property("backColour").value<QColor>() == colour)
        return;
    widget->setProperty("backColour", colour);
    if (!isStale(widget))
        paintBack(widget, colour);
}

void setCaptionColour(QWidget* widget, const QColor& colour) {
    if (widget->property("captionColour").value<QColor>() == colour)
        return;
    widget->setProperty("captionColour", colour);
    if (!isStale(widget))
        paintCaption(widget, colour);
}

QColor backColour(const QWidget* widget) {
    return widget->property("backColour").value<QColor>();
}
QColor captionColour(const QWidget* widget) {
    return widget->property("captionColour").value<QColor>();
}

void setStale(QWidget* widget, bool stale) {
    // Without this, a second call with true would save the grey palette as the fresh one.
    if (isStale(widget) == stale)
        return;
    widget->setProperty("stale", stale);
    if (stale) {
        // The palette of the fresh look is kept whole, so that a text colour never set comes back as the
        // one the control had from its parent.
        widget->setProperty("freshPalette", QVariant::fromValue(widget->palette()));
        // Read before paintBack below turns filling on.
        widget->setProperty("freshAutoFill", widget->autoFillBackground());
        paintCaption(widget, kStaleText);
        if (backColour(widget).isValid())
            paintBack(widget, kStaleBack);
        return;
    }
    // The saved palette goes back first, since it lacks colours set meanwhile: a red caption
    // recorded while stale is painted over it below.
    widget->setPalette(widget->property("freshPalette").value<QPalette>());
    widget->setAutoFillBackground(widget->property("freshAutoFill").toBool());
    widget->setProperty("freshPalette", QVariant());
    if (const QColor back = backColour(widget); back.isValid())
        paintBack(widget, back);
    if (const QColor caption = captionColour(widget); caption.isValid())
        paintCaption(widget, caption);
}

bool isStale(const QWidget* widget) {
    return widget->property("stale").toBool();
}

} // namespace Colours
