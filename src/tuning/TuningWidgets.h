#pragma once

#include <QColor>
#include <QString>

class QGroupBox;
class QPushButton;
class QWidget;

/// The tuning window's small parts: buttons as narrow as their captions, captioned rows of them, and the
/// green of a button that is on.
namespace TuningWidgets {

/// A named button with its tool-tip, as narrow as its caption allows.
QPushButton* button(const QString& caption, const QString& toolTip, const QString& name, QWidget* parent);
/// A named group box whose controls stand in one row.
QGroupBox* row(const QString& caption, const QString& name, QWidget* parent);
/// Green when on, light grey when off.
QColor onOff(bool on);

} // namespace TuningWidgets
