/*
 * Checks the list of completed runs and loaded files: numbering, order, limits, table cells and
 * CSV. Rows stand newest first, so an index means another row after the next addRun or addFile.
 * Runs and files share the list but have separate limits, and a file row carries number 0. The
 * time is fixed so that texts can be compared exactly.
 */
#include "tuning/RunHistory.h"

#include "QStringPrinter.h"
#include "analysis/StepFiguresText.h"
#include "tuning/RunText.h"

#include <gtest/gtest.h>

namespace {

// P marks a trace so that a test can recognise its row. Without stepped the figures are left
// unset, which shows as a step count of 0 and four blank cells.
ReferenceTrace trace(std::size_t samples, double p, bool stepped) {
    ReferenceTrace t;
    t.rate.assign(samples, 1.0f);
    t.error.assign(samples, 0.5f);
    t.gains.P = p;
    t.gains.I = 20;
    t.gains.IA = 5;
    t.gains.D = 30;
    t.gains.G = 100;
    t.gains.V1 = 4;
    t.gains.V2 = 4;
    if (stepped) {
        t.figures.step = StepResponse::Step{40, 9.95};
        t.figures.riseMs = 29.6;
        t.figures.overshootPercent = 58.4;
        t.figures.settlingMs = 350;
        t.figures.dominantHz = 11.456;
        t.figures.all.steps = 3; // the drive's steps: the column counts them all
    }
    return t;
}

const QDateTime kAt(QDate(2026, 12, 31), QTime(14, 5, 9));

TEST(RunHistory, completedTracesAreNumberedAndTheNewestComesFirst) {
    RunHistory h;
    h.addRun(trace(401, 100, true), kAt, 0);
    h.addRun(trace(401, 400, true), kAt.addSecs(5), 1);
    ASSERT_EQ(h.rows().size(), 2u);
    EXPECT_EQ(h.rows()[0].number, 2);
    EXPECT_EQ(h.rows()[0].trace.gains.P, 400);
    EXPECT_EQ(h.rows()[0].motor, 1);
    EXPECT_EQ(h.rows()[1].number, 1);
    // 401 samples bound 400 intervals of 10 ms.
    EXPECT_DOUBLE_EQ(h.rows()[0].durationSeconds(), 4.0);
    EXPECT_EQ(h.rows()[0].legend(), QStringLiteral("Run 2 P 400% I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0"));
}

TEST(RunHistory, keepsTheLastFiftyRunsAndTenFilesWithinTenMegabytesForSixtySecondRuns) {
    RunHistory h;
    // The file goes in first and is thus the oldest row; the 60 runs after it would push it out if
    // both kinds shared one limit.
    h.addFile(trace(6001, 1, false), QStringLiteral("/tmp/kept.qtf"), kAt);
    for (int k = 0; k < 60; ++k)
        h.addRun(trace(6001, k, true), kAt, 0);
    ASSERT_EQ(h.rows().size(), RunHistory::kRuns + 1);
    EXPECT_EQ(h.rows().front().number, 60);
    EXPECT_EQ(h.rows()[RunHistory::kRuns - 1].number, 11) << "the ten oldest runs have gone";
    EXPECT_EQ(h.rows().back().name, QStringLiteral("kept.qtf")) << "a file row is not pushed out by runs";
    EXPECT_LE(h.sampleBytes(), 10u * 1024 * 1024);
    // With kept.qtf this makes thirteen files against a limit of ten. The backslash paths must
    // shorten to the bare name on whatever platform the test runs.
    for (int k = 0; k < 12; ++k)
        h.addFile(trace(401, k, false), QStringLiteral("C:\\runs\\f%1.qtf").arg(k), kAt);
    // The leading :: is needed because testing::Test has a member named Run, which hides the type
    // inside a test body.
    const auto files = std::ranges::count_if(h.rows(), [](const ::Run& r) { return r.number == 0; });
    EXPECT_EQ(files, static_cast<long>(RunHistory::kFiles));
    EXPECT_EQ(h.rows().front().name, QStringLiteral("f11.qtf"));
    EXPECT_EQ(h.find(h.rows().front().id), &h.rows().front());
}

TEST(RunHistory, cellsShowTheGainsAndFiguresOfEachKindOfRow) {
    RunHistory h;
    h.addRun(trace(401, 400, true), kAt, 0);
    h.addRun(trace(401, 100, false), kAt, 0);
    h.addFile(trace(401, 150, true), QStringLiteral("/data/stiff run.qtf"), kAt);
    // Row 1 is the second run. Renaming drops the folder but keeps the number, so its cell reads 2
    // calm.qtf.
    h.rename(h.rows()[1].id, QStringLiteral("/tmp/calm.qtf"));
    const struct {
        std::size_t row;
        QStringList cells;
    } cases[] = {
        {2,
         {"1", "14:05:09", "400%", "20", "5.00", "30%", "100%", "4.0", "4.0", "3", "30 ms", "58 %", "350 ms",
          "11.46 Hz"}},
        {1,
         {"2 calm.qtf", "14:05:09", "100%", "20", "5.00", "30%", "100%", "4.0", "4.0", "0", "", "", "", ""}},
        {0,
         {"stiff run.qtf", "14:05:09", "150%", "20", "5.00", "30%", "100%", "4.0", "4.0", "3", "30 ms",
          "58 %", "350 ms", "11.46 Hz"}},
    };
    for (const auto& c : cases) {
        const QStringList cells = RunHistory::cells(h.rows()[c.row]);
        EXPECT_EQ(cells, c.cells) << "row " << c.row;
        EXPECT_EQ(cells.size(), RunHistory::columns().size());
    }
}

TEST(RunHistory, theCsvHasTheColumnsOfTheStatsCommandNewestFirst) {
    RunHistory h;
    h.addRun(trace(401, 100, false), kAt, 0);
    h.addFile(trace(401, 150, true), QStringLiteral("/data/b.qtf"), kAt);
    const QList<QByteArray> lines = h.csv().split('\n');
    ASSERT_EQ(lines.size(), 4); // three lines, each ended by CR LF
    // Splitting at LF leaves the CR on the lines and an empty piece after the last one.
    EXPECT_EQ(lines[0], RunText::csvHeader().toUtf8() + '\r');
    EXPECT_EQ(lines[1],
              (RunText::csvRow("b.qtf", h.rows()[0].trace.gains, h.rows()[0].trace.figures) + '\r').toUtf8());
    EXPECT_TRUE(lines[2].startsWith("Run 1,100.00,20.00,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].isEmpty());
}

} // namespace
