#pragma once

#include "analysis/StepResponse.h"

#include <QString>
#include <QStringList>

#include <vector>

/// The step figures as text: short lines for the tuning window, the same beside a reference's, and a
/// row of comma-separated values for a table of runs.
namespace StepFiguresText {

/// The figures' columns of the table of runs, with their units: the medians over the trace's steps, then
/// how many steps they were measured on and their spread.
inline constexpr char kCsvFiguresHeader[] = "StepDeg,StepAtS,RiseMs,OvershootPct,SettlingMs,RmsErrorDeg,"
                                            "PeakErrorDeg,OscillationHz,Steps,RiseMinMs,RiseMaxMs,"
                                            "OvershootMinPct,OvershootMaxPct,SettlingMinMs,SettlingMaxMs";

/// How a figure compares with the reference's.
enum class Comparison { None, Better, Same, Worse };

/// One line of figures, and its comparison with the reference where there is one.
struct Line {
    QString text;      ///< "Overshoot 58 % (52 to 63, 7 steps)"
    QString reference; ///< "ref 40 %, +18 points"; empty without a reference
    Comparison comparison = Comparison::None;
};

/// The lines of the figures, each beside the reference's where one is given.
std::vector<Line> compared(const StepResponse::Figures& figures, const StepResponse::Figures* reference);

/// One line a figure, the step ("no step") first; a figure that could not be measured says why.
QStringList lines(const StepResponse::Figures& figures);

/// The same lines beside the reference's, with the difference as shown:
/// "Overshoot 23 % (ref 12 %, +11 points)".
QStringList linesBeside(const StepResponse::Figures& figures, const StepResponse::Figures& reference);

/// The lines as rich text for a label, each comparison green where it is better and red where worse;
/// heading, when not empty, comes first.
QString richText(const std::vector<Line>& lines, const QString& heading);

/// The heading that says whose figures stand beside the plot: those of the trace shown, or of the last
/// trace while the next one records.
QString heading(bool nextRecording);

/// The figures' fields under kCsvFiguresHeader, comma-separated; a figure that could not be measured is an
/// empty field.
QString csvFields(const StepResponse::Figures& figures);

} // namespace StepFiguresText
