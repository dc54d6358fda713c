#include "LiveFrames.h"
#include "WindowTest.h"
#include "app/PUPWait.h"
#include "app/frmAbout.h"
#include "link/CommsLink.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetrySetup.h"
#include "platform/Twips.h"
#include "tuning/GraphWin.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using WindowSet = WindowTest;

TEST_F(WindowSet, startUpShowsOnlyTheWaitAndSerialLinkWindows) {
    EXPECT_TRUE(main->pupWait().isVisible());
    EXPECT_TRUE(main->commsLink().isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->graphWin().isVisible());
    EXPECT_FALSE(main->telemetrySetup().isVisible());
    EXPECT_FALSE(main->debugDisp().isVisible());
}

TEST_F(WindowSet, everyWindowHasItsCaptionAndName) {
    const std::pair<QWidget*, const char*> windows[] = {{main.get(), "HOVRAN Brushless Motor Driver"},
                                                        {&main->pupWait(), "HOVRAN Brushless Driver"},
                                                        {&main->commsLink(), "Comms Link"},
                                                        {&main->telemetrySetup(), "Data Logging"},
                                                        {&main->debugDisp(), "Debug Information"},
                                                        {&main->graphWin(), "Tuning Display - Motor 1"}};
    for (const auto& [window, caption] : windows) {
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(caption));
        EXPECT_FALSE(window->objectName().isEmpty());
    }
}

TEST_F(WindowSet, closingTheSerialLinkWindowOnlyHidesIt) {
    main->commsLink().close();
    EXPECT_FALSE(main->commsLink().isVisible());
    // The menu entry has to work after a close, which it can do because the window still exists.
    main->mnuCommsLink->trigger();
    EXPECT_TRUE(main->commsLink().isVisible());
}

} // namespace

namespace {

// Too narrow for the tuning window beside the main window, too low for it above.
class WindowSetOnANarrowLowScreen : public WindowTest {
protected:
    static constexpr int kScreenHeight = 1000;
    // Does not call the base SetUp, because the screen size must be in place before createWindows
    // runs. The telemetry then brings up the working windows whose places are tested.
    void SetUp() override {
        platform.setScreenSize({Twips::fromPixels(1200), Twips::fromPixels(kScreenHeight)});
        createWindows();
        port.feed(directTelemetry());
    }
};

class WindowSetOnATinyScreen : public WindowTest {
protected:
    void SetUp() override {
        platform.setScreenSize({Twips::fromPixels(800), Twips::fromPixels(500)});
        createWindows();
    }
};

TEST_F(WindowSetOnATinyScreen, mainWindowTallerThanTheScreenKeepsItsTitleBarOnIt) {
    // Ending at the bottom of a 500-pixel screen would put a 700-pixel window at y = -200. The top
    // edge takes precedence, so y stays 0 and the lower part runs off the screen.
    EXPECT_EQ(main->y(), 0);
}

TEST_F(WindowSetOnANarrowLowScreen, mainWindowIsMovedUpToEndAtTheBottomOfTheScreen) {
    const QRect mainFrame = main->frameGeometry();
    const QRect graph = main->graphWin().frameGeometry();
    // Checks the premise first: with other window sizes the move upwards would not be needed and
    // the placement checks below would prove nothing.
    ASSERT_TRUE(mainFrame.height() < kScreenHeight && graph.height() + mainFrame.height() > kScreenHeight)
        << "the screen holds the window, but not below the tuning window";
    EXPECT_EQ(graph.topLeft(), QPoint(0, 0));
    // QRect::bottom() is top + height - 1, so a frame 700 high that ends at the edge has top 300
    // and bottom 999. The same + 1 applies to right() below.
    EXPECT_EQ(mainFrame.bottom() + 1, kScreenHeight);
    const QRect log = main->telemetrySetup().frameGeometry();
    EXPECT_EQ(mainFrame.left(), log.right() + 1);
    EXPECT_EQ(log.left(), 0);
    EXPECT_EQ(log.top(), graph.bottom() + 1) << "the log window under the tuning window";
}

// A 1366 x 768 laptop screen with a 32-pixel panel: the area windows may use is 736 pixels high.
class WindowSetOnALaptopScreen : public WindowTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int kWidth = 1366;
    static constexpr int kHeight = 736;
    static constexpr int kTitleBar = 40; ///< what a desktop's decoration adds above the window
    void SetUp() override {
        platform.setScreenSize({Twips::fromPixels(kWidth), Twips::fromPixels(kHeight)});
        createWindows();
    }
};

TEST_P(WindowSetOnALaptopScreen, everyControlOfTheMainWindowIsOnTheScreen) {
    const bool viaNavrix = GetParam();
    port.feed(viaNavrix ? relayedTelemetry(0, 0x40) : directTelemetry());
    ASSERT_TRUE(main->isVisible());
    ASSERT_EQ(main->width(),
              Twips::toPixels(viaNavrix ? MainEntry::kOneMotorWidth : MainEntry::kTwoMotorWidth));
    EXPECT_LE(main->frameGeometry().height() + kTitleBar, kHeight) << "with room for its title bar";
    const QRect screen(0, 0, kWidth, kHeight);
    // Where the window is lower than its content, the content scrolls in it: a control in it is reached
    // by scrolling, and the scroll area itself must be on the screen.
    auto* scrolled = static_cast<QScrollArea*>(main->centralWidget());
    int checked = 0;
    for (QWidget* w : main->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(main.get()) || w->isWindow() || w->inherits("QMenu"))
            continue;
        if (scrolled->widget()->isAncestorOf(w) && scrolled->verticalScrollBar()->isVisible()) {
            const QRect inContent(w->mapTo(scrolled->widget(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(scrolled->widget()->rect().contains(inContent))
                << w->objectName().toStdString() << " cannot be scrolled to";
            ++checked;
            continue;
        }
        // Placed from the window's own position: the offscreen platform offsets mapToGlobal.
        const QRect inWindow(w->mapTo(main.get(), QPoint(0, 0)), w->size());
        const QRect global = inWindow.translated(main->geometry().topLeft());
        EXPECT_TRUE(screen.contains(global)) << w->objectName().toStdString() << " lies off the screen";
        EXPECT_TRUE(main->rect().contains(inWindow))
            << w->objectName().toStdString() << " lies outside its window";
        ++checked;
    }
    EXPECT_GT(checked, 100) << "the controls of both layouts were looked at";
}

// Bool() runs the test with false and then true, and the lambda turns the value into a readable
// suffix for the test name.
INSTANTIATE_TEST_SUITE_P(BothLayouts, WindowSetOnALaptopScreen, ::testing::Bool(), [](const auto& info) {
    return info.param ? "oneMotorThroughTheNavrix" : "twoMotorsDirect";
});

// The whole start-up, up to the working windows that the first telemetry brings up; where the windows
// stand is the placement tests' part.
TEST_F(WindowSet, startUpWalkBringsUpTheWorkingWindowsWithTheFirstTelemetry) {
    // Comparing the states as one list makes a failure show all the windows together. The order is
    // main, wait, link, logging, debug, tuning.
    EXPECT_EQ(std::vector<bool>({main->isVisible(), main->pupWait().isVisible(),
                                 main->commsLink().isVisible(), main->telemetrySetup().isVisible(),
                                 main->debugDisp().isVisible(), main->graphWin().isVisible()}),
              std::vector<bool>({false, true, true, false, false, false}));
    EXPECT_EQ(main->state().ConnectedAxis, 3);
    EXPECT_FALSE(main->state().GainsHaveBeenLoaded);

    port.feed(directTelemetry());
    EXPECT_EQ(
        std::vector<bool>({main->isVisible(), main->pupWait().isVisible(), main->commsLink().isVisible(),
                           main->telemetrySetup().isVisible(), main->graphWin().isVisible()}),
        std::vector<bool>({true, false, false, true, true}));
}

// The order in which windows close, from their close events.
class CloseOrder : public QObject {
public:
    // The windows must exist already when the recorder is made. Qt drops the filters by itself
    // when the recorder is destroyed.
    explicit CloseOrder(std::initializer_list<QWidget*> windows) {
        for (QWidget* w : windows)
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            closed.push_back(watched->objectName());
        // Returning false passes the event on, so the window still handles its close as usual and
        // the recorder merely listens.
        return false;
    }
    std::vector<QString> closed;
};

TEST_F(WindowSet, quittingClosesTheWindowsInTheirOrderFromEitherPath) {
    // An empty function takes the place of the program's end, so the test carries on after the
    // quit. The second set of windows needs it again, since it belongs to the main window.
    main->endProgram = [] {};
    {
        // The inner scope ends this recorder before the windows it watches are destroyed by the
        // reset below.
        CloseOrder order{&main->telemetrySetup(), &main->commsLink(), &main->graphWin(), &main->pupWait()};
        main->mnuExit->trigger();
        EXPECT_EQ(order.closed,
                  (std::vector<QString>{QStringLiteral("TelemetrySetup"), QStringLiteral("CommsLink"),
                                        QStringLiteral("GraphWin"), QStringLiteral("PUPWait")}));
    }
    // The old windows go before new ones are created, so the second path starts from a fresh
    // start-up state.
    main.reset();
    createWindows();
    main->endProgram = [] {};
    CloseOrder order{&main->telemetrySetup(), &main->commsLink(), &main->graphWin(), &main->pupWait()};
    main->graphWin().mnuExit->trigger(); // the other windows' quit request
    // All four windows are watched here too, but on this path PUPWait gets no close event, so the
    // list has three names.
    EXPECT_EQ(order.closed, (std::vector<QString>{QStringLiteral("TelemetrySetup"),
                                                  QStringLiteral("CommsLink"), QStringLiteral("GraphWin")}));
}

TEST_F(WindowSet, aboutWindowShowsTitleAndVersionAndIsNewEachTime) {
    main->mnuAbout->trigger();
    // The window is found as a child of the main window, so the test needs no member that points
    // to it.
    auto* about = main->findChild<frmAbout*>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About QMT_Driver"));
    EXPECT_EQ(about->lblTitle->text(), QStringLiteral("QMT_Driver"));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.0.6"));
    EXPECT_FALSE(about->isModal()) << "the other windows stay usable";
    // QPointer becomes null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<frmAbout> first = about;
    about->cmdOK->click();
    // A deferred delete waits for the event loop, which does not run inside the test, so it is
    // delivered by hand. The null receiver covers all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "OK discards the window";
    main->mnuAbout->trigger();
    // The first window is known to be gone by now, so the one found here must be new.
    EXPECT_NE(main->findChild<frmAbout*>(), nullptr);
}

} // namespace

namespace {

TEST_F(WindowSet, windowMenuShowsTheTuningAndLoggingWindows) {
    main->mnuGraphicalTuning->trigger();
    EXPECT_TRUE(main->graphWin().isVisible());
    main->mnuDataLogging->trigger();
    EXPECT_TRUE(main->telemetrySetup().isVisible());
    main->graphWin().close();
    main->telemetrySetup().close();
    EXPECT_FALSE(main->graphWin().isVisible()) << "closing only hides";
    // Showing the tuning window a second time proves that the close before it left the window
    // usable.
    main->mnuGraphicalTuning->trigger();
    EXPECT_TRUE(main->graphWin().isVisible());
}

TEST_F(WindowSet, menusCarryTheirCaptions) {
    // text() returns the caption with its & marks, which set the Alt key letter, so moving a mark
    // fails the test even though the visible words stay the same.
    EXPECT_EQ(main->mnuLoad->text(), QStringLiteral("Load Config"));
    EXPECT_EQ(main->mnuSave->text(), QStringLiteral("Save Config"));
    EXPECT_EQ(main->mnuExit->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(main->mnuGraphicalTuning->text(), QStringLiteral("Graphical Tuning"));
    EXPECT_EQ(main->mnuDataLogging->text(), QStringLiteral("Data &Logging"));
    EXPECT_EQ(main->mnuCommsLink->text(), QStringLiteral("&Comms Link"));
    EXPECT_EQ(main->mnuAbout->text(), QStringLiteral("About ..."));
}

} // namespace
