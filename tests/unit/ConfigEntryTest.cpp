/*
 * Checks the link between a settings label and its MotorConfig field: the text displayed for a
 * value, the value proposed for editing and the storing of an entered one. Entries are looked up
 * by label, and a refused entry leaves the field as it was.
 */
#include "config/ConfigEntry.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The label must be a known one, because the lookup result is dereferenced at once.
QString shown(const char* label, const MotorConfig& motor) {
    return displayText(*configEntry(label), motor);
}

TEST(ConfigEntry, labelsShowTheirFieldsInTheirPatterns) {
    MotorConfig m;
    // 20997 Hz shows as 20.0, cut and not rounded to 21.0, while V1 4.25 further down is rounded,
    // to 4.3.
    m.Freq = 20997;
    m.Axis = 3;
    m.Ratio = 3;
    m.IA = 2.5;
    m.P = -2550;
    m.V1 = 4.25;
    m.PowerError = 15.9375;
    EXPECT_EQ(shown("Freqtb", m), QStringLiteral("20.0")) << "the integer part of the kHz";
    EXPECT_EQ(shown("Axistb", m), QStringLiteral("Off"));
    EXPECT_EQ(shown("Ratiotb", m), QStringLiteral("3.0:1"));
    EXPECT_EQ(shown("IAngletb", m), QStringLiteral("2.50"));
    EXPECT_EQ(shown("PTermtb", m), QStringLiteral("-2550"));
    EXPECT_EQ(shown("Powertb", m), QStringLiteral("4.3"));
    EXPECT_EQ(shown("PowerErrortb", m), QStringLiteral("15.94"));
    m.Ratio = 1;
    EXPECT_EQ(shown("Ratiotb", m), QStringLiteral("1:1"));
    m.Ratio = 199.80488f;
    EXPECT_EQ(shown("Ratiotb", m), QStringLiteral("199.8:1"));
    for (auto [axis, name] : {std::pair{0.0, "Tilt"}, {1.0, "Roll"}, {2.0, "Pan"}, {2.5, "Off"}}) {
        m.Axis = axis;
        EXPECT_EQ(shown("Axistb", m), QString::fromLatin1(name));
    }
}

TEST(ConfigEntry, emptyFieldsShowAsZeroInTheirPattern) {
    const MotorConfig empty;
    EXPECT_EQ(shown("Gaintb", empty), QStringLiteral("0"));
    EXPECT_EQ(shown("IAngletb", empty), QStringLiteral("0.00"));
    EXPECT_EQ(shown("Freqtb", empty), QStringLiteral("0.0"));
    EXPECT_EQ(shown("RecoveryAngletb", empty), QStringLiteral("0"));
    EXPECT_EQ(shown("Axistb", empty), QStringLiteral("Tilt"));
}

TEST(ConfigEntry, frequencyIsEnteredInKilohertzAndStoredInHertz) {
    const ConfigEntry& freq = *configEntry("Freqtb");
    MotorConfig m;
    m.Freq = 20997;
    EXPECT_FLOAT_EQ(proposedValue(freq, m), 20.997f);
    EXPECT_TRUE(storeEntered(freq, m, 20.0f));
    EXPECT_EQ(*m.Freq, 20000);
    EXPECT_FALSE(storeEntered(freq, m, 33.0f));
    EXPECT_EQ(*m.Freq, 20000);
}

TEST(ConfigEntry, debugIdentifierRoundsHalvesToEven) {
    std::int16_t id = 0;
    EXPECT_TRUE(DebugIdEntry::store(id, 2.5f));
    EXPECT_EQ(id, 2);
    EXPECT_TRUE(DebugIdEntry::store(id, 255.0f));
    EXPECT_EQ(id, 255);
    EXPECT_FALSE(DebugIdEntry::store(id, 255.5f));
    // The range is tested on the value as entered: -0.5 would round to 0 but is refused, and the
    // identifier stays 255.
    EXPECT_FALSE(DebugIdEntry::store(id, -0.5f));
    EXPECT_EQ(id, 255);
}

} // namespace
