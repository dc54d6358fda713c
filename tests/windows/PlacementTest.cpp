// Where the windows stand on the screen, from start-up through the first telemetry to a change of link
// kind. Offscreen the screens are scripted; run by the under-window-manager script, the same tests run
// on a virtual X display with openbox drawing real frames and title bars around the windows.
#include "LiveFrames.h"
#include "WindowTest.h"
#include "app/PUPWait.h"
#include "link/CommsLink.h"
#include "logging/TelemetrySetup.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "tuning/GraphWin.h"
#include "tuning/TuningLayout.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <ostream>

void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << 'x' << r.height() << '+' << r.x() << '+' << r.y();
}

namespace {

struct Screen {
    const char* name; ///< as the under-window-manager script is given it
    QSize size;
    int topPanel;   ///< pixels the window manager keeps free at the top
    bool stackFits; ///< the tuning window and the main window fit one above the other
};

const Screen kScreens[] = {
    {"1366x768", {1366, 768}, 0, false},
    {"1366x768+32", {1366, 768}, 32, false},
    {"1920x1080", {1920, 1080}, 0, false},
    {"1920x1200", {1920, 1200}, 0, true},
};

/// Set by the script: the window manager that frames the windows, or why there is none.
const char* windowManager() {
    return std::getenv("QMT_WINDOW_MANAGER");
}
const char* windowManagerMissing() {
    return std::getenv("QMT_WINDOW_MANAGER_MISSING");
}

struct Case {
    Screen screen;
    bool viaNavrix;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.screen.name << (c.viaNavrix ? ", through the Navrix" : ", direct");
}

/// Every screen offscreen; under the script only the display it started.
std::vector<Case> casesUnderTest() {
    const char* only = std::getenv("QMT_SCREEN");
    std::vector<Case> cases;
    for (const Screen& s : kScreens)
        if (!only || std::string_view(only) == s.name)
            for (const bool viaNavrix : {false, true})
                cases.push_back({s, viaNavrix});
    return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.screen.name;
    for (char& c : name)
        if (c == '+')
            c = 'p';
    return name + (info.param.viaNavrix ? "_navrix" : "_direct");
}

QList<QWidget*> shownWindows() {
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->inherits("QMenu"))
            shown.push_back(w);
    return shown;
}

QList<QRect> framesOf(const QList<QWidget*>& windows) {
    QList<QRect> frames;
    for (const QWidget* w : windows)
        frames.push_back(w->frameGeometry());
    return frames;
}

class OnTheScreen : public WindowTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (const char* missing = windowManagerMissing())
            GTEST_SKIP() << "no window manager to test under: " << missing;
        const Screen& s = GetParam().screen;
        const QRect expected(0, s.topPanel, s.size.width(), s.size.height() - s.topPanel);
        if (windowManager()) {
            area = QGuiApplication::primaryScreen()->availableGeometry();
            ASSERT_EQ(area, expected) << "the display the script started, less its panel";
        } else {
            area = expected;
        }
        platform.setScreenArea(Twips::fromPixels(area));
        createWindows();
        settle();
    }

    /// Lets the window manager frame and place what was shown, until every frame stands still.
    void settle() {
        QCoreApplication::processEvents();
        if (!windowManager())
            return;
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                for (const QWidget* w : shownWindows())
                    if (w->frameGeometry() == w->geometry())
                        return false;
                return true;
            },
            10000))
            << "every shown window gets its frame";
        QList<QRect> last = framesOf(shownWindows());
        QElapsedTimer still;
        still.start();
        QElapsedTimer total;
        total.start();
        while (still.elapsed() < 400 && total.elapsed() < 10000) {
            QTest::qWait(20);
            const QList<QRect> now = framesOf(shownWindows());
            if (now != last) {
                last = now;
                still.restart();
            }
        }
    }

    void feedTelemetry(bool viaNavrix) {
        port.feed(viaNavrix ? relayedTelemetry(0, 0x40) : directTelemetry());
        settle();
    }

    void expectEveryWindowOnTheScreenAndTuningBesideMain(const char* when) {
        SCOPED_TRACE(when);
        for (const QWidget* w : shownWindows())
            EXPECT_TRUE(area.contains(w->frameGeometry()))
                << w->objectName().toStdString() << " at " << testing::PrintToString(w->frameGeometry())
                << " reaches out of " << testing::PrintToString(area);
        const QRect tuning = main->graphWin().frameGeometry();
        const QRect mainFrame = main->frameGeometry();
        EXPECT_FALSE(tuning.intersects(mainFrame))
            << "tuning " << testing::PrintToString(tuning) << ", main " << testing::PrintToString(mainFrame);
        expectEveryTuningControlSeen();
    }

    void expectTheDesignedOrSideBySideArrangement() {
        const QRect tuning = main->graphWin().frameGeometry();
        const QRect log = main->telemetrySetup().frameGeometry();
        const QRect mainFrame = main->frameGeometry();
        EXPECT_EQ(tuning.topLeft(), area.topLeft());
        if (GetParam().screen.stackFits) {
            EXPECT_EQ(log.topLeft(), QPoint(area.left(), tuning.bottom() + 1))
                << "the log under the tuning window";
            EXPECT_EQ(mainFrame.topLeft(), QPoint(log.right() + 1, tuning.bottom() + 1))
                << "the main window under the tuning window, right of the log window";
            EXPECT_EQ(control<QWidget>("Controlsfr").y(), control<QWidget>("Gainfr").y())
                << "the frames under the plot in one row";
        } else {
            EXPECT_EQ(mainFrame.topRight(), area.topRight()) << "the main window at the top-right corner";
            EXPECT_EQ(tuning.right() + 1, mainFrame.left()) << "the tuning window takes the width left";
            EXPECT_EQ(tuning.height(), area.height()) << "and the screen's height";
        }
    }

    // Every frame below the plot inside the window, none over another or over the plot, which keeps its
    // lowest height at least.
    void expectEveryTuningControlSeen() {
        GraphWin& graph = main->graphWin();
        const auto inWindow = [&graph](const QWidget* w) {
            return QRect(w->mapTo(&graph, QPoint(0, 0)), w->size());
        };
        const QRect plot = inWindow(graph.Graphpb);
        EXPECT_GE(plot.height(), Twips::toPixels(TuningLayout::kMinimumPlotHeight));
        const QWidget* frames[] = {&control<QWidget>("Controlsfr"), &control<QWidget>("MemoryFr"),
                                   &control<QWidget>("Gainfr"), graph.TracesLoadSavefr, graph.FullWidthcb};
        for (const QWidget* a : frames) {
            EXPECT_TRUE(graph.rect().contains(inWindow(a))) << a->objectName().toStdString() << " cut off";
            EXPECT_FALSE(inWindow(a).intersects(plot)) << a->objectName().toStdString() << " over the plot";
            for (const QWidget* b : frames)
                EXPECT_TRUE(a == b || !inWindow(a).intersects(inWindow(b)))
                    << a->objectName().toStdString() << " over " << b->objectName().toStdString();
        }
    }

    QRect area;
};

TEST_P(OnTheScreen, theWaitScreenAndTheSerialLinkWindowStandWhollyOnTheScreen) {
    const QRect wait = main->pupWait().frameGeometry();
    EXPECT_EQ(wait.topLeft(), area.topLeft() + QPoint(Twips::toPixels(100), Twips::toPixels(100)))
        << "its frame, title bar included, 100 twips in from the corner";
    const QRect link = main->commsLink().frameGeometry();
    EXPECT_EQ(link.top(), wait.bottom() + 1) << "the serial link window under the wait window";
    const int centred = wait.left() + wait.width() / 2 - link.width() / 2;
    EXPECT_EQ(link.left(), std::max(centred, area.left())) << "centred on it, but never left of the screen";
    EXPECT_TRUE(area.contains(link));
}

TEST_P(OnTheScreen, theWorkingWindowsStayOnTheScreenApartThroughAChangeOfLinkKind) {
    const bool viaNavrix = GetParam().viaNavrix;
    feedTelemetry(viaNavrix);
    ASSERT_TRUE(main->isVisible() && main->graphWin().isVisible() && main->telemetrySetup().isVisible());
    ASSERT_EQ(main->width(),
              Twips::toPixels(viaNavrix ? MainEntry::kOneMotorWidth : MainEntry::kTwoMotorWidth));
    expectEveryWindowOnTheScreenAndTuningBesideMain("brought up by the first telemetry");
    expectTheDesignedOrSideBySideArrangement();

    feedTelemetry(!viaNavrix);
    ASSERT_EQ(main->width(),
              Twips::toPixels(viaNavrix ? MainEntry::kTwoMotorWidth : MainEntry::kOneMotorWidth));
    expectEveryWindowOnTheScreenAndTuningBesideMain("after the switch to the other layout");
    expectTheDesignedOrSideBySideArrangement();

    platform.setShiftHeld(true);
    QTest::mouseClick(&control<QWidget>("Voltagetb"), Qt::LeftButton, Qt::ShiftModifier);
    platform.setShiftHeld(false);
    settle();
    ASSERT_TRUE(control<QWidget>("DebugIDFr").isVisible());
    expectEveryWindowOnTheScreenAndTuningBesideMain("with the debug identifier frame");
}

TEST_P(OnTheScreen, aMainWindowMovedByHandIsOnlyKeptOnTheScreenWhenItsLayoutChanges) {
    const bool viaNavrix = GetParam().viaNavrix;
    feedTelemetry(viaNavrix);
    const QRect tuning = main->graphWin().frameGeometry();
    const QRect log = main->telemetrySetup().frameGeometry();
    const QSize size = main->frameGeometry().size();
    main->move(area.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1));
    settle();
    ASSERT_EQ(main->frameGeometry().bottomRight(), area.bottomRight()) << "moved into the corner";

    feedTelemetry(!viaNavrix);
    const QRect moved = main->frameGeometry();
    EXPECT_TRUE(area.contains(moved));
    if (viaNavrix)
        EXPECT_EQ(moved.right(), area.right()) << "widened, and moved left as far as it takes";
    else
        EXPECT_EQ(moved.topLeft(), area.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1))
            << "narrowed where it stands";
    EXPECT_EQ(main->graphWin().frameGeometry(), tuning) << "the other windows left as they were";
    EXPECT_EQ(main->telemetrySetup().frameGeometry(), log);
}

TEST_P(OnTheScreen, fullWidthWidensTheTuningWindowToTheScreenAndBackAgain) {
    feedTelemetry(GetParam().viaNavrix);
    GraphWin& graph = main->graphWin();
    const QRect before = graph.frameGeometry();
    graph.FullWidthcb->click();
    settle();
    EXPECT_EQ(graph.frameGeometry().left(), area.left());
    EXPECT_EQ(graph.frameGeometry().width(), area.width()) << "its frame as wide as the screen";
    EXPECT_EQ(graph.FullWidthcb->text(), QStringLiteral("<<"));
    expectEveryTuningControlSeen();
    graph.FullWidthcb->click();
    settle();
    EXPECT_EQ(graph.frameGeometry(), before) << "back to where it stood";
    EXPECT_EQ(graph.FullWidthcb->text(), QStringLiteral(">>"));
}

INSTANTIATE_TEST_SUITE_P(Screens, OnTheScreen, testing::ValuesIn(casesUnderTest()), caseName);

} // namespace
