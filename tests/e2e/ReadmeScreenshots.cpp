// The screenshots of the README's tuning walk-through, taken of the real window set against the simulated
// driver. scripts/screenshots runs this under Xvfb with openbox; the ordinary test run leaves it out.
#include "SimulatorWindowSet.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/Twips.h"
#include "plot/PlotCanvas.h"
#include "tuning/GraphWin.h"

#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QWheelEvent>

namespace {

class ReadmeScreenshots : public SimulatorWindowSet {
protected:
    // Searches the top-level windows in turn, since the controls are spread over more than one,
    // and returns the first match by object name. It throws when there is none because callers use
    // the reference at once; GoogleTest reports the exception as a failure.
    template <typename W> W& control(const char* name) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (W* w = top->findChild<W*>(QString::fromLatin1(name)))
                return *w;
        throw std::runtime_error(std::string("no control named ") + name);
    }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    GraphWin& graph() { return main->graphWin(); }

    /// The whole screen as the user sees it, once every window has painted.
    void shoot(const char* name) {
        QTest::qWait(600);
        const QString dir = qEnvironmentVariable("QMT_SCREENSHOTS_DIR");
        const QString file = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("import"),
                                    {QStringLiteral("-window"), QStringLiteral("root"), file}),
                  0)
            << file.toStdString();
    }
    void recordStepTrace() {
        ASSERT_TRUE(waitFor([&] { return !graph().recorder().trigger.TraceRunning; }, 30000));
        button("NowTrigcb").click();
        ASSERT_TRUE(waitFor([&] { return graph().recorder().trigger.TraceRunning; }, 6000));
        ASSERT_TRUE(waitFor([&] { return !graph().recorder().trigger.TraceRunning; }, 30000));
    }
};

TEST_F(ReadmeScreenshots, DISABLED_aTuningSession) {
    ASSERT_FALSE(qEnvironmentVariable("QMT_SCREENSHOTS_DIR").isEmpty());
    // The windows arranged on the display as the tool arranges them on a real one.
    platform.setScreenArea(Twips::fromPixels(QGuiApplication::primaryScreen()->availableGeometry()));
    startWith({});
    ASSERT_TRUE(
        waitFor([&] { return main->isVisible() && label("MemReqtb") == QLatin1String("OK"); }, kSlowStartMs));
    main->mnuGraphicalTuning->trigger();
    button("MotorSelcb_0").click();
    button("TestDrivecb_0").click();
    ASSERT_TRUE(
        waitFor([&] { return Colours::backColour(&button("TestDrivecb_0")) == Colours::kGreen; }, 3000));
    QTest::qWait(3000);
    shoot("tuning-live");

    // Ten seconds: five of the drive's steps, their figures the medians with their spread, the marks on
    // the one the figures describe, and "Fit" to the steps.
    button("Trace10scb").click();
    button("RepeatTrigcb").click();
    button("StepTrigcb").click();
    recordStepTrace();
    button("FitScalecb").click();
    shoot("tuning-step");

    button("RefHoldcb").click();
    for (int i = 0; i < 30; ++i)
        button("PInccb_1").click();
    QTest::qWait(500);
    recordStepTrace();
    button("FitScalecb").click();
    shoot("tuning-compare");

    PlotCanvas& canvas = *graph().Graphpb;
    const QPointF at(canvas.width() * 0.2, canvas.height() / 2.0);
    QWheelEvent wheel(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, 3 * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    QTest::mouseMove(&canvas, QPoint(static_cast<int>(canvas.width() * 0.25), canvas.height() / 2));
    shoot("tuning-zoom");

    // The session's runs under the frames, the two before the last laid beneath it, then the spectrum.
    button("ZoomResetcb").click();
    button("RunsShowcb").click();
    auto& table = control<QTableWidget>("RunTable");
    for (int row = 1; row <= 2 && row < table.rowCount(); ++row)
        table.item(row, 0)->setCheckState(Qt::Checked);
    shoot("tuning-runs");
    button("SpectrumViewcb").click();
    shoot("tuning-spectrum");
}

} // namespace
