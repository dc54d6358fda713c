/*
 * Turns the live state of a window set into text lines that can be compared. windowSetState()
 * first walks the application's visible windows and the visible widgets inside them, and
 * widgetLine() writes one line for each; it then appends the configuration, recorder, trace,
 * transfer, link and log state held behind the widgets. Whatever is left out here cannot show up
 * as a difference, so state that can outlive an input needs a line of its own.
 */
#include "WindowSetState.h"

#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "logging/TelemetrySetup.h"
#include "plot/PlotCanvas.h"
#include "tuning/GraphWin.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

// Gives position and size as in "10,20 300x200". The position is relative to the parent for a
// child widget and to the screen for a window.
QString rect(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Starts with class, object name, enabled state and geometry, then adds what the widget's type has
// to show. The casts are tried one after another, and a widget matching none of them keeps just
// the common part.
QString widgetLine(const QWidget& w) {
    // One arg() call with all four strings fills the places in a single pass, so a percent sign in
    // an object name is not taken for a place.
    QString line = QStringLiteral("%1 %2%3 %4")
                       .arg(QLatin1String(w.metaObject()->className()), w.objectName(),
                            QLatin1String(w.isEnabled() ? "" : " disabled"), rect(w.geometry()));
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        line += QStringLiteral(" \"%1\"").arg(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        line +=
            QStringLiteral(" \"%1\"%2").arg(button->text(), QLatin1String(button->isChecked() ? " on" : ""));
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
        line += QStringLiteral(" \"%1\"").arg(edit->text());
    // The index is -1 when nothing is selected. The items themselves are not written.
    if (const auto* combo = qobject_cast<const QComboBox*>(&w))
        line += QStringLiteral(" #%1").arg(combo->currentIndex());
    // Scroll bars and dials are sliders too, so a view's scroll position counts as state.
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(&w))
        line += QStringLiteral(" =%1").arg(slider->value());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w))
        line += QStringLiteral(" \"%1\"").arg(spin->text());
    // What the plot shows, pixel for pixel.
    if (const auto* plot = qobject_cast<const PlotCanvas*>(&w)) {
        // grab() is not const, hence the cast. It renders the widget at this moment, so the
        // picture does not depend on an earlier paint event.
        const QImage image = const_cast<PlotCanvas*>(plot)->grab().toImage();
        line += QStringLiteral(" picture %1")
                    .arg(QString::fromLatin1(
                        QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                                 QCryptographicHash::Md5)
                            .toHex()));
    }
    // A style sheet set on a parent is not repeated here: styleSheet() returns the widget's own.
    if (!w.styleSheet().isEmpty())
        line += QStringLiteral(" {%1}").arg(w.styleSheet());
    // Colours are written just where the palette has the brush set, which keeps default colours
    // out of the line. Either brush being set writes both colours.
    if (w.palette().isBrushSet(QPalette::Active, QPalette::Window) ||
        w.palette().isBrushSet(QPalette::Active, QPalette::Button))
        line +=
            QStringLiteral(" bg %1 %2")
                .arg(w.palette().color(QPalette::Window).name(), w.palette().color(QPalette::Button).name());
    if (w.palette().isBrushSet(QPalette::Active, QPalette::WindowText))
        line += QStringLiteral(" fg %1").arg(w.palette().color(QPalette::WindowText).name());
    return line;
}

} // namespace

// topLevelWidgets() covers the whole application, not just the windows of main. A second window
// set showing at the same time would therefore be mixed into the lines.
QStringList windowSetState(MainEntry& main) {
    QStringList lines;
    // What is hidden is set again by whatever shows it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        lines << QStringLiteral("window ") + widgetLine(*top) +
                     QStringLiteral(" \"%1\"").arg(top->windowTitle());
        // The search is recursive. A visible dialog with a parent comes up twice: as a window of
        // its own and among its parent's widgets.
        for (const QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible())
                lines << QStringLiteral("  ") + widgetLine(*w);
    }
    const MainState& s = main.state();
    lines << QStringLiteral(
                 "state navrix %1 connected %2 selected %3 loaded %4 shown %5 modified %6 test %7 %8 "
                 "firmware %9.%10")
                 .arg(s.ViaNavrix)
                 .arg(s.ConnectedAxis)
                 .arg(s.SelectedAxis)
                 .arg(s.GainsHaveBeenLoaded)
                 .arg(s.DisplayShown)
                 .arg(s.DataModified)
                 .arg(s.TestRate)
                 .arg(s.TestPower)
                 .arg(s.FirmwareMinor)
                 .arg(s.FirmwareMajor);
    // sizeof measures the object itself, so this suits containers that hold their elements inline,
    // such as std::array. For a std::vector it would cover the handle and not the elements. Each
    // byte becomes two hex digits.
    const auto bytes = [](const auto& values) {
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(values.data()), qsizetype(sizeof(values))).toHex());
    };
    lines << QStringLiteral("image ") + bytes(s.image);
    const TraceRecorder& r = main.graphWin().recorder();
    lines << QStringLiteral(
                 "recorder motor %1 clear %2 auto %3 index %4 length %5 trigger %6 %7 %8 %9 step %10 "
                 "ms %11")
                 .arg(r.SelectedMotor)
                 .arg(r.DisplayClear)
                 .arg(r.AutoScaleOn)
                 .arg(r.store.SampleIndex)
                 .arg(r.store.TraceLength)
                 .arg(r.trigger.TriggerMode)
                 .arg(r.trigger.TraceRunning)
                 .arg(r.trigger.TraceStartPending)
                 .arg(r.trigger.DisplayStopped)
                 .arg(r.stepIndex())
                 .arg(r.sampleMs);
    // The raw bytes are compared, not rounded numbers, so even a difference too small to see in
    // the plot changes the line.
    lines << QStringLiteral("trace ") + bytes(r.store.TraceRate) + bytes(r.store.TraceError);
    lines << QStringLiteral("previous ") + bytes(r.store.PrevRate) + bytes(r.store.PrevError);
    lines << QStringLiteral("transfer pending %1").arg(main.configTransfer().MemReqTimer().isEnabled());
    lines << QStringLiteral("link ready %1 dispatching %2")
                 .arg(main.commsLink().PortReady())
                 .arg(main.commsLink().Dispatching());
    lines << QStringLiteral("log %1").arg(main.telemetrySetup().GetLoggingDataToFile());
    return lines;
}
