/*
 * Measures the texts in the given font, has PlotPicture::layout place the parts, and paints them
 * around a copy of the plot image. Composing and plotPictureArea() go through the same measuring
 * and layout, so the reported area fits a picture only when plot, texts and font are the same for
 * both. Layout and painting work in logical pixels; device pixels matter for the size of the image
 * and for the reported area.
 */
#include "plot/PlotPictureImage.h"

#include "platform/Twips.h"
#include "plot/PlotRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kPictureBackground(40, 40, 40);
const QColor kText(235, 235, 235);
// The reference's legend: a light tint of its trace's teal, which on this dark ground would be lost.
const QColor kReferenceText(96, 192, 192);

struct Measures {
    QSize plot;
    int lineHeight;
    int labelWidth;
    int figuresWidth;
};

Measures measure(const QImage& plot, const PlotPicture::Texts& texts, const QFont& font) {
    const QFontMetrics metrics(font);
    int figuresWidth = 0;
    for (const QString& line : texts.figures)
        figuresWidth = std::max(figuresWidth, metrics.horizontalAdvance(line));
    // The image's size is taken in logical pixels: 1600 device pixels at ratio 2 count as 800. The
    // label columns have a fixed width, so a value label wider than the sample text plus 4 pixels
    // is cut off, as drawText clips to its rectangle.
    return {plot.deviceIndependentSize().toSize(), metrics.height(),
            metrics.horizontalAdvance(QStringLiteral("-0000.0")) + 4, figuresWidth + 2};
}

int pixels(float twips) {
    return static_cast<int>(std::lround(twips / Twips::kPerPixel));
}

} // namespace

QRect plotPictureArea(const QImage& plot, const PlotPicture::Texts& texts, const QFont& font) {
    const Measures m = measure(plot, texts, font);
    const PlotPicture::Layout l =
        PlotPicture::layout(m.plot, texts, m.lineHeight, m.labelWidth, m.figuresWidth);
    // Only the corner needs scaling, as QImage::size() already counts device pixels: at ratio 2 a
    // corner at (56, 42) becomes (112, 84).
    const qreal ratio = plot.devicePixelRatio();
    return {QPoint(qRound(l.plot.x() * ratio), qRound(l.plot.y() * ratio)), plot.size()};
}

PictureAxes timePlotAxes(const PlotFigure& figure) {
    PictureAxes axes;
    // Grid lines count from 1 at the top, the array's entries from 0.
    for (int k = 1; k <= PlotFigure::kValueLines; ++k)
        axes.values[static_cast<std::size_t>(k - 1)] = figure.valueLabels(k).text;
    axes.ticks = figure.timeLabels();
    return axes;
}

QImage composePlotPicture(const QImage& plot, const PlotFigure& figure, const PlotPicture::Texts& texts,
                          const QFont& font) {
    return composePlotPicture(plot, figure, timePlotAxes(figure), texts, font);
}

QImage composePlotPicture(const QImage& plot, const PlotFigure& figure, const PictureAxes& axes,
                          const PlotPicture::Texts& texts, const QFont& font) {
    const Measures m = measure(plot, texts, font);
    const PlotPicture::Layout l =
        PlotPicture::layout(m.plot, texts, m.lineHeight, m.labelWidth, m.figuresWidth);
    const qreal ratio = plot.devicePixelRatio();
    // The buffer is allocated in device pixels, and its ratio is set before the painter starts, so
    // that the coordinates below can stay logical. Left at 1 on a display of ratio 2, the layout
    // would fill only a quarter of the picture.
    QImage picture(QSize(qRound(l.size.width() * ratio), qRound(l.size.height() * ratio)),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(kPictureBackground);
    QPainter painter(&picture);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Row k of a block of text, counted from 0.
    const auto line = [&](const QRect& area, int k) {
        return QRect(area.left(), area.top() + k * m.lineHeight, area.width(), m.lineHeight);
    };

    // The legend with the units, in the channels' colours, then the gains and the reference's legend.
    QRect legend = line(l.header, 0);
    painter.setPen(PlotRenderer::colour(PlotInk::Rate));
    painter.drawText(legend, Qt::AlignLeft | Qt::AlignVCenter, texts.rateLegend);
    // Moves the left edge alone, so the error legend starts three line heights after the rate
    // legend ends and may still run to the header's right edge.
    legend.setLeft(legend.left() + metrics.horizontalAdvance(texts.rateLegend) + 3 * m.lineHeight);
    painter.setPen(PlotRenderer::colour(PlotInk::Error));
    painter.drawText(legend, Qt::AlignLeft | Qt::AlignVCenter, texts.errorLegend);
    painter.setPen(kText);
    painter.drawText(line(l.header, 1), Qt::AlignLeft | Qt::AlignVCenter, texts.gains);
    // The layout reserves a third header row on this same condition; the two must agree, or the
    // line would run into the plot.
    if (!texts.reference.isEmpty()) {
        painter.setPen(kReferenceText);
        painter.drawText(line(l.header, 2), Qt::AlignLeft | Qt::AlignVCenter, texts.reference);
    }

    painter.drawImage(l.plot, plot);

    for (int k = 1; k <= PlotFigure::kValueLines; ++k) {
        const std::array<QString, 2>& labels = axes.values[static_cast<std::size_t>(k - 1)];
        const int centre = l.plot.y() + pixels(static_cast<float>(k) * figure.mapping.PlotHeight /
                                               figure.HorizontalDivisions);
        painter.setPen(PlotRenderer::colour(PlotInk::Rate));
        painter.drawText(
            QRect(l.rateLabelRight - m.labelWidth, centre - m.lineHeight / 2, m.labelWidth, m.lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, labels[0]);
        painter.setPen(PlotRenderer::colour(PlotInk::Error));
        painter.drawText(QRect(l.errorLabelLeft, centre - m.lineHeight / 2, m.labelWidth, m.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, labels[1]);
    }
    painter.setPen(kText);
    for (const TimeAxis::Tick& tick : axes.ticks) {
        // Centred on its tick, so a label at either end of the surface reaches past the plot's
        // edge by half its width.
        const int width = metrics.horizontalAdvance(tick.text) + 2;
        painter.drawText(QRect(l.plot.x() + pixels(tick.x) - width / 2, l.timeLabelTop, width, m.lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop, tick.text);
    }
    for (int k = 0; k < texts.figures.size(); ++k)
        painter.drawText(line(l.figures, k), Qt::AlignLeft | Qt::AlignVCenter, texts.figures[k]);
    return picture;
}
