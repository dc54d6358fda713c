/*
 * Plays a user at the tuning window's gain panel and checks the result in three places: the panel
 * itself, the configuration record behind the main window, and the bytes written to the port.
 * Choosing a motor copies its gains from the configuration into a working set, which steps,
 * entries and memory recalls then change. The working set goes back to the configuration on
 * "Update Config", or on a Yes when the motor is changed, and while live use is on it is also sent
 * on a timer. Time is simulated, so live frames appear only when a test advances the clock, and
 * dialogs take answers queued beforehand.
 */
#include "tuning/GainPanel.h"
#include "ConfigWindowTest.h"
#include "TestFiles.h"
#include "tuning/GraphWin.h"

#include <QAction>
#include <QTemporaryDir>
#include <functional>

namespace {

// Message type of the live-gain frame. On a direct link it is the frame's own type; on the Navrix
// link it is the inner type carried within a relayed frame.
constexpr int kLiveGains = 0x73;

// The tuning window's gain panel with a driver's configuration read: motor 1 has P 150, motor 2 P 125.
class GainPanelTest : public ConfigWindowTest {
protected:
    // The configuration arrives through the port as a driver's answer would. What the program has
    // written up to then is discarded, so a test sees only the bytes its own actions cause.
    void SetUp() override {
        ConfigWindowTest::SetUp();
        port.feed(memoryResponse(driverMemory()));
        port.takeWritten();
    }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    QPushButton& button(const char* name, int index) {
        return control<QPushButton>(indexedName(name, index).toLatin1().constData());
    }
    QColor colour(QWidget& widget) { return Colours::backColour(&widget); }
    QCheckBox& enab() { return control<QCheckBox>("Enablecb"); }
    QString gain(const char* name) { return control<ClickLabel>(name).text(); }
    void clickValue(const char* name) { click(control<ClickLabel>(name)); }
    GainPanel& panel() { return main->graphWin().gainPanel(); }
    // Drains the port as it reads: each call reports the live-gain frames since the last drain,
    // and frames of other types taken with them are lost. A test that needs both kinds has to take
    // the written bytes once and filter them itself.
    std::vector<QByteArray> liveGainsSent() { return framesOfType(port.takeWritten(), kLiveGains); }
    /// The bytes the main window's live-gain message carries for these values.
    QByteArray liveGainsFor(float P, float I, float IA, float D, float G, float V1, float V2, int motor) {
        port.takeWritten();
        main->SendPID(P, I, IA, D, G, V1, V2, motor);
        return port.takeWritten();
    }
};

TEST_F(GainPanelTest, beforeAMotorIsChosenNothingStepsAndLiveUseStaysOff) {
    button("PInccb", 0).click();
    click(enab());
    EXPECT_FALSE(enab().isChecked()) << "ticking Enab before a motor is chosen unticks it at once";
    clickValue("Ptb"); // no entry box: P needs a chosen motor
    const GainSet before = record().gains(0);
    button("SaveGaincb").click();
    EXPECT_EQ(record().gains(0).P, before.P) << "\"Update Config\" has no working set to write yet";
    EXPECT_EQ(record().gains(0).D, before.D);
    EXPECT_EQ(shown("PTermtb", 0), QStringLiteral("150"));
    // 200 ms is five sending periods of 40 ms, so silence here shows that live use is off and not
    // merely that no period has ended.
    clock.advance(200);
    EXPECT_TRUE(liveGainsSent().empty());
    EXPECT_TRUE(platform.shown().empty());
    EXPECT_EQ(colour(button("MotorSelcb", 0)), Colours::kLightGrey);
}

TEST_F(GainPanelTest, choosingAMotorLoadsItsGainsIntoThePanel) {
    // Control indexes count from 0, so index 1 is motor 2, whose P is 125.
    button("MotorSelcb", 1).click();
    EXPECT_EQ(gain("Ptb"), QStringLiteral("125%"));
    EXPECT_EQ(colour(button("MotorSelcb", 1)), Colours::kGreen);
    EXPECT_EQ(colour(button("MotorSelcb", 0)), Colours::kLightGrey);
    EXPECT_EQ(colour(button("SaveGaincb")), Colours::kLightGrey)
        << "the working copy equals the configuration";
    EXPECT_FALSE(main->graphWin().GetDataModified());
    EXPECT_EQ(main->graphWin().recorder().SelectedMotor, 1) << "the plot follows the chosen motor";
}

TEST_F(GainPanelTest, theFirstStepSwitchesLiveUseOnAndTheDriverGetsTheWorkingSetEvery40ms) {
    button("MotorSelcb", 0).click();
    // Both the gains and the expected frame are taken before the step. The index 1 button moves P
    // by 10 and the index 0 button by 1, so 150 becomes 160 while the other gains keep the
    // configuration's values.
    const GainSet config = record().gains(0);
    const QByteArray expected =
        liveGainsFor(config.P + 10, config.I, config.IA, config.D, config.G, config.V1, config.V2, 0);
    button("PInccb", 1).click();
    EXPECT_TRUE(enab().isChecked());
    EXPECT_EQ(colour(enab()), Colours::kGreen);
    EXPECT_EQ(gain("Ptb"), QStringLiteral("160%"));
    EXPECT_EQ(colour(button("SaveGaincb")), Colours::kGreen);
    EXPECT_TRUE(liveGainsSent().empty()) << "the step itself sends nothing";
    // 39 ms and then 1 ms pin the first frame to exactly 40 ms after the step. The 400 ms that
    // follow must bring ten more frames, each with the whole working set and not just the changed
    // P.
    clock.advance(39);
    EXPECT_TRUE(liveGainsSent().empty());
    clock.advance(1);
    EXPECT_EQ(port.takeWritten(), expected);
    clock.advance(400);
    const auto sent = liveGainsSent();
    ASSERT_EQ(sent.size(), 10u);
    for (const QByteArray& frame : sent)
        EXPECT_EQ(frame, expected);

    click(enab());
    EXPECT_EQ(colour(enab()), Colours::kLightGrey);
    clock.advance(200);
    EXPECT_TRUE(liveGainsSent().empty()) << "unticked, nothing more goes out";
}

TEST_F(GainPanelTest, anotherConnectedAxisSwitchesLiveUseOff) {
    button("MotorSelcb", 0).click();
    // The step turns live use on, so that there is something for the change of axis to switch off.
    button("DInccb", 0).click();
    port.feed(relayedTelemetry(1, 0)); // the Navrix now relays the Roll axis
    EXPECT_FALSE(enab().isChecked());
    EXPECT_EQ(colour(enab()), Colours::kLightGrey);
    clock.advance(200);
    EXPECT_TRUE(liveGainsSent().empty());
}

TEST_F(GainPanelTest, updateConfigWritesTheWorkingSetAndRevertTakesItBack) {
    button("MotorSelcb", 0).click();
    button("PInccb", 1).click();
    button("SaveGaincb").click();
    EXPECT_EQ(record().gains(0).P, 160.0f);
    EXPECT_EQ(shown("PTermtb", 0), QStringLiteral("160")) << "the main window shows the new P";
    EXPECT_EQ(colour(button("SaveGaincb")), Colours::kLightGrey);
    EXPECT_FALSE(main->graphWin().GetDataModified());

    // One small step down makes 159 against the saved 160. Revert returns to the configuration as
    // last updated, 160, and not to the 150 the driver first sent.
    button("PDeccb", 0).click();
    EXPECT_TRUE(main->graphWin().GetDataModified());
    button("Revertcb").click();
    EXPECT_EQ(gain("Ptb"), QStringLiteral("160%"));
    EXPECT_FALSE(main->graphWin().GetDataModified());
}

TEST_F(GainPanelTest, changingMotorWithModifiedGainsAsksAndNoKeepsThemOutOfTheConfiguration) {
    button("MotorSelcb", 0).click();
    button("PInccb", 1).click();
    // The answer is queued before the click, because the question is raised and answered while the
    // click is being handled.
    platform.answerBox(MsgResult::No);
    button("MotorSelcb", 1).click();
    expectSingleBox(QStringLiteral("Gain Modified"),
                    QStringLiteral("The Gain settings have been modified without saving to the main config "
                                   "window. Update them now ?"),
                    MsgIcon::Question, MsgButtons::YesNo);
    EXPECT_EQ(record().gains(0).P, 150.0f);
    EXPECT_EQ(gain("Ptb"), QStringLiteral("125%")) << "the new motor's gains are loaded";
}

TEST_F(GainPanelTest, changingMotorAndYesWritesTheGainsToTheMotorChosenSoFar) {
    button("MotorSelcb", 0).click();
    button("PInccb", 1).click();
    platform.answerBox(MsgResult::Yes);
    button("MotorSelcb", 1).click();
    // The save has to happen while motor 1 is still the target, before motor 2's gains are loaded.
    // Were the selection to move first, the 160 would land in motor 2, which the check on its 125
    // would catch.
    EXPECT_EQ(record().gains(0).P, 160.0f);
    EXPECT_EQ(record().gains(1).P, 125.0f);
    EXPECT_EQ(gain("Ptb"), QStringLiteral("125%"));
}

TEST_F(GainPanelTest, anEntryBoxProposesTheRoundedValueAndCancelTakesIt) {
    button("MotorSelcb", 0).click();
    // 2.4375 is shown with two decimals as 2.44, but the next box proposes it rounded to a whole
    // number, 2.0. Cancelling that box takes the proposal, so the gain becomes 2.00 and does not
    // stay at 2.4375.
    platform.answerInput(QStringLiteral("2.4375"));
    clickValue("IAtb");
    EXPECT_EQ(gain("IAtb"), QStringLiteral("2.44"));
    platform.answerInput(QString());
    clickValue("IAtb");
    const auto& box = platform.shown().back();
    EXPECT_EQ(box.kind, ScriptedPlatform::Kind::InputBox);
    EXPECT_EQ(box.title, QStringLiteral("Gain Tuning Data Entry"));
    EXPECT_EQ(box.text, QStringLiteral("Enter new I angle (0..15.9) "));
    EXPECT_EQ(box.proposed, QStringLiteral("2.0"));
    EXPECT_EQ(gain("IAtb"), QStringLiteral("2.00"));
    EXPECT_FALSE(enab().isChecked()) << "entries do not switch live use on";
}

TEST_F(GainPanelTest, aNegativeEnteredGStandsUntilAStepLimitsIt) {
    platform.answerInput(QStringLiteral("-100"));
    clickValue("Gtb"); // G may be entered before a motor is chosen
    EXPECT_EQ(gain("Gtb"), QStringLiteral("-100%"));
    platform.answerBox(MsgResult::No); // the entered G is not for the configuration
    button("MotorSelcb", 0).click();
    // Choosing the motor has loaded its own G over the entered one, so -100 is entered again
    // before the step.
    platform.answerInput(QStringLiteral("-100"));
    clickValue("Gtb");
    // The step is on I, yet it brings G from -100 to 0: stepping one gain also limits G, whereas
    // an entry is kept as typed.
    button("IInccb", 0).click();
    EXPECT_EQ(gain("Gtb"), QStringLiteral("0%"));
}

TEST_F(GainPanelTest, lockedVoltagesStepTogether) {
    button("MotorSelcb", 0).click();
    platform.answerInput(QStringLiteral("1"));
    clickValue("V1tb");
    platform.answerInput(QStringLiteral("3"));
    clickValue("V2tb");
    click(control<QCheckBox>("LockVcb"));
    // With the lock ticked both voltages move by the same amount and keep their distance of 2 V.
    // The index 1 button adds 1.0, taking 1 and 3 to 2.0 and 4.0; the index 0 button on V2 then
    // takes 0.1 off both.
    button("V1Inccb", 1).click();
    EXPECT_EQ(gain("V1tb"), QStringLiteral("2.0"));
    EXPECT_EQ(gain("V2tb"), QStringLiteral("4.0"));
    button("V2Deccb", 0).click();
    EXPECT_EQ(gain("V2tb"), QStringLiteral("3.9"));
    EXPECT_EQ(gain("V1tb"), QStringLiteral("1.9"));
}

TEST_F(GainPanelTest, theLinkDroppingWarnsOnlyWhenSomethingIsModified) {
    // With no motor chosen and nothing modified the first drop must stay silent, which also leaves
    // the second drop's warning as the single box expected below.
    main->graphWin().PutCommsJustWentBad();
    EXPECT_TRUE(platform.boxes().empty());
    button("MotorSelcb", 0).click();
    button("PInccb", 0).click();
    platform.answerBox(MsgResult::Ok);
    main->graphWin().PutCommsJustWentBad();
    expectSingleBox(
        QStringLiteral("QMT Disconnected"),
        QStringLiteral(
            "Warning : Modified gain settings were being used which have not been written to the module."));
}

TEST_F(GainPanelTest, memoriesLightWhenTheyHoldTheWorkingSet) {
    button("MotorSelcb", 0).click();
    button("MemStorecb", 0).click();
    button("MemStorecb", 2).click();
    EXPECT_EQ(colour(button("MemStorecb", 0)), Colours::kGreen);
    EXPECT_EQ(colour(button("MemReccb", 0)), Colours::kGreen);
    EXPECT_EQ(colour(button("MemReccb", 2)), Colours::kGreen) << "two memories with the working set";
    EXPECT_EQ(colour(button("MemStorecb", 1)), Colours::kLightGrey);
    EXPECT_EQ(colour(button("MemReccb", 1)), Colours::kLightGrey);

    // The lamps compare contents, not which memory was used last. P goes to 160 while memories 0
    // and 2 still hold 150, so both go dark; storing again puts 160 into memory 0 alone.
    button("PInccb", 1).click();
    EXPECT_EQ(colour(button("MemReccb", 0)), Colours::kLightGrey) << "the working set moved on";
    button("MemStorecb", 0).click();
    EXPECT_EQ(colour(button("MemReccb", 0)), Colours::kGreen);
    EXPECT_EQ(colour(button("MemReccb", 2)), Colours::kLightGrey);

    button("MemReccb", 2).click();
    EXPECT_EQ(gain("Ptb"), QStringLiteral("150%"));
    EXPECT_EQ(colour(button("MemReccb", 2)), Colours::kGreen);

    platform.setShiftHeld(true);
    // The configuration was never updated in this test and still has P 150. That equals the
    // working set just recalled from memory 2, so memory 0 lights again in place of its 160.
    button("MemStorecb", 0).click(); // the undo copy: the configuration's set
    platform.setShiftHeld(false);
    EXPECT_EQ(colour(button("MemReccb", 0)), Colours::kGreen);
}

// Every value a step button or an entry box reaches, from the configuration's values and from the
// start-up voltages of 4.0, counts as saved once "Update Config" has put it into the configuration.
TEST_F(GainPanelTest, everyStepAndEntryOfEveryGainUpdatedToTheConfigurationTurnsUpdateConfigGrey) {
    struct Start {
        const char* name;
        int voltageLow; ///< the raw voltage bytes of V1 and V2, 256 a volt
        int voltageHigh;
    };
    // -1 leaves the voltage bytes of the driver's memory as they are. The other start writes 0x00
    // and 0x04, which make the word 0x0400 or 1024, and 1024 / 256 is 4.0 V.
    const Start starts[] = {{"the driver's 5.5 and 30.0", -1, -1}, {"the start-up 4.0", 0x00, 0x04}};
    struct Gain {
        const char* name;
        const char* value;
        std::vector<const char*> entries;
    };
    // Fractions such as 0.3, 12.7 and 41.9 have no exact binary form, so these entries exercise
    // the comparison of the working set with its stored copy where rounding could make equal gains
    // look modified.
    const Gain gains[] = {
        {"P", "Ptb", {"151", "99.5"}},          {"I", "Itb", {"21", "0.3"}},
        {"IA", "IAtb", {"5.1", "0.3"}},         {"D", "Dtb", {"31", "12.7"}},
        {"G", "Gtb", {"101", "33.3"}},          {"V1", "V1tb", {"4.1", "3.9", "0.3"}},
        {"V2", "V2tb", {"4.1", "3.9", "41.9"}},
    };
    int rows = 0;
    for (const Start& start : starts) {
        std::array<int, 60> memory = driverMemory();
        if (start.voltageLow >= 0)
            for (const int at : {4, 6}) {
                // V1 occupies bytes 4 and 5 of the memory and V2 bytes 6 and 7, each with the low
                // byte first.
                memory[static_cast<std::size_t>(at)] = start.voltageLow;
                memory[static_cast<std::size_t>(at + 1)] = start.voltageHigh;
            }
        for (const Gain& gain : gains) {
            // Steps and entries are gathered as closures so that one loop can put them all through
            // the same check. Four come from the step buttons, Inc and Dec in two sizes, and the
            // rest from the gain's entries.
            std::vector<std::function<void()>> changes;
            for (const char* direction : {"Inc", "Dec"})
                for (const int size : {0, 1})
                    changes.push_back([this, gain, direction, size] {
                        button((std::string(gain.name) + direction + "cb").c_str(), size).click();
                    });
            for (const char* entry : gain.entries)
                changes.push_back([this, gain, entry] {
                    platform.answerInput(QString::fromLatin1(entry));
                    clickValue(gain.value);
                });
            for (std::size_t c = 0; c < changes.size(); ++c) {
                SCOPED_TRACE(testing::Message() << start.name << ", " << gain.name << ", change " << c);
                // Feeding the memory again undoes the update of the row before, so changes do not
                // add up from row to row. The motor must then be chosen again for the panel to
                // load the restored gains.
                port.feed(memoryResponse(memory));
                button("MotorSelcb", 0).click();
                ASSERT_EQ(colour(button("SaveGaincb")), Colours::kLightGrey) << "the configuration's own set";
                changes[c]();
                ASSERT_EQ(colour(button("SaveGaincb")), Colours::kGreen) << "the working set moved";
                button("SaveGaincb").click();
                // The loop variable gain hides the fixture's method of the same name, hence
                // this->gain in the message.
                EXPECT_EQ(colour(button("SaveGaincb")), Colours::kLightGrey)
                    << "updated at " << this->gain(gain.value).toStdString();
                EXPECT_FALSE(main->graphWin().GetDataModified());
                ++rows;
            }
        }
    }
    // Guards against a loop that silently runs short: seven gains with four steps, five gains with
    // two entries and two with three give 28 + 10 + 6 = 44 rows, and two starts make 88.
    EXPECT_EQ(rows, 2 * (7 * 4 + 2 * 5 + 3 * 2));
}

TEST_F(GainPanelTest, steppedVoltagesUpdatedToTheConfigurationCountAsSavedEverywhere) {
    int ends = 0;
    // Replaced by a counter so that quitting can be observed without ending the test run. The
    // final count of 1 covers both attempts to close: the first, answered No, must not add to it.
    main->endProgram = [&] { ++ends; };
    button("MotorSelcb", 0).click();
    button("V1Inccb", 0).click(); // 5.5 to 5.6, which the configuration holds as 5.5999999
    button("V2Deccb", 0).click(); // 30.0 to 29.9
    button("SaveGaincb").click();
    EXPECT_EQ(colour(button("SaveGaincb")), Colours::kLightGrey);
    EXPECT_FALSE(main->graphWin().GetDataModified());

    platform.answerBox(MsgResult::No);
    main->close();
    ASSERT_EQ(platform.boxes().size(), 1u);
    EXPECT_EQ(
        platform.boxes()[0].text,
        QStringLiteral("The current settings been modified but not written to the QMT module. Still Quit ?"))
        << "the configuration is unwritten, the tuning gains are not unsaved";

    // Written, and answered by the driver: nothing is left modified.
    control<QPushButton>("WriteConfigcb").click();
    const auto writes = framesOfType(port.takeWritten(), 0x71);
    ASSERT_EQ(writes.size(), 1u);
    // The 60 memory bytes start after three leading bytes of the frame. They are handed back as
    // the driver's answer, so the configuration then matches exactly what was written.
    std::array<int, 60> written{};
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<unsigned char>(writes[0][static_cast<qsizetype>(3 + i)]);
    port.feed(memoryResponse(written));
    ASSERT_FALSE(main->GetDataModified());

    platform.clearShown();
    // Telemetry has to arrive first, so that there is a working link to lose when the clock moves
    // on by a second.
    port.feed(directTelemetry());
    clock.advance(1000); // the link goes bad
    EXPECT_TRUE(platform.boxes().empty()) << "no \"QMT Disconnected\" warning";
    button("MotorSelcb", 1).click();
    EXPECT_TRUE(platform.boxes().empty()) << "no \"Gain Modified\" question";
    main->close();
    EXPECT_TRUE(platform.boxes().empty()) << "no quit question";
    EXPECT_EQ(ends, 1);
}

// Positions in a direct live-gain frame as written, the sync byte first.
constexpr int kLiveP = 4;
constexpr int kLiveI = 6;

TEST_F(GainPanelTest, anEnteredIBeyondItsByteReachesTheDriverAsTheNearestEndNotWrapped) {
    button("MotorSelcb", 0).click();
    platform.answerInput(QStringLiteral("-1"));
    clickValue("Itb");
    EXPECT_EQ(gain("Itb"), QStringLiteral("-1")) << "an entry stands as entered";
    click(enab());
    clock.advance(40);
    auto sent = liveGainsSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(sent[0][kLiveI]), 0) << "not 255, the largest I";

    // 300 - 256 is 44, the value a plain cut to one byte would send. The entry itself stays in the
    // working set, and the limit is applied again when the configuration is written.
    platform.answerInput(QStringLiteral("300"));
    clickValue("Itb");
    clock.advance(40);
    sent = liveGainsSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(sent[0][kLiveI]), 255) << "not 44";

    button("SaveGaincb").click();
    control<QPushButton>("WriteConfigcb").click();
    const auto writes = framesOfType(port.takeWritten(), 0x71);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(writes[0][3 + 11]), 255) << "the memory image's I of motor 1";
}

TEST_F(GainPanelTest, aTuningFilesPBeyondItsWordIsRecalledAndSentAsTheLargestWord) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("far.qtf"));
    // The first data row carries the gains after the two axis columns, with P in the third column.
    // Loading the trace puts this set into memory 0, where the recall below finds it.
    ASSERT_TRUE(writeFile(file, "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n"
                                "0.00,0.00,30000.00,20.00,2.50,80.00,1.00,3.00,100.00,0,0\r\n"
                                "1.00,-1.00\r\n"));
    button("MotorSelcb", 0).click();
    platform.answerFile(file);
    button("LoadTracecb").click();
    // The clock stands still between this tick and the recall, so the one frame sent at 40 ms
    // already holds the recalled P.
    click(enab());
    button("MemReccb", 0).click();
    EXPECT_EQ(gain("Ptb"), QStringLiteral("30000%"));
    clock.advance(40);
    const auto sent = liveGainsSent();
    ASSERT_EQ(sent.size(), 1u);
    // 100 % of P is 128 on the wire, so 30000 % would be 38400, beyond a signed word. The limit is
    // 32767, bytes 255 and 127; unlimited, bytes 0 and 150 would read as -27136, or -21200 %.
    EXPECT_EQ(static_cast<unsigned char>(sent[0][kLiveP]), 255);
    EXPECT_EQ(static_cast<unsigned char>(sent[0][kLiveP + 1]), 127) << "not 0, 150: -21200 % to the driver";

    button("SaveGaincb").click();
    control<QPushButton>("WriteConfigcb").click();
    const auto writes = framesOfType(port.takeWritten(), 0x71);
    ASSERT_EQ(writes.size(), 1u);
    // In the memory image the P of motor 1 is the word at bytes 8 and 9, again low byte first, and
    // is held to the same limit.
    EXPECT_EQ(static_cast<unsigned char>(writes[0][3 + 8]), 255);
    EXPECT_EQ(static_cast<unsigned char>(writes[0][3 + 9]), 127);
}

TEST_F(GainPanelTest, closingTheWindowHidesItAndExitQuitsTheProgram) {
    int ends = 0;
    main->endProgram = [&] { ++ends; };
    GraphWin& graph = main->graphWin();
    graph.close();
    EXPECT_FALSE(graph.isVisible());
    graph.show();
    graph.mnuClose->trigger();
    // The window is only hidden by either way of closing, so the main window's menu can bring the
    // same object back.
    EXPECT_FALSE(graph.isVisible());
    main->mnuGraphicalTuning->trigger();
    EXPECT_TRUE(graph.isVisible());
    graph.mnuExit->trigger();
    EXPECT_EQ(ends, 1);
}

// The Navrix link before the driver behind it has answered the relayed read.
class GainPanelBeforeTheRelayedConfiguration : public ConfigWindowTest {
protected:
    // This fixture builds on ConfigWindowTest and not on GainPanelTest, whose set-up would already
    // have fed a configuration.
    QPushButton& button(const char* name, int index) {
        return control<QPushButton>(indexedName(name, index).toLatin1().constData());
    }
    // A relayed frame has the outer type 130, and the type of the message inside it is at byte 3.
    // Like the other readers it drains the port.
    std::vector<QByteArray> relayedSent(int type) {
        std::vector<QByteArray> frames;
        for (const QByteArray& frame : framesOfType(port.takeWritten(), 130))
            if (static_cast<unsigned char>(frame[3]) == type)
                frames.push_back(frame);
        return frames;
    }
};

TEST_F(GainPanelBeforeTheRelayedConfiguration, noGainSetGoesLiveUntilTheDriversConfigurationHasArrived) {
    port.takeWritten();
    // Two telemetry frames arrive together, but the read must go out only once while its answer is
    // awaited.
    port.feed(relayedTelemetry(0, 0x10) + relayedTelemetry(0, 0x10));
    EXPECT_EQ(port.takeWritten(), hexBytes("5a04828006")) << "the relayed read, asked once";

    button("MotorSelcb", 0).click();
    button("PInccb", 0).click();
    clock.advance(200);
    EXPECT_TRUE(relayedSent(kLiveGains).empty()) << "no start-up gains, and no G of 0, go to the driver";
    EXPECT_EQ(Colours::backColour(&button("MotorSelcb", 0)), Colours::kLightGrey);

    // The driver answers: a motor now takes its gains, and they go live.
    QByteArray answer;
    // The relayed answer is shorter than the direct one: the first 30 memory bytes, then the
    // firmware version with its minor part first.
    for (int k = 0; k < 30; ++k)
        answer.append(char(driverMemory()[static_cast<std::size_t>(k)]));
    answer.append(char(5)).append(char(1)); // firmware 1.05
    port.feed(typedFrame(136, answer));
    button("MotorSelcb", 0).click();
    button("PInccb", 0).click();
    clock.advance(40);
    const auto live = relayedSent(kLiveGains);
    ASSERT_EQ(live.size(), 1u);
    // 151 % times 1.28 is 193.28, sent as 193 or 0xc1 with the low byte first. G has a different
    // scale, 256 for 100 %, which gives the bytes 00 and 01.
    EXPECT_EQ(live[0].mid(5, 2), hexBytes("c100")) << "P 151 %";
    EXPECT_EQ(live[0].mid(10, 2), hexBytes("0001")) << "the driver's G of 100 %";
}

} // namespace
