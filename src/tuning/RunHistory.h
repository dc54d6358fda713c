#pragma once

#include "tuning/ReferenceTrace.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

/// One row of the tuning session's table: a completed trace, or a tuning file loaded for viewing or as
/// the reference.
struct Run {
    int id = 0;     ///< unique in the session, so that a tick or the reference follows its row
    int number = 0; ///< "Run 7": completed traces count from 1; 0 for a file's row
    QString name;   ///< the file's short name, for a file's row or a run saved as a file
    QDateTime started;
    int motor = 0;
    ReferenceTrace trace; ///< samples, the gains the driver used and the figures

    double durationSeconds() const;
    /// "Run 7", "Run 7 fast.qtf" once saved, or the file's name.
    QString title() const;
    /// The overlay's legend line: "Run 7 P 400% I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0".
    QString legend() const;
};

/// The runs of a tuning session, newest first. It keeps the last kRuns completed traces and the last
/// kFiles file rows; older ones go, so that a long session stays within a few megabytes (a 60 s run holds
/// 2 x 6001 floats).
class RunHistory {
public:
    static constexpr std::size_t kRuns = 50;
    static constexpr std::size_t kFiles = 10;
    /// The columns of the table, in order.
    static const QStringList& columns();

    /// A completed trace becomes the newest row with the next run number.
    const Run& addRun(const ReferenceTrace& trace, const QDateTime& started, int motor);
    /// A tuning file's trace becomes the newest row, named by the file.
    const Run& addFile(const ReferenceTrace& trace, const QString& fileName, const QDateTime& loaded);

    const std::deque<Run>& rows() const { return m_rows; }
    const Run* find(int id) const;
    /// Names a run by the file it was saved as.
    void rename(int id, const QString& fileName);
    /// The bytes the rows' samples take.
    std::size_t sampleBytes() const;

    /// The table's cells of a row, in the order of columns(): the only place that reads the figures.
    static QStringList cells(const Run& run);
    /// The rows as comma-separated text with the columns of `qmt-cli stats`, newest first, CR LF ends.
    QByteArray csv() const;

private:
    const Run& add(Run run);

    std::deque<Run> m_rows;
    int m_nextId = 1;
    int m_nextNumber = 1;
};

/// The part of a path after its last separator, either kind.
QString shortFileName(const QString& path);
