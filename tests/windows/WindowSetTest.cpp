#include "WindowTest.h"
#include "link/CommsLink.h"
#include "link/PUPWait.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetrySetup.h"
#include "tuning/GraphWin.h"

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
                                                        {&main->graphWin(), "Tuning Display"}};
    for (const auto& [window, caption] : windows) {
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(caption));
        EXPECT_FALSE(window->objectName().isEmpty());
    }
}

TEST_F(WindowSet, serialLinkWindowSitsBelowTheWaitWindowCentred) {
    const QRect wait = main->pupWait().frameGeometry();
    const QRect link = main->commsLink().frameGeometry();
    EXPECT_EQ(link.top(), wait.top() + wait.height());
    EXPECT_NEAR(link.left() + link.width() / 2, wait.left() + wait.width() / 2, 1);
}

TEST_F(WindowSet, closingTheSerialLinkWindowOnlyHidesIt) {
    main->commsLink().close();
    EXPECT_FALSE(main->commsLink().isVisible());
    main->mnuCommsLink->trigger();
    EXPECT_TRUE(main->commsLink().isVisible());
}

} // namespace
