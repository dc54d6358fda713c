/*
 * Quits through the menu, the main window's close and the wait window, and checks which question
 * is asked and which windows remain. Unsaved tuning gains are asked about before an unwritten
 * configuration, and one Yes settles both. Replacing endProgram with a counter lets a test see
 * that the program would have ended while it goes on running. Answers are queued before each quit,
 * because the question opens inside it.
 */
#include "Frames.h"
#include "LiveFrames.h"
#include "WindowTest.h"
#include "app/PUPWait.h"
#include "link/CommsLink.h"
#include "logging/TelemetrySetup.h"
#include "tuning/GraphWin.h"

#include <QAction>
#include <QPushButton>

namespace {

const QString kTuningQuestion = QStringLiteral(
    "The Tuning Window data has been modified but not updated to the configuration data. Still Quit ?");
const QString kConfigQuestion =
    QStringLiteral("The current settings been modified but not written to the QMT module. Still Quit ?");

class QuitTest : public WindowTest {
protected:
    void SetUp() override {
        // The base creates main, so it has to run before endProgram can be replaced.
        WindowTest::SetUp();
        main->endProgram = [this] { ++ends; };
    }
    void bringUpWorkingWindows() { main->SetDisplayVisible(); }
    /// A configuration arrives, motor 1 is chosen in the tuning window and its P stepped up.
    void modifyTuningGains() {
        // The order matters: the gains come with the configuration, and a motor has to be chosen
        // before its P can be stepped.
        port.feed(memoryResponse());
        control<QPushButton>("MotorSelcb_0").click();
        control<QPushButton>("PInccb_0").click();
        ASSERT_TRUE(main->graphWin().GetDataModified());
    }
    // A snapshot of all five windows, compared as a whole before and after a refused quit.
    std::vector<bool> visibility() {
        return {main->isVisible(), main->pupWait().isVisible(), main->commsLink().isVisible(),
                main->graphWin().isVisible(), main->telemetrySetup().isVisible()};
    }
    void expectOneQuestion(const QString& text) {
        const auto boxes = platform.boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Tuning Data Modified"));
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
        EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    }

    int ends = 0;
};

TEST_F(QuitTest, nothingModifiedQuitsWithoutAQuestionAndClosesEveryWindow) {
    bringUpWorkingWindows();
    main->mnuExit->trigger();
    EXPECT_TRUE(platform.boxes().empty());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(main->commsLink().isVisible());
    EXPECT_FALSE(main->graphWin().isVisible());
    EXPECT_FALSE(main->telemetrySetup().isVisible());
    EXPECT_FALSE(main->pupWait().isVisible());
}

TEST_F(QuitTest, unsavedTuningIsAskedAboutAloneAndYesQuits) {
    bringUpWorkingWindows();
    modifyTuningGains();
    // Both kinds of change are pending, yet only one answer is queued and only the tuning question
    // may appear.
    main->SetDataModified(true);
    platform.answerBox(MsgResult::Yes);
    main->close();
    expectOneQuestion(kTuningQuestion);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->graphWin().isVisible());
}

TEST_F(QuitTest, unwrittenConfigurationAndNoKeepsEveryWindow) {
    bringUpWorkingWindows();
    main->SetDataModified(true);
    // Taken after the changes and before the close, so any window the refused quit hides makes the
    // comparison fail.
    const auto before = visibility();
    platform.answerBox(MsgResult::No);
    main->close();
    expectOneQuestion(kConfigQuestion);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(visibility(), before);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(QuitTest, waitWindowQuitRefusedKeepsWaiting) {
    main->SetDataModified(true);
    const auto before = visibility();
    platform.answerBox(MsgResult::No);
    main->pupWait().Quitcb->click();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(visibility(), before);

    platform.answerBox(MsgResult::Yes);
    main->pupWait().Quitcb->click();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(main->commsLink().isVisible());
    // The refusal is not remembered: the second click asks again.
    EXPECT_EQ(platform.boxes().size(), 2u);
}

TEST_F(QuitTest, closingTheWaitWindowClosesItEvenWhenTheQuitIsRefused) {
    modifyTuningGains();
    platform.answerBox(MsgResult::No);
    main->pupWait().close();
    expectOneQuestion(kTuningQuestion);
    EXPECT_EQ(ends, 0);
    // Unlike its Quit button, closing this window hides it whatever the answer, while the program
    // and the link go on.
    EXPECT_FALSE(main->pupWait().isVisible());
    EXPECT_TRUE(main->commsLink().isVisible());

    control<QPushButton>("Revertcb").click();
    // Drops what was written up to now, so the frame found below was sent within the following
    // second.
    port.takeWritten();
    clock.advance(1000);
    // The frame is the sync byte 5a, then 03, type 83 and the check byte 86, which is 03 + 83.
    // Other frames may stand around it, hence contains.
    EXPECT_TRUE(port.takeWritten().contains(hexBytes("5a038386"))) << "still offering Tilt";
}

} // namespace
