/*
 * Builds the fixed widgets of the tuning window and keeps pointers to those the window works with.
 * buildPlotFrame() has to run before buildControls() and buildDisplayFrame(), because both put
 * their boxes into Graphfr; buildMenus() needs only the window. Nothing here connects a signal, so
 * clicks and menu choices have no effect until the window wires them up. The widgets belong to
 * their Qt parents, and the plain pointers carry no ownership. Value labels and legend ask
 * PlotRenderer for the same two inks, which keeps a number and its legend entry in one colour.
 */
#include "tuning/GraphWinControls.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotReadout.h"
#include "plot/PlotRenderer.h"
#include "tuning/TuningWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

using TuningWidgets::button;
using TuningWidgets::row;

// Nothing is positioned here: the surface and the labels are plain children of Graphfr without a
// layout, and only the labels get a size. Y1lb belongs to the rate scale and Y2lb to the error
// scale.
void GraphWinControls::buildPlotFrame(QWidget* window) {
    Graphfr = named(new QFrame(window), QStringLiteral("Graphfr"));
    Graphpb = named(new PlotCanvas(Graphfr), QStringLiteral("Graphpb"));
    // The bound must stay equal to the size of the Y1lb and Y2lb arrays; the index also goes into
    // each label's object name.
    for (int k = 0; k < 9; ++k) {
        const auto i = static_cast<std::size_t>(k);
        Y1lb[i] = named(new QLabel(Graphfr), indexedName("Y1lb", k));
        Y2lb[i] = named(new QLabel(Graphfr), indexedName("Y2lb", k));
        // Wide enough for every value they show: at the designed 375 twips "-12.0" loses its sign.
        for (QLabel* label : {Y1lb[i], Y2lb[i]}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Measured in the label's own font, so a larger font widens the label while 375 twips
            // stays the lower limit. The sample text leaves room for a sign, four digits and one
            // decimal, with 2 pixels to spare.
            const int width = label->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0")) + 2;
            label->resize(std::max(Twips::toPixels(375), width), Twips::toPixels(250));
        }
        Colours::setCaptionColour(Y1lb[i], PlotRenderer::colour(PlotInk::Rate));
        Colours::setCaptionColour(Y2lb[i], PlotRenderer::colour(PlotInk::Error));
        // Replaces the right alignment that the loop above gave to both labels, so the error
        // values start at their label's left edge.
        Y2lb[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// Graphfr must exist already, as it is the parent of the "Controls" box. HSLfr and Motorfr have to
// be made before buildTraceControls() is called, because that method places them in the grid
// together with its own boxes.
void GraphWinControls::buildControls() {
    Controlsfr = named(new QGroupBox(QStringLiteral("Controls"), Graphfr), QStringLiteral("Controlsfr"));
    auto* controls = new QGridLayout(Controlsfr);
    controls->setContentsMargins(4, 2, 4, 4);
    controls->setSpacing(2);
    HSLfr = row(QStringLiteral("HSL"), QStringLiteral("HSLfr"), Controlsfr);
    HSLValid = named(new Lamp(HSLfr), QStringLiteral("HSLValid"));
    // Red agrees with the window's m_hslValidShown, which starts false. As the lamp is repainted
    // only on a change of validity, another colour here would stay wrong until the first change.
    Colours::setBackColour(HSLValid, Colours::kRed);
    HSLfr->layout()->addWidget(HSLValid);
    // Left empty here: the box only reserves its place in the grid, and the motor buttons are put
    // in elsewhere.
    Motorfr = row(QStringLiteral("Motor"), QStringLiteral("Motorfr"), Controlsfr);
    buildTraceControls(controls);
}

// Makes the widgets first and places them in the grid at the end, so the arrangement can be read
// and changed in one block. The boxes that the window does not need later are held in local
// variables only.
void GraphWinControls::buildTraceControls(QGridLayout* controls) {
    StopTracecb = button(QStringLiteral("STOP"), QStringLiteral("Stops the trace immediately"),
                         QStringLiteral("StopTracecb"), Controlsfr);

    QGroupBox* clear = row(QStringLiteral("Disp Clear"), QStringLiteral("DispClearfr"), Controlsfr);
    DisplayClearcb =
        button(QStringLiteral("Off"),
               QStringLiteral("When on, the display is cleared after each sweep. When off, it is "
                              "like a circular buffer."),
               QStringLiteral("DisplayClearcb"), clear);
    clear->layout()->addWidget(DisplayClearcb);

    QGroupBox* duration =
        row(QStringLiteral("Trace Duration"), QStringLiteral("TraceDurationfr"), Controlsfr);
    const char* const seconds[] = {"4s", "10s", "30s", "60s"};
    const char* const names[] = {"Trace5scb", "Trace10scb", "Trace30scb", "Trace60scb"};
    // The position in m_durationButtons is what counts: Trace5scb() to Trace60scb() return entries
    // 0 to 3, and the click handlers pass the same numbers to selectDuration(). Entry 0, for
    // example, is captioned "4s", and its handler selects 0 with 400 samples and 4 divisions.
    // Reordering one of the two lists alone would put a caption on the wrong button.
    for (std::size_t k = 0; k < 4; ++k) {
        m_durationButtons[k] =
            button(QString::fromLatin1(seconds[k]),
                   QStringLiteral("One trace shows %1 of data").arg(QLatin1String(seconds[k])),
                   QString::fromLatin1(names[k]), duration);
        duration->layout()->addWidget(m_durationButtons[k]);
    }

    QGroupBox* trigger = row(QStringLiteral("Trigger"), QStringLiteral("Triggerfr"), Controlsfr);
    NowTrigcb = button(QStringLiteral("Single"), QStringLiteral("Trigger now for a one-shot record"),
                       QStringLiteral("NowTrigcb"), trigger);
    RepeatTrigcb = button(QStringLiteral("Repeat"), QStringLiteral("The trace will trigger continuously"),
                          QStringLiteral("RepeatTrigcb"), trigger);
    trigger->layout()->addWidget(NowTrigcb);
    trigger->layout()->addWidget(RepeatTrigcb);

    QGroupBox* scale = row(QStringLiteral("Scale"), QStringLiteral("Scalefr"), Controlsfr);
    AutoScalecb = button(QStringLiteral("Auto"), QStringLiteral("Auto scales the Y axis"),
                         QStringLiteral("AutoScalecb"), scale);
    DefaultScalecb =
        button(QStringLiteral("Default"), QStringLiteral("Sets the Y axis scale to the default range"),
               QStringLiteral("DefaultScalecb"), scale);
    scale->layout()->addWidget(AutoScalecb);
    scale->layout()->addWidget(DefaultScalecb);

    AxisRatelb = named(new QLabel(QStringLiteral("Axis Rate"), Controlsfr), QStringLiteral("AxisRatelb"));
    AxisAnglelb = named(new QLabel(QStringLiteral("Axis Error"), Controlsfr), QStringLiteral("AxisAnglelb"));
    Colours::setCaptionColour(AxisRatelb, PlotRenderer::colour(PlotInk::Rate));
    Colours::setCaptionColour(AxisAnglelb, PlotRenderer::colour(PlotInk::Error));
    AxisRateUnitlb = named(new QLabel(QString::fromLatin1(PlotReadout::kRateUnit), Controlsfr),
                           QStringLiteral("AxisRateUnitlb"));
    AxisAngleUnitlb = named(new QLabel(QString::fromLatin1(PlotReadout::kErrorUnit), Controlsfr),
                            QStringLiteral("AxisAngleUnitlb"));
    Colours::setCaptionColour(AxisRateUnitlb, PlotRenderer::colour(PlotInk::Rate));
    Colours::setCaptionColour(AxisAngleUnitlb, PlotRenderer::colour(PlotInk::Error));
    // Created without a parent; addLayout() below hands it to the grid. Its labels are children of
    // Controlsfr from the start, so they need no new parent then.
    auto* legend = new QGridLayout;
    legend->setHorizontalSpacing(4);
    legend->addWidget(AxisRatelb, 0, 0);
    legend->addWidget(AxisRateUnitlb, 0, 1);
    legend->addWidget(AxisAnglelb, 1, 0);
    legend->addWidget(AxisAngleUnitlb, 1, 1);

    // Two rows over five columns. In the upper row the duration box spans columns 3 and 4; in the
    // lower row the trigger box spans 0 and 1, which leaves column 4 for the legend. A wider span
    // would overlap its neighbour.
    controls->addWidget(StopTracecb, 0, 0);
    controls->addWidget(HSLfr, 0, 1);
    controls->addWidget(clear, 0, 2);
    controls->addWidget(duration, 0, 3, 1, 2);
    controls->addWidget(trigger, 1, 0, 1, 2);
    controls->addWidget(Motorfr, 1, 2);
    controls->addWidget(scale, 1, 3);
    controls->addLayout(legend, 1, 4);
}

void GraphWinControls::buildMenus(QWidget* window) {
    m_menuBar = named(new QMenuBar(window), QStringLiteral("GraphWinMenu"));
    // Adds an entry and gives its action an object name, by which it can be found independently of
    // the caption. The menu owns the action.
    const auto item = [](QMenu* menu, const QString& caption, const QString& name) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    QMenu* file = m_menuBar->addMenu(QStringLiteral("File"));
    mnuExit = item(file, QStringLiteral("Exit"), QStringLiteral("mnuExit"));
    QMenu* loadSave = m_menuBar->addMenu(QStringLiteral("Load/Save"));
    mnuLoad = item(loadSave, QStringLiteral("Load Tuning Graph"), QStringLiteral("mnuLoad"));
    mnuSaveTrace = item(loadSave, QStringLiteral("Save Tuning Graph"), QStringLiteral("mnuSaveTrace"));
    loadSave->addSeparator();
    mnuSavePicture = item(loadSave, QStringLiteral("Save Picture..."), QStringLiteral("mnuSavePicture"));
    mnuCopyPicture = item(loadSave, QStringLiteral("Copy Picture"), QStringLiteral("mnuCopyPicture"));
    QMenu* windowMenu = m_menuBar->addMenu(QStringLiteral("Window"));
    mnuClose = item(windowMenu, QStringLiteral("Close"), QStringLiteral("mnuClose"));
}

// Needs Graphfr from buildPlotFrame() as the parent of both the box and the ">>" button.
void GraphWinControls::buildDisplayFrame() {
    TracesLoadSavefr = row(QStringLiteral("Display"), QStringLiteral("TracesLoadSavefr"), Graphfr);
    LoadTracecb = button(QStringLiteral("Load"),
                         QStringLiteral("Loads a display file for viewing. The Gain settings are also loaded "
                                        "into Memory #1."),
                         QStringLiteral("LoadTracecb"), TracesLoadSavefr);
    SaveTracecb =
        button(QStringLiteral("Save"), QStringLiteral("Saves the current Tuning Display to a file."),
               QStringLiteral("SaveTracecb"), TracesLoadSavefr);
    TracesLoadSavefr->layout()->addWidget(LoadTracecb);
    TracesLoadSavefr->layout()->addWidget(SaveTracecb);
    // A direct child of Graphfr and in no layout, unlike Load and Save, so it has to be placed
    // separately.
    FullWidthcb =
        button(QStringLiteral(">>"), QStringLiteral("Expand the graph for the full width of the screen"),
               QStringLiteral("FullWidthcb"), Graphfr);
}
