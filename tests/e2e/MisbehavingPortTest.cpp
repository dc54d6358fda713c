#include "SimulatorWindowSet.h"
#include "tuning/GainPanel.h"
#include "tuning/GraphWin.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kTickMs = 500; // the tool's quality and link-watch ticks

// The window set against a simulated driver whose line misbehaves: it stalls, it sends at a wrong line
// rate, it closes in the middle of a frame. The faults are timed from the tool's first message.
class MisbehavingPort : public SimulatorWindowSet {
protected:
    QLabel& quality() { return *main->findChild<QLabel*>(QStringLiteral("CommsQualitylb")); }
    static bool fullLink(const QString& text) {
        return text.endsWith(QLatin1Char('%')) && QString(text).chopped(1).toInt() >= 90;
    }
    bool commsGood() const { return main->commsLink().GetCommsGood(); }
    QPushButton& tuningButton(const char* name) {
        return *main->graphWin().findChild<QPushButton*>(QString::fromLatin1(name));
    }

    /// Lets events run until the condition holds or the time is up, keeping each new quality text.
    bool waitNoting(const std::function<bool()>& condition, int ms) {
        return waitFor(
            [&] {
                if (qualities.isEmpty() || qualities.back() != quality().text())
                    qualities.append(quality().text());
                return condition();
            },
            ms);
    }
    std::string seen() const { return qualities.join(QLatin1Char(' ')).toStdString(); }

    void expectLossWarning(const ScriptedPlatform::Shown& box) {
        EXPECT_EQ(box.title, QStringLiteral("QMT Disconnected"));
        EXPECT_EQ(box.text,
                  QStringLiteral("Warning : Modified gain settings were being used which have not been "
                                 "written to the module."));
        EXPECT_EQ(box.icon, MsgIcon::Critical);
    }

    QStringList qualities;
};

TEST_F(MisbehavingPort, aStalledLineTakesTheQualityToNothingAndBackWithoutABox) {
    startWith({QStringLiteral("--stall-after"), QStringLiteral("1.5"), QStringLiteral("--stall-for"),
               QStringLiteral("3")});
    ASSERT_TRUE(waitNoting([&] { return fullLink(quality().text()); }, kSlowStartMs)) << seen();
    ASSERT_TRUE(waitNoting([&] { return quality().text() == QLatin1String("0%"); }, 8000))
        << "the stall never showed: " << seen();
    QElapsedTimer stalled;
    stalled.start();
    ASSERT_TRUE(waitNoting([&] { return !commsGood(); }, 2 * kTickMs)) << "the link watch missed the stall";

    ASSERT_TRUE(waitNoting([&] { return fullLink(quality().text()); }, 8000))
        << "the link never recovered: " << seen();
    // Six ticks of a 3 s stall see no frame, give or take the two it begins and ends in.
    EXPECT_GE(stalled.elapsed(), 4 * kTickMs) << seen();
    EXPECT_LE(stalled.elapsed(), 10 * kTickMs) << seen();
    EXPECT_TRUE(commsGood());
    EXPECT_TRUE(platform.boxes().empty()) << "nothing was modified, so a loss shows no box";
}

TEST_F(MisbehavingPort, eachLossWarnsOnceAboutTheGainsInUseAndNoiseDoesNotRepeatTheWarning) {
    startWith({QStringLiteral("--stall-after"), QStringLiteral("3"), QStringLiteral("--stall-for"),
               QStringLiteral("2"), QStringLiteral("--wrong-baud-after"), QStringLiteral("6.5"),
               QStringLiteral("--wrong-baud-for"), QStringLiteral("2")});
    ASSERT_TRUE(
        waitFor([&] { return main->isVisible() && label("MemReqtb") == QLatin1String("OK"); }, kSlowStartMs));
    main->mnuGraphicalTuning->trigger();
    tuningButton("MotorSelcb_0").click();
    tuningButton("PInccb_0").click(); // the working P differs from the configuration's, and is in use
    ASSERT_TRUE(main->graphWin().GetDataModified());
    ASSERT_TRUE(commsGood()) << "the stall began before the gains were changed";
    platform.answerBox(MsgResult::Ok);
    platform.answerBox(MsgResult::Ok);

    ASSERT_TRUE(waitNoting([&] { return !platform.boxes().empty(); }, 4000 + 2 * kTickMs))
        << "the stall was not reported: " << seen();
    expectLossWarning(platform.boxes()[0]);
    ASSERT_TRUE(waitNoting([&] { return commsGood(); }, 4000)) << "telemetry never came back: " << seen();
    EXPECT_EQ(platform.boxes().size(), 1u) << "the stall was reported more than once";

    // Two seconds of noise, about 200 frames' worth, are one more loss and one more warning.
    ASSERT_TRUE(waitNoting([&] { return platform.boxes().size() == 2; }, 4000 + 2 * kTickMs))
        << "the noise was not reported: " << seen();
    expectLossWarning(platform.boxes()[1]);
    ASSERT_TRUE(waitNoting([&] { return commsGood(); }, 4000)) << "telemetry never came back: " << seen();
    waitNoting([] { return false; }, 3 * kTickMs);
    EXPECT_EQ(platform.boxes().size(), 2u);
    EXPECT_TRUE(commsGood());
    EXPECT_GE(qualities.count(QStringLiteral("0%")), 2) << "both losses show on the quality: " << seen();
}

TEST_F(MisbehavingPort, aLineClosedMidFrameIsReportedOnceLikeADeviceThatWentAway) {
    startWith({QStringLiteral("--close-mid-frame-after"), QStringLiteral("1.5")});
    ASSERT_TRUE(waitFor([&] { return main->state().GainsHaveBeenLoaded && commsGood(); }, kSlowStartMs));
    ASSERT_TRUE(platform.boxes().empty()) << "the line closed before the configuration had been read";

    platform.answerBox(MsgResult::Ok);
    ASSERT_TRUE(waitFor([&] { return !platform.boxes().empty(); }, kSlowStartMs))
        << "the closed line went unreported";
    EXPECT_FALSE(main->commsLink().PortReady());
    // The link ticks find the telemetry gone too; with nothing modified they add no box of their own.
    ASSERT_TRUE(
        waitNoting([&] { return !commsGood() && quality().text() == QLatin1String("0%"); }, 4 * kTickMs))
        << seen();
    waitNoting([] { return false; }, 2 * kTickMs);

    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Comms Port"));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing to comms port: ")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.endsWith(QStringLiteral(". Please reselect comms port")));
}

} // namespace
