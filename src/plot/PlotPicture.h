#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

/// What the exported picture of the tuning plot holds and where: a header with the legend and units,
/// the gains and the reference's legend, the plot with its value labels on both sides and time labels
/// under it, and the step figures to its right. Sizes are in logical pixels; the picture is made at the
/// plot's device-pixel ratio.
namespace PlotPicture {

struct Texts {
    QString rateLegend;  ///< "Axis Rate (deg/s)"
    QString errorLegend; ///< "Axis Error (deg)"
    QString gains;       ///< the working gains
    QString reference;   ///< the reference's legend line; empty without a reference
    QStringList figures;
};

/// The header and figure texts: the legends with their units, then the working gains, the reference's
/// legend line (empty without a reference) and the figures, as the window shows them.
Texts texts(const QString& gains, const QString& reference, const QStringList& figures);

struct Layout {
    QSize size;
    QPoint plot;        ///< the plot's top left corner
    QRect header;       ///< one line of text after another
    QRect figures;      ///< one line of text after another
    int rateLabelRight; ///< the rate labels end here, the error labels start at errorLabelLeft
    int errorLabelLeft;
    int timeLabelTop;
};

inline constexpr int kMargin = 6;

/// Where each part goes for a plot of the given size, with lines of text lineHeight high, value labels
/// labelWidth wide and the figures column figuresWidth wide.
Layout layout(QSize plot, const Texts& texts, int lineHeight, int labelWidth, int figuresWidth);

} // namespace PlotPicture
