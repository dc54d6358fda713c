/*
 * Checks how the debug window shows the seven-byte debug section of direct telemetry. The first
 * byte is an identifier that selects titles and number formats; the rest are three 16-bit words,
 * low byte first. Titles and identifier are rewritten only when the identifier changes, the values
 * with each message. A hidden window takes no data, and closing it destroys it, so the next access
 * starts from the designed state.
 */
#include "LiveFrames.h"
#include "WindowTest.h"
#include "logging/DebugDisp.h"

#include <QGroupBox>
#include <QPointer>

namespace {

class DebugDisplay : public WindowTest {
protected:
    DebugDisp& debug() { return main->debugDisp(); }
    QString title(int k) { return debug().Titlefr[static_cast<std::size_t>(k)]->title(); }
    QString value(int k) { return debug().Debugtb[static_cast<std::size_t>(k)]->text(); }
    QString id() { return debug().DebugIDtb->text(); }
    // Opens the window by a shift-click on the voltage, then releases shift so that later clicks
    // are plain ones.
    void showDebug() {
        platform.setShiftHeld(true);
        clickWidget(control<QWidget>("Voltagetb"));
        platform.setShiftHeld(false);
    }
    void feedDebug(std::array<int, 7> section) {
        DirectFields fields;
        fields.debug = section;
        port.feed(directTelemetry(fields));
    }
    void expectDesigned() {
        // No identifier byte can equal -1, so the first data counts as a change even when its
        // identifier is 0.
        EXPECT_EQ(debug().LastDebugID(), -1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(title(k), QStringLiteral("Debug %1").arg(k + 1));
            EXPECT_EQ(value(k), QString());
        }
        EXPECT_EQ(debug().Titlefr[3]->title(), QStringLiteral("ID"));
        EXPECT_EQ(id(), QString());
    }
};

TEST_F(DebugDisplay, hiddenAtStartAndNotFedWhileHidden) {
    EXPECT_EQ(debug().windowTitle(), QStringLiteral("Debug Information"));
    port.feed(directTelemetry());
    EXPECT_FALSE(debug().isVisible());
    EXPECT_FALSE(debug().GetLogDebugData());
    expectDesigned();
    EXPECT_EQ(debug().GetDebugTitles(), QStringLiteral("Debug 1,Debug 2,Debug 3"));
}

TEST_F(DebugDisplay, firstDataAfterShowingSetsTitlesEvenForIdentifierZero) {
    showDebug();
    EXPECT_TRUE(debug().GetLogDebugData());
    // The words are 0x1A2B, 0 and 0x0080; the third counts in 1/128, so 128 gives 1.0. The new
    // titles "Debug1" and "Debug2" differ from the designed ones by the missing space.
    feedDebug({0, 0x2B, 0x1A, 0x00, 0x00, 0x80, 0x00});
    EXPECT_EQ(debug().GetDebugTitles(), QStringLiteral("Debug1,Debug2,Gimbal Tilt"));
    EXPECT_EQ(id(), QStringLiteral("0"));
    EXPECT_EQ(debug().LastDebugID(), 0);
    EXPECT_EQ(value(0), QStringLiteral("$1A2B"));
    EXPECT_EQ(value(1), QStringLiteral("$0000"));
    EXPECT_EQ(value(2), QStringLiteral("1.0"));
    EXPECT_EQ(debug().GetDebugStrToLog(), QStringLiteral("$1A2B,$0000,1.0"));
}

TEST_F(DebugDisplay, aRepeatedIdentifierRewritesOnlyTheValues) {
    showDebug();
    // Identifier 3 shows plain signed numbers: 0xFFFF is -1, 0x0010 is 16 and 0x8000 is -32768.
    feedDebug({3, 0xFF, 0xFF, 0x10, 0x00, 0x00, 0x80});
    EXPECT_EQ(debug().GetDebugTitles(), QStringLiteral("Ext Tilt Gain,Ext Roll Gain,Ext Pan Gain"));
    EXPECT_EQ(debug().GetDebugStrToLog(), QStringLiteral("-1,16,-32768"));
    // Marks that only a change of identifier overwrites.
    debug().Titlefr[0]->setTitle(QStringLiteral("mark"));
    debug().DebugIDtb->setText(QStringLiteral("mark"));
    feedDebug({3, 0x02, 0x00, 0x00, 0x00, 0xFE, 0xFF});
    EXPECT_EQ(title(0), QStringLiteral("mark"));
    EXPECT_EQ(id(), QStringLiteral("mark"));
    EXPECT_EQ(debug().GetDebugStrToLog(), QStringLiteral("2,0,-2"));

    // Identifier 130 counts in 1/64: 64, -64 and 32 give 1.00, -1.00 and 0.50. Identifier 5 below
    // has the same titles but shows hexadecimal.
    feedDebug({130, 0x40, 0x00, 0xC0, 0xFF, 0x20, 0x00});
    EXPECT_EQ(debug().GetDebugTitles(), QStringLiteral("Debug1,Debug2,Debug3"));
    EXPECT_EQ(id(), QStringLiteral("130"));
    EXPECT_EQ(debug().GetDebugStrToLog(), QStringLiteral("1.00,-1.00,0.50"));
    feedDebug({5, 0x2B, 0x1A, 0x0A, 0x00, 0xFF, 0xFF});
    EXPECT_EQ(debug().GetDebugTitles(), QStringLiteral("Debug1,Debug2,Debug3"));
    EXPECT_EQ(id(), QStringLiteral("5"));
    EXPECT_EQ(debug().GetDebugStrToLog(), QStringLiteral("$1A2B,$000A,$FFFF"));
}

TEST_F(DebugDisplay, relayedTelemetryLeavesTheWindowAlone) {
    showDebug();
    // The first two words count in 1/256, the third in 1/128: 256 is 100%, 128 is 50% and -256 is
    // -2.0.
    feedDebug({4, 0x00, 0x01, 0x80, 0x00, 0x00, 0xFF});
    port.feed(relayedTelemetry(0, 0x10));
    EXPECT_EQ(debug().GetDebugStrToLog(), QStringLiteral("100%,50%,-2.0"));
    EXPECT_EQ(id(), QStringLiteral("4"));
}

TEST_F(DebugDisplay, closeBoxDiscardsTheWindowAndTheNextUseLoadsItAfresh) {
    showDebug();
    feedDebug({2, 0x00, 0x01, 0xC0, 0xFF, 0x06, 0x00});
    EXPECT_EQ(title(1), QStringLiteral("Motor 1 Angle"));
    QPointer<DebugDisp> first = &debug();
    debug().close();
    // The deletion is deferred, and the test runs no event loop that would carry it out, so the
    // event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the close box discards it";

    port.feed(directTelemetry()); // nothing to feed while it is gone
    EXPECT_FALSE(debug().isVisible());
    expectDesigned();
    showDebug();
    // The identifier is the same as before closing, so the titles return only because the new
    // window has forgotten it. The last word, 6 / 128 = 0.047, shows as 0.0.
    feedDebug({2, 0x00, 0x01, 0xC0, 0xFF, 0x06, 0x00});
    EXPECT_EQ(title(1), QStringLiteral("Motor 1 Angle")) << "the first data sets the titles again";
    EXPECT_EQ(debug().GetDebugStrToLog(), QStringLiteral("2.0,-0.5,0.0"));
}

} // namespace
