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

// Waits until the window's pixels where a widget lies differ from what they were.
bool windowPixelsChange(QWidget& widget, const QImage& before) {
    return QTest::qWaitFor([&] { return windowPixels(widget) != before; }, 2000);
}

// The widget painted on its own by a painter: what the window must show of it.
QImage paintedAlone(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(LiveDisplay, aNewValueReachesTheWindowSoonWithoutAPaintEvent) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    EventCounter paints(&power, QEvent::Paint);
    EventCounter windowPaints(main.get(), QEvent::Paint);
    const QImage before = windowPixels(power);
    for (int i = 0; i < 5; ++i)
        port.feed(changedTelemetry());
    EXPECT_EQ(power.text(), QStringLiteral("6%")) << "the text is current at once";
    ASSERT_TRUE(windowPixelsChange(power, before)) << "the new value never reached the window";
    QTest::qWait(3 * DisplayRefresh::kIntervalMs);
    EXPECT_EQ(paints.count + windowPaints.count, 0) << "written straight into the window's picture";
    EXPECT_EQ(windowPixels(power), paintedAlone(power)) << "the last of the messages is shown";
}

TEST_F(LiveDisplay, aChangingValueRepaintsNeitherItsFrameNorTheWindowsLayout) {
    EventCounter framePaints(&control<QGroupBox>("MotorValuesfr_0"), QEvent::Paint);
    EventCounter layouts(main.get(), QEvent::LayoutRequest);
    EventCounter centralLayouts(main->centralWidget(), QEvent::LayoutRequest);
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    const QImage before = windowPixels(power);
    for (int i = 0; i < 10; ++i) {
        port.feed(changedTelemetry());
        QTest::qWait(DisplayRefresh::kIntervalMs / 2);
    }
    ASSERT_TRUE(windowPixelsChange(power, before));
    EXPECT_EQ(framePaints.count, 0);
    EXPECT_EQ(layouts.count + centralLayouts.count, 0);
}

TEST_F(LiveDisplay, eachValueReachesTheWindowsPixelsAsAPainterWouldPaintIt) {
    int n = 0;
    for (const char* name : {"AxisPowertb_0", "AxisRatetb_1", "AxisPtb_0", "Voltagetb"}) {
        SCOPED_TRACE(name);
        auto& label = control<LiveValueLabel>(name);
        const QImage before = windowPixels(label);
        port.feed(changingTelemetry(40 * ++n)); // the voltage moves by 0.4 V
        ASSERT_TRUE(windowPixelsChange(label, before));
        EXPECT_EQ(windowPixels(label), paintedAlone(label));
    }
}

// Pixels of a colour in a picture.
int countOf(const QImage& picture, QColor colour) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

TEST_F(LiveDisplay, aValueUnderAnotherWidgetIsLeftToTheToolkitAndTheWidgetOverItStaysOnTop) {
    auto& power = control<LiveValueLabel>("AxisPowertb_0");
    // Red text without a background of its own, lying over the value.
    QLabel cover(QStringLiteral("88"), power.parentWidget());
    cover.setStyleSheet(QStringLiteral("color: #ff0000"));
    cover.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cover.setGeometry(power.geometry().adjusted(2, 0, 0, 0));
    cover.show();
    QTest::qWait(3 * DisplayRefresh::kIntervalMs);
    ASSERT_GT(countOf(windowPixels(cover), Qt::red), 0);
    EventCounter paints(&power, QEvent::Paint);
    port.feed(changedTelemetry());
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 2000)) << "repainted by the toolkit";
    QTest::qWait(DisplayRefresh::kIntervalMs);
    EXPECT_GT(countOf(windowPixels(cover), Qt::red), 0) << "the widget over the value is still on top";
}

// A widget whose first paint asks for a repaint of another widget, as a style's animation may.
class RepaintingAnother : public QWidget {
public:
    RepaintingAnother(QWidget* other, QWidget* parent) : QWidget(parent), m_other(other) {}
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        if (++paints == 1)
            m_other->update();
    }

private:
    QWidget* m_other;
};

TEST_F(LiveDisplay, aRepaintAskedForWhileTheWindowPaintsIsNotLost) {
    QWidget other(main->centralWidget());
    other.setGeometry(30, 0, 20, 20);
    other.show();
    RepaintingAnother widget(&other, main->centralWidget());
    widget.setGeometry(0, 0, 20, 20);
    QTest::qWait(3 * DisplayRefresh::kIntervalMs);
    main->repaint(); // just painted: the widget's first paint waits for the window's next refresh
    EventCounter otherPaints(&other, QEvent::Paint);
    widget.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget.paints > 0; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return otherPaints.count > 0; }, 2000))
        << "the other widget's repaint was dropped";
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
