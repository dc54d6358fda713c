/*
 * Checks how trace values become plot coordinates and where the plot sits in its window. PlotScale
 * turns samples into a range symmetric about zero, PlotMapping turns indices and values into twips
 * within such a range, and PlotFigure finds the segments to draw again for an area. The
 * TuningLayout tests place the frames for a given window size and compare them with sums written
 * out from the frame sizes and gaps.
 */
#include "plot/PlotFigure.h"
#include "plot/PlotMapping.h"
#include "plot/PlotScale.h"
#include "tuning/TraceStore.h"
#include "tuning/TuningLayout.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(PlotScale, rangesAreSymmetricAndAtLeastOne) {
    // The expected limit is the largest of -min, max and 1: -30 to 10 gives 30, and 0 to 0.5 is
    // widened to 1.
    struct Case {
        float min, max, expected;
    };
    for (const Case& c : {Case{-3, 10, 10}, Case{-30, 10, 30}, Case{0, 0.5f, 1}, Case{-0.2f, 0.3f, 1},
                          Case{5, 8, 8}, Case{-8, -5, 8}, Case{-2.5f, 2.5f, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max);
        const ChannelRange r = PlotScale::symmetricRange(c.min, c.max);
        EXPECT_FLOAT_EQ(r.max, c.expected);
        EXPECT_FLOAT_EQ(r.min, -c.expected);
    }
}

TEST(PlotScale, defaultRangesAreThirtyForTheRateAndTwoForTheError) {
    EXPECT_FLOAT_EQ(PlotScale::defaultRange(0).max, 30);
    EXPECT_FLOAT_EQ(PlotScale::defaultRange(1).max, 2);
    EXPECT_FLOAT_EQ(PlotScale::defaultRange(1).min, -2);
}

TEST(PlotScale, autoScaleAddsATenthOfTheSpanOnEachSide) {
    const std::vector<float> samples{-4, 2, 10, 6};
    const auto scaled = PlotScale::autoScale(samples);
    // min -4, max 10, margin 1.4: ±11.4
    EXPECT_FLOAT_EQ(scaled.range.max, 11.4f);
    // The lower limit alone would be -5.4; it is widened to match the upper one.
    EXPECT_FLOAT_EQ(scaled.range.min, -11.4f);
    EXPECT_FLOAT_EQ(scaled.scaleMax, 10);
}

TEST(PlotScale, aSampleThatLowersTheMinimumIsNotComparedWithTheMaximum) {
    // The first sample always lowers the start minimum, so a falling trace never raises the maximum.
    const std::vector<float> falling{8, 6, 5};
    const auto scaled = PlotScale::autoScale(falling);
    EXPECT_FLOAT_EQ(scaled.scaleMax, 0) << "no sample was ever compared with the maximum";
    // min 5, max 0, margin -0.5: limits 5.5 and -0.5 give the smallest range
    EXPECT_FLOAT_EQ(scaled.range.max, 1);

    // 5 lowers the minimum and 7 then raises the maximum, so the margin is a tenth of 2 and the
    // limit 7.2.
    const std::vector<float> rising{5, 7};
    const auto risingScaled = PlotScale::autoScale(rising);
    EXPECT_FLOAT_EQ(risingScaled.scaleMax, 7);
    EXPECT_FLOAT_EQ(risingScaled.range.max, 7.2f);
}

TEST(PlotScale, noSamplesGiveTheSmallestRange) {
    const auto scaled = PlotScale::autoScale({});
    EXPECT_FLOAT_EQ(scaled.range.max, 1);
    EXPECT_FLOAT_EQ(scaled.range.min, -1);
}

TEST(PlotScale, labelsRunFromTheTopInnerLineToTheBottomOne) {
    const ChannelRange r{-10, 10};
    EXPECT_FLOAT_EQ(PlotScale::labelValue(r, 1), 8);
    EXPECT_FLOAT_EQ(PlotScale::labelValue(r, 5), 0);
    EXPECT_FLOAT_EQ(PlotScale::labelValue(r, 9), -8);
}

TEST(PlotScale, labelsAreWholeFromAScaleMaximumOfFive) {
    // The second argument, the scale's maximum, decides the decimals, not the value itself.
    EXPECT_EQ(PlotScale::labelText(2.4f, 5), QStringLiteral("2"));
    EXPECT_EQ(PlotScale::labelText(2.4f, 4.9f), QStringLiteral("2.4"));
    EXPECT_EQ(PlotScale::labelText(-0.8f, 0), QStringLiteral("-0.8"));
}

// 400 indices over 1000 twips make 2.5 twips a sample; 600 twips over a range of -10 to 10 make 30
// a unit.
PlotMapping mapping() {
    PlotMapping m;
    m.XMin = 0;
    m.XMax = 400;
    m.PlotWidth = 1000;
    m.PlotHeight = 600;
    return m;
}

TEST(PlotMapping, indicesSpanTheWidthAndLargerValuesAreHigher) {
    const PlotMapping m = mapping();
    const ChannelRange r{-10, 10};
    EXPECT_FLOAT_EQ(m.px(0), 0);
    EXPECT_FLOAT_EQ(m.px(200), 500);
    EXPECT_FLOAT_EQ(m.px(400), 1000);
    EXPECT_FLOAT_EQ(m.py(0, r), 300) << "zero lies on the middle line";
    EXPECT_FLOAT_EQ(m.py(10, r), 0);
    EXPECT_FLOAT_EQ(m.py(-10, r), 600);
}

TEST(PlotMapping, segmentsOutsideTheIndexRangeAreNotDrawn) {
    const PlotMapping m = mapping();
    const ChannelRange r{-10, 10};
    // One end outside 0 to 400 is enough to refuse the segment, even when the other lies on the
    // border.
    EXPECT_FALSE(m.segment(-1, 0, 0, 0, r));
    EXPECT_FALSE(m.segment(400, 401, 0, 0, r));
    EXPECT_TRUE(m.segment(399, 400, 0, 0, r));
}

TEST(PlotMapping, valuesBeyondTheRangeRunFortyTwipsInsideTheEdge) {
    const PlotMapping m = mapping();
    const ChannelRange r{-10, 10};
    // 50 would lie at 300 - 1500 and is moved to 40; -50 is moved to 600 - 40 = 560. py itself
    // keeps no such margin, as it puts 10 at 0.
    const auto s = m.segment(10, 11, 50, -50, r);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->from.y(), 40, 1e-3);
    EXPECT_NEAR(s->to.y(), 560, 1e-3);
    const auto inside = m.segment(10, 11, 5, -5, r);
    EXPECT_NEAR(inside->from.y(), 150, 1e-3) << "values inside the margin are left alone";
}

TEST(PlotFigure, theSegmentsDrawnAgainInAnAreaAreAllThoseWhoseLinesCanReachIt) {
    // A line reaches up to a pixel (15 twips) beyond its ends; every such segment up to the last sample
    // drawn must be drawn again, or the trace being recorded gets a gap where an area was drawn again.
    struct Case {
        float samples; // across a 16425-twip surface: 0.18, 1 and 2.7 pixels a sample
        float left;    // the area's columns, in twips
        float right;
        int last;
    };
    // In the first case a sample is 2.7375 twips wide. The segments ending at samples 2881 to 2905
    // would reach 7900 to 7935 with a pixel added at both ends, but the last sample drawn is 2900,
    // which leaves 20 of them.
    for (const Case& c :
         {Case{6000, 7900, 7935, 2900}, Case{6000, 7890, 7950, 6000}, Case{1095, 3000, 3022, 400},
          Case{1095, 0, 40, 5}, Case{400, 16380, 16425, 400}, Case{400, 8000, 8050, 195}}) {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, " << c.left << " to " << c.right);
        PlotFigure figure;
        figure.mapping = {0, c.samples, 16425, 4260};
        const QRectF area(QPointF(c.left, 100), QPointF(c.right, 200));
        const SampleSpan span = figure.segmentsReaching(area, c.last);
        int reaching = 0;
        // Segment k joins sample k - 1 to sample k. Going through them one by one gives a direct
        // count to hold the computed span against.
        for (int k = 1; k <= c.last; ++k) {
            const float from = figure.mapping.px(static_cast<float>(k - 1)) - 15;
            const float to = figure.mapping.px(static_cast<float>(k)) + 15;
            if (to >= c.left && from <= c.right) {
                ++reaching;
                EXPECT_TRUE(k >= span.first && k <= span.last) << "segment to sample " << k;
            }
        }
        EXPECT_LE(span.last, c.last) << "nothing beyond the last sample drawn";
        // The span may be a little too wide but not too narrow. Without this limit, a span of the
        // entire trace would pass as well.
        EXPECT_LE(span.last - span.first + 1, reaching + 4) << "only a few more than reach it";
    }
}

TEST(TraceStore, theCompletedTraceIsKeptUpToItsLastSample) {
    TraceStore store;
    store.TraceLength = 400;
    // The -1 marks entries that the copy leaves alone. Samples are written up to 401, one past the
    // length, so a copy that runs too far would show.
    store.PrevRate.fill(-1);
    for (int i = 0; i <= 401; ++i) {
        store.TraceRate[static_cast<std::size_t>(i)] = static_cast<float>(i);
        store.TraceError[static_cast<std::size_t>(i)] = static_cast<float>(-i);
    }
    store.keepAsPrevious();
    EXPECT_FLOAT_EQ(store.PrevRate[400], 400);
    EXPECT_FLOAT_EQ(store.PrevError[400], -400);
    EXPECT_FLOAT_EQ(store.PrevRate[401], -1) << "beyond the trace nothing is copied";
    store.ClearPreviousTrace();
    EXPECT_FLOAT_EQ(store.PrevRate[400], 0);
    EXPECT_FLOAT_EQ(store.PrevError[6000], 0);
}

} // namespace

namespace {

// The side column and the time band are not given, so the plots below take the graph frame's width
// less 500 at either side.
TuningLayout::Sizes windowOf(int width, int height) {
    return {width,           height,          QSize(6000, 1800), QSize(2000, 1900), QSize(7000, 2000),
            QSize(500, 400), QSize(1500, 700)};
}

} // namespace

TEST(TuningLayout, theRowOfFramesSitsAtTheBottomOfTheGraphFrameFromTheLeft) {
    // The graph frame is 850 lower than the window. The row's top, 6050, follows from its tallest
    // frame, Gain at 2000, with 100 beneath it; the plot runs from 240 to 6040, 10 above the row.
    const TuningLayout::Placement p = TuningLayout::place(windowOf(20000, 9000));
    EXPECT_EQ(p.graphFrame, QRect(0, 20, 19800, 8150));
    EXPECT_EQ(p.controls.topLeft(), QPoint(40, 8150 - 2000 - 100));
    EXPECT_EQ(p.memory.topLeft(), QPoint(40 + 6000 + 40, 6050));
    EXPECT_EQ(p.gain.topLeft(), QPoint(6080 + 2000 + 40, 6050));
    EXPECT_EQ(p.fullWidth.topLeft(), QPoint(8120 + 7000 + 40, 6050 + 2000 - 400))
        << "bottom-aligned with Gain";
    EXPECT_EQ(p.loadSave.topLeft(), QPoint(15160, 7650 - 700 - 100));
    EXPECT_EQ(p.plot, QRect(500, 240, 18800, 6050 - 250));
    EXPECT_EQ(p.controls.size(), QSize(6000, 1800)) << "frames keep their sizes";
}

TEST(TuningLayout, aNarrowWindowKeepsThePlotAThousandTwipsWide) {
    // 2100 leaves a graph frame of 1900 and 900 for the plot, which is raised to 1000; 2300 leaves
    // 1100, which stands.
    EXPECT_EQ(TuningLayout::place(windowOf(2100, 9000)).plot.width(), 1000);
    EXPECT_EQ(TuningLayout::place(windowOf(2300, 9000)).plot.width(), 1100);
}

TEST(TuningLayout, aLowWindowNeverGivesThePlotAnEmptyHeight) {
    // 2000 - 850 - 2100 is negative before the plot gets anything, so the minimum applies.
    EXPECT_EQ(TuningLayout::place(windowOf(20000, 2000)).plot.height(), TuningLayout::kMinimumPlotHeight);
}

TEST(TuningLayout, aWindowNarrowerThanTheRowWrapsItIntoTwoRowsUnderThePlot) {
    // The row needs 40 + 6000 + 40 + 2000 + 40 + 7000 + 40 + 1500 = 16660, and the graph frame is
    // 200 narrower than the window, which makes 16860. The 1500 is the wider of the two frames
    // stacked at the right.
    EXPECT_FALSE(TuningLayout::place(windowOf(16860, 9000)).wrapped) << "the row just fits";
    const TuningLayout::Placement p = TuningLayout::place(windowOf(16859, 9000));
    EXPECT_TRUE(p.wrapped);
    const TuningLayout::Placement q = TuningLayout::place(windowOf(12000, 9000));
    ASSERT_EQ(q.graphFrame, QRect(0, 20, 11800, 8150));
    // The lower row stands as the single row would, by its tallest frame; the upper row 40 twips above it.
    EXPECT_EQ(q.gain.topLeft(), QPoint(40, 8150 - 2000 - 100));
    EXPECT_EQ(q.fullWidth.topLeft(), QPoint(40 + 7000 + 40, 6050 + 2000 - 400)) << "bottom-aligned with Gain";
    EXPECT_EQ(q.loadSave.topLeft(), QPoint(7080, 7650 - 700 - 100));
    EXPECT_EQ(q.controls.topLeft(), QPoint(40, 6050 - 40 - 1900)) << "as high as the taller of its row";
    EXPECT_EQ(q.memory.topLeft(), QPoint(40 + 6000 + 40, 4110));
    EXPECT_EQ(q.plot, QRect(500, 240, 10800, 4110 - 250));
}

TEST(TuningLayout, wrappedOrNotNoFrameOverlapsAnotherOrThePlotAndEachStaysInTheGraphFrame) {
    const int narrowest = TuningLayout::minimumWidth(windowOf(0, 0));
    // The other row needs 40 + 6000 + 40 + 2000 = 8080, less than the 8580 here.
    EXPECT_EQ(narrowest, 40 + 7000 + 40 + 1500 + 200) << "Gain with the load and save frame is the wider row";
    // The widths run from 8780 past 16860, so both the wrapped and the single row are covered.
    for (int width = narrowest; width <= 20000; width += 97) {
        SCOPED_TRACE(width);
        const TuningLayout::Sizes sizes = windowOf(width, 0);
        // The lowest height depends on the width, because wrapping adds a row, so it is asked for
        // again at each width.
        const int height = TuningLayout::minimumHeight(sizes);
        const TuningLayout::Placement p = TuningLayout::place(windowOf(width, height));
        EXPECT_EQ(p.plot.height(), TuningLayout::kMinimumPlotHeight) << "at the lowest height it may have";
        const QRect frames[] = {p.controls, p.memory, p.gain, p.fullWidth, p.loadSave};
        for (const QRect& a : frames) {
            EXPECT_FALSE(a.intersects(p.plot));
            // Frame positions count from the graph frame's own corner, hence a rectangle at 0, 0
            // and not graphFrame itself, whose top is at 20.
            EXPECT_TRUE(QRect(QPoint(0, 0), p.graphFrame.size()).contains(a)) << "inside the graph frame";
            // Both loops run over the same array, so comparing addresses leaves out a frame's
            // overlap with itself.
            for (const QRect& b : frames)
                EXPECT_TRUE(&a == &b || !a.intersects(b));
        }
    }
}

TEST(TuningLayout, theLowestWindowKeepsThePlotAtItsMinimumAboveOneRowOrTwo) {
    // One row gives 3800 and two give 5740; the 2100 is the lower row's 2000 with the 100 beneath
    // it.
    EXPECT_EQ(TuningLayout::minimumHeight(windowOf(20000, 0)), 850 + 2000 + 100 + 250 + 600);
    EXPECT_EQ(TuningLayout::minimumHeight(windowOf(12000, 0)), 850 + 2100 + 40 + 1900 + 250 + 600);
}
