/*
 * Supplies the small widgets and layout helpers that windows are built from: a sunken label that
 * emits a click signal, a fixed-size lamp, a captioned value and a sizing helper.
 */
#include "platform/Controls.h"

#include "platform/Twips.h"

#include <QMouseEvent>
#include <QVBoxLayout>

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(40);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released outside it does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

Lamp::Lamp(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFixedSize(14, 14);
}

QWidget* captionedValue(const QString& caption, QWidget* value, QWidget* parent) {
    // A caption line over its value, without a frame around the pair, so that rows of values stay low.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(caption, box);
    label->setObjectName(QStringLiteral("caption"));
    layout->addWidget(label);
    // Adding the value to the layout makes box its parent, so it is deleted along with box.
    layout->addWidget(value);
    return box;
}

void resizeToDesign(QWidget* window, int widthTwips, int heightTwips) {
    const QSize designed(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips));
    // The larger measure wins in each direction: a 300 by 200 design with a 320 by 150 hint gives
    // 320 by 200.
    window->resize(designed.expandedTo(window->minimumSizeHint()));
}
