/*
 * Draws the tuning plot on a real canvas and checks it pixel by pixel against positions worked out
 * by hand. The fixture builds a canvas, its value labels, a figure and a renderer; the tests
 * adjust the figure, call the renderer, then read colours back from the canvas's picture. The
 * figure is changed after the renderer is made, and the tests count on the next drawing to follow
 * it. The usual scales are 1.5 pixels a sample, 15 pixels a unit of rate and 75 a unit of error.
 * The last test leaves the renderer out and drives the canvas's line drawing directly.
 */
#include "plot/PlotRenderer.h"
#include "PlotColours.h"
#include "plot/PlotCanvas.h"
#include "tuning/ReferenceTrace.h"
#include "tuning/TraceStore.h"

#include <QLabel>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace PlotColours;

// The plot drawn on a canvas of its own, 600 x 300 pixels at (40, 16) in a frame, with the value labels
// at their designed size of 375 x 250 twips: samples 0 to 400 across, ±10 and ±2 up and down.
class PlotOnBareCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        frame.resize(700, 360);
        canvas = new PlotCanvas(&frame);
        canvas->setGeometry(40, 16, 600, 300);
        for (std::size_t k = 0; k < rateLabels.size(); ++k) {
            rateLabels[k] = new QLabel(&frame);
            errorLabels[k] = new QLabel(&frame);
            rateLabels[k]->resize(25, 16);
            errorLabels[k]->resize(25, 16);
        }
        frame.show();
        // A fatal failure in SetUp keeps googletest from running the test body, which would
        // otherwise meet a renderer that was never made.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        figure.mapping.XMin = 0;
        // 600 pixels for 400 samples make 1.5 pixels a sample, so sample 100 lies at pixel 150.
        figure.mapping.XMax = 400;
        // Over 300 pixels the rate's 20 units get 15 pixels each and the error's 4 units 75 each:
        // a rate of 5 lies at row (10 - 5) * 15 = 75, an error of -1 at row (2 + 1) * 75 = 225.
        figure.range = {ChannelRange{-10, 10}, ChannelRange{-2, 2}};
        renderer = std::make_unique<PlotRenderer>(figure, *canvas, rateLabels, errorLabels);
    }

    // The colour at a point given in the canvas's pixels, at whatever resolution its picture has.
    QColor at(double x, double y) const {
        const QImage& p = canvas->picture();
        // The picture may hold more pixels than the canvas measures, as on a high-density screen:
        // with a picture 1200 wide the factor is 2, and canvas pixel 165 is read at image column
        // 330.
        const double scale = static_cast<double>(p.width()) / canvas->width();
        return p.pixelColor(static_cast<int>(std::floor(x * scale)), static_cast<int>(std::floor(y * scale)));
    }

    /// A reference of 401 samples, each channel at one value.
    static ReferenceTrace flatReference(float rate, float error) {
        ReferenceTrace r;
        // 401 values, since samples 0 and 400 both belong to the range.
        r.rate.assign(401, rate);
        r.error.assign(401, error);
        return r;
    }

    /// The pixels of columns x0 to x1 of the canvas, top to bottom.
    std::vector<QColor> columns(int x0, int x1) const {
        // Both end columns are included and the order is fixed, so two results can be compared
        // with ==; columns 181 to 183 give 3 * 300 = 900 colours.
        std::vector<QColor> pixels;
        for (int x = x0; x <= x1; ++x)
            for (int y = 0; y < canvas->height(); ++y)
                pixels.push_back(at(x, y));
        return pixels;
    }

    // Parent of the canvas and the labels, which it deletes. Members are destroyed in reverse
    // order, so the renderer, declared last, is gone before the figure and the canvas it was
    // given.
    QWidget frame;
    PlotCanvas* canvas = nullptr;
    PlotRenderer::Labels rateLabels{};
    PlotRenderer::Labels errorLabels{};
    PlotFigure figure;
    std::unique_ptr<PlotRenderer> renderer;
};

TEST_F(PlotOnBareCanvas, eachSecondOfATraceIsABandAndTheMiddleLinesAndTheBorderAreBright) {
    // The counts are even, so one vertical line falls exactly in the middle: at 4 seconds the
    // lines stand at pixels 150, 300 and 450, and the one at 300 is the bright one.
    for (const int seconds : {4, 10, 30, 60}) {
        SCOPED_TRACE(testing::Message() << seconds << " s");
        figure.VerticalDivisions = static_cast<float>(seconds);
        renderer->InitGraphFull();
        const double band = 600.0 / seconds;
        const double betweenRows = 75; // between the second and third horizontal lines
        for (int i = 1; i < seconds; ++i)
            EXPECT_EQ(at(i * band, betweenRows), i == seconds / 2 ? kCentre : kGrid) << "vertical line " << i;
        for (int i = 1; i < seconds - 1; ++i)
            EXPECT_EQ(at((i + 0.5) * band, betweenRows), kBackground) << "inside band " << i;
        // Read halfway through the second band, where no vertical line crosses the row.
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(at(1.5 * band, i * 30), i == 5 ? kCentre : kGrid) << "horizontal line " << i;
        for (const QPointF edge :
             {QPointF(0, 150), QPointF(599, 150), QPointF(1.5 * band, 0), QPointF(1.5 * band, 299)})
            EXPECT_EQ(at(edge.x(), edge.y()), kCentre) << "border at " << edge.x() << "," << edge.y();
    }
}

TEST_F(PlotOnBareCanvas, aSegmentRunsBetweenItsSamplesOnItsChannelsScale) {
    renderer->InitGraphFull();
    renderer->DrawSegment(100, 120, 5, 5, 0);   // a quarter down, pixels 150 to 180 across
    renderer->DrawSegment(250, 270, -1, -1, 1); // -1 of ±2: three quarters down
    EXPECT_EQ(at(165, 75), kRate);
    EXPECT_EQ(at(148, 75), kBackground) << "begins at its first sample";
    EXPECT_EQ(at(181, 75), kBackground) << "ends at its second";
    EXPECT_EQ(at(165, 74), kBackground) << "one pixel wide";
    EXPECT_EQ(at(165, 76), kBackground);
    // Row 225 tells the two scales apart: on the rate's ±10 the same -1 would lie at 150 + 15 =
    // 165.
    EXPECT_EQ(at(390, 225), kError);
    EXPECT_NE(at(390, 75), kError) << "on the error's own scale, not the rate's";
}

TEST_F(PlotOnBareCanvas, erasingThePreviousTraceDrawsItsStripAgainWithTheGridAndTheTraceBeingRecorded) {
    renderer->InitGraphFull();
    auto store = std::make_unique<TraceStore>();
    // The store holds the same values as the segments drawn below, so the recorded part of the
    // strip must come out alike whether its pixels were left alone or drawn again from the store.
    store->TraceRate.fill(-5); // three quarters down
    store->TraceError.fill(1); // a quarter down
    for (int k = 1; k <= 120; ++k) {
        renderer->DrawSegment(k - 1, k, -5, -5, 0);
        renderer->DrawSegment(k - 1, k, 1, 1, 1);
    }
    // Where sample 121 goes, the previous trace drawn at other scales from top to bottom.
    figure.range = {ChannelRange{-1, 1}, ChannelRange{-0.1f, 0.1f}};
    // On a range of ±1 a line from 50 to -50 crosses the canvas almost upright, halfway between
    // the two samples at about pixel 180.75, so it marks column 180 over its whole height.
    renderer->DrawSegment(120, 121, 50, -50, 0);
    renderer->DrawSegment(120, 121, -50, 50, 1);
    figure.range = {ChannelRange{-10, 10}, ChannelRange{-2, 2}};

    renderer->erasePreviousTrace(*store, 120, 121);
    // Sample 120 lies on a vertical grid line at pixel 180, sample 121 at 181.5.
    for (int x = 179; x <= 181; ++x)
        for (int y = 3; y <= 296; ++y) {
            // The recorded trace ends at sample 120, pixel 180, and takes the pixels whose centres
            // lie before that, so column 179 is its last.
            const bool recorded = x < 180;
            // The cases stand in the order of what shows on top: the traces over the grid, and at
            // column 180 the vertical grid line even where it crosses the middle row.
            const QColor expected = recorded && y == 225  ? kRate
                                    : recorded && y == 75 ? kError
                                    : x == 180            ? kGrid
                                    : y == 150            ? kCentre
                                    : y % 30 == 0         ? kGrid
                                                          : kBackground;
            ASSERT_EQ(at(x, y), expected) << "at " << x << "," << y;
        }
}

TEST_F(PlotOnBareCanvas, aStripDrawnAgainOverAReferenceShowsTheMiddleLineOverItAsAFullRedrawDoes) {
    const ReferenceTrace reference = flatReference(0, 1); // the rate on the middle row, the error above it
    renderer->setReference(reference.samples());
    auto store = std::make_unique<TraceStore>();
    store->TraceRate.fill(-5);
    store->TraceError.fill(-1);
    // Starts again from a bare grid, so it has to come before the reference and the trace; called
    // after them it would take them away.
    renderer->InitGraphFull();
    renderer->drawReference({0, 400});
    renderer->drawTrace(*store, {0, 120});
    // Samples 120 to 123 span pixels 180 to 184.5, so columns 181 to 183 lie wholly inside the
    // strip erased below and to the right of the recorded trace, which ends at 180.
    const std::vector<QColor> full = columns(181, 183);
    ASSERT_EQ(at(182, 150), kCentre) << "a full redraw draws the middle line over the reference";
    ASSERT_EQ(at(182, 75), kReferenceError);

    // The previous trace across the strip where sample 121 goes, then taken away.
    figure.range = {ChannelRange{-1, 1}, ChannelRange{-0.1f, 0.1f}};
    // These cross the canvas midway between their samples, at pixel 181.5, inside the columns
    // compared at the end.
    renderer->DrawSegment(119, 123, 50, -50, 0);
    renderer->DrawSegment(119, 123, -50, 50, 1);
    figure.range = {ChannelRange{-10, 10}, ChannelRange{-2, 2}};
    renderer->erasePreviousTrace(*store, 120, 123);

    EXPECT_EQ(at(182, 150), kCentre) << "the middle row of the redrawn strip";
    EXPECT_EQ(at(182, 75), kReferenceError) << "the reference beneath it";
    EXPECT_TRUE(columns(181, 183) == full) << "the strip as the full redraw left it";
}

// Contrast as the web's accessibility rules reckon it, from the relative luminance of each colour.
double contrast(const QColor& a, const QColor& b) {
    // The colour components are made linear before they are weighted. The weights add up to 1, so
    // white has luminance 1 and black 0, and their contrast is 1.05 / 0.05 = 21, whichever of the
    // two comes first.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(PlotOnBareCanvas, theReferenceStandsOutOfTheBackgroundAndApartFromTheLiveTraces) {
    const ReferenceTrace reference = flatReference(5, -1); // the rate a quarter down, the error 3 quarters
    renderer->setReference(reference.samples());
    renderer->InitGraphFull();
    renderer->drawReference({0, 400});
    const QColor rate = at(165, 75);
    const QColor error = at(165, 225);
    const QColor background = at(165, 100);
    // Checked before the contrasts, which are measured against this pixel; row 100 lies between
    // the grid lines at 90 and 120.
    ASSERT_EQ(background, kBackground);
    for (const QColor& ink : {rate, error}) {
        SCOPED_TRACE(testing::Message() << "reference ink " << ink.name().toStdString());
        EXPECT_GE(contrast(ink, background), 3.0) << "visible on the plot's background";
        EXPECT_GE(contrast(ink, kRate), 3.0) << "told apart from the live axis rate";
        EXPECT_GE(contrast(ink, kError), 3.0) << "and from the live axis error";
    }
    EXPECT_NE(rate, error) << "each channel's reference in its own ink";
}

TEST_F(PlotOnBareCanvas, theMarkerBeforeGoesWhereverItStoodAndTheGridUnderItComesBack) {
    figure.mapping.XMax = 200; // three pixels a sample
    renderer->InitGraphFull();
    auto store = std::make_unique<TraceStore>();
    // The markers step three pixels at a time and stand 8 samples ahead of the index passed in:
    // index 12 gives (12 + 8) * 3 = 60 and index 13 gives 63. Each call has to take away the
    // marker of the call before.
    for (int x = 8; x <= 13; ++x)
        renderer->DrawCursor(*store, x); // the marker of sample 12 stood on the grid line at pixel 60
    const QImage& p = canvas->picture();
    const double scale = static_cast<double>(p.width()) / canvas->width();
    int whites = 0;
    // The whole picture is searched in its own pixels, so white left behind by an earlier marker
    // is found wherever it stood.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.pixelColor(x, y) == QColor(255, 255, 255)) {
                ++whites;
                EXPECT_NEAR((x + 0.5) / scale, 63, 1.5) << "only the marker of sample 13, at pixel 63";
            }
    EXPECT_GT(whites, 0);
    // Rows 7 and 12 pixels above and below the middle, which keep clear of the middle line itself.
    for (const double y : {138.0, 143.0, 157.0, 162.0})
        EXPECT_EQ(at(60, y), kGrid) << "the grid line under the marker before, at " << y;
    // Pixel 57 is where the marker of index 11 stood, off the grid lines, so plain background has
    // to come back there.
    EXPECT_EQ(at(57, 140), kBackground);
}

TEST_F(PlotOnBareCanvas, theValueLabelsSitBesideTheSurfaceEachOnItsInnerGridLine) {
    renderer->InitGraphFull();
    for (std::size_t k = 0; k < rateLabels.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "line " << k + 1);
        const double line = canvas->y() + 30.0 * static_cast<double>(k + 1);
        for (const QLabel* label : {rateLabels[k], errorLabels[k]})
            EXPECT_NEAR(label->y() + label->height() / 2.0, line, 1.0) << "centred on its line";
        const int rateRight = rateLabels[k]->x() + rateLabels[k]->width();
        // 20 twips at 15 to a pixel are 1.33 pixels, so the rounded gap may be anything from 0 to
        // 2, but the label must not overlap the canvas.
        EXPECT_GE(canvas->x() - rateRight, 0);
        EXPECT_LE(canvas->x() - rateRight, 2) << "20 twips left of the surface";
        const int surfaceRight = canvas->x() + canvas->width();
        EXPECT_GE(errorLabels[k]->x() - surfaceRight, 0);
        EXPECT_LE(errorLabels[k]->x() - surfaceRight, 2) << "20 twips right of it";
    }
    // Each line is a tenth of the range below the one before: for the rate 10 - 2 = 8 on the first
    // and 10 - 18 = -8 on the ninth, for the error 2 - 0.4 = 1.6 on the first and 0 on the fifth.
    EXPECT_EQ(rateLabels[0]->text(), QStringLiteral("8.0"));
    EXPECT_EQ(rateLabels[8]->text(), QStringLiteral("-8.0"));
    EXPECT_EQ(errorLabels[4]->text(), QStringLiteral("0.0"));
    EXPECT_EQ(errorLabels[0]->text(), QStringLiteral("1.6"));
}

TEST_F(PlotOnBareCanvas, aTraceRecordedOnACleanPlotIsRedrawnOnlyUpToItsNewestSample) {
    auto store = std::make_unique<TraceStore>();
    store->TraceRate.fill(5); // what the trace before left
    for (std::size_t i = 0; i < 100; ++i)
        store->TraceRate[i] = -5;
    // The write position: samples 0 to 99 are new at row 225, and those from 100 on still hold the
    // old value at row 75.
    store->SampleIndex = 100;

    renderer->InitGraphFull();
    renderer->drawTrace(*store, figure.shown(*store, true));
    EXPECT_EQ(at(75, 225), kRate) << "the new samples";
    EXPECT_NE(at(148, 75), kRate);
    // Pixel 300 is sample 200, which still holds the old value of 5. It must stay undrawn here,
    // while the second half of the test expects the old samples to show, at pixel 450 for sample
    // 300.
    EXPECT_NE(at(300, 75), kRate) << "nothing of the trace before ahead of the write position";

    renderer->InitGraphFull();
    renderer->drawTrace(*store, figure.shown(*store, false));
    EXPECT_EQ(at(75, 225), kRate);
    EXPECT_EQ(at(450, 75), kRate) << "the circular display shows the whole sample range";
}

// A thin line along a row or a column takes the pixels whose centres lie between its ends, on the row or
// column its position falls in, as a slanted line takes one pixel across at each centre; only what lies
// on the canvas, and inside a clip, is drawn.
TEST(PlotCanvasLines, aThinLineAlongARowOrColumnTakesThePixelsWhoseCentresLieBetweenItsEnds) {
    struct Case {
        const char* name;
        QPointF from, to; // in pixels
        std::optional<QRectF> clip;
    };
    const Case cases[] = {
        {"row at whole pixels", {10, 20}, {30, 20}, {}},
        {"row between pixels, ends short of centres", {10.6, 20.9}, {30.4, 20.9}, {}},
        {"row drawn right to left", {30.5, 7.2}, {10.5, 7.2}, {}},
        {"column", {12.3, 5}, {12.3, 40.7}, {}},
        {"column drawn upwards", {0, 40.2}, {0, 0}, {}},
        {"row beyond both sides", {-50, 10}, {500, 10}, {}},
        {"column beyond the bottom", {99.5, 30}, {99.5, 900}, {}},
        {"row above the canvas", {10, -3}, {30, -3}, {}},
        {"row under a clip", {0, 10.5}, {100, 10.5}, QRectF(20, 0, 30, 50)},
        {"column beside a clip", {60, 0}, {60, 50}, QRectF(20, 0, 30, 50)},
    };
    QWidget frame;
    frame.resize(160, 90);
    auto* canvas = new PlotCanvas(&frame);
    canvas->setGeometry(0, 0, 120, 60);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QColor ink(Qt::yellow);
    // The canvas takes its coordinates in twips, 15 to a pixel, while the cases are written in
    // pixels.
    const auto twips = [](QPointF p) { return p * 15.0; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas->clear(Qt::black);
        if (c.clip)
            canvas->clipTo(QRectF(twips(c.clip->topLeft()), twips(c.clip->bottomRight())));
        canvas->line(twips(c.from), twips(c.to), ink, 1);
        canvas->unclip();
        const QImage& picture = canvas->picture();
        // The expected pixels are worked out in widget pixels but read by image pixel, which
        // agrees only at a ratio of one to one.
        ASSERT_EQ(picture.size(), QSize(120, 60)) << "one image pixel per widget pixel";
        const bool row = c.from.y() == c.to.y();
        // Taking the smaller and the larger end removes the drawing direction, so a line drawn
        // backwards must cover the same pixels as one drawn forwards.
        const qreal along0 = std::min(row ? c.from.x() : c.from.y(), row ? c.to.x() : c.to.y());
        const qreal along1 = std::max(row ? c.from.x() : c.from.y(), row ? c.to.x() : c.to.y());
        const int across = static_cast<int>(std::floor(row ? c.from.y() : c.from.x()));
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int along = row ? x : y;
                const QPointF centre(x + 0.5, y + 0.5);
                // The start counts and the end does not. From 10.6 to 30.4 pixel 10 is out (centre
                // 10.5) and so is pixel 30 (centre 30.5), which leaves 11 to 29; from 10.5 to 30.5
                // pixel 10 is in and pixel 30 is out.
                const bool expected = (row ? y : x) == across && along + 0.5 >= along0 &&
                                      along + 0.5 < along1 && (!c.clip || c.clip->contains(centre));
                const bool set = picture.pixelColor(x, y) == ink;
                drawn += set;
                ASSERT_EQ(set, expected) << "pixel " << x << "," << y;
            }
        const std::string name = c.name;
        // Keeps a case from passing with nothing drawn and nothing expected; the two named cases
        // lie wholly outside the canvas or the clip.
        EXPECT_EQ(drawn > 0, name != "row above the canvas" && name != "column beside a clip");
    }
}

} // namespace
