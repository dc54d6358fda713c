#pragma once

#include "plot/PlotFigure.h"
#include "plot/PlotPicture.h"

#include <QFont>
#include <QImage>

/// Paints the exported picture of the tuning plot as PlotPicture lays it out, at the plot image's
/// device-pixel ratio, so that the plot itself is copied pixel for pixel.
QImage composePlotPicture(const QImage& plot, const PlotFigure& figure, const PlotPicture::Texts& texts,
                          const QFont& font);

/// Where the plot image lies in a picture composed from it, in device pixels.
QRect plotPictureArea(const QImage& plot, const PlotPicture::Texts& texts, const QFont& font);
