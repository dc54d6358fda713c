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
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QtMath>
#include <cmath>
#include <cstdlib>
#include <ostream>

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the global namespace
// with QRect rather than in the unnamed one below. A frame 650 wide and 400 high at (716, 32)
// prints as 650x400+716+32.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << 'x' << r.height() << '+' << r.x() << '+' << r.y();
}

namespace {

// One row of kScreens. The last two fields choose which arrangement the checks demand, so a new
// row needs them right as well as its size.
struct Screen {
    const char* name; ///< as the under-window-manager script is given it
    QSize size;       ///< in the display's pixels
    int topPanel;     ///< pixels the window manager keeps free at the top
    int percent;      ///< the program's scale
    /// The tuning window and the main window fit one above the other: 1 yes, 0 no, -1 as the decorations
    /// decide (on 1920 x 1080 the stack fits offscreen but not with openbox's title bars).
    int stackFits;
    // Where false, the overlap checks are left out and the tuning window alone may reach out of
    // the area.
    bool apart; ///< the main, tuning and log windows fit without overlapping

    /// The area windows may take, in the program's units.
    QRect area() const {
        // Rounds to whole units: 1366 x 768 at 125 % gives 1092.8 and 614.4, hence 1093 x 614.
        const auto units = [this](int pixels) { return qRound(pixels * 100.0 / percent); };
        // The panel is taken off after both heights are rounded, so the area still ends at the
        // rounded screen height. With a 32 pixel panel on 1366 x 768 it starts at 32 and is 736
        // high.
        return {0, units(topPanel), units(size.width()), units(size.height()) - units(topPanel)};
    }
};

// 1920 x 1080 at 150 % is 1280 x 720 in the program's units: the two-motor main window (650 wide) leaves
// the tuning window less than the 649 it needs beside it, so the main window is made narrower there.
const Screen kScreens[] = {
    {"1366x768", {1366, 768}, 0, 100, 0, true},       {"1366x768+32", {1366, 768}, 32, 100, 0, true},
    {"1920x1080", {1920, 1080}, 0, 100, -1, true},    {"1920x1200", {1920, 1200}, 0, 100, 1, true},
    {"1366x768@125", {1366, 768}, 0, 125, 0, false},  {"1366x768@150", {1366, 768}, 0, 150, 0, false},
    {"1920x1080@150", {1920, 1080}, 0, 150, 0, true},
};

/// Set by the script: the window manager that frames the windows, or why there is none.
const char* windowManager() {
    // Null when the variable is unset, which the fixture takes to mean an offscreen run.
    return std::getenv("QMT_WINDOW_MANAGER");
}
// When set, its text becomes the reason given for skipping each test.
const char* windowManagerMissing() {
    return std::getenv("QMT_WINDOW_MANAGER_MISSING");
}

// The test parameter: viaNavrix tells which kind of telemetry comes first. The tests that change
// the link then feed the other kind, so both directions of the change are covered.
struct Case {
    Screen screen;
    bool viaNavrix;
};

// Names the case in failure messages, and stands in the namespace of Case so that GoogleTest can
// find it.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.screen.name << (c.viaNavrix ? ", through the Navrix" : ", direct");
}

/// Every screen offscreen; under the script only the display it started.
std::vector<Case> casesUnderTest() {
    const char* only = std::getenv("QMT_SCREEN");
    std::vector<Case> cases;
    // Each screen gives two cases: the seven rows make 14 offscreen, and a name in QMT_SCREEN cuts
    // them to the two of that row. A name that matches no row leaves the list empty.
    for (const Screen& s : kScreens)
        if (!only || std::string_view(only) == s.name)
            for (const bool viaNavrix : {false, true})
                cases.push_back({s, viaNavrix});
    return cases;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and names must
// differ. "1366x768+32" becomes "1366x768p32_direct", and "1920x1080@150" through the Navrix
// becomes "1920x1080a150_navrix".
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.screen.name;
    for (char& c : name)
        if (c == '+')
            c = 'p';
        else if (c == '@')
            c = 'a';
    return name + (info.param.viaNavrix ? "_navrix" : "_direct");
}

// Menus are top-level widgets too, but the placement rules are not about them, so they are left
// out.
QList<QWidget*> shownWindows() {
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->inherits("QMenu"))
            shown.push_back(w);
    return shown;
}

// Frames with title bars and borders, in the order of the given windows. Comparing two such lists
// also reveals a window that appeared or vanished, since their lengths then differ.
QList<QRect> framesOf(const QList<QWidget*>& windows) {
    QList<QRect> frames;
    for (const QWidget* w : windows)
        frames.push_back(w->frameGeometry());
    return frames;
}

// Starts the program on one screen of the table and holds the checks the tests share. The usual
// course of a test is to feed telemetry, let settle() wait for the windows to come to rest, and
// then compare their frames with area.
class OnTheScreen : public WindowTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        // Comes before any window is created; a skip in SetUp() also keeps the test body from
        // running.
        if (const char* missing = windowManagerMissing())
            GTEST_SKIP() << "no window manager to test under: " << missing;
        const Screen& s = GetParam().screen;
        const QRect expected = s.area();
        // Under a window manager the real free area counts, and it is only compared with the
        // table's. Offscreen there is no such display, so the table's area is used as it is.
        if (windowManager()) {
            area = QGuiApplication::primaryScreen()->availableGeometry();
            // Each edge may differ by one unit, as scaled pixel sizes seldom come out whole. A
            // larger difference means that the script started another display than the case
            // describes, and every later check would be measured against the wrong area.
            for (const int edge : {area.left() - expected.left(), area.top() - expected.top(),
                                   area.right() - expected.right(), area.bottom() - expected.bottom()})
                ASSERT_LE(std::abs(edge), 1)
                    << "the display the script started, less its panel, at its scale: "
                    << testing::PrintToString(area);
        } else {
            area = expected;
        }
        // The screen area and the command line are set before createWindows(), so that they hold
        // from the moment the windows come up.
        platform.setScreenArea(Twips::fromPixels(area));
        // As a user starts it: with a tuning file to show.
        ASSERT_TRUE(files.isValid());
        writeTuningFile(runFile(), 150, 0.25);
        platform.setCommandLine(QLatin1Char('"') + runFile() + QLatin1Char('"'));
        createWindows();
        settle();
    }

    // Lies in the fixture's temporary directory, which is removed together with the fixture.
    QString runFile() const { return files.filePath(QStringLiteral("run.qtf")); }

    /// A trace of a step answered as a damped second-order system, with gains that make a long legend.
    static void writeTuningFile(const QString& name, int P, double damping) {
        // Damping must stay below 1: at 1 the square root below is zero and is divided by, and
        // above 1 it is not a number.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Eleven columns are named here. Every row fills the first two, and only the first row
        // adds the nine others.
        QByteArray text = "AxisRate, AxisError, P,I,IA,D,V1,V2,G,Spare1,Spare2\r\n";
        for (int k = 0; k <= 400; ++k) {
            // The 401 samples run from t = -0.4 to 3.6 in steps of 0.01, with the step at k = 40.
            // The forty samples before it show the axis at rest.
            const double t = (k - 40) * 0.01;
            // Three undamped oscillations per unit of t; wd is the slower damped rate, about 18.25
            // against 18.85 at a damping of 0.25.
            const double w = 2 * 3.14159265 * 3;
            const double wd = w * std::sqrt(1 - damping * damping);
            // The error left of the step: 1 before it, still 1 at t = 0 so that the curve has no
            // jump, then ringing down to 0.
            const double e =
                t < 0
                    ? 1.0
                    : std::exp(-damping * w * t) *
                          (std::cos(wd * t) + damping / std::sqrt(1 - damping * damping) * std::sin(wd * t));
            // The rate starts from 0 at the step, as its sine does. A row before the step
            // therefore reads "0.000,-10.280".
            text +=
                QByteArray::number(t < 0 ? 0.0 : 60 * std::exp(-damping * w * t) * std::sin(wd * t), 'f', 3) +
                ',' + QByteArray::number(-10.28 * e, 'f', 3);
            if (k == 0)
                text += ',' + QByteArray::number(P) + ",20,5.0625,130,4.1,12.5,125,0,0";
            text += "\r\n";
        }
        // A short write fails here. The file is closed when the function returns, so its text is
        // complete before the program is asked to load it.
        ASSERT_EQ(file.write(text), text.size());
    }

    /// Lets the window manager frame and place what was shown, until every frame stands still.
    void settle() {
        // Offscreen no window manager answers later, so handling the pending events is enough.
        QCoreApplication::processEvents();
        if (!windowManager())
            return;
        // A window whose frame equals its content has not been framed yet. Measuring earlier would
        // miss the title bar and the move that framing can bring.
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                for (const QWidget* w : shownWindows())
                    if (w->frameGeometry() == w->geometry())
                        return false;
                return true;
            },
            10000))
            << "every shown window gets its frame";
        // The frames count as still after 400 ms without a change, and each change starts that
        // time anew. After 10 seconds the wait ends without a failure of its own, and the checks
        // that follow judge the frames as they are.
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
        // Direct telemetry brings up the two-motor layout and relayed telemetry the one-motor
        // layout, so feeding the other kind makes the main window change its width.
        port.feed(viaNavrix ? relayedTelemetry(0, 0x40) : directTelemetry());
        settle();
    }

    void expectEveryWindowOnTheScreenAndTuningBesideMain(const char* when) {
        // The tests run these checks at several moments; the trace adds the moment to each
        // failure.
        SCOPED_TRACE(when);
        // Where the windows cannot stand apart, the tuning window may be higher than the screen; its
        // title bar stays on it.
        for (const QWidget* w : shownWindows())
            if (GetParam().screen.apart || w != &main->graphWin())
                EXPECT_TRUE(area.contains(w->frameGeometry()))
                    << w->objectName().toStdString() << " at " << testing::PrintToString(w->frameGeometry())
                    << " reaches out of " << testing::PrintToString(area);
        const QRect tuning = main->graphWin().frameGeometry();
        const QRect log = main->telemetrySetup().frameGeometry();
        const QRect mainFrame = main->frameGeometry();
        if (GetParam().screen.apart) {
            EXPECT_FALSE(tuning.intersects(mainFrame)) << "tuning " << testing::PrintToString(tuning)
                                                       << ", main " << testing::PrintToString(mainFrame);
            EXPECT_FALSE(log.intersects(mainFrame) || log.intersects(tuning))
                << "log " << testing::PrintToString(log) << ", tuning " << testing::PrintToString(tuning)
                << ", main " << testing::PrintToString(mainFrame);
        }
        expectEveryTuningControlSeen();
        expectEveryMainControlOnTheScreenOrScrolled();
    }

    /// The main window as wide as designed for its layout; narrower only where the tuning window would
    /// otherwise not have its smallest width beside it, and never narrower than its content, which then
    /// shows whole across without a scroll bar under it.
    void expectTheMainWindowAsWideAsDesignedOrWhereTheTuningWindowLacksWidth(bool twoMotors) {
        // Makes sure that the expected layout is the one shown, as the designed width depends on
        // it.
        ASSERT_EQ(control<QWidget>("MotorConfigfr_1").isVisibleTo(main.get()), twoMotors);
        const int designed =
            Twips::toPixels(twoMotors ? MainEntry::kTwoMotorWidth : MainEntry::kOneMotorWidth);
        auto* scrolled = static_cast<QScrollArea*>(main->centralWidget());
        EXPECT_FALSE(scrolled->horizontalScrollBar()->isVisible()) << "the content whole across";
        EXPECT_GE(scrolled->viewport()->width(), scrolled->widget()->minimumSizeHint().width());
        // The designed width is always accepted. Only a narrower window has to be justified by the
        // checks below.
        if (main->width() == designed)
            return;
        EXPECT_LT(main->width(), designed);
        // The area and smallestFrame() are measured with frames, so the borders are added to the
        // designed width. On 1280 x 720 units, with no borders, 1280 - 650 leaves 630, less than
        // the 649 needed, so narrowing is right.
        const int borders = main->frameGeometry().width() - main->width();
        EXPECT_LT(area.width() - (designed + borders), main->graphWin().smallestFrame().width())
            << "made " << main->width() << " wide though the tuning window had room beside " << designed;
        EXPECT_TRUE(GetParam().screen.apart) << "narrowed only where that sets the windows apart";
    }

    /// Every control of the main window within the window, or within its scrolling content.
    void expectEveryMainControlOnTheScreenOrScrolled() {
        auto* scrolled = static_cast<QScrollArea*>(main->centralWidget());
        // While the vertical scroll bar shows, a control in the content can be scrolled to. It
        // then has to lie within the content, not within the window.
        const bool scrolling = scrolled->verticalScrollBar()->isVisible();
        int checked = 0;
        for (QWidget* w : main->findChildren<QWidget*>()) {
            // Controls hidden in the present layout, and windows and menus that are only children
            // by ownership, have no place to check.
            if (!w->isVisibleTo(main.get()) || w->isWindow() || w->inherits("QMenu"))
                continue;
            ++checked;
            QWidget* within =
                scrolling && scrolled->widget()->isAncestorOf(w) ? scrolled->widget() : main.get();
            EXPECT_TRUE(within->rect().contains(QRect(w->mapTo(within, QPoint(0, 0)), w->size())))
                << w->objectName().toStdString() << " cannot be reached";
        }
        // Guards against a loop that passes because it found next to nothing to check.
        EXPECT_GT(checked, 50);
    }

    void expectTheDesignedOrSideBySideArrangement() {
        const QRect tuning = main->graphWin().frameGeometry();
        const QRect log = main->telemetrySetup().frameGeometry();
        const QRect mainFrame = main->frameGeometry();
        // Common to all the arrangements: the tuning window stands in the top-left corner.
        EXPECT_EQ(tuning.topLeft(), area.topLeft());
        const int stackFits = GetParam().screen.stackFits;
        // With -1 the windows' own positions decide: only if they already form the stack is it
        // checked as one, otherwise the side-by-side rules apply. QRect::bottom() is the last row
        // inside, so a window 600 high at the top ends at 599 and the next begins at 600.
        if (stackFits == 1 || (stackFits == -1 && log.left() == area.left() &&
                               log.top() == tuning.bottom() + 1 && mainFrame.left() == log.right() + 1)) {
            EXPECT_EQ(log.topLeft(), QPoint(area.left(), tuning.bottom() + 1))
                << "the log under the tuning window";
            EXPECT_EQ(mainFrame.topLeft(), QPoint(log.right() + 1, tuning.bottom() + 1))
                << "the main window under the tuning window, right of the log window";
            EXPECT_EQ(control<QWidget>("Controlsfr").y(), control<QWidget>("Gainfr").y())
                << "the frames under the plot in one row";
        } else if (GetParam().screen.apart) {
            // At a scale a frame, drawn in the display's pixels, may stand a pixel off.
            const int rounding = GetParam().screen.percent == 100 ? 0 : 1;
            // The main window is held to the right edge and the tuning window to its left side, so
            // together they span the width of the screen.
            EXPECT_NEAR(mainFrame.right(), area.right(), rounding)
                << "the main window at the top-right corner";
            EXPECT_EQ(mainFrame.top(), area.top());
            EXPECT_NEAR(tuning.right() + 1, mainFrame.left(), rounding)
                << "the tuning window takes the width left";
            // Two outcomes are right: the tuning window takes the full height, or the log window
            // starts directly below it.
            EXPECT_TRUE(std::abs(tuning.height() - area.height()) <= rounding ||
                        std::abs(log.top() - (tuning.bottom() + 1)) <= rounding)
                << "and the screen's height, or what the log window under it leaves";
        } else {
            // Here the windows may overlap, so only the title bars must stay within reach, which
            // lets a user drag any window free.
            for (const QWidget* w : {static_cast<const QWidget*>(&main->graphWin()),
                                     static_cast<const QWidget*>(&main->telemetrySetup()),
                                     static_cast<const QWidget*>(main.get())}) {
                const QRect frame = w->frameGeometry();
                // The height from the frame's top to the content's top is the title bar, and the 1
                // adds the content's first row. With a title bar of 24 the strip is 25 high;
                // without one it still has a row to check.
                EXPECT_TRUE(area.contains(
                    QRect(frame.topLeft(), QSize(frame.width(), w->geometry().top() - frame.top() + 1))))
                    << w->objectName().toStdString() << "'s title bar off the screen";
            }
            EXPECT_TRUE(area.contains(mainFrame)) << "the main window whole";
        }
    }

    // Every frame below the plot inside the window, none over another or over the plot, which keeps its
    // lowest height at least.
    void expectEveryTuningControlSeen() {
        GraphWin& graph = main->graphWin();
        // The controls have different parents, so their rectangles can be compared only once
        // mapped to the tuning window.
        const auto inWindow = [&graph](const QWidget* w) {
            return QRect(w->mapTo(&graph, QPoint(0, 0)), w->size());
        };
        const QRect plot = inWindow(graph.Graphpb);
        EXPECT_GE(plot.height(), Twips::toPixels(TuningLayout::kMinimumPlotHeight));
        const QWidget* frames[] = {&control<QWidget>("Controlsfr"), &control<QWidget>("MemoryFr"),
                                   &control<QWidget>("Gainfr"), graph.TracesLoadSavefr, graph.FullWidthcb};
        for (const QWidget* a : frames) {
            EXPECT_TRUE(graph.rect().contains(inWindow(a))) << a->objectName().toStdString() << " cut off";
            EXPECT_FALSE(inWindow(a).intersects(plot))
                << a->objectName().toStdString() << " over the plot " << testing::PrintToString(plot)
                << " in " << testing::PrintToString(graph.geometry()) << " at least " << graph.minimumHeight()
                << " high";
            // Each pair is compared both ways round, and a frame is not compared with itself.
            for (const QWidget* b : frames)
                EXPECT_TRUE(a == b || !inWindow(a).intersects(inWindow(b)))
                    << a->objectName().toStdString() << " over " << b->objectName().toStdString();
        }
    }

    /// Every text of the window whole: within its control, the control inside the window, and no other
    /// control laid over it.
    static void expectTextsWhole(QWidget& window) {
        // A control whose position was checked, kept with its rectangle in window coordinates for
        // the overlap check at the end.
        struct Shown {
            QWidget* widget;
            QRect rect;
        };
        std::vector<Shown> shown;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&window) || w->isWindow() || w->inherits("QMenu"))
                continue;
            const QRect rect(w->mapTo(&window, QPoint(0, 0)), w->size());
            const std::string name = w->objectName().toStdString();
            // A label without text passes to the last branch and is left out, so it may lie under
            // another control.
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
                // Enough for plain text, line breaks included. Rich text would be measured with
                // its tags, so it is laid out below instead.
                QSize needed = label->fontMetrics().size(0, label->text());
                if (label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
                    // Laid out as the label lays it out: wrapped at its width where it wraps.
                    QTextDocument document;
                    // A document has a margin of its own by default, which would make the text
                    // seem larger than it is.
                    document.setDocumentMargin(0);
                    document.setDefaultFont(label->font());
                    document.setHtml(label->text());
                    // A width of -1 lets the lines run as long as they are. For a wrapped label,
                    // size() would report the width given here, so idealWidth() is used to find
                    // the width its lines really take.
                    document.setTextWidth(label->wordWrap() ? label->contentsRect().width() : -1);
                    // Rounded up, since a text 80.2 wide does not fit into 80 pixels.
                    needed = QSize(qCeil(label->wordWrap() ? document.idealWidth() : document.size().width()),
                                   qCeil(document.size().height()));
                }
                EXPECT_LE(needed.width(), label->contentsRect().width())
                    << name << " \"" << label->text().toStdString() << "\" cut at its sides";
                EXPECT_LE(needed.height(), label->contentsRect().height())
                    << name << " \"" << label->text().toStdString() << "\" cut at its top or bottom";
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
                    << name << " \"" << button->text().toStdString() << "\" cut";
            } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
                EXPECT_LE(box->fontMetrics().horizontalAdvance(box->title()), box->width())
                    << name << " \"" << box->title().toStdString() << "\" cut";
                EXPECT_TRUE(window.rect().contains(rect)) << name << " reaches out of its window";
                continue; // holds others
            } else if (!w->inherits("PlotCanvas")) {
                // Other kinds of widget are not checked. The plot has no text to measure, but goes
                // on to the checks of position and overlap.
                continue;
            }
            EXPECT_TRUE(window.rect().contains(rect)) << name << " reaches out of its window";
            shown.push_back({w, rect});
        }
        EXPECT_GT(shown.size(), 50u);
        // Starting j after i takes each pair once.
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown& a = shown[i];
                const Shown& b = shown[j];
                // A control inside another one naturally lies over it.
                if (a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget))
                    continue;
                EXPECT_FALSE(a.rect.intersects(b.rect))
                    << a.widget->objectName().toStdString() << " " << testing::PrintToString(a.rect)
                    << " and " << b.widget->objectName().toStdString() << " "
                    << testing::PrintToString(b.rect) << " laid over each other";
            }
    }

    QTemporaryDir files;
    // In the program's units, like the frames compared with it. Its right() and bottom() are the
    // last column and row inside, hence the + 1 in many comparisons.
    QRect area;
};

TEST_P(OnTheScreen, theWaitScreenAndTheSerialLinkWindowStandWhollyOnTheScreen) {
    const QRect wait = main->pupWait().frameGeometry();
    EXPECT_EQ(wait.topLeft(), area.topLeft() + QPoint(Twips::toPixels(100), Twips::toPixels(100)))
        << "its frame, title bar included, 100 twips in from the corner";
    const QRect link = main->commsLink().frameGeometry();
    // On an area 768 high, a wait window ending at row 299 would put a link window 500 high at
    // 300, reaching to 800. It is lifted to 768 - 500 = 268 instead.
    EXPECT_EQ(link.top(), std::min(wait.bottom() + 1, area.bottom() + 1 - link.height()))
        << "the serial link window under the wait window, or lifted to end at the screen's bottom";
    // Each half is rounded down by itself, which settles the exact pixel for odd widths. A link
    // window wider than the wait window can come out left of the screen, which the max below
    // prevents.
    const int centred = wait.left() + wait.width() / 2 - link.width() / 2;
    EXPECT_EQ(link.left(), std::max(centred, area.left())) << "centred on it, but never left of the screen";
    EXPECT_TRUE(area.contains(link));
}

TEST_P(OnTheScreen, theWorkingWindowsStayOnTheScreenApartThroughAChangeOfLinkKind) {
    const bool viaNavrix = GetParam().viaNavrix;
    feedTelemetry(viaNavrix);
    ASSERT_TRUE(main->isVisible() && main->graphWin().isVisible() && main->telemetrySetup().isVisible());
    expectTheMainWindowAsWideAsDesignedOrWhereTheTuningWindowLacksWidth(!viaNavrix);
    expectEveryWindowOnTheScreenAndTuningBesideMain("brought up by the first telemetry");
    expectTheDesignedOrSideBySideArrangement();

    feedTelemetry(!viaNavrix);
    // The other kind of link is now in use, so two motors are expected exactly when the first
    // telemetry came through the Navrix.
    expectTheMainWindowAsWideAsDesignedOrWhereTheTuningWindowLacksWidth(viaNavrix);
    expectEveryWindowOnTheScreenAndTuningBesideMain("after the switch to the other layout");
    expectTheDesignedOrSideBySideArrangement();

    // Shift is held in the scripted platform as well as in the click, and let go before the
    // windows settle.
    platform.setShiftHeld(true);
    QTest::mouseClick(&control<QWidget>("Voltagetb"), Qt::LeftButton, Qt::ShiftModifier);
    platform.setShiftHeld(false);
    settle();
    ASSERT_TRUE(control<QWidget>("DebugIDFr").isVisible());
    expectTheMainWindowAsWideAsDesignedOrWhereTheTuningWindowLacksWidth(viaNavrix);
    // The extra frame may change the window's height, so only the general rules are checked here,
    // not the exact arrangement.
    expectEveryWindowOnTheScreenAndTuningBesideMain("with the debug identifier frame");
}

TEST_P(OnTheScreen, aMainWindowMovedByHandIsOnlyKeptOnTheScreenWhenItsLayoutChanges) {
    const bool viaNavrix = GetParam().viaNavrix;
    feedTelemetry(viaNavrix);
    const QRect tuning = main->graphWin().frameGeometry();
    const QRect log = main->telemetrySetup().frameGeometry();
    const QSize size = main->frameGeometry().size();
    // In this position the move below would change nothing, and the test could not tell a window
    // moved by hand from one the program placed.
    if (main->frameGeometry().bottomRight() == area.bottomRight()) {
        // Not skipped, which would count the whole screen's run as skipped.
        GTEST_SUCCEED() << "the main window already stands in the corner: it cannot be moved there by hand";
        return;
    }
    // bottomRight() is the last pixel inside, hence the extra (1, 1). A frame of 650 x 500 on 1366
    // x 768 goes to (1365 - 650 + 1, 767 - 500 + 1) = (716, 268).
    main->move(area.bottomRight() - QPoint(size.width(), size.height()) + QPoint(1, 1));
    settle();
    // A window manager may refuse or adjust a move, and the expectations below hold only from the
    // corner.
    ASSERT_EQ(main->frameGeometry().bottomRight(), area.bottomRight()) << "moved into the corner";

    feedTelemetry(!viaNavrix);
    const QRect moved = main->frameGeometry();
    EXPECT_TRUE(area.contains(moved));
    // Starting from the Navrix the window grows to two motors and must shift left to stay on the
    // screen. The other way it shrinks, and its top-left corner, computed from the size before the
    // change, stays put.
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
    // The button toggles: its first click widens the window and turns its text to "<<", the second
    // restores both.
    graph.FullWidthcb->click();
    settle();
    EXPECT_EQ(graph.frameGeometry().left(), area.left());
    // At a scale the frame, drawn in the display's pixels, may round to a pixel less.
    EXPECT_NEAR(graph.frameGeometry().width(), area.width(), GetParam().screen.percent == 100 ? 0 : 1)
        << "its frame as wide as the screen";
    EXPECT_EQ(graph.FullWidthcb->text(), QStringLiteral("<<"));
    expectEveryTuningControlSeen();
    graph.FullWidthcb->click();
    settle();
    EXPECT_EQ(graph.frameGeometry(), before) << "back to where it stood";
    EXPECT_EQ(graph.FullWidthcb->text(), QStringLiteral(">>"));
}

TEST_P(OnTheScreen, theTuningWindowsTextsShowWholeWithARunAndAReference) {
    feedTelemetry(GetParam().viaNavrix);
    GraphWin& graph = main->graphWin();
    const QString reference = files.filePath(QStringLiteral("reference.qtf"));
    // A larger P than the run's makes the reference legend longer, and another damping gives a
    // different curve.
    writeTuningFile(reference, 12700, 0.4);
    // The answer must be ready before the click, which loads the reference at once.
    platform.answerFile(reference);
    control<QPushButton>("RefLoadcb").click();
    ASSERT_TRUE(graph.reference().has_value());
    const QPoint over(graph.Graphpb->width() / 3, graph.Graphpb->height() / 2);
    QMouseEvent move(QEvent::MouseMove, over, graph.Graphpb->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent() delivers the move before it returns and does not take ownership, so the event
    // can live on the stack.
    QApplication::sendEvent(graph.Graphpb, &move);
    settle();
    // These three texts must be filled first, because expectTextsWhole() passes over empty labels
    // and would not notice them missing.
    ASSERT_FALSE(control<QLabel>("Cursorlb").text().isEmpty()) << "the readout of the sample under the mouse";
    ASSERT_TRUE(control<QLabel>("StepFigureslb").text().contains(QStringLiteral("(ref ")));
    ASSERT_FALSE(control<QLabel>("RefLegendlb").text().isEmpty());
    expectTextsWhole(graph);
    expectEveryWindowOnTheScreenAndTuningBesideMain("with a run and a reference");
}

// The cases are settled before the first test runs, so QMT_SCREEN must be set when the program
// starts. Offscreen, the five tests over 14 cases make 70 runs.
INSTANTIATE_TEST_SUITE_P(Screens, OnTheScreen, testing::ValuesIn(casesUnderTest()), caseName);

} // namespace
