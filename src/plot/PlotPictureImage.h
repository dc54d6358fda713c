#pragma once

#include "plot/PlotFigure.h"
#include "plot/PlotPicture.h"

#include <QFont>
#include <QImage>

#include <array>
#include <vector>

/// The texts along the plot's edges: the two labels of each inner grid line from the top, and the
/// labels under the surface at their place across it, in twips.
struct PictureAxes {
    std::array<std::array<QString, 2>, PlotFigure::kValueLines> values;
    std::vector<TimeAxis::Tick> ticks;
};

/// The time plot's: the channels' values and the labelled instants.
PictureAxes timePlotAxes(const PlotFigure& figure);

/// Paints the exported picture of the tuning plot as PlotPicture lays it out, at the plot image's
/// device-pixel ratio, so that the plot itself is copied pixel for pixel.
QImage composePlotPicture(const QImage& plot, const PlotFigure& figure, const PlotPicture::Texts& texts,
                          const QFont& font);
/// The same with the axes' texts given, as those of the spectrum drawn in the plot's place.
QImage composePlotPicture(const QImage& plot, const PlotFigure& figure, const PictureAxes& axes,
                          const PlotPicture::Texts& texts, const QFont& font);

/// Where the plot image lies in a picture composed from it, in device pixels.
QRect plotPictureArea(const QImage& plot, const PlotPicture::Texts& texts, const QFont& font);
