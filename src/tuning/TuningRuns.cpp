/*
 * Keeps the session's traces and loaded files as runs and shows them in a table, as overlays of
 * the ticked runs and as an amplitude spectrum. A run is added to the history first; the table,
 * the ticks and the overlays are then brought into line with it. Ticks, the reference and the last
 * trace are remembered by run id and looked up again at use, because runs can drop out of the
 * history. The overlays carry addresses of the runs' samples, so they have to be rebuilt after a
 * change of the history and before the next drawing. The spectrum takes the place of the time plot
 * while it is switched on, and is drawn when the host redraws.
 */
#include "tuning/TuningRuns.h"

#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Failure.h"
#include "platform/SaveFile.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotRenderer.h"
#include "tuning/TuningFile.h"
#include "tuning/TuningWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <memory>

namespace {

// The table's height is fixed for this many rows under its header; further rows are reached by
// scrolling.
constexpr int kVisibleRows = 5;

QPushButton* button(const QString& caption, const QString& toolTip, const QString& name, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setToolTip(toolTip);
    return b;
}

// A swatch of an overlay's colour on the plot's grey, where a pale colour is seen as on the plot.
QIcon swatch(const QColor& colour) {
    QPixmap pixmap(14, 14);
    pixmap.fill(PlotRenderer::colour(PlotInk::Background));
    QPainter painter(&pixmap);
    // The square leaves a border of the plot's grey on every side: 3 + 8 + 3 = 14 pixels.
    painter.fillRect(3, 3, 8, 8, colour);
    return QIcon(pixmap);
}

} // namespace

// The renderer has to outlive this object, since the destructor still calls it.
TuningRuns::TuningRuns(Platform& platform, QWidget* window, PlotCanvas& canvas, PlotRenderer& renderer,
                       QWidget* axisParent, std::array<QLabel*, 9> rateLabels,
                       std::array<QLabel*, 9> errorLabels, Host host)
    : m_platform(platform), m_canvas(canvas), m_renderer(renderer), m_host(std::move(host)),
      m_spectrum(canvas, axisParent, rateLabels, errorLabels) {
    m_runDialog.filter = QStringLiteral("QMT Tuning Files (*.qtf)|*.qtf|All Files (*.*)|*.*");
    m_runDialog.filterIndex = 1;
    m_runDialog.defaultExtension = QStringLiteral("qtf");
    m_runDialog.overwritePrompt = true;
    m_runDialog.pathMustExist = true;
    m_runDialog.title = QStringLiteral("Save Run");
    m_csvDialog.filter = QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*");
    m_csvDialog.defaultExtension = QStringLiteral("csv");
    m_csvDialog.overwritePrompt = true;
    m_csvDialog.pathMustExist = true;
    m_csvDialog.title = QStringLiteral("Write Runs");

    RunTablefr = named(new QGroupBox(QStringLiteral("Runs"), window), QStringLiteral("RunTablefr"));
    auto* layout = new QHBoxLayout(RunTablefr);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    // The header and fillRow both take their columns from RunHistory, so a column added there
    // needs its cell in the same position.
    RunTable = named(new QTableWidget(0, static_cast<int>(RunHistory::columns().size()), RunTablefr),
                     QStringLiteral("RunTable"));
    RunTable->setHorizontalHeaderLabels(RunHistory::columns());
    RunTable->setToolTip(QStringLiteral("Every trace of the session, newest first. Tick up to four to lay "
                                        "them beneath the live traces."));
    RunTable->verticalHeader()->hide();
    RunTable->verticalHeader()->setDefaultSectionSize(RunTable->fontMetrics().height() + 4);
    // Fitted to the cells when rows come while the table is seen, or when it is shown: a header that
    // measures every cell at every change would cost each completed trace a pass over the table.
    RunTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    RunTable->horizontalHeader()->setStretchLastSection(true);
    RunTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    RunTable->setSelectionMode(QAbstractItemView::SingleSelection);
    RunTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uses the section size set above, which therefore has to be set first.
    RunTable->setFixedHeight(RunTable->horizontalHeader()->sizeHint().height() +
                             kVisibleRows * RunTable->verticalHeader()->defaultSectionSize() + 4);
    layout->addWidget(RunTable, 1);

    auto* side = new QGridLayout;
    side->setSpacing(2);
    RunRefcb = button(QStringLiteral("Reference"),
                      QStringLiteral("Makes the chosen row the reference the figures compare with"),
                      QStringLiteral("RunRefcb"), RunTablefr);
    RunSavecb = button(QStringLiteral("Save Run"),
                       QStringLiteral("Saves the chosen run as a tuning file, with the gains it used"),
                       QStringLiteral("RunSavecb"), RunTablefr);
    RunCsvcb = button(QStringLiteral("CSV"),
                      QStringLiteral("Writes the table as comma-separated text, as qmt-cli stats does"),
                      QStringLiteral("RunCsvcb"), RunTablefr);
    SpectrumViewcb = button(QStringLiteral("Spectrum"),
                            QStringLiteral("Shows the amplitude spectrum of the axis error of the trace and "
                                           "the ticked runs; pressed again, the time plot"),
                            QStringLiteral("SpectrumViewcb"), RunTablefr);
    SpectrumLogcb = button(QStringLiteral("Log"), QStringLiteral("A logarithmic amplitude for the spectrum"),
                           QStringLiteral("SpectrumLogcb"), RunTablefr);
    for (QPushButton* b : {SpectrumViewcb, SpectrumLogcb})
        Colours::setBackColour(b, Colours::kLightGrey);
    SpectrumPeaklb = named(new QLabel(RunTablefr), QStringLiteral("SpectrumPeaklb"));
    SpectrumPeaklb->setToolTip(QStringLiteral("The highest peak of the shown trace's spectrum"));
    // Room for a typical text is kept from the start, so that the buttons and the table don't
    // shift when the first peak appears.
    SpectrumPeaklb->setMinimumWidth(
        SpectrumPeaklb->fontMetrics().horizontalAdvance(QStringLiteral("Peak 00.00 Hz")));
    side->addWidget(RunRefcb, 0, 0);
    side->addWidget(RunSavecb, 1, 0);
    side->addWidget(RunCsvcb, 2, 0);
    side->addWidget(SpectrumViewcb, 0, 1);
    side->addWidget(SpectrumLogcb, 1, 1);
    side->addWidget(SpectrumPeaklb, 2, 1);
    side->setRowStretch(3, 1);
    layout->addLayout(side);
    // Taken once all the controls are in the layout, since the size hint counts them. height() and
    // place() rely on this fixed value.
    RunTablefr->setFixedHeight(RunTablefr->sizeHint().height());

    // Over the plot's top left corner, on the plot's grey, where the overlays' colours are seen.
    OverlayLegendlb = named(new QLabel(&canvas), QStringLiteral("OverlayLegendlb"));
    // A child label paints no background of its own by default; without this the palette's window
    // colour set below would not be seen.
    OverlayLegendlb->setAutoFillBackground(true);
    QPalette palette = OverlayLegendlb->palette();
    palette.setColor(QPalette::Window, PlotRenderer::colour(PlotInk::Background));
    OverlayLegendlb->setPalette(palette);
    OverlayLegendlb->move(6, 6);
    OverlayLegendlb->hide();

    // The renderer gets the address of the member, so showOverlays only exchanges its contents and
    // need not register it again.
    m_renderer.setOverlays(&m_overlays);
    // The signal comes for changes made by code as well as for the user's ticks, which is why
    // rowTicked checks m_showingRows.
    connect(RunTable, &QTableWidget::itemChanged, this, &TuningRuns::rowTicked);
    connect(RunRefcb, &QPushButton::clicked, this, &TuningRuns::RunRefcb_Click);
    connect(RunSavecb, &QPushButton::clicked, this, &TuningRuns::RunSavecb_Click);
    connect(RunCsvcb, &QPushButton::clicked, this, &TuningRuns::RunCsvcb_Click);
    connect(SpectrumViewcb, &QPushButton::clicked, this, &TuningRuns::SpectrumViewcb_Click);
    connect(SpectrumLogcb, &QPushButton::clicked, this, &TuningRuns::SpectrumLogcb_Click);
}

TuningRuns::~TuningRuns() {
    // The renderer must not keep the address of m_overlays once that member is destroyed.
    m_renderer.setOverlays(nullptr);
}

int TuningRuns::height() const {
    return RunTablefr->height();
}

// The columns are fitted only if the frame is already visible here, so a caller that shows the
// table shows it first and places it afterwards.
void TuningRuns::place(int top, int width) {
    RunTablefr->setGeometry(0, top, width, RunTablefr->height());
    fitColumns();
}

// Measures the cells once for each change of the rows. While the table is hidden the flag is only
// cleared, so the first call after it is shown measures. While it is visible and already fitted
// nothing happens, so a mere resize of the window keeps the widths the user dragged.
void TuningRuns::fitColumns() {
    if (!RunTablefr->isVisible()) {
        m_columnsFitted = false;
        return;
    }
    if (!m_columnsFitted)
        RunTable->resizeColumnsToContents();
    m_columnsFitted = true;
}

void TuningRuns::traceStarted() {
    m_traceStarted = QDateTime::currentDateTime();
}

// The run gets the time its trace started, or the present time if no start was noted. The noted
// time is then cleared, so that it can't be given to a later run. The overlays are rebuilt even
// though the new run isn't ticked, because adding it may have pushed out a ticked one.
void TuningRuns::traceCompleted(const ReferenceTrace& trace, int motor) {
    m_lastTraceId =
        m_history
            .addRun(trace, m_traceStarted.isValid() ? m_traceStarted : QDateTime::currentDateTime(), motor)
            .id;
    m_traceStarted = QDateTime();
    showNewestRow();
    showOverlays();
}

// Fills the whole table again, unlike traceCompleted: a file loaded as the reference takes the
// mark from another row, which showNewestRow would leave as it was.
void TuningRuns::fileLoaded(const QString& path, const ReferenceTrace& trace, bool asReference) {
    const Run& row = m_history.addFile(trace, path, QDateTime::currentDateTime());
    if (asReference)
        m_referenceId = row.id;
    else
        m_lastTraceId = row.id;
    showRows();
    showOverlays();
}

// The last trace may have left the history by now. The reference then has no row, and none is
// marked.
void TuningRuns::referenceHeld() {
    m_referenceId = m_lastTraceId && m_history.find(*m_lastTraceId) ? m_lastTraceId : std::nullopt;
    showRows();
}

void TuningRuns::referenceCleared() {
    m_referenceId.reset();
    showRows();
}

// The ids belong to the old history and go with it. Until showOverlays has run, the overlays still
// point at samples of the discarded runs, so nothing may be drawn in between. The redraw itself is
// left to the caller.
void TuningRuns::forgetRuns() {
    m_history = RunHistory();
    m_ticked.clear();
    m_referenceId.reset();
    m_lastTraceId.reset();
    m_traceStarted = QDateTime();
    showRows();
    showOverlays();
}

// Expects the new run at the front of the history and the other rows already in the table. Only
// one row is inserted and filled, which spares a long session a full rebuild after each trace. The
// search for dropped rows runs from the bottom up, because removing a row moves those below it;
// row 0 was just filled and is left out.
void TuningRuns::showNewestRow() {
    m_showingRows = true;
    RunTable->insertRow(0);
    fillRow(0, m_history.rows().front());
    // The row that went to make room: the oldest of its kind.
    for (int r = RunTable->rowCount() - 1; r > 0; --r)
        if (!m_history.find(RunTable->item(r, 0)->data(Qt::UserRole).toInt()))
            RunTable->removeRow(r);
    // A dropped run's tick goes too, which frees its colour for another run.
    std::erase_if(m_ticked, [this](const auto& t) { return !m_history.find(t.first); });
    m_showingRows = false;
    m_columnsFitted = false;
    fitColumns();
}

// Builds all rows anew from the history, the marks of the reference and the ticks included. The
// flag is held for the whole time, so that filling the cells isn't taken for ticking by the user.
void TuningRuns::showRows() {
    m_showingRows = true;
    const std::deque<Run>& rows = m_history.rows();
    RunTable->setRowCount(static_cast<int>(rows.size()));
    // Ticks whose rows have gone are forgotten.
    std::erase_if(m_ticked, [this](const auto& t) { return !m_history.find(t.first); });
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        fillRow(r, rows[static_cast<std::size_t>(r)]);
    m_showingRows = false;
    m_columnsFitted = false;
    fitColumns();
}

// Callers set m_showingRows first, since placing the items sends itemChanged. An empty
// m_referenceId equals no id, so without a reference no row is bold.
void TuningRuns::fillRow(int r, const Run& run) {
    const QStringList cells = RunHistory::cells(run);
    const bool reference = m_referenceId == run.id;
    const auto ticked = std::ranges::find(m_ticked, run.id, &std::pair<int, std::size_t>::first);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(c == 0 && reference ? QStringLiteral("Ref ") + cells[c] : cells[c]);
        // Each cell carries the run's id, so a selection or a tick leads to the run without
        // relying on the row's position.
        item->setData(Qt::UserRole, run.id);
        if (reference) {
            QFont bold = RunTable->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        if (c == 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(ticked != m_ticked.end() ? Qt::Checked : Qt::Unchecked);
            if (ticked != m_ticked.end())
                item->setIcon(swatch(PlotOverlays::colours()[ticked->second]));
            item->setToolTip(run.legend());
        }
        // The table takes ownership of the item and deletes the one that was in the cell.
        RunTable->setItem(r, c, item);
    }
}

// Turns a tick or its removal into a change of m_ticked, then draws the table from that. The id
// and check state are read at the start because showRows replaces the cells, this item among them;
// it must not be used after that call.
void TuningRuns::rowTicked(QTableWidgetItem* item) {
    if (m_showingRows || item->column() != 0)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    const auto at = std::ranges::find(m_ticked, id, &std::pair<int, std::size_t>::first);
    const bool tick = item->checkState() == Qt::Checked;
    if (tick && at == m_ticked.end()) {
        // The lowest free colour is taken, and a run keeps its colour until it is unticked. With
        // colours 0 and 2 in use, the next tick gets 1. If none is free, m_ticked stays as it is.
        std::array<bool, PlotOverlays::kMost> taken{};
        for (const auto& t : m_ticked)
            taken[t.second] = true;
        const auto free = std::ranges::find(taken, false);
        if (free != taken.end())
            m_ticked.emplace_back(id, static_cast<std::size_t>(free - taken.begin()));
    } else if (!tick && at != m_ticked.end()) {
        m_ticked.erase(at);
    }
    // A fifth tick is taken back: the row shows what is drawn.
    showRows();
    showOverlays();
    m_host.redraw();
}

// Overlays and legend lines follow the order of ticking. Call it after any change to the history,
// the ticks or a run's name.
void TuningRuns::showOverlays() {
    std::vector<PlotOverlays::Overlay> overlays;
    QStringList legend;
    for (const auto& [id, colour] : m_ticked) {
        const Run* run = m_history.find(id);
        if (!run)
            continue;
        const QColor c = PlotOverlays::colours()[colour];
        overlays.push_back({&run->trace.rate, &run->trace.error, c});
        // The label reads this as rich text, so a "<" or "&" in the run's legend has to be
        // escaped. Both arguments go into one arg call, which leaves a "%1" within the legend
        // itself alone.
        legend << QStringLiteral("<span style=\"color:%1\">%2</span>")
                      .arg(c.name(), run->legend().toHtmlEscaped());
    }
    m_overlays.set(std::move(overlays));
    OverlayLegendlb->setText(legend.join(QStringLiteral("<br>")));
    // The label is in no layout and has to be sized by hand, before placeLegend reckons with its
    // width.
    OverlayLegendlb->adjustSize();
    OverlayLegendlb->setVisible(!legend.isEmpty());
    placeLegend();
}

void TuningRuns::placeLegend() {
    // Top left over the time plot; top right over the spectrum, whose peaks lie mostly at the slow end.
    constexpr int kInset = 6;
    // On a canvas 800 pixels wide, a legend of 120 stands at 800 - 120 - 6 = 674 over the
    // spectrum. The position depends on the canvas's width, so drawSpectrum places it again at
    // each drawing.
    OverlayLegendlb->move(m_spectrumShown ? m_canvas.width() - OverlayLegendlb->width() - kInset : kInset,
                          kInset);
}

// The selected row is not the ticked one: ticks choose overlays, the selection chooses the run for
// "Reference" and "Save Run". Whole rows are selected, so the first cell's id will do.
std::optional<int> TuningRuns::selectedId() const {
    const QList<QTableWidgetItem*> chosen = RunTable->selectedItems();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.front()->data(Qt::UserRole).toInt();
}

void TuningRuns::RunRefcb_Click() {
    const std::optional<int> id = selectedId();
    const Run* run = id ? m_history.find(*id) : nullptr;
    if (!run)
        return;
    // The row is marked before the host is told. showRows leaves the history unchanged, so run
    // still points to the same trace for the host.
    m_referenceId = run->id;
    showRows();
    m_host.setReference(run->trace);
}

void TuningRuns::RunSavecb_Click() {
    const std::optional<int> id = selectedId();
    const Run* run = id ? m_history.find(*id) : nullptr;
    if (!run)
        return;
    // A run without a name is proposed by its number, as Run7.qtf for number 7.
    m_runDialog.proposedName = run->name.isEmpty() ? QStringLiteral("Run%1.qtf").arg(run->number) : run->name;
    const std::optional<QString> chosen = m_platform.saveFileDialog(m_runDialog);
    if (!chosen || chosen->isEmpty())
        return;
    // The run's samples in a store of their own, written as the window writes its trace.
    auto store = std::make_unique<TraceStore>();
    // Samples beyond the store's capacity are left out. The count comes from the rates and serves
    // for the errors too, so a run needs at least as many errors as rates.
    const auto count = std::min<std::size_t>(run->trace.rate.size(), TraceStore::kSamples);
    std::copy_n(run->trace.rate.begin(), count, store->TraceRate.begin());
    std::copy_n(run->trace.error.begin(), count, store->TraceError.begin());
    // TraceLength is the index of the last sample, not the count: 500 samples give 499. An empty
    // run gives 0, where subtracting 1 from an unsigned 0 would wrap round.
    store->TraceLength = static_cast<std::int16_t>(std::max<std::size_t>(count, 1) - 1);
    const WorkingGains gains = run->trace.gains;
    const Status saved =
        saveAtomically(*chosen, [&](QIODevice& file) { return TuningFile::write(file, *store, gains); });
    if (!saved.ok()) {
        reportFailure(m_platform, QStringLiteral("File Write"), QStringLiteral("Error writing trace file: "),
                      saved.error);
        return;
    }
    // Reached only after a successful write, so a failed or cancelled save leaves the run's name
    // alone. Table and legend are refreshed because both may show the name.
    m_history.rename(*id, *chosen);
    showRows();
    showOverlays();
}

void TuningRuns::RunCsvcb_Click() {
    const std::optional<QString> chosen = m_platform.saveFileDialog(m_csvDialog);
    if (!chosen || chosen->isEmpty())
        return;
    // Remembered before the write, so the same file is proposed again even if writing fails.
    m_csvDialog.proposedName = *chosen;
    const QByteArray text = m_history.csv();
    const Status saved = saveAtomically(*chosen, [&text](QIODevice& file) {
        Status written;
        // A failed write gives -1 and a partial one fewer bytes; both differ from the size and are
        // reported as an error.
        if (file.write(text) != text.size())
            written.error = file.errorString();
        return written;
    });
    if (!saved.ok())
        reportFailure(m_platform, QStringLiteral("File Write"), QStringLiteral("Error writing runs file: "),
                      saved.error);
}

bool TuningRuns::spectrumShown() const {
    return m_spectrumShown;
}

// The flag changes first, since placeLegend and the redraw go by it. Switching on leaves the axis,
// the peak and the legend's place to drawSpectrum, which the redraw reaches; switching off has to
// undo them here.
void TuningRuns::SpectrumViewcb_Click() {
    m_spectrumShown = !m_spectrumShown;
    m_renderer.setHeld(m_spectrumShown);
    Colours::setBackColour(SpectrumViewcb, TuningWidgets::onOff(m_spectrumShown));
    if (!m_spectrumShown) {
        m_spectrum.hideAxis();
        SpectrumPeaklb->clear();
        placeLegend();
    }
    m_host.redraw();
}

void TuningRuns::SpectrumLogcb_Click() {
    m_log = !m_log;
    Colours::setBackColour(SpectrumLogcb, TuningWidgets::onOff(m_log));
    // Over the time plot the choice is only remembered, and takes effect when the spectrum is next
    // shown.
    if (m_spectrumShown)
        m_host.redraw();
}

// The shown trace comes first, then the ticked runs in their overlay colours.
void TuningRuns::drawSpectrum(std::span<const float> shownError) {
    for (QLabel* label : m_renderer.timeLabels())
        label->hide();
    placeLegend();
    const StepResponse::Search shown = m_host.search();
    std::vector<SpectrumView::Curve> curves{{shownError, PlotRenderer::colour(PlotInk::Error), shown}};
    for (const auto& [id, colour] : m_ticked)
        if (const Run* run = m_history.find(id))
            curves.push_back(
                {run->trace.error, PlotOverlays::colours()[colour], {shown.stepLevel, run->trace.sampleMs}});
    SpectrumPeaklb->setText(SpectrumScale::peakText(m_spectrum.draw(curves, m_log)));
}

// Returns false when the spectrum is off, which tells the caller to draw the time plot itself.
bool TuningRuns::drawSpectrumOf(const TraceStore& store, SampleSpan span) {
    if (!m_spectrumShown)
        return false;
    // Both ends of the span count: 100 to 299 are 200 samples. A last before the first gives an
    // empty piece instead of a huge unsigned length. The first must lie within the store.
    drawSpectrum(std::span<const float>(store.TraceError)
                     .subspan(static_cast<std::size_t>(span.first),
                              static_cast<std::size_t>(std::max(0, span.last - span.first + 1))));
    return true;
}
