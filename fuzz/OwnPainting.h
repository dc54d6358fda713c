#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

/// While it lives, the toolkit's paint cycle does not run: the buttons, labels and frames it paints are
/// none of the tool's code, and painting them took most of a fuzz input's time. The tool's own painted
/// widgets (the plot, the live values) paint themselves when paintOwnWidgets() asks, those whose look
/// changed since, as the paint cycle would have them paint; a window that is shown paints only them.
/// Layouts, sizes and every widget's state stay as they are.
class OwnPaintingOnly : public QObject {
public:
    OwnPaintingOnly();
    ~OwnPaintingOnly() override;

    /// Each of the tool's own painted widgets that is shown and looks other than when it last painted
    /// paints itself whole, into a picture of its size.
    void paintOwnWidgets();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// What a widget showed when it last painted.
    struct Painted {
        QPointer<QWidget> widget;
        bool shown = false;
        QSize size;
        qint64 look = 0; ///< the plot's picture, or the palette
        QString text;    ///< a live value's
    };
    std::vector<Painted> m_own; ///< in the order they were first readied for the screen
    QImage m_picture;
};
