/*
 * Checks how the windows react when the serial link itself changes: the port is lost, comes back
 * or refuses bytes, telemetry stops, or the connection switches between the Navrix and a direct
 * driver. The tests feed frames or faults into a fake port, move a simulated clock and then look
 * at message boxes, sent bytes and widget colours. Boxes pile up in the scripted platform until
 * cleared, so a test that counts them has to clear those it has already dealt with.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "link/CommsLink.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "tuning/GraphWin.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kClosedText = QStringLiteral("Comms port 10 (%1) is closed. Please reselect comms port")
                                .arg(PortTable::defaultDevice(10));

// What the windows show of the link itself: a port that is closed, a device that comes back, telemetry
// that has stopped.
class LinkState : public WindowTest {
protected:
    CommsLink& link() { return main->commsLink(); }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    QWidget& widget(const char* name) { return control<QWidget>(name); }
    /// The adapter is pulled out and stays out; its loss box is answered and forgotten.
    void adapterGone() {
        // The answer must be waiting before the loss raises its box, and the port list must be
        // empty before it too, or the next attempt to reopen would find the device again.
        platform.answerBox(MsgResult::Ok);
        port.setExistingPorts({});
        port.loseDevice(QStringLiteral("Input/output error"));
        ASSERT_EQ(platform.boxes().size(), 1u);
        platform.clearShown();
    }
    // The size check is fatal because the lines after it index the first box. It ends only this
    // helper, though, and the calling test carries on.
    void expectClosedBox() {
        const auto boxes = platform.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
        EXPECT_EQ(boxes[0].text, kClosedText);
        EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    }
    // These two read the palette, which is what the user sees. Colours::backColour gives the
    // colour a lamp stands for, and the two differ while a value is stale.
    static QColor textShown(const QWidget& w) { return w.palette().color(QPalette::WindowText); }
    static QColor backShown(const QWidget& w) { return w.palette().color(QPalette::Window); }
};

TEST_F(LinkState, readWriteAndMotorTestsOnAClosedPortSayItIsClosedAndSendNothing) {
    port.feed(directTelemetry());
    port.feed(memoryResponse());
    adapterGone();
    port.takeWritten();
    // The boxes are cleared at the start of each turn, so the single box expected after a click
    // belongs to that button. The last one is left in place and is the one counted after the clock
    // has moved.
    for (const char* name : {"ReadConfigcb", "WriteConfigcb", "Testcb_0", "TestOffcb_1", "TestDrivecb_0"}) {
        SCOPED_TRACE(name);
        platform.clearShown();
        platform.answerBox(MsgResult::Ok);
        button(name).click();
        expectClosedBox();
    }
    clock.advance(1500); // no timeout to wait for, and the port tried again quietly
    EXPECT_EQ(platform.boxes().size(), 1u);
    EXPECT_EQ(labelText("MemReqtb"), QStringLiteral("OK")) << "neither \"Reading ...\" nor \" Timed out\"";
    EXPECT_EQ(Colours::backColour(&button("Testcb_0")), Colours::kLightGrey) << "a test was switched on";
    EXPECT_EQ(Colours::backColour(&button("TestOffcb_1")), Colours::kLightGrey);
    EXPECT_TRUE(port.written().isEmpty());
}

TEST_F(LinkState, aTestLeftOnWhenThePortWentCanStillBeSwitchedOff) {
    port.feed(directTelemetry());
    button("Testcb_0").click();
    adapterGone();
    platform.answerBox(MsgResult::Ok);
    // The click on the closed port still raises the box, but the lamp must go out all the same;
    // otherwise the test would appear to be on for as long as the port is away.
    button("Testcb_0").click();
    expectClosedBox();
    EXPECT_EQ(Colours::backColour(&button("Testcb_0")), Colours::kLightGrey);
}

TEST_F(LinkState, anAdapterPluggedBackInIsOpenedAtTheNextSecondWithoutABox) {
    platform.answerBox(MsgResult::Ok);
    port.loseDevice(QStringLiteral("Input/output error")); // the fake's device is back at the next open
    ASSERT_FALSE(link().PortReady());
    // Reopening is tried once a second, so the port is still closed at 999 ms and open at 1000 ms.
    clock.advance(999);
    EXPECT_FALSE(link().PortReady());
    clock.advance(1);
    EXPECT_TRUE(link().PortReady());
    EXPECT_EQ(port.openedPort(), 10);
    EXPECT_EQ(platform.boxes().size(), 1u) << "only the loss";
}

TEST_F(LinkState, aDeviceThatOpensButRefusesBytesIsReportedOnceAndNotAtEachReopen) {
    port.failWrites(QStringLiteral("Input/output error"));
    platform.answerBox(MsgResult::Ok);
    // Each reopen succeeds and the next write fails again, so five seconds hold several failures.
    // Only the first may raise a box, while the open count shows that the attempts go on.
    clock.advance(5000); // the wait window offers every second; the port is reopened after each failure
    ASSERT_EQ(platform.boxes().size(), 1u);
    EXPECT_TRUE(platform.boxes()[0].text.startsWith(QStringLiteral("Error writing to comms port: ")));
    EXPECT_GT(port.openCount(), 2) << "the port was not tried again";
}

TEST_F(LinkState, aPortOpenedOnTheNavrixLinkSelectsTheSelectedAxisAgainWithoutAskingOrReading) {
    const struct Case {
        bool navrix;
        const char* sent;
    } cases[] = {{true, "5a038588"}, {false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.navrix ? "Navrix" : "direct");
        // Each case starts with new windows, so that the link type and selected axis of the case
        // before do not carry over. Port 10 has to exist before they are created.
        main.reset();
        port.setExistingPorts({10});
        createWindows();
        port.feed(c.navrix ? relayedTelemetry(0, 0x70) : directTelemetry());
        if (c.navrix)
            button("QMTAxisSelcb_2").click(); // Pan
        main->SetDataModified(true);          // no "Data Modified" question comes
        platform.answerBox(MsgResult::Ok);
        port.loseDevice(QStringLiteral("Input/output error"));
        // Drops everything sent before the reopen, so the comparison below sees only what opening
        // the port sends. Radio button 9 is port 10, as indexes count from 0.
        port.takeWritten();
        control<QRadioButton>("CommsPortob_9").click();
        ASSERT_TRUE(link().PortReady());
        EXPECT_EQ(port.takeWritten().toHex(), QByteArray(c.sent));
        platform.clearShown();
    }
}

TEST_F(LinkState, aSecondWithoutTelemetryGreysValuesLampsAndAxisUntilTheNextTelemetry) {
    port.feed(relayedTelemetry(2, 0x70)); // Pan, every axis's HSL input valid
    const char* names[] = {"AxisRatetb_0",     "Voltagetb", "ExtGaintb_0",  "QMTAxisSelcb_2",
                           "QMTHSLValidInd_0", "HSLValid",  "TestDrivecb_0"};
    const QColor freshText = textShown(widget("AxisRatetb_0"));
    const QString rate = labelText("AxisRatetb_0");
    clock.advance(999);
    for (const char* name : names)
        EXPECT_FALSE(Colours::isStale(&widget(name))) << name;

    // 999 + 251 makes 1250 ms since the telemetry, past the one second after which values go
    // stale.
    clock.advance(251);
    for (const char* name : names)
        EXPECT_TRUE(Colours::isStale(&widget(name))) << name;
    EXPECT_EQ(textShown(widget("AxisRatetb_0")), Colours::kStaleText);
    EXPECT_EQ(labelText("AxisRatetb_0"), rate) << "the last reading stays, greyed";
    // A stale lamp is painted grey but keeps its green as its described colour, so the meaning is
    // not lost while the display is greyed.
    for (const char* lamp : {"QMTAxisSelcb_2", "QMTHSLValidInd_0", "HSLValid"}) {
        EXPECT_EQ(backShown(widget(lamp)), Colours::kStaleBack) << lamp;
        EXPECT_EQ(Colours::backColour(&widget(lamp)), Colours::kGreen)
            << lamp << " keeps its described colour";
    }

    // 0x70 has three bits set, one for each axis, and 0x20 leaves only Roll's. Pan is still the
    // connected axis, so its own lamp turns green again while HSLValid, which follows the
    // connected axis, turns red.
    port.feed(relayedTelemetry(2, 0x20)); // only Roll's input valid now
    for (const char* name : names)
        EXPECT_FALSE(Colours::isStale(&widget(name))) << name;
    EXPECT_EQ(textShown(widget("AxisRatetb_0")), freshText);
    EXPECT_EQ(backShown(widget("QMTAxisSelcb_2")), Colours::kGreen);
    EXPECT_EQ(backShown(widget("QMTAxisSelcb_0")), Colours::kLightGrey);
    EXPECT_EQ(backShown(widget("QMTHSLValidInd_0")), Colours::kRed);
    EXPECT_EQ(backShown(widget("QMTHSLValidInd_1")), Colours::kGreen);
    EXPECT_EQ(backShown(widget("HSLValid")), Colours::kRed) << "Pan's input is no longer valid";
}

TEST_F(LinkState, valuesNeverShownDoNotGoStale) {
    // No telemetry has been fed, so three seconds without any must not grey values that were never
    // filled in.
    clock.advance(3000);
    EXPECT_FALSE(Colours::isStale(&widget("AxisRatetb_0")));
    EXPECT_FALSE(Colours::isStale(&widget("QMTHSLValidInd_0")));
}

TEST_F(LinkState, tuningWindowNamesTheAxisOnTheNavrixLinkAndTheMotorOnADirectOne) {
    GraphWin& graph = main->graphWin();
    const auto legends = [&] {
        return control<QLabel>("AxisRatelb").text() + QLatin1Char('|') +
               control<QLabel>("AxisAnglelb").text();
    };
    port.feed(relayedTelemetry(2, 0x70));
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Tuning Display - Pan, motor 1"));
    EXPECT_EQ(legends(), QStringLiteral("Pan Axis Rate|Pan Axis Error"));
    port.feed(relayedTelemetry(1, 0x70));
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Tuning Display - Roll, motor 1"));

    // The same windows now get direct telemetry, and the title must drop the axis name. Choosing a
    // motor also needs the configuration, and index 1 is shown to the user as Motor 2.
    port.feed(directTelemetry());
    port.feed(memoryResponse()); // gains loaded: a motor may be chosen
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Tuning Display - Motor 1"));
    control<QPushButton>("MotorSelcb_1").click();
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("Tuning Display - Motor 2"));
    EXPECT_EQ(legends(), QStringLiteral("Motor 2 Axis Rate|Motor 2 Axis Error"));
}

} // namespace
