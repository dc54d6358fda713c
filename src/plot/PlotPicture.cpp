/*
 * Builds the texts of the exported picture and works out its geometry from sizes the caller has
 * measured. The header's line count sets where the plot starts, the plot places the labels and
 * figures, and the outermost edges give the total size.
 */
#include "plot/PlotPicture.h"

#include "plot/PlotReadout.h"

#include <algorithm>

namespace PlotPicture {

Texts texts(const QString& gains, const QString& reference, const QStringList& figures) {
    return {QStringLiteral("Axis Rate (%1)").arg(QLatin1String(PlotReadout::kRateUnit)),
            QStringLiteral("Axis Error (%1)").arg(QLatin1String(PlotReadout::kErrorUnit)), gains, reference,
            figures};
}

Layout layout(QSize plot, const Texts& texts, int lineHeight, int labelWidth, int figuresWidth) {
    const int headerLines = texts.reference.isEmpty() ? 2 : 3;
    Layout l;
    l.header = QRect(kMargin, kMargin, labelWidth * 2 + plot.width(), headerLines * lineHeight);
    l.plot = QPoint(kMargin + labelWidth, l.header.bottom() + 1 + kMargin);
    l.rateLabelRight = l.plot.x() - 3;
    l.errorLabelLeft = l.plot.x() + plot.width() + 3;
    l.timeLabelTop = l.plot.y() + plot.height() + 2;
    const int figuresLines = static_cast<int>(texts.figures.size());
    l.figures = QRect(l.plot.x() + plot.width() + labelWidth + kMargin, l.plot.y(),
                      figuresLines > 0 ? figuresWidth : 0, figuresLines * lineHeight);
    const int right = std::max(l.header.right(), l.figures.right()) + 1 + kMargin;
    const int bottom = std::max(l.timeLabelTop + lineHeight, l.figures.bottom() + 1) + kMargin;
    l.size = QSize(right, bottom);
    return l;
}

} // namespace PlotPicture
