#include "LiveFrames.h"
#include "WindowTest.h"
#include "platform/DisplayRefresh.h"
#include "platform/LiveValueLabel.h"

#include "link/CommsLink.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace {

// Counts the events of one kind that reach a widget.
class EventCounter : public QObject {
public:
    EventCounter(QObject* watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// The main window on screen with the driver's telemetry flowing, its first paints done.
class LiveDisplay : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        port.feed(directTelemetry());
        port.feed(memoryResponse());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        QTest::qWait(3 * DisplayRefresh::kIntervalMs);
    }
    // A telemetry frame whose motor values differ from the last one's.
    QByteArray changedTelemetry() { return directTelemetry({.power0 = ++m_power}); }

    int m_power = 10;
};

TEST_F(LiveDisplay, aNewValueIsPaintedSoonAfterItsMessage) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    EventCounter paints(&power, QEvent::Paint);
    port.feed(changedTelemetry());
    EXPECT_EQ(power.text(), QStringLiteral("4%")) << "the text is current at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000)) << "the new value was never painted";
}

TEST_F(LiveDisplay, messagesBetweenTwoPaintsAreShownByOnePaint) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    EventCounter paints(&power, QEvent::Paint);
    for (int i = 0; i < 5; ++i)
        port.feed(changedTelemetry());
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000));
    QTest::qWait(3 * DisplayRefresh::kIntervalMs);
    EXPECT_EQ(paints.count, 1);
}

TEST_F(LiveDisplay, aChangingValueRepaintsNeitherItsFrameNorTheWindowsLayout) {
    EventCounter framePaints(&control<QGroupBox>("MotorValuesfr_0"), QEvent::Paint);
    EventCounter layouts(main.get(), QEvent::LayoutRequest);
    EventCounter centralLayouts(main->centralWidget(), QEvent::LayoutRequest);
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    EventCounter paints(&power, QEvent::Paint);
    for (int i = 0; i < 10; ++i) {
        port.feed(changedTelemetry());
        QTest::qWait(DisplayRefresh::kIntervalMs / 2);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000));
    EXPECT_EQ(framePaints.count, 0);
    EXPECT_EQ(layouts.count + centralLayouts.count, 0);
}

TEST_F(LiveDisplay, aNewValueReachesTheWindowsPixelsAsAPainterWouldPaintIt) {
    // The live values write their pixels without a painter; rendering a label on its own paints it with
    // one, which is the reference.
    int n = 0;
    for (const char* name : {"AxisPowertb_0", "AxisRatetb_1", "AxisPtb_0", "Voltagetb"}) {
        SCOPED_TRACE(name);
        auto& label = control<LiveValueLabel>(name);
        EventCounter paints(&label, QEvent::Paint);
        port.feed(changingTelemetry(++n));
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000));
        const QImage painted = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(windowPixels(label), painted);
    }
}

TEST_F(LiveDisplay, theScanMessageIsPaintedBeforeThePortsAreTriedHoweverRecentTheLastPaint) {
    CommsLink& link = main->commsLink();
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    auto& message = control<QLabel>("ScanMsglb");
    EventCounter paints(&message, QEvent::Paint);
    link.repaint(); // the window has just been painted: a paced repaint would wait
    control<QPushButton>("RescanCOMportscb").click();
    EXPECT_GE(paints.count, 1);
}

} // namespace
