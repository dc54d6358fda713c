#include "LiveFrames.h"
#include "WindowTest.h"
#include "tuning/GraphWin.h"
#include "tuning/PlotCanvas.h"

#include <QLabel>
#include <QTest>

namespace {

const QColor kGrid(43, 138, 11);
const QColor kCentre(65, 214, 15);
const QColor kBackground(128, 128, 128);
const QColor kRate(0, 255, 255);
const QColor kError(255, 255, 1);

// The tuning window on screen as the first telemetry brings it up.
class TuningPlot : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        main->SetDisplayVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph()));
    }
    GraphWin& graph() { return main->graphWin(); }
    const QImage& picture() { return graph().Graphpb->picture(); }
    int countOf(const QColor& colour) {
        int n = 0;
        const QImage& p = picture();
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.pixelColor(x, y) == colour)
                    ++n;
        return n;
    }
};

TEST_F(TuningPlot, theGridHasBrightCentreLinesOnTheBackground) {
    const QImage& p = picture();
    ASSERT_FALSE(p.isNull());
    const double dx = p.width() / 10.0;
    const double dy = p.height() / 10.0;
    const int y = static_cast<int>(dy * 2.5); // between two horizontal lines
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 5), y), kCentre) << "the middle vertical line";
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 3), y), kGrid);
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 2.5), static_cast<int>(dy * 3)), kGrid);
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 2.5), static_cast<int>(dy * 5)), kError)
        << "the store's zeros lie on the zero line, the error drawn last";
    EXPECT_EQ(p.pixelColor(static_cast<int>(dx * 2.5), y), kBackground);
}

TEST_F(TuningPlot, labelsShowTheDefaultRangesWithOneDecimal) {
    EXPECT_EQ(control<QLabel>("Y1lb_0").text(), QStringLiteral("24.0")) << "±30: the top inner line";
    EXPECT_EQ(control<QLabel>("Y1lb_4").text(), QStringLiteral("0.0"));
    EXPECT_EQ(control<QLabel>("Y1lb_8").text(), QStringLiteral("-24.0"));
    EXPECT_EQ(control<QLabel>("Y2lb_0").text(), QStringLiteral("1.6")) << "±2 for the error";
}

TEST_F(TuningPlot, theSelectedMotorsRateIsDrawnAsItsSamplesArrive) {
    EXPECT_EQ(countOf(kRate), 0);
    for (int i = 0; i < 20; ++i)
        port.feed(directTelemetry());
    EXPECT_TRUE(graph().recorder().trigger.TraceRunning) << "repeat mode starts a trace at once";
    EXPECT_EQ(graph().recorder().store.SampleIndex, 20);
    EXPECT_GT(countOf(kRate), 0);
}

} // namespace
