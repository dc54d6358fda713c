#pragma once

#include "Frames.h"
#include "LiveFrames.h"
#include "WindowTest.h"
#include "config/ConfigPanel.h"
#include "platform/Colours.h"
#include "platform/Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

/// The window set with helpers for the configuration frames and the driver's memory responses.
class ConfigWindowTest : public WindowTest {
protected:
    // The working windows are up, as after the first telemetry: the wait window no longer sends.
    void SetUp() override {
        WindowTest::SetUp();
        main->SetDisplayVisible();
    }

    ClickLabel& value(const char* label, int motor) const {
        return control<ClickLabel>(indexedName(label, motor).toLatin1().constData());
    }
    QString shown(const char* label, int motor) const { return value(label, motor).text(); }
    void click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }
    void click(const char* label, int motor) { click(value(label, motor)); }
    QCheckBox& reverse(int motor) const {
        return control<QCheckBox>(indexedName("Reversecb", motor).toLatin1().constData());
    }
    /// Exactly one message box was shown, with this title, text, icon and buttons.
    void expectSingleBox(const QString& title, const QString& text, MsgIcon icon = MsgIcon::Critical,
                         MsgButtons buttons = MsgButtons::Ok) {
        const auto boxes = platform.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, title);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].icon, icon);
        EXPECT_EQ(boxes[0].buttons, buttons);
    }
    QString status() const { return control<QLabel>("MemReqtb").text(); }
    QColor writeColour() const { return Colours::backColour(&control<QPushButton>("WriteConfigcb")); }
    MemoryImage& image() { return main->state().image; }
    ConfigRecord& record() { return main->state().record; }

    /// The link kind follows the telemetry that arrives: relayed telemetry makes it the Navrix link.
    /// The read request that telemetry causes is taken off the wire.
    void telemetryArrives(bool viaNavrix) {
        port.feed(viaNavrix ? relayedTelemetry(0, 0) : directTelemetry());
        port.takeWritten();
    }

    /// A driver's memory: motor 1 on Tilt, motor 2 on Roll reversed; 10 kHz, P 150 and 125, 14 poles.
    static std::array<int, 60> driverMemory() {
        const int block[30] = {0, 0, 0xA0, 0x0F, 0x80, 0x05, 0x00, 0x1E, 0xC0, 0x00, 48, 40, 0x26, 0x00, 64,
                               0, 0, 200,  14,   0x00, 0x01, 0x00, 0x40, 30,   45,   0,  0,  0,    0,    0};
        std::array<int, 60> memory{};
        for (int m = 0; m < 2; ++m)
            for (int k = 0; k < 30; ++k)
                memory[static_cast<std::size_t>(30 * m + k)] = block[k];
        memory[30 + 8] = 0xA0; // motor 2 P 125
        memory[30 + 16] = 129;
        return memory;
    }
};
