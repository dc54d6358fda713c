#include "LiveFrames.h"
#include "WindowTest.h"
#include "platform/LiveValueLabel.h"
#include "platform/UpdateCoalescer.h"

#include "link/CommsLink.h"

#include <QAccessible>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <vector>

namespace {

// Records the paints that reach a widget and the areas they cover, or counts events of another kind.
class EventRecorder : public QObject {
public:
    EventRecorder(QObject* watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    int count = 0;
    std::vector<QRect> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != m_type)
            return false;
        ++count;
        if (m_type == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->rect());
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
        QTest::qWait(3 * UpdateCoalescer::kIntervalMs);
    }
    // A telemetry frame whose motor values differ from the last one's.
    QByteArray changedTelemetry() { return directTelemetry({.power0 = ++m_power}); }

    int m_power = 10;
};

// The widget rendered on its own by its paint event: what the window must show of it.
QImage paintedAlone(QWidget& widget) {
    QImage alone = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    alone.setDevicePixelRatio(1);
    return alone;
}

// A value is on screen about one refresh interval after its message; 100 ms allows for one late tick.
constexpr int kOnScreenMs = 100;

TEST_F(LiveDisplay, aNewValueIsOnScreenSoonAsTheLabelRenderedAlone) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    const QImage before = windowPixels(power);
    for (int i = 0; i < 5; ++i)
        port.feed(changedTelemetry());
    EXPECT_EQ(power.text(), QStringLiteral("6%")) << "the text is current at once";
    QTest::qWait(kOnScreenMs);
    EXPECT_NE(windowPixels(power), before);
    EXPECT_EQ(windowPixels(power), paintedAlone(power)) << "the last of the messages is shown";
}

TEST_F(LiveDisplay, everyKindOfValueReachesTheWindowAsTheLabelRenderedAlone) {
    int n = 0;
    // Values of both motors, the framed voltage, and labels of the log and replay panels' kind.
    for (const char* name : {"AxisPowertb_0", "AxisRatetb_1", "AxisPtb_0", "ElecAngletb_1", "Voltagetb"}) {
        SCOPED_TRACE(name);
        auto& label = control<LiveValueLabel>(name);
        const QString shown = label.text();
        port.feed(changingTelemetry(40 * ++n)); // the voltage moves by 0.4 V
        ASSERT_NE(label.text(), shown);
        QTest::qWait(kOnScreenMs);
        EXPECT_EQ(windowPixels(label), paintedAlone(label));
    }
}

TEST_F(LiveDisplay, aChangingValueRequestsNoLayoutAndRepaintsNeitherItsFrameNorItsGroupBox) {
    auto& voltage = control<LiveValueLabel>("Voltagetb"); // a framed value
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    EventRecorder groupPaints(&control<QGroupBox>("MotorValuesfr_0"), QEvent::Paint);
    EventRecorder voltagePaints(&voltage, QEvent::Paint);
    EventRecorder layouts(main.get(), QEvent::LayoutRequest);
    EventRecorder centralLayouts(static_cast<QScrollArea*>(main->centralWidget())->widget(),
                                 QEvent::LayoutRequest);
    for (int i = 0; i < 10; ++i) {
        port.feed(changingTelemetry(i * 3));
        QTest::qWait(UpdateCoalescer::kIntervalMs / 2);
    }
    QTest::qWait(kOnScreenMs);
    EXPECT_EQ(windowPixels(power), paintedAlone(power));
    ASSERT_GT(voltagePaints.count, 0);
    for (const QRect& area : voltagePaints.painted)
        EXPECT_TRUE(voltage.contentsRect().contains(area))
            << "its frame was painted again " << area.x() << "," << area.y() << " " << area.width() << "x"
            << area.height() << " in " << voltage.width() << "x" << voltage.height();
    EXPECT_EQ(groupPaints.count, 0);
    EXPECT_EQ(layouts.count + centralLayouts.count, 0);
}

TEST_F(LiveDisplay, messagesFasterThanTheRefreshPaintAValueOncePerRefresh) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    EventRecorder paints(&power, QEvent::Paint);
    for (int i = 0; i < 20; ++i)
        port.feed(changedTelemetry()); // within one turn of the event loop
    QTest::qWait(3 * UpdateCoalescer::kIntervalMs);
    EXPECT_EQ(paints.count, 1);
}

TEST_F(LiveDisplay, screenReadersReadTheValueShownAsTheLabelsName) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    for (int i = 0; i < 3; ++i)
        port.feed(changedTelemetry());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&power);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("5%")) << "the newest, before any refresh";
}

TEST_F(LiveDisplay, aLargerFontGivesAValueTheRoomOfItsWidestText) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    const QSize before = power.size();
    QFont larger = power.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    power.setFont(larger);
    EXPECT_GT(power.width(), before.width());
    EXPECT_GT(power.height(), before.height());
    EXPECT_GE(power.contentsRect().width(),
              QFontMetrics(larger).horizontalAdvance(QStringLiteral("-000.00")));
}

TEST_F(LiveDisplay, repaintOfAnotherWidgetPaintsAtOnceWhileValuesFlow) {
    auto& button = control<QPushButton>("ReadConfigcb");
    EventRecorder paints(&button, QEvent::Paint);
    port.feed(changedTelemetry());
    main->repaint(); // just painted: a paced repaint would wait
    const int before = paints.count;
    button.repaint();
    EXPECT_EQ(paints.count, before + 1);
}

TEST_F(LiveDisplay, theScanMessageIsPaintedBeforeThePortsAreTried) {
    CommsLink& link = main->commsLink();
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    auto& message = control<QLabel>("ScanMsglb");
    EventRecorder paints(&message, QEvent::Paint);
    link.repaint();
    control<QPushButton>("RescanCOMportscb").click();
    EXPECT_GE(paints.count, 1);
}

} // namespace
