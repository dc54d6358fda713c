#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

/// A value label that reacts to clicks, as the configuration and current-value labels do.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

/// A small filled shape used as an indicator lamp.
class Lamp : public QFrame {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
};

/// Names a control the way tests and accessibility tools find it: the member name, or Name_i in an array.
template <typename W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}
inline QString indexedName(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

/// A value label under its caption, the layout every value in the main window uses.
QWidget* captionedValue(const QString& caption, QWidget* value, QWidget* parent = nullptr);

/// Gives a window its designed size in twips, or more where its contents need it: a window grows to its
/// contents when first shown, and a placement made before that must reckon with the size it will have.
void resizeToDesign(QWidget* window, int widthTwips, int heightTwips);
