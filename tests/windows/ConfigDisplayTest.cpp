/*
 * Checks the configuration frames of the main window: where each value sits, how it is formatted
 * and how a click on it edits the record. A click opens an entry box with a prompt and a proposed
 * value; an accepted answer is stored, shown and marks the configuration as modified, which turns
 * the write button green and sets the status text. A refused answer changes none of these. The
 * tests queue the answer before the click and then compare the label, the record and the modified
 * mark. Labels exist once per motor, so several tests also check that the other motor is left
 * alone.
 */
#include "ConfigWindowTest.h"

#include <QGroupBox>

namespace {

using ConfigDisplay = ConfigWindowTest;

// Walks the table for both motors and finds each label by its name plus the motor index, so a
// label that is missing or has the wrong caption or parent is reported with its full name.
TEST_F(ConfigDisplay, everyValueSitsInItsCaptionedFrameForBothMotors) {
    const struct {
        const char* label;
        const char* caption;
        const char* frame;
    } layout[] = {
        {"Gaintb", "Gain", "GainSettingsfr"},
        {"IRatetb", "I Rate", "GainSettingsfr"},
        {"IAngletb", "I Angle", "GainSettingsfr"},
        {"PTermtb", "P", "GainSettingsfr"},
        {"DTermtb", "D", "GainSettingsfr"},
        {"Powertb", "Min", "MotorVoltsfr"},
        {"PowerErrortb", "Max @", "MotorVoltsfr"},
        {"PowerHitb", "Max", "MotorVoltsfr"},
        {"Freqtb", "PWM KHz", "MotorConfigfr"},
        {"Axistb", "Axis", "MotorConfigfr"},
        {"Polestb", "Poles", "MotorConfigfr"},
        {"Ratiotb", "Ratio", "MotorConfigfr"},
        {"RecoveryAngletb", "Recover", "MotorConfigfr"},
        {"FPTrimtb", "FP Trim", "MotorConfigfr"},
    };
    for (int m = 0; m < 2; ++m)
        for (const auto& [label, caption, frame] : layout) {
            SCOPED_TRACE(indexedName(label, m).toStdString());
            ClickLabel& v = value(label, m);
            EXPECT_EQ(captionOf(v), QString::fromLatin1(caption));
            EXPECT_TRUE(control<QWidget>(indexedName(frame, m).toLatin1().constData()).isAncestorOf(&v));
            // 1 - m is the other motor. This catches labels of one motor that were placed in the
            // other's configuration frame.
            EXPECT_FALSE(control<QWidget>(indexedName("MotorConfigfr", 1 - m).toLatin1().constData())
                             .isAncestorOf(&v));
            EXPECT_FALSE(v.toolTip().isEmpty());
        }
    EXPECT_EQ(value("Ratiotb", 0).toolTip(),
              QStringLiteral("The gearing ratio from motor to axis. For Direct-Drive, set as 1.0. "));
    EXPECT_EQ(value("FPTrimtb", 1).toolTip(),
              QStringLiteral("Trim for the motor drive immediately after power up in fixed-position mode ."));
    for (int m = 0; m < 2; ++m) {
        EXPECT_EQ(reverse(m).text(), QStringLiteral("Reverse"));
        EXPECT_EQ(reverse(m).toolTip(), QStringLiteral("Reverses the drive for the motor"));
        EXPECT_TRUE(
            control<QWidget>(indexedName("MotorTestfr", m).toLatin1().constData()).isAncestorOf(&reverse(m)));
    }
    // The debug identifier belongs to the module, not to a motor, so it has a single label without
    // an index.
    EXPECT_TRUE(control<QWidget>("DebugIDFr").isAncestorOf(&control<ClickLabel>("DebIDtb")));
    EXPECT_TRUE(control<ClickLabel>("DebIDtb").toolTip().isEmpty());
}

// Fields without a value must show as 0 rather than as blank text. The values here come from the
// start-up record, as no driver response has arrived.
TEST_F(ConfigDisplay, refreshBeforeAnyReadShowsStartUpValuesAndEmptyFieldsAsZero) {
    main->RefreshConfigDisplay();
    const std::pair<const char*, const char*> expected[] = {
        {"PTermtb", "100"}, {"IAngletb", "5.00"},     {"IRatetb", "20"},        {"DTermtb", "30"},
        {"Powertb", "4.0"}, {"PowerHitb", "4.0"},     {"PowerErrortb", "5.00"}, {"Freqtb", "8.0"},
        {"Gaintb", "0"},    {"RecoveryAngletb", "0"}, {"Polestb", "14"},        {"Ratiotb", "1:1"},
        {"FPTrimtb", "0"}};
    for (const auto& [label, text] : expected)
        for (int m = 0; m < 2; ++m)
            EXPECT_EQ(shown(label, m), QString::fromLatin1(text)) << label << m;
    // The axis is checked apart from the table because it is the one value that differs between
    // the motors at start-up.
    EXPECT_EQ(shown("Axistb", 0), QStringLiteral("Tilt"));
    EXPECT_EQ(shown("Axistb", 1), QStringLiteral("Roll"));
    EXPECT_EQ(control<ClickLabel>("DebIDtb").text(), QStringLiteral("0"));
    EXPECT_EQ(control<ClickLabel>("TestPtb").text(), QStringLiteral("30%"));
}

// Each row gives an answer and what the label shows afterwards. Where stored is false the answer
// lies outside the range, and the label shows the start-up value: 33 for the frequency leaves 8.0.
// Rows at and just beyond a limit pin the range, such as 64 and 65 poles.
TEST_F(ConfigDisplay, eachValueIsEnteredWithinItsRange) {
    const struct {
        const char* label;
        const char* prompt;
        const char* answer;
        const char* shows;
        bool stored;
    } cases[] = {
        {"Freqtb", "Enter new PWM frequency (KHz)", "20", "20.0", true},
        {"Freqtb", "Enter new PWM frequency (KHz)", "1", "1.0", true},
        {"Freqtb", "Enter new PWM frequency (KHz)", "32", "32.0", true},
        {"Freqtb", "Enter new PWM frequency (KHz)", "33", "8.0", false},
        {"Freqtb", "Enter new PWM frequency (KHz)", "0.99", "8.0", false},
        {"Axistb", "Enter new Navrix axis ( 0=Tilt, 1=Roll, 2=Pan, 3=Off )", "3", "Off", true},
        {"Axistb", "Enter new Navrix axis ( 0=Tilt, 1=Roll, 2=Pan, 3=Off )", "2", "Pan", true},
        {"Axistb", "Enter new Navrix axis ( 0=Tilt, 1=Roll, 2=Pan, 3=Off )", "4", "Tilt", false},
        {"Polestb", "Enter number of poles for the motor", "64", "64", true},
        {"Polestb", "Enter number of poles for the motor", "65", "14", false},
        {"Polestb", "Enter number of poles for the motor", "", "14", true},
        {"Ratiotb", "Enter new drive ratio (eg 3 for 3:1) ", "3:1", "3.0:1", true},
        {"Ratiotb", "Enter new drive ratio (eg 3 for 3:1) ", "abc", "1:1", false},
        {"Ratiotb", "Enter new drive ratio (eg 3 for 3:1) ", "0.5", "0.5:1", true},
        {"Ratiotb", "Enter new drive ratio (eg 3 for 3:1) ", "200", "200.0:1", true},
        {"Ratiotb", "Enter new drive ratio (eg 3 for 3:1) ", "0.49", "1:1", false},
        {"RecoveryAngletb", "Enter new recovery angle (0..179) (0 = Disable recovery mode)", "abc", "0",
         true},
        {"RecoveryAngletb", "Enter new recovery angle (0..179) (0 = Disable recovery mode)", "179", "179",
         true},
        {"RecoveryAngletb", "Enter new recovery angle (0..179) (0 = Disable recovery mode)", "180", "0",
         false},
        {"FPTrimtb", "Enter new power-up fixed position motor drive trim (0..360)", "359", "359", true},
        {"FPTrimtb", "Enter new power-up fixed position motor drive trim (0..360)", "360", "0", false},
        {"Gaintb", "Enter new Gain % 0..12,700", "-12700", "-12700", true},
        {"Gaintb", "Enter new Gain % 0..12,700", "12700", "12700", true},
        {"Gaintb", "Enter new Gain % 0..12,700", "12701", "0", false},
        {"IRatetb", "Enter new I ramp rate", "255", "255", true},
        {"IRatetb", "Enter new I ramp rate", "-1", "20", false},
        {"IAngletb", "Enter new angle where I starts ramping to zero (0..16 degrees)", "2.5", "2.50", true},
        {"IAngletb", "Enter new angle where I starts ramping to zero (0..16 degrees)", "16", "16.00", true},
        {"IAngletb", "Enter new angle where I starts ramping to zero (0..16 degrees)", "16.01", "5.00",
         false},
        {"PTermtb", "Enter new P term % -2000..2000", "-2550", "-2550", true},
        {"PTermtb", "Enter new P term % -2000..2000", "2551", "100", false},
        {"DTermtb", "Enter new D term % -2000..2000", "2550", "2550", true},
        {"DTermtb", "Enter new D term % -2000..2000", "-2551", "30", false},
        {"Powertb", "Enter new static power %", "100", "100.0", true},
        {"Powertb", "Enter new static power %", "100.5", "4.0", false},
        {"PowerHitb", "Enter new dynamic power %", "0", "0.0", true},
        {"PowerHitb", "Enter new dynamic power %", "-0.1", "4.0", false},
        {"PowerErrortb", "Enter new angle error for max power (0 to 16 degrees)", "16", "16.00", true},
        {"PowerErrortb", "Enter new angle error for max power (0 to 16 degrees)", "16.5", "5.00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " answered \"" + c.answer + "\"");
        // Every row starts from the start-up values with the mark and the status cleared.
        // Otherwise an accepted row would leave its value, green button and status text behind for
        // the next one.
        main->configPanel().setStartupValues();
        main->SetDataModified(false);
        control<QLabel>("MemReqtb").clear();
        platform.clearShown();
        platform.answerInput(QString::fromLatin1(c.answer));
        click(c.label, 0);

        ASSERT_EQ(platform.shown().size(), 1u);
        // The count is asserted before the first element is used, since indexing an empty list
        // would be undefined behaviour.
        EXPECT_EQ(platform.shown()[0].title, QStringLiteral("Brushless Motor Drive Parameter Entry"));
        EXPECT_EQ(platform.shown()[0].text, QString::fromLatin1(c.prompt));
        EXPECT_EQ(shown(c.label, 0), QString::fromLatin1(c.shows));
        EXPECT_EQ(main->GetDataModified(), c.stored);
        EXPECT_EQ(writeColour(), c.stored ? Colours::kGreen : Colours::kLightGrey);
        EXPECT_EQ(status(), c.stored ? QStringLiteral("Write to Apply") : QString());
    }
}

TEST_F(ConfigDisplay, entryProposesTheCurrentValueAndChangesOnlyTheClickedMotor) {
    // The record holds the frequency in Hz. 20997 is 20.997 KHz: the label drops the fraction and
    // shows 20.0, while the entry box rounds to two decimals and proposes 21.00.
    record().motor[1].Freq = 20997;
    main->RefreshConfigDisplay();
    EXPECT_EQ(shown("Freqtb", 1), QStringLiteral("20.0"));

    // An empty answer stands for Cancel, so the rounded proposal replaces the exact 20997 and the
    // configuration counts as modified.
    platform.answerInput(QString());
    click("Freqtb", 1);
    EXPECT_EQ(platform.shown().back().proposed, QStringLiteral("21.00"));
    EXPECT_EQ(shown("Freqtb", 1), QStringLiteral("21.0")) << "Cancel stores the proposed value, rounded";
    EXPECT_EQ(shown("Freqtb", 0), QStringLiteral("8.0"));
    EXPECT_TRUE(main->GetDataModified());
}

// The axis is also the address used over a Navrix link, so changing it needs a confirmation there.
// After No, neither the record nor the label may be touched.
TEST_F(ConfigDisplay, axisWarningOnANavrixLinkAnsweredNoLeavesAxisAndDisplay) {
    main->RefreshConfigDisplay();
    telemetryArrives(true);
    // The record is changed behind the display's back: the label still says Tilt while the record
    // says 2, Pan. If the label changed after No, a refresh must have run.
    record().motor[0].Axis = 2; // not yet shown: a refresh would show it
    platform.answerBox(MsgResult::No);
    click("Axistb", 0);

    expectSingleBox(
        QStringLiteral("Changing QMT Axis"),
        QStringLiteral(
            "If the axis is changed and written to the module, the QMT will stop responding as it's "
            "current axis. If it is set to the same value as another QMT axis, you will have to "
            "connect directly to the QMT to be able to change it again. Proceed anyway ?."),
        MsgIcon::Exclamation, MsgButtons::YesNo);
    EXPECT_EQ(platform.shown().size(), 1u) << "no entry box after No";
    EXPECT_EQ(shown("Axistb", 0), QStringLiteral("Tilt"));
    EXPECT_EQ(*record().motor[0].Axis, 2);
    EXPECT_FALSE(main->GetDataModified());

    // The question comes before the entry box, so the Yes is used first and the 1, Roll, second.
    platform.answerBox(MsgResult::Yes);
    platform.answerInput(QStringLiteral("1"));
    click("Axistb", 0);
    EXPECT_EQ(shown("Axistb", 0), QStringLiteral("Roll"));
    EXPECT_TRUE(main->GetDataModified());
}

// No box answer is queued, because a direct link reaches the module whatever its axis is. Motor 2
// starts on Roll, so Tilt shows that the entry took effect.
TEST_F(ConfigDisplay, directLinkAxisEntryAsksNoQuestion) {
    platform.answerInput(QStringLiteral("0"));
    click("Axistb", 1);
    EXPECT_TRUE(platform.boxes().empty());
    EXPECT_EQ(shown("Axistb", 1), QStringLiteral("Tilt"));
}

// A real click is needed, since the modified mark should follow from the user's action. The second
// motor is used so that a mix-up of the indexes would show on the first.
TEST_F(ConfigDisplay, reverseClickTogglesAndMarksModified) {
    reverse(1).click();
    EXPECT_TRUE(reverse(1).isChecked());
    EXPECT_FALSE(reverse(0).isChecked());
    EXPECT_TRUE(main->GetDataModified());
    EXPECT_EQ(status(), QStringLiteral("Write to Apply"));
}

TEST_F(ConfigDisplay, debugIdentifierIsEnteredForTheModule) {
    // The frame must be visible and laid out before the click, because the simulated mouse press
    // aims at the middle of the label and needs its final position and size.
    main->show();
    control<QGroupBox>("DebugIDFr").setVisible(true);
    QApplication::processEvents(); // lays the frame out
    platform.answerInput(QStringLiteral("6.5"));
    click(control<ClickLabel>("DebIDtb"));
    EXPECT_EQ(platform.shown().back().text, QStringLiteral("Enter new debug ID"));
    // The identifier is a whole number: 6.5 is stored and shown as 6.
    EXPECT_EQ(control<ClickLabel>("DebIDtb").text(), QStringLiteral("6"));
    EXPECT_EQ(record().DebugID, 6);
    EXPECT_TRUE(main->GetDataModified());

    // The mark left by the first entry is cleared, so that the refused 256 can be seen to leave
    // both the value 6 and the mark alone.
    main->SetDataModified(false);
    platform.answerInput(QStringLiteral("256"));
    click(control<ClickLabel>("DebIDtb"));
    EXPECT_EQ(record().DebugID, 6);
    EXPECT_FALSE(main->GetDataModified());
}

TEST_F(ConfigDisplay, gainAccessorsStoreAndShowAndOnlyPMarksModified) {
    // PutI is checked before PutP because PutP sets the modified mark, which would hide a mark set
    // by PutI.
    main->PutI(40.0f, 1);
    EXPECT_EQ(shown("IRatetb", 1), QStringLiteral("40"));
    EXPECT_FALSE(main->GetDataModified());
    main->PutP(175.0f, 1);
    EXPECT_EQ(shown("PTermtb", 1), QStringLiteral("175"));
    EXPECT_TRUE(main->GetDataModified());
    EXPECT_EQ(main->GetP(1), 175.0f);
    // Motor 1 still has its start-up P of 100, so the value written for motor 2 went to that motor
    // alone.
    EXPECT_EQ(main->GetP(0), 100.0f);
    EXPECT_EQ(main->GetG(0), 0.0f) << "an empty gain reads as 0";
    main->PutG(250.0f, 0);
    EXPECT_EQ(main->GetG(0), 250.0f);
    EXPECT_EQ(shown("Gaintb", 0), QStringLiteral("250"));
}

} // namespace
