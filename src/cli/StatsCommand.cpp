/*
 * Prints a CSV table of step-response figures, one row per tuning file, on standard output. Each
 * file is read strictly into a reused TraceStore, its error trace goes through
 * StepResponse::analyse, and RunText formats the result. A file that fails is reported and passed
 * over, so the remaining files still get their rows. The header goes out before the first file is
 * opened and is therefore present even when no file can be read.
 */
#include "analysis/StepResponse.h"
#include "cli/CliArguments.h"
#include "cli/CliStatus.h"
#include "cli/Commands.h"
#include "tuning/RunText.h"
#include "tuning/TuningFile.h"
#include "tuning/TuningFileCheck.h"

#include <QFile>
#include <cstdio>
#include <memory>
#include <span>

namespace {

int runStats(const CliArguments& arguments) {
    if (arguments.files.isEmpty())
        return CliStatus::wrongUsage(QStringLiteral("stats takes one or more tuning files"));
    std::fputs(qPrintable(RunText::csvHeader()), stdout);
    std::fputc('\n', stdout);
    // Holds the failure status once a file has failed; a later good file does not reset it, so the
    // exit status tells whether all files got a row.
    int status = CliStatus::kSuccess;
    const auto store = std::make_unique<TraceStore>(); // two traces of 6001 samples: not on the stack
    for (const QString& path : arguments.files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            status = CliStatus::fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
            continue;
        }
        *store = TraceStore{};
        // Strictly: a file that is not a tuning file gets no row, rather than one of zeros.
        const Result<TuningFile::ReadOutcome> read = TuningFileCheck::read(file, *store);
        if (!read.ok()) {
            status = CliStatus::fail(QStringLiteral("%1: Error reading file: %2").arg(path, read.error));
            continue;
        }
        // The span covers just the samples the file supplied. The rest of the cleared store would
        // otherwise be analysed as a stretch of zero error.
        const std::span<const float> error(store->TraceError.data(),
                                           static_cast<std::size_t>(read.value.samplesStored));
        // The sample period comes from the file itself, so runs recorded at different rates give
        // times that can be compared.
        const StepResponse::Search search{arguments.stepLevel.value_or(StepResponse::kDefaultStepLevel),
                                          read.value.sampleMs};
        const QString row = RunText::csvRow(path, read.value.gains, StepResponse::analyse(error, search));
        std::fputs(qPrintable(row), stdout);
        std::fputc('\n', stdout);
    }
    return status;
}

} // namespace

const Command kStatsCommand{
    "stats",
    "FILE.qtf...",
    "Prints one comma-separated line per tuning file, under a header: the file's name, its seven\n"
    "gains and the step-response figures of the tuning window (rise time, overshoot, settling time,\n"
    "RMS and peak error, the error's dominant frequency), each the median over the trace's steps,\n"
    "then how many steps were measured and the spread of rise, overshoot and settling, for\n"
    "comparing runs in a spreadsheet. A file that is not a tuning file as the window saves it is named\n"
    "with its first wrong line, and gets no row.",
    CliOption::StepLevel,
    runStats,
};
