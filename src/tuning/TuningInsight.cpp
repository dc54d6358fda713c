/*
 * Turns each finished or loaded trace into step figures and marks, compares it with a reference,
 * and lets the user zoom, read and export the plot. Recorder, figure and renderer are shared with
 * the window: handlers change the recorder's step settings or the figure's scales, and the host's
 * Redraw() follows where the plot is affected. m_lastTrace and m_reference are copies, so they
 * outlast the next recording into the store. After a new reference, showReference() brings legend,
 * figures and plot into line; after a zoom or pan, applyZoom() copies the limits into the figure.
 */
#include "tuning/TuningInsight.h"

#include "analysis/StepFiguresText.h"
#include "analysis/StepLevel.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Failure.h"
#include "platform/SaveFile.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotPictureImage.h"
#include "plot/PlotReadout.h"
#include "plot/PlotRenderer.h"
#include "tuning/RunText.h"
#include "tuning/StepMarks.h"
#include "tuning/TraceRecorder.h"
#include "tuning/TuningLayout.h"
#include "tuning/TuningRuns.h"
#include "tuning/TuningWidgets.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <cmath>

using TuningWidgets::onOff;

namespace {

int twips(int pixels) {
    return Twips::fromPixels(pixels);
}

} // namespace

TuningInsight::TuningInsight(Platform& platform, TuningInsightHost& host, TraceRecorder& recorder,
                             PlotFigure& figure, PlotRenderer& renderer, PlotCanvas& canvas, QWidget& window,
                             QWidget* frame)
    : m_platform(platform), m_host(host), m_recorder(recorder), m_figure(figure), m_renderer(renderer),
      m_canvas(canvas), m_window(window), m_frame(frame) {
    buildSideColumn(frame);
    m_pictureDialog.filter = QStringLiteral("PNG Pictures (*.png)|*.png|All Files (*.*)|*.*");
    m_pictureDialog.defaultExtension = QStringLiteral("png");
    m_pictureDialog.overwritePrompt = true;
    m_pictureDialog.pathMustExist = true;
    m_pictureDialog.title = QStringLiteral("Save Picture");
    connect(StepTrigcb, &QPushButton::clicked, this, &TuningInsight::StepTrigcb_Click);
    connect(StepLeveltb, &ClickLabel::clicked, this, &TuningInsight::StepLeveltb_Click);
    connect(RefHoldcb, &QPushButton::clicked, this, &TuningInsight::RefHoldcb_Click);
    connect(RefLoadcb, &QPushButton::clicked, this, &TuningInsight::RefLoadcb_Click);
    connect(RefClearcb, &QPushButton::clicked, this, &TuningInsight::RefClearcb_Click);
    connect(ZoomResetcb, &QPushButton::clicked, this, &TuningInsight::ZoomResetcb_Click);
    connect(SavePlotcb, &QPushButton::clicked, this, &TuningInsight::SavePlotcb_Click);
    connect(Markscb, &QPushButton::clicked, this, &TuningInsight::Markscb_Click);
    connect(FitScalecb, &QPushButton::clicked, this, &TuningInsight::FitScalecb_Click);
    // Without tracking, Qt sends moves only while a button is held, and the sample readout would
    // not follow a free mouse.
    m_canvas.setMouseTracking(true);
    m_canvas.installEventFilter(this);
}

TuningInsight::~TuningInsight() = default;

StepResponse::Search TuningInsight::stepSearch(std::optional<int>) const {
    return {m_recorder.step.threshold, m_recorder.sampleMs};
}

// Copies the store's trace with its gains and step figures into m_lastTrace before anything else,
// because showFigures() and the marks read that copy and would otherwise show the trace before it.
void TuningInsight::traceCompleted() {
    const int stepAt = m_recorder.stepIndex();
    m_lastTrace =
        ReferenceTrace::fromStore(m_recorder.store, m_recorder.store.TraceLength, m_host.workingGains(),
                                  stepSearch(stepAt >= 0 ? std::optional<int>(stepAt) : std::nullopt));
    showFigures();
    if (m_marksShown && m_recorder.DisplayClear)
        m_renderer.drawStrokes(StepMarks::strokes(m_lastTrace->figures, m_figure));
    // A second copy, since the runs get the trace with gainsInUse(), while m_lastTrace keeps
    // workingGains(), which the legend names once the trace is held as reference.
    ReferenceTrace run = *m_lastTrace;
    run.gains = m_host.gainsInUse();
    m_runs->traceCompleted(run, m_recorder.SelectedMotor);
    if (m_runs->spectrumShown())
        m_host.Redraw(); // the spectrum of the whole trace
}

QStringList TuningInsight::figureLines() const {
    if (!m_lastTrace)
        return {};
    return m_reference ? StepFiguresText::linesBeside(m_lastTrace->figures, m_reference->figures)
                       : StepFiguresText::lines(m_lastTrace->figures);
}

// Brings the time axis and the figures text up to date. An interval of 10 ms gives 100 samples a
// second, 8 ms gives 125. The exact comparison works because an unchanged interval yields the same
// float again, so the axis is relabelled only on a change.
void TuningInsight::showFigures() {
    const auto samplesPerSecond = static_cast<float>(1000.0 / m_recorder.sampleMs);
    if (samplesPerSecond != m_figure.samplesPerSecond) {
        m_figure.samplesPerSecond = samplesPerSecond;
        m_renderer.LabelTimeAxis(m_frame);
    }
    if (!m_lastTrace) {
        StepFigureslb->clear();
        return;
    }
    const bool nextRecording = m_recorder.trigger.TraceRunning && !m_recorder.trigger.DisplayStopped;
    StepFigureslb->setText(StepFiguresText::richText(
        StepFiguresText::compared(m_lastTrace->figures, m_reference ? &m_reference->figures : nullptr),
        StepFiguresText::heading(nextRecording)));
}

void TuningInsight::drawMarks() {
    // The marks belong to the figures' trace: shown while it is the one in the store, and not in the
    // circular display, where the next sweep takes the picture away piece by piece.
    if (m_marksShown && m_lastTrace && !m_recorder.trigger.TraceRunning && m_recorder.DisplayClear)
        m_renderer.drawStrokes(StepMarks::strokes(m_lastTrace->figures, m_figure));
}

void TuningInsight::scaleForReference(SampleSpan span) {
    if (m_reference)
        StepMarks::holdReference(m_figure, span, m_reference->rate, m_reference->error);
}

void TuningInsight::Markscb_Click() {
    m_marksShown = !m_marksShown;
    Colours::setBackColour(Markscb, onOff(m_marksShown));
    m_host.Redraw();
}

void TuningInsight::FitScalecb_Click() {
    // The time around the steps, where a trace at rest may be zoomed; then both axes over what is shown.
    if (m_lastTrace && !m_recorder.trigger.TraceRunning)
        if (const std::optional<SampleSpan> steps = StepMarks::aroundSteps(
                m_lastTrace->figures, static_cast<int>(m_lastTrace->error.size()) - 1)) {
            m_zoom.show(static_cast<float>(steps->first), static_cast<float>(steps->last));
            applyZoom();
        }
    // Asked after the zoom is applied, so that the axes are fitted to the stretch around the steps
    // and not to the previous view. Where no steps were found, the view stays and only the scales
    // change.
    const SampleSpan span = m_figure.shown(m_recorder.store, m_recorder.trigger.TraceRunning);
    m_figure.autoScale(m_recorder.store, span);
    // Follows autoScale(), which is given only the store and so cannot take the reference's
    // samples into account.
    scaleForReference(span);
    m_host.Redraw();
}

// Carries m_reference, or its absence, to everything that shows it. The legend's text is set
// before the layout, which measures it, and the redraw comes last so that it finds the new
// reference in place.
void TuningInsight::showReference() {
    m_renderer.setReference(m_reference ? std::optional<TraceSamples>(m_reference->samples()) : std::nullopt);
    RefLegendlb->setText(m_reference ? RunText::referenceLegend(m_reference->gains) : QString());
    layOutAbovePlot();
    showFigures();
    m_host.Redraw();
}

void TuningInsight::StepTrigcb_Click() {
    m_recorder.step.enabled = !m_recorder.step.enabled;
    Colours::setBackColour(StepTrigcb, onOff(m_recorder.step.enabled));
}

void TuningInsight::StepLeveltb_Click() {
    const float current = m_recorder.step.threshold;
    const QString answer =
        m_platform.inputBox(QStringLiteral("Enter the step threshold in degrees (0.05..180)"),
                            QStringLiteral("Step Trigger"), StepLevel::proposedText(current));
    // The label is written from the stored threshold and not from what was typed, so it shows the
    // value in force. Figures already computed are not searched again with the new level.
    m_recorder.step.threshold = StepLevel::entered(answer, current);
    StepLeveltb->setText(StepLevel::text(m_recorder.step.threshold));
}

void TuningInsight::RefHoldcb_Click() {
    if (!m_lastTrace)
        return;
    // A copy: the next completed trace replaces m_lastTrace and leaves the reference as it is. The
    // runs are told before showReference(), which ends in a redraw.
    m_reference = m_lastTrace;
    m_runs->referenceHeld();
    showReference();
}

void TuningInsight::RefLoadcb_Click() {
    const std::optional<QString> chosen = m_platform.openFileDialog(m_host.tuningFileDialog());
    if (!chosen || chosen->isEmpty())
        return;
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFailure(m_platform, QStringLiteral("File Read"), QStringLiteral("Error opening config file: "),
                      file.errorString());
        return;
    }
    Result<ReferenceTrace> read = ReferenceTrace::fromFile(file, stepSearch(std::nullopt));
    if (!read.ok()) {
        // Named, so that the box says which file is no tuning file.
        reportFailure(m_platform, QStringLiteral("File Read"), QStringLiteral("Error reading file: "),
                      *chosen + QStringLiteral(": ") + read.error);
        return;
    }
    // Replaced only after the file has been read, so a cancelled dialog, a file that does not open
    // or one that fails to read leaves the previous reference in place.
    m_reference = std::move(read.value);
    m_runs->fileLoaded(*chosen, *m_reference, true);
    showReference();
}

void TuningInsight::RefClearcb_Click() {
    if (!m_reference)
        return;
    m_reference.reset();
    m_runs->referenceCleared();
    showReference();
}

// A stopped display counts as at rest even while a trace runs. Wheel zoom, dragging and the
// readout depend on this, as they need a picture that does not change under the mouse.
bool TuningInsight::traceAtRest() const {
    return m_recorder.trigger.DisplayStopped || !m_recorder.trigger.TraceRunning;
}

// m_zoom keeps the limits, but the mouse conversions and the fit to the shown samples work from
// the figure. Until this copy is made, they still use the previous view.
void TuningInsight::applyZoom() {
    m_figure.mapping.XMin = m_zoom.first();
    m_figure.mapping.XMax = m_zoom.last();
    m_figure.zoomed = m_zoom.zoomed();
}

void TuningInsight::showWholeTrace() {
    m_zoom.reset();
    applyZoom();
}

void TuningInsight::ZoomResetcb_Click() {
    Cursorlb->clear(); // its sample may no longer stand under the mouse
    if (!m_zoom.zoomed())
        return;
    showWholeTrace();
    m_host.Redraw();
}

bool TuningInsight::eventFilter(QObject* watched, QEvent* event) {
    return watched == &m_canvas && plotMouseEvent(event);
}

bool TuningInsight::plotMouseEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!traceAtRest() || wheel->angleDelta().y() == 0)
            return true;
        const float at =
            ZoomWindow::sampleAt(static_cast<float>(twips(qRound(wheel->position().x()))), m_figure.mapping);
        // One notch of the wheel narrows the stretch shown by a fifth, or widens it back.
        const float notches = static_cast<float>(wheel->angleDelta().y()) / 120.0f;
        // A notch is a delta of 120, so one gives 0.8, two give 0.64, and one the other way gives
        // 1.25, which undoes the first. Finer wheels send parts of a notch: 60 gives about 0.89.
        m_zoom.zoomAbout(at, std::pow(0.8f, notches));
        applyZoom();
        m_host.Redraw();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only remembers where the drag began. Whether the trace may be moved is decided at each
        // move, since a recording can start while the button is held.
        if (mouse->button() == Qt::LeftButton)
            m_dragFrom = static_cast<float>(twips(qRound(mouse->position().x())));
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_dragFrom.reset();
        return false;
    case QEvent::MouseButtonDblClick:
        m_dragFrom.reset();
        ZoomResetcb_Click();
        return true;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const auto at = static_cast<float>(twips(qRound(mouse->position().x())));
        if (m_dragFrom && (mouse->buttons() & Qt::LeftButton) && traceAtRest() && m_zoom.zoomed()) {
            // Dragged right, the trace follows the mouse: earlier samples come into view.
            const float perTwip =
                (m_figure.mapping.XMax - m_figure.mapping.XMin) / m_figure.mapping.PlotWidth;
            // With 1200 samples across 6000 twips, one twip is 0.2 samples, and a drag of 150
            // twips to the right gives panBy(-30). The start then moves to the present position,
            // so each move adds only its own distance.
            m_zoom.panBy((*m_dragFrom - at) * perTwip);
            m_dragFrom = at;
            applyZoom();
            m_host.Redraw();
        }
        // Comes after the pan, so that the sample is looked up with the limits now in force.
        showCursorAt(at);
        return false;
    }
    case QEvent::Leave:
        m_dragFrom.reset();
        Cursorlb->clear();
        return false;
    default:
        return false;
    }
}

void TuningInsight::showCursorAt(float pxTwips) {
    if (!traceAtRest()) {
        Cursorlb->clear();
        return;
    }
    const int last = m_figure.shown(m_recorder.store, false).last;
    const int index = ZoomWindow::nearestSample(pxTwips, m_figure.mapping, last);
    Cursorlb->setText(PlotReadout::cursorText(m_recorder.store, index, m_figure.samplesPerSecond));
}

// Serves both the picture and the measuring of its area, so the two agree on the texts. Without a
// reference its legend is empty, and without a last trace there are no figure lines.
PlotPicture::Texts TuningInsight::pictureTexts() const {
    return PlotPicture::texts(RunText::gainsText(m_host.workingGains()),
                              m_reference ? RunText::referenceLegend(m_reference->gains) : QString(),
                              figureLines());
}

QImage TuningInsight::plotPicture() const {
    if (m_runs && m_runs->spectrumShown()) {
        // The spectrum's own amplitudes and frequencies along its edges, and no rate, which it does not show.
        PlotPicture::Texts texts = m_host.namedPicture(pictureTexts());
        texts.rateLegend.clear();
        return composePlotPicture(m_canvas.picture(), m_figure, m_runs->spectrumAxes(), texts,
                                  m_window.font());
    }
    return composePlotPicture(m_canvas.picture(), m_figure, m_host.namedPicture(pictureTexts()),
                              m_window.font());
}

QRect TuningInsight::plotPictureArea() const {
    // The leading :: picks the free function; the plain name would find this member, which takes
    // no arguments.
    return ::plotPictureArea(m_canvas.picture(), m_host.namedPicture(pictureTexts()), m_window.font());
}

void TuningInsight::SavePlotcb_Click() {
    const std::optional<QString> chosen = m_platform.saveFileDialog(m_pictureDialog);
    if (!chosen || chosen->isEmpty())
        return;
    // Kept before the writing starts, so the name is proposed again even after a failed save.
    m_pictureDialog.proposedName = *chosen;
    const QImage picture = plotPicture();
    const Status saved = saveAtomically(*chosen, [&picture](QIODevice& file) -> Status {
        // Encoded first: the encoder does not look at what its writes return, so a full disk would go
        // unnamed ("Unknown error"), where one write of the whole gets the system's reason.
        QByteArray png;
        QBuffer encoded(&png);
        if (!encoded.open(QIODevice::WriteOnly) || !picture.save(&encoded, "PNG"))
            return {QStringLiteral("the picture could not be encoded")};
        return writeAll(file, png);
    });
    if (!saved.ok())
        reportFailure(m_platform, QStringLiteral("File Write"),
                      QStringLiteral("Error writing picture file: "), saved.error);
}

void TuningInsight::mnuCopyPicture_Click() {
    QGuiApplication::clipboard()->setImage(plotPicture());
}

// Does for a loaded file what traceCompleted() does for a recording, but with the end of the trace
// and the gains given by the caller. It does not redraw.
void TuningInsight::traceLoaded(int last, const WorkingGains& gains, const QString& fileName) {
    m_lastTrace = ReferenceTrace::fromStore(m_recorder.store, last, gains, stepSearch(std::nullopt));
    showFigures();
    m_runs->fileLoaded(fileName, *m_lastTrace, false);
}

// Unlike holding or loading a reference by button, this does not notify m_runs.
void TuningInsight::setReference(const ReferenceTrace& reference) {
    m_reference = reference;
    showReference();
}

void TuningInsight::setWhole(float last) {
    m_zoom.setWhole(last);
    m_figure.zoomed = false;
}

// Returns whether the view changed, because it does not redraw: on true, the picture on the canvas
// is out of date.
bool TuningInsight::unzoom() {
    if (!m_zoom.zoomed())
        return false;
    showWholeTrace();
    return true;
}

// The figures' heading is taken from the recorder's trigger flags, so these must already say that
// a trace is running when this is called.
void TuningInsight::traceStarted() {
    Cursorlb->clear();
    showFigures(); // they are the last trace's now
    m_runs->traceStarted();
}

void TuningInsight::clearCursor() {
    Cursorlb->clear();
}

// The legend has to be empty before the layout measures it, and m_lastTrace must be reset before
// showFigures(), which then clears the figures label. Unlike showReference(), this ends without a
// redraw.
void TuningInsight::forgetTraces() {
    m_lastTrace.reset();
    m_reference.reset();
    m_runs->forgetRuns();
    m_renderer.setReference(std::nullopt);
    RefLegendlb->clear();
    layOutAbovePlot();
    showWholeTrace();
    Cursorlb->clear();
    showFigures();
}

// The figures frame is placed first because layOutAbovePlot() reads its right edge.
void TuningInsight::place(const QRect& side) {
    Figuresfr->setGeometry(side.left(), m_canvas.y(), side.width(), m_canvas.height());
    layOutAbovePlot();
}

void TuningInsight::layOutAbovePlot() {
    // An empty legend takes no width; a text 180 pixels wide asks for 184. The width depends on
    // the text, so the layout has to be repeated whenever the legend changes.
    const int legendWidth = RefLegendlb->text().isEmpty()
                                ? 0
                                : RefLegendlb->fontMetrics().horizontalAdvance(RefLegendlb->text()) + 4;
    const TuningLayout::AbovePlot above = TuningLayout::abovePlot(
        m_canvas.geometry(), Figuresfr->geometry().right(), legendWidth, m_canvas.y(), 8);
    Cursorlb->setGeometry(above.readout);
    RefLegendlb->setGeometry(above.legend);
}
