/*
 * Checks the arithmetic and texts around the trace plot against worked results: zooming, time
 * labels, cursor readout, step threshold entry, a tuning file read as a reference, and the layout
 * of the picture and the window. Positions along the trace are sample indices, at 100 samples a
 * second unless another rate is passed. ZoomWindow keeps its stretch between calls, so the order
 * of calls in its tests matters.
 */
#include "QStringPrinter.h"
#include "analysis/StepLevel.h"
#include "plot/PlotPicture.h"
#include "plot/PlotReadout.h"
#include "plot/TimeAxis.h"
#include "plot/ZoomWindow.h"
#include "tuning/ReferenceTrace.h"
#include "tuning/RunText.h"
#include "tuning/TraceStore.h"
#include "tuning/TuningFile.h"
#include "tuning/TuningLayout.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ZoomWindow, zoomingKeepsTheSampleUnderTheCursorWhereItIs) {
    ZoomWindow zoom;
    zoom.setWhole(1000);
    // The cursor keeps its share of the stretch: 250 is a quarter of the way along 0 to 1000, so
    // the halved span of 500 starts at 250 - 125 = 125.
    zoom.zoomAbout(250, 0.5f);
    EXPECT_FLOAT_EQ(zoom.first(), 125);
    EXPECT_FLOAT_EQ(zoom.last(), 625);
    EXPECT_TRUE(zoom.zoomed());
    zoom.zoomAbout(250, 2.0f);
    EXPECT_FLOAT_EQ(zoom.first(), 0);
    EXPECT_FLOAT_EQ(zoom.last(), 1000);
    EXPECT_FALSE(zoom.zoomed()) << "widened back to the whole trace";
}

TEST(ZoomWindow, theStretchStaysInsideTheTraceAndNeverNarrowerThanAFifthOfASecond) {
    ZoomWindow zoom;
    zoom.setWhole(400);
    // A hundredth of 400 samples would be 4, so the narrowest span takes over.
    zoom.zoomAbout(390, 0.01f);
    EXPECT_FLOAT_EQ(zoom.last() - zoom.first(), ZoomWindow::kNarrowest);
    EXPECT_LE(zoom.last(), 400);
    zoom.panBy(1000);
    EXPECT_FLOAT_EQ(zoom.last(), 400) << "panned to the end, not past it";
    zoom.panBy(-5000);
    EXPECT_FLOAT_EQ(zoom.first(), 0);
    zoom.zoomAbout(10, 100.0f);
    EXPECT_FALSE(zoom.zoomed()) << "never wider than the whole trace";
    // NaN compares false with any number, so limits made of comparisons alone could let it
    // through.
    zoom.zoomAbout(std::numeric_limits<float>::quiet_NaN(), 0.5f);
    EXPECT_FALSE(zoom.zoomed()) << "a place that is no number changes nothing";
}

TEST(ZoomWindow, theSampleUnderTheMouseFollowsTheMappingAndStaysInTheTrace) {
    // Here 200 samples span 4000 units, 20 a sample. 1010 gives 150.5 and rounds to 151; -500
    // gives 75, left of XMin yet still in the trace; 9000 gives 550 and is held to the last
    // sample, 300.
    PlotMapping mapping;
    mapping.XMin = 100;
    mapping.XMax = 300;
    mapping.PlotWidth = 4000;
    const struct {
        float px;
        int sample;
    } cases[] = {{0, 100}, {2000, 200}, {4000, 300}, {1010, 151}, {-500, 75}, {9000, 300}};
    for (const auto& c : cases)
        EXPECT_EQ(ZoomWindow::nearestSample(c.px, mapping, 300), c.sample) << c.px;
    EXPECT_EQ(ZoomWindow::nearestSample(-90000, mapping, 300), 0);
}

TEST(TimeAxis, labelsFallOnRoundSecondsKeptApartAcrossThePlot) {
    // The step depends on the room: with 400 samples over 4000 units, 1 s puts labels 1000 apart
    // where 0.5 s would leave 500; over 9000 units 0.5 s leaves 1125. The decimals follow the
    // step, and the first label is the first multiple inside the stretch: 1.25 s for a start at
    // sample 123.
    const struct {
        float first, last, width;
        QStringList texts;
    } cases[] = {
        {0, 400, 4000, {"0 s", "1 s", "2 s", "3 s", "4 s"}},
        {0, 400, 9000, {"0.0 s", "0.5 s", "1.0 s", "1.5 s", "2.0 s", "2.5 s", "3.0 s", "3.5 s", "4.0 s"}},
        {0, 6000, 9000, {"0 s", "10 s", "20 s", "30 s", "40 s", "50 s", "60 s"}},
        {123, 150, 9000, {"1.25 s", "1.30 s", "1.35 s", "1.40 s", "1.45 s", "1.50 s"}},
    };
    for (const auto& c : cases) {
        QStringList texts;
        for (const TimeAxis::Tick& t : TimeAxis::ticks(c.first, c.last, c.width))
            texts << t.text;
        EXPECT_EQ(texts, c.texts) << c.first << ".." << c.last;
    }
    EXPECT_TRUE(TimeAxis::ticks(0, 0, 9000).empty());
    EXPECT_TRUE(TimeAxis::ticks(0, 400, 0).empty());
}

// At 235 samples a second, 400 samples are 1.70 s: the labels count true seconds.
TEST(TimeAxis, atAnotherRateTheLabelsCountTheTracesOwnSeconds) {
    QStringList texts;
    // Tick positions are in samples. A step of 0.2 s is 47 samples here, about 1058 of the 9000
    // units.
    std::vector<float> at;
    for (const TimeAxis::Tick& t : TimeAxis::ticks(0, 400, 9000, 235.0f)) {
        texts << t.text;
        at.push_back(t.x);
    }
    EXPECT_EQ(texts,
              (QStringList{"0.0 s", "0.2 s", "0.4 s", "0.6 s", "0.8 s", "1.0 s", "1.2 s", "1.4 s", "1.6 s"}));
    ASSERT_EQ(at.size(), 9u);
    EXPECT_FLOAT_EQ(at[5], 235.0f) << "one second is 235 samples";
}

TEST(RunText, theReferenceLegendShowsItsGainsAsThePanelDoes) {

    // The initialiser runs P, I, IA, D, V1, V2, G, while the text puts G before V1, so the 100 at
    // the end prints as G 100%.
    WorkingGains gains{120, 20, 5, 30, 4, 4, 100};
    EXPECT_EQ(RunText::referenceLegend(gains),
              QStringLiteral("Ref P 120% I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0"));
    gains.IA = 2.4375;
    gains.V2 = 3.06;
    EXPECT_EQ(RunText::gainsText(gains), QStringLiteral("P 120% I 20 IA 2.44 D 30% G 100% V1 4.0 V2 3.1"));
}

TEST(PlotReadout, theCursorTextGivesTimeRateAndErrorOfTheSample) {
    auto store = std::make_unique<TraceStore>();
    store->TraceRate[250] = -12.34f;
    store->TraceError[250] = 0.456f;
    EXPECT_EQ(PlotReadout::cursorText(*store, 250),
              QStringLiteral("t 2.50 s  rate -12.3 deg/s  error 0.46 deg"));
    // An index past the store is held to its last sample, 6000, hence 60.00 s; nothing was written
    // there, so both values read zero.
    EXPECT_EQ(PlotReadout::cursorText(*store, 9999),
              QStringLiteral("t 60.00 s  rate 0.0 deg/s  error 0.00 deg"))
        << "held to the store";
}

TEST(StepLevel, anEntryInsideTheRangeIsTakenAnythingElseKeepsTheThreshold) {
    // A refused entry gives back the threshold passed in and is not moved to the nearest limit:
    // 500 gives 1.0, not 180.
    const struct {
        const char* answer;
        float level;
    } cases[] = {{"2.5", 2.5f}, {" 0.05", 0.05f}, {"180", 180.0f}, {"0.01", 1.0f},
                 {"500", 1.0f}, {"abc", 1.0f},    {"", 1.0f},      {"-3", 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(StepLevel::entered(QString::fromLatin1(c.answer), 1.0f), c.level) << c.answer;
    EXPECT_EQ(StepLevel::text(2.5f), QString::fromUtf8("2.5°"));
}

TEST(ReferenceTrace, aTuningFileIsReadAsideWithItsGainsAndFigures) {
    auto written = std::make_unique<TraceStore>();
    written->TraceLength = 400;
    // The error jumps from 0 to 2 at sample 100, which is the step index expected after reading.
    for (int k = 100; k <= 400; ++k)
        written->TraceError[static_cast<std::size_t>(k)] = 2.0f;
    const WorkingGains gains{150, 20, 2.5, 80, 1, 3, 100};
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    ASSERT_TRUE(TuningFile::write(file, *written, gains).ok());
    file.close();
    // The buffer was open for writing only; opening it again allows reading and starts at the
    // first byte.
    file.open(QIODevice::ReadOnly);
    const Result<ReferenceTrace> read = ReferenceTrace::fromFile(file, {});
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // A trace of length 400 runs from sample 0 to sample 400.
    EXPECT_EQ(read.value.error.size(), 401u);
    EXPECT_EQ(read.value.gains, gains);
    ASSERT_TRUE(read.value.figures.step.has_value());
    EXPECT_EQ(read.value.figures.step->index, 100);

    QBuffer broken;
    broken.setData("AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n");
    broken.open(QIODevice::ReadOnly);
    EXPECT_FALSE(ReferenceTrace::fromFile(broken, {}).ok()) << "a file without its gain line";
}

TEST(PlotPicture, thePlotStandsBetweenItsLabelsUnderTheHeaderWithTheFiguresBeside) {
    const PlotPicture::Texts withReference = PlotPicture::texts(
        RunText::gainsText(WorkingGains{}), RunText::referenceLegend(WorkingGains{120, 20, 5, 30, 4, 4, 100}),
        {"a", "b", "c"});
    EXPECT_EQ(withReference.rateLegend, QStringLiteral("Axis Rate (deg/s)"));
    EXPECT_EQ(withReference.errorLegend, QStringLiteral("Axis Error (deg)"));
    EXPECT_EQ(withReference.reference, QStringLiteral("Ref P 120% I 20 IA 5.00 D 30% G 100% V1 4.0 V2 4.0"));
    const PlotPicture::Layout l = PlotPicture::layout(QSize(600, 300), withReference, 15, 40, 200);
    const int m = PlotPicture::kMargin;
    // The header spans the plot and a label column on both sides, 600 + 2 * 40 = 680, at 15 a
    // line.
    EXPECT_EQ(l.header, QRect(m, m, 680, 45)) << "three lines: legend, gains, reference";
    EXPECT_EQ(l.plot, QPoint(m + 40, m + 45 + m));
    EXPECT_EQ(l.figures.left(), l.plot.x() + 600 + 40 + m);
    EXPECT_EQ(l.timeLabelTop, l.plot.y() + 300 + 2);
    // QRect::right() is left + width - 1, so the + 1 gives the true outer edge.
    EXPECT_EQ(l.size, QSize(l.figures.right() + 1 + m, l.timeLabelTop + 15 + m));

    const PlotPicture::Texts plain = PlotPicture::texts(RunText::gainsText(WorkingGains{}), QString(), {});
    EXPECT_TRUE(plain.reference.isEmpty());
    EXPECT_EQ(PlotPicture::layout(QSize(600, 300), plain, 15, 40, 200).header.height(), 30);
}

TEST(TuningLayout, theColumnBesideThePlotAndTheTimeBandTakeTheirRoomFromThePlot) {
    TuningLayout::Sizes s{20000,
                          9000,
                          QSize(6000, 1800),
                          QSize(2000, 1900),
                          QSize(7000, 2000),
                          QSize(500, 400),
                          QSize(1500, 700),
                          QSize(3000, 1500),
                          250};
    const TuningLayout::Placement p = TuningLayout::place(s);
    // The graph frame is 200 narrower than the window. The column takes 3000 + 40 from the plot's
    // width and the time band 250 from its height, which leaves 15760 by 5550.
    EXPECT_EQ(p.plot, QRect(500, 240, 19800 - 1000 - 3040, 6050 - 250 - 250));
    EXPECT_EQ(p.side, QRect(p.plot.right() + 1 + 500, 240, 3000, p.plot.height()));
    EXPECT_EQ(p.side.right() + 1, p.graphFrame.width() - 40) << "inside the graph frame";
    EXPECT_EQ(p.timeAxis, QRect(500, p.plot.bottom() + 1, p.plot.width(), 250));
    EXPECT_LE(p.timeAxis.bottom(), p.controls.top()) << "above the row of frames";

    s.side = QSize(3000, 4000); // taller than the lowest plot: the plot keeps room for it
    // The lowest height is asked for while the width is still 20000; the width is narrowed
    // afterwards, and that placement is judged by its right edge alone.
    s.height = TuningLayout::minimumHeight(s);
    EXPECT_EQ(TuningLayout::place(s).plot.height(), 4000);
    s.width = TuningLayout::minimumWidth(s);
    const TuningLayout::Placement narrow = TuningLayout::place(s);
    EXPECT_LE(narrow.side.right() + 1, narrow.graphFrame.width()) << "the column seen at the narrowest";
}

} // namespace
