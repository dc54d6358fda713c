/*
 * Keeps the session's runs newest first and turns them into table cells and CSV text. addRun and
 * addFile fill in a row and hand it to add, which gives it its id, puts it in front and drops the
 * oldest row of the same kind when there are too many. A run number of 0 marks a file's row, and
 * the titles, the cells and the limits depend on it.
 */
#include "tuning/RunHistory.h"

#include "analysis/StepFiguresText.h"
#include "platform/NumberFormat.h"
#include "plot/TimeAxis.h"
#include "tuning/RunText.h"

#include <algorithm>

namespace {

// A figure that could not be measured gives an empty cell, without its unit.
QString number(const std::optional<double>& value, const char* pattern, const char* unit) {
    return value ? NumberFormat::format(*value, QString::fromLatin1(pattern)) + QLatin1String(unit)
                 : QString();
}

QString gain(double value, const char* pattern) {
    return NumberFormat::format(value, QString::fromLatin1(pattern));
}

} // namespace

QString shortFileName(const QString& path) {
    // The later of the two separators counts. With neither, both searches give -1 and the whole
    // text is kept; a path ending in a separator gives an empty name.
    const auto cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

double Run::durationSeconds() const {
    // The empty case comes first because size() - 1 is unsigned and would wrap. Samples bound the
    // intervals, so 6001 samples make 6000 of them.
    return trace.error.empty() ? 0.0
                               : static_cast<double>(trace.error.size() - 1) / TimeAxis::kSamplesPerSecond;
}

QString Run::title() const {
    if (number == 0)
        return name;
    const QString run = QStringLiteral("Run %1").arg(number);
    return name.isEmpty() ? run : run + QLatin1Char(' ') + name;
}

QString Run::legend() const {
    return title() + QLatin1Char(' ') + RunText::gainsText(trace.gains);
}

const QStringList& RunHistory::columns() {
    static const QStringList kColumns{
        QStringLiteral("No."),      QStringLiteral("Time"),       QStringLiteral("P"),
        QStringLiteral("I"),        QStringLiteral("IA"),         QStringLiteral("D"),
        QStringLiteral("G"),        QStringLiteral("V1"),         QStringLiteral("V2"),
        QStringLiteral("Steps"),    QStringLiteral("Rise"),       QStringLiteral("Overshoot"),
        QStringLiteral("Settling"), QStringLiteral("Oscillation")};
    return kColumns;
}

// Must stay in step with columns(), entry for entry: a column added to one needs its cell in the
// other.
QStringList RunHistory::cells(const Run& run) {
    const WorkingGains& g = run.trace.gains;
    const StepResponse::Figures& f = run.trace.figures;
    const int steps = f.all.steps; // the measured ones, as qmt-cli stats counts them
    const QString no = run.number == 0      ? run.name
                       : run.name.isEmpty() ? QString::number(run.number)
                                            : QString::number(run.number) + QLatin1Char(' ') + run.name;
    return {no,
            run.started.toString(QStringLiteral("HH:mm:ss")),
            gain(g.P, "0") + QLatin1Char('%'),
            gain(g.I, "0"),
            gain(g.IA, "0.00"),
            gain(g.D, "0") + QLatin1Char('%'),
            gain(g.G, "0") + QLatin1Char('%'),
            gain(g.V1, "0.0"),
            gain(g.V2, "0.0"),
            QString::number(steps),
            number(f.riseMs, "0", " ms"),
            number(f.overshootPercent, "0", " %"),
            number(f.settlingMs, "0", " ms"),
            number(f.dominantHz, "0.00", " Hz")};
}

QByteArray RunHistory::csv() const {
    // The last row ends in CR LF as well, and an empty history still gives the header.
    QByteArray out = RunText::csvHeader().toUtf8() + "\r\n";
    for (const Run& run : m_rows)
        out += RunText::csvRow(run.title(), run.trace.gains, run.trace.figures).toUtf8() + "\r\n";
    return out;
}

// Numbers are used up in order and not given again, even after their row has been dropped.
const Run& RunHistory::addRun(const ReferenceTrace& trace, const QDateTime& started, int motor) {
    Run run;
    run.number = m_nextNumber++;
    run.started = started;
    run.motor = motor;
    run.trace = trace;
    return add(std::move(run));
}

// The number stays 0, which makes this a file's row, and the run count does not advance.
const Run& RunHistory::addFile(const ReferenceTrace& trace, const QString& fileName,
                               const QDateTime& loaded) {
    Run run;
    run.name = shortFileName(fileName);
    run.started = loaded;
    run.trace = trace;
    return add(std::move(run));
}

const Run& RunHistory::add(Run run) {
    run.id = m_nextId++;
    // Gives back spare capacity, which sampleBytes() would otherwise count.
    run.trace.rate.shrink_to_fit();
    run.trace.error.shrink_to_fit();
    // Read before the row is moved from, since the limit below needs it.
    const bool isFile = run.number == 0;
    m_rows.push_front(std::move(run));
    // The oldest row of its kind goes once there are more than the table keeps.
    const auto ofKind = [isFile](const Run& r) { return (r.number == 0) == isFile; };
    // Files and runs have separate limits, so loading files never pushes out a run. The 51st run
    // makes the count 51, and the run nearest the back goes.
    if (static_cast<std::size_t>(std::ranges::count_if(m_rows, ofKind)) > (isFile ? kFiles : kRuns)) {
        const auto oldest = std::find_if(m_rows.rbegin(), m_rows.rend(), ofKind);
        // A reverse iterator's base() is the element after it, so it is advanced once to name the
        // row itself. Erasing from the middle of a deque invalidates references to other rows, so
        // those kept from earlier calls, or from find(), may not outlive an add.
        m_rows.erase(std::next(oldest).base());
    }
    return m_rows.front();
}

const Run* RunHistory::find(int id) const {
    const auto it = std::ranges::find(m_rows, id, &Run::id);
    return it == m_rows.end() ? nullptr : &*it;
}

// The number is kept, so run 7 becomes "Run 7 fast.qtf"; an unknown id changes nothing.
void RunHistory::rename(int id, const QString& fileName) {
    const auto it = std::ranges::find(m_rows, id, &Run::id);
    if (it != m_rows.end())
        it->name = shortFileName(fileName);
}

std::size_t RunHistory::sampleBytes() const {
    std::size_t bytes = 0;
    for (const Run& run : m_rows)
        bytes += (run.trace.rate.capacity() + run.trace.error.capacity()) * sizeof(float);
    return bytes;
}
