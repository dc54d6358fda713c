/*
 * Runs the real window set against a Navrix simulator that can vanish and come back behind one
 * fixed device path, and checks that the link, the selected axis and the stale colours recover.
 * Bytes go from the simulator's pseudo-terminal through a symbolic link to the serial port, and a
 * recording port in between keeps what the tool writes. Tests start the simulator and the tool in
 * either order, then wait on window state with the event loop running. An answer to a message box
 * has to be queued before the step that brings the box up.
 */
#include "Harness.h"
#include "RecordingPort.h"
#include "ScriptedPlatform.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "platform/Colours.h"
#include "platform/Controls.h"
#include "platform/LiveValueLabel.h"
#include "platform/QtSerialPort.h"
#include "tuning/GraphWin.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The last byte is the sum of the two before it, 0x03 + 0x85 = 0x88, the same check that relayed
// frames carry after their leading 0x5A.
const QByteArray kSelectPan = QByteArray::fromHex("5a038588");

// A Navrix simulator behind port 10, which names a link in a folder of its own: the simulator can be
// killed and a new one started behind the same path, as a gimbal is switched off and on again, or the
// path can name nothing until a simulator comes.
class NavrixRelink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        device = folder.filePath(QStringLiteral("ttyUSB0"));
        // Every port but 10 gets a path in the empty folder that names nothing, so a test cannot
        // open a real device of the machine it runs on.
        for (int n = PortTable::kFirstPort; n <= PortTable::kLastPort; ++n)
            table.setDevice(n, n == 10 ? device : folder.filePath(QStringLiteral("none%1").arg(n)));
    }
    void TearDown() override {
        // The order follows the references: the windows use the recording port, which wraps the
        // serial port. The simulator goes last, so taking the windows down does not look like one
        // more hang-up.
        main.reset();
        port.reset();
        serial.reset();
        sim.reset();
    }

    /// A new simulator, with the device path pointing at it.
    void startSimulator(const QStringList& extra = {}) {
        QString pty;
        // The leading :: reaches the free function; the member of the same name would hide it.
        sim = ::startSimulator(QStringList{QStringLiteral("--navrix")} + extra, &pty);
        ASSERT_TRUE(sim->started());
        ASSERT_TRUE(pty.startsWith(QStringLiteral("/dev/"))) << pty.toStdString();
        // QFile::link fails when the name already exists, so a link left from an earlier simulator
        // has to go first. On the first start there is nothing to remove, and the result is
        // ignored.
        QFile::remove(device);
        ASSERT_TRUE(QFile::link(pty, device));
    }
    void killSimulator() {
        sim->process().kill();
        sim->process().waitForFinished(5000);
        sim.reset();
        // The device goes with it, so a terminal another test opens under the same number is not taken
        // for this one.
        QFile::remove(device);
    }
    void startTool() {
        serial = std::make_unique<QtSerialPort>(table);
        port = std::make_unique<RecordingPort>(*serial);
        main = std::make_unique<MainEntry>(platform, *port, table);
    }
    /// The working windows are up on relayed telemetry.
    void toolUpOnTheNavrix() {
        startTool();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return main->isVisible() && main->state().ViaNavrix; }, kSlowStartMs));
    }
    std::int16_t telemetryCount() { return main->commsLink().telemetryWatch().telemetryCount(); }
    /// True once telemetry that arrives after this call has been dispatched, within ms.
    bool telemetryWithin(int ms) {
        // Compared for a difference and not for a greater value, so a 16-bit count that wraps from
        // 32767 to -32768 still shows as new telemetry.
        const std::int16_t before = telemetryCount();
        return QTest::qWaitFor([&] { return telemetryCount() != before; }, ms);
    }
    template <typename W> W& control(const char* name) const {
        // findChild gives null for an unknown name and also for a control of another type. The
        // exception then fails the test with the name instead of dereferencing null.
        W* w = main->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            throw std::runtime_error(std::string("no control named ") + name);
        return *w;
    }
    bool showsStale(const char* name) const { return Colours::isStale(&control<QWidget>(name)); }
    QColor backShown(const char* name) const {
        return control<QWidget>(name).palette().color(QPalette::Window);
    }
    QString status() const { return control<QLabel>("MemReqtb").text(); }
    QString shown(const char* name) const { return control<QLabel>(name).text(); }

    QTemporaryDir folder;
    QString device;
    PortTable table;
    ScriptedPlatform platform;
    std::unique_ptr<ChildProcess> sim;
    std::unique_ptr<QtSerialPort> serial;
    std::unique_ptr<RecordingPort> port;
    std::unique_ptr<MainEntry> main;
};

TEST_F(NavrixRelink, aRestartedNavrixRelaysTheSelectedAxisAgainOnceThePortIsChosenWithoutAnAxisClick) {
    startSimulator();
    toolUpOnTheNavrix();
    control<QPushButton>("QMTAxisSelcb_2").click(); // Pan
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->state().ConnectedAxis == 2; }, kSlowStartMs));

    platform.answerBox(MsgResult::Ok); // the hang-up
    killSimulator();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.boxes().empty(); }, kSlowStartMs));
    startSimulator();
    // Remembers the length so that the check below sees only bytes written from the click on.
    const qsizetype writtenBefore = port->written().size();
    // The buttons count from 0, so index 9 is port 10, the one port mapped to the simulator.
    main->commsLink().findChild<QRadioButton*>(QStringLiteral("CommsPortob_9"))->click();
    EXPECT_TRUE(main->commsLink().PortReady());
    EXPECT_TRUE(telemetryWithin(2000)) << "the Navrix relays nothing";
    EXPECT_EQ(main->state().ConnectedAxis, 2);
    EXPECT_TRUE(port->written().mid(writtenBefore).startsWith(kSelectPan))
        << port->written().mid(writtenBefore).toHex().toStdString();
    EXPECT_EQ(platform.boxes().size(), 1u);
}

TEST_F(NavrixRelink, aHangUpGreysValuesAndLampsAndTheNextTelemetryBringsTheirColoursBack) {
    startSimulator();
    toolUpOnTheNavrix();
    // The lamp must be green before the hang-up, or its return to green at the end would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Colours::backColour(&control<QWidget>("QMTHSLValidInd_0")) == Colours::kGreen; },
        kSlowStartMs));
    const char* shownStale[] = {"AxisRatetb_0", "Voltagetb", "QMTAxisSelcb_0", "QMTHSLValidInd_0"};
    for (const char* name : shownStale)
        EXPECT_FALSE(showsStale(name)) << name;

    platform.answerBox(MsgResult::Ok);
    killSimulator();
    QElapsedTimer sinceHangUp;
    sinceHangUp.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsStale("AxisRatetb_0"); }, kSlowStartMs));
    // The wait above allows much longer than this limit, so a late greying is told apart from one
    // that never comes.
    EXPECT_LE(sinceHangUp.elapsed(), 1500);
    for (const char* name : shownStale)
        EXPECT_TRUE(showsStale(name)) << name;
    EXPECT_EQ(backShown("QMTHSLValidInd_0"), Colours::kStaleBack);
    EXPECT_EQ(backShown("QMTAxisSelcb_0"), Colours::kStaleBack);
    EXPECT_EQ(main->graphWin().HSLValid->palette().color(QPalette::Window), Colours::kStaleBack);

    startSimulator(); // found by the port's own retry, and Tilt selected again
    ASSERT_TRUE(QTest::qWaitFor([&] { return !showsStale("AxisRatetb_0"); }, kSlowStartMs));
    for (const char* name : shownStale)
        EXPECT_FALSE(showsStale(name)) << name;
    EXPECT_EQ(backShown("QMTHSLValidInd_0"), Colours::kGreen);
    EXPECT_EQ(backShown("QMTAxisSelcb_0"), Colours::kGreen);
    EXPECT_EQ(platform.boxes().size(), 1u);
}

TEST_F(NavrixRelink, aDeviceThatAppearsAfterStartUpIsOpenedWithOneBox) {
    // Queued before the tool starts, because the failed opening shows its box while the windows
    // are still being constructed.
    platform.answerBox(MsgResult::Ok);
    startTool();
    ASSERT_EQ(platform.boxes().size(), 1u);
    EXPECT_EQ(platform.boxes()[0].title, QStringLiteral("Comms Port"));
    EXPECT_TRUE(platform.boxes()[0].text.startsWith(
        QStringLiteral("Error opening comms port 10 (%1) : ").arg(device)))
        << platform.boxes()[0].text.toStdString();
    QTest::qWait(3000);
    EXPECT_FALSE(main->commsLink().PortReady());

    startSimulator();
    EXPECT_TRUE(telemetryWithin(3000)) << "the device was never opened";
    EXPECT_TRUE(main->commsLink().PortReady());
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 2000));
    EXPECT_EQ(platform.boxes().size(), 1u) << "the retries showed boxes";
}

TEST_F(NavrixRelink, anotherAxissBackupAsksAndKeepLeavesPansAxisInTheDriver) {
    startSimulator();
    toolUpOnTheNavrix();
    const QString rollFile = folder.filePath(QStringLiteral("roll.qms"));
    control<QPushButton>("QMTAxisSelcb_1").click(); // Roll: its configuration is read
    // The status can still read OK from the axis before, so the axis name has to match as well.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status() == QLatin1String("OK") && shown("Axistb_0") == "Roll"; }, kSlowStartMs));
    platform.answerFile(rollFile);
    control<QPushButton>("SaveConfigcb").click();
    ASSERT_TRUE(QFile::exists(rollFile));

    control<QPushButton>("QMTAxisSelcb_2").click(); // Pan
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return status() == QLatin1String("OK") && shown("Axistb_0") == "Pan" &&
                   main->state().ConnectedAxis == 2;
        },
        kSlowStartMs));
    EXPECT_EQ(main->graphWin().windowTitle(), QStringLiteral("Tuning Display - Pan, motor 1"));
    // Forgets earlier boxes, so that the count of one below covers the load alone.
    platform.clearShown();
    platform.answerFile(rollFile);
    platform.answerBox(MsgResult::Yes); // keep Pan's axis
    control<QPushButton>("LoadConfigcb").click();
    const auto boxes = platform.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Load"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("The file is of the Roll driver. Keep Pan's axis ?"));
    EXPECT_EQ(shown("Axistb_0"), QStringLiteral("Pan"));
    EXPECT_EQ(status(), QStringLiteral("Write to Apply"));

    control<QPushButton>("WriteConfigcb").click();
    // The status read "Write to Apply" just before, so OK here can only come from the write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == QLatin1String("OK"); }, kSlowStartMs));
    EXPECT_EQ(shown("Axistb_0"), QStringLiteral("Pan")) << "the Pan driver took another axis";
}

} // namespace
