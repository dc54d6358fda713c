#include "SimulatorWindowSet.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "plot/PlotCanvas.h"
#include "plot/PlotOverlays.h"
#include "tuning/GraphWin.h"
#include "tuning/TuningRuns.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The runs of a tuning session against the simulated driver with its tuning drive, the gains stepped
// from the keyboard between them.
class TuningRunsLive : public SimulatorWindowSet {
protected:
    template <typename W> W& control(const char* name) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (W* w = top->findChild<W*>(QString::fromLatin1(name)))
                return *w;
        throw std::runtime_error(std::string("no control named ") + name);
    }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    GraphWin& graph() { return main->graphWin(); }
    std::size_t rows() { return graph().runs().history().rows().size(); }

    /// The P of every live-gain frame written from the offset on, in percent as the driver reads it:
    /// a signed 16-bit value, low byte first, 128 for 100 %.
    std::vector<double> livePsSince(qsizetype offset) {
        const QByteArray w = port->written().mid(offset);
        std::vector<double> ps;
        for (qsizetype i = 0; i + 5 < w.size(); ++i)
            if (w[i] == char(0x5a) && w[i + 1] == char(0x10) && w[i + 2] == char(0x73)) {
                const int raw = static_cast<quint8>(w[i + 4]) | (static_cast<quint8>(w[i + 5]) << 8);
                ps.push_back((raw >= 0x8000 ? raw - 0x10000 : raw) * 100.0 / 128.0);
            }
        return ps;
    }
};

TEST_F(TuningRunsLive, tenRunsWithPSteppedByKeyGiveTenRowsWithThoseGainsAndFiguresToLayBeneathAndCompare) {
    startWith({});
    ASSERT_TRUE(
        waitFor([&] { return main->isVisible() && label("MemReqtb") == QLatin1String("OK"); }, kSlowStartMs));
    main->mnuGraphicalTuning->trigger();
    button("MotorSelcb_0").click();
    button("TestDrivecb_0").click();
    ASSERT_TRUE(
        waitFor([&] { return Colours::backColour(&button("TestDrivecb_0")) == Colours::kGreen; }, 3000));
    button("RunsShowcb").click();
    button("Trace5scb").click();
    button("StepTrigcb").click(); // each repeated trace starts at a step of the drive

    // The trace running since the window opened is the first row; after each, the P goes up 10 by key.
    const std::size_t first = rows();
    for (int run = 1; run <= 10; ++run) {
        ASSERT_TRUE(waitFor([&] { return rows() >= first + static_cast<std::size_t>(run); }, 15000))
            << "run " << run << " never ended";
        if (run == 10)
            break;
        const qsizetype mark = port->written().size();
        // Where the window's keys go: its focused control, or the window itself.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && graph().isAncestorOf(focused) ? focused : &graph(), Qt::Key_PageUp);
        const double p = 100.0 + 10.0 * run;
        ASSERT_TRUE(waitFor(
            [&] {
                const std::vector<double> ps = livePsSince(mark);
                return !ps.empty() && std::abs(ps.back() - p) < 100.0 / 128; // the wire holds 128ths of 100 %
            },
            2000))
            << "the stepped P " << p << " on the wire; shown "
            << control<ClickLabel>("Ptb").text().toStdString() << ", last sent "
            << (livePsSince(mark).empty() ? -1.0 : livePsSince(mark).back());
        EXPECT_TRUE(control<QCheckBox>("Enablecb").isChecked()) << "the first key ticked live use";
    }
    const auto& table = control<QTableWidget>("RunTable");
    ASSERT_GE(table.rowCount(), 10);
    int measured = 0;
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        // The newest row's P is the last stepped one; each row holds the P the driver used for it.
        EXPECT_EQ(table.item(row, 2)->text(), QStringLiteral("%1%").arg(190 - 10 * row));
        measured += table.item(row, 9)->text().toInt() >= 1 && !table.item(row, 10)->text().isEmpty();
    }
    EXPECT_GE(measured, 9) << "steps and their rise in the runs that began at a step";

    // Two earlier runs laid beneath the stopped display in their colours; the first run the reference.
    button("StopTracecb").click();
    const QImage before = graph().Graphpb->picture().copy();
    const auto count = [](const QImage& p, const QColor& c) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                n += p.pixelColor(x, y) == c;
        return n;
    };
    auto& rows = control<QTableWidget>("RunTable");
    rows.item(5, 0)->setCheckState(Qt::Checked);
    rows.item(9, 0)->setCheckState(Qt::Checked);
    const QImage laid = graph().Graphpb->picture().copy();
    for (std::size_t k = 0; k < 2; ++k)
        EXPECT_GT(count(laid, PlotOverlays::colours()[k]), 100) << "overlay " << k;
    EXPECT_EQ(count(before, PlotOverlays::colours()[0]), 0);
    rows.selectRow(9);
    button("RunRefcb").click();
    EXPECT_EQ(control<QLabel>("RefLegendlb").text().left(10), QStringLiteral("Ref P 100%"));
    EXPECT_TRUE(control<QLabel>("StepFigureslb").text().contains(QStringLiteral("(ref ")));
}

} // namespace
