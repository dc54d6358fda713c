#include "WholePathDriver.h"

#include "LiveFrames.h"
#include "LogLines.h"
#include "SentFrames.h"
#include "WindowSetState.h"
#include "app/MainEntry.h"
#include "link/CommsLink.h"
#include "link/MessageBuffer.h"
#include "logging/DebugDisp.h"
#include "logging/TelemetrySetup.h"
#include "tuning/GraphWin.h"
#include "tuning/TuningInsight.h"
#include "tuning/TuningRuns.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <array>
#include <cmath>

namespace {

// The types a frame record can name; the last two take the type from the input.
constexpr std::array<int, 8> kFrameTypes = {121, 122, 120, 136, 137, 138, -1, -1};

// The length of a well-formed frame of a type: the positions its decoder reads, and the check byte.
int wellFormedLength(int type) {
    switch (type) {
    case 121:
        return 48;
    case 122:
        return 25;
    case 120:
        return 63;
    case 136:
    case 137:
    case 138:
        return 35;
    default:
        return 3;
    }
}

// The controls the input can use, by action number (op - 0xE0); an empty name is an action of the
// driver's own (see act()).
constexpr std::array<const char*, 32> kActions = {
    "",               // 0 events are let run
    "PInccb_0",       // 1
    "GDeccb_1",       // 2
    "V1Inccb_0",      // 3
    "Enablecb",       // 4
    "SaveGaincb",     // 5 "Update Config"
    "Revertcb",       // 6
    "MemStorecb_0",   // 7
    "MemReccb_0",     // 8
    "WriteConfigcb",  // 9
    "ReadConfigcb",   // 10
    "NowTrigcb",      // 11 "Single"
    "RepeatTrigcb",   // 12
    "StopTracecb",    // 13 STOP or START
    "AutoScalecb",    // 14
    "DefaultScalecb", // 15
    "DisplayClearcb", // 16
    "Trace5scb",      // 17
    "",               // 18 the next trace duration
    "",               // 19 the other motor in the tuning window
    "PauseLog",       // 20
    "StartLog",       // 21
    "",               // 22 the log stopped and started again, under its next name
    "",               // 23 the debug window's close box
    "",               // 24 Shift-click on the voltage: the debug window
    "TgtSelcb_0",     // 25
    "TgtSelcb_1",     // 26
    "QMTAxisSelcb_1", // 27
    "Testcb_0",       // 28
    "TestDrivecb_0",  // 29
    "",               // 30 every later write to the port fails
    "",               // 31 the device goes away
};

} // namespace

/// The input, read front to back; bytes beyond its end read as 0.
class WholePathDriver::Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    /// Up to n bytes, fewer at the end of the input.
    QByteArray take(std::size_t n) {
        const std::size_t k = std::min(n, m_size - m_pos);
        QByteArray bytes(reinterpret_cast<const char*>(m_data + m_pos), static_cast<qsizetype>(k));
        m_pos += k;
        return bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

WholePathDriver::WholePathDriver(Violation violation, bool freshWindows)
    : m_violation(std::move(violation)), m_freshWindows(freshWindows) {
    m_logName = m_dir.filePath(QStringLiteral("telemetry.csv"));
}

WholePathDriver::~WholePathDriver() = default;

void WholePathDriver::createWindows() {
    m_main.reset();
    m_controls.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_main = std::make_unique<MainEntry>(m_platform, m_port);
    // Whatever the input does during a box or while events run can deliver what it held back.
    m_platform.duringBoxOrEvents = [this] { deliverHeldBack(); };
}

// The spectrum in place of the plot, a view the reset does not take back; a new window set follows an
// input that leaves it.
bool WholePathDriver::viewLeft() const {
    return m_main->graphWin().runs().spectrumShown();
}

QStringList WholePathDriver::windowState() const {
    return windowSetState(*m_main);
}

QWidget* WholePathDriver::control(const char* name) {
    // Looked up once: the windows live as long as the window set, except the debug window.
    QPointer<QWidget>& known = m_controls[name];
    if (!known) {
        const QString objectName = QString::fromLatin1(name);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (QWidget* w = top->findChild<QWidget*>(objectName)) {
                known = w;
                break;
            }
    }
    return known;
}

// Only what a user could click: a control that is on screen and enabled.
void WholePathDriver::click(const char* name) {
    QWidget* w = control(name);
    if (!w || !w->isVisible() || !w->isEnabled())
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->click();
    else
        clickWidget(*w);
}

void WholePathDriver::clickLabel(const char* name, bool shift) {
    m_platform.setShiftHeld(shift);
    click(name);
    m_platform.setShiftHeld(false);
}

void WholePathDriver::showDebugWindow() {
    clickLabel("Voltagetb", true);
}

void WholePathDriver::reset() {
    CommsLink& link = m_main->commsLink();
    link.ResetSync();
    link.setDispatching(false);
    if (!link.PortReady() || m_port.failing()) {
        // After a failed write or a lost device the user picks the port again.
        m_main->mnuCommsLink->trigger();
        click("CommsPortob_9");
        m_main->commsLink().close();
    }
    // A new window set shows its working windows with the first telemetry.
    if (!m_main->state().DisplayShown) {
        const QByteArray first = directTelemetry();
        m_port.feed(first.constData(), first.size());
    }
    // The debug window goes (its layout follows what it showed); prepare() shows a new one.
    if (m_main->debugDisp().isVisible()) {
        m_main->debugDisp().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (m_main->telemetrySetup().GetLoggingDataToFile())
        click("StopLog");
    QFile::remove(m_logName);

    m_main->CancelTest();
    m_main->forgetDriver();
    if (m_main->state().SelectedAxis != 0)
        m_main->QMTAxisSelcb_Click(0);

    // The tuning window as a new one stands: no traces, 5 s traces cleared at their start, default scale,
    // repeated traces, no working gains.
    GraphWin& graph = m_main->graphWin();
    const TraceRecorder& recorder = graph.recorder();
    if (recorder.store.TraceLength != 400)
        click("Trace5scb");
    if (recorder.AutoScaleOn)
        click("AutoScalecb");
    if (!recorder.DisplayClear)
        click("DisplayClearcb");
    if (recorder.trigger.DisplayStopped)
        click("StopTracecb");
    if (!recorder.trigger.repeatShown())
        click("RepeatTrigcb");
    graph.forgetTracesAndGains();
    m_port.takeWritten();
}

void WholePathDriver::prepare(std::uint8_t setup, Input& in) {
    // A fresh log in the temporary folder, as "Change" and "Start" make it.
    m_platform.queueFileAnswer(m_logName);
    click("ChangeLogFile");
    m_platform.clearFileAnswers();
    click("StartLog");
    if (setup & 2)
        click("PauseLog");

    showDebugWindow();

    // The link kind follows the telemetry that arrives: one well-formed message of the chosen kind.
    const bool navrix = setup & 1;
    click(navrix ? "TgtSelcb_1" : "TgtSelcb_0");
    const QByteArray first = navrix ? relayedTelemetry(0, 0x70) : directTelemetry();
    m_port.feed(first.constData(), first.size());
    if (setup & 8) {
        // The driver answers the read with the memory the input holds: the configuration is loaded.
        const QByteArray bytes = in.take(60);
        std::array<int, 60> memory{};
        for (qsizetype i = 0; i < bytes.size(); ++i)
            memory[static_cast<std::size_t>(i)] = static_cast<unsigned char>(bytes[i]);
        const QByteArray answer = memoryResponse(memory);
        m_port.feed(answer.constData(), answer.size());
    }
    click((setup & 4) ? "MotorSelcb_1" : "MotorSelcb_0");
    if (setup & 16)
        recordStep(in);
    m_port.takeWritten();
}

// A trace can take 400 samples and more, more telemetry than an input holds: the samples of a step, as
// the selected motor's telemetry brings them, all but the last few of a 5 s trace. The input's next two
// bytes give the step's size and how fast the rate follows it.
void WholePathDriver::recordStep(Input& in) {
    const double size = (static_cast<int>(in.next()) - 128) * 0.5;
    const double follow = 1.0 + in.next();
    GraphWin& graph = m_main->graphWin();
    const int motor = graph.recorder().SelectedMotor;
    for (int i = 0; i < kStepSamples; ++i) {
        const double rate =
            i < kStepSamples / 4 ? 0.0 : size * (1.0 - std::exp(-(i - kStepSamples / 4) / follow));
        graph.PutSample(motor, rate, static_cast<float>((i < kStepSamples / 4 ? 0.0 : size) - rate), true);
    }
}

void WholePathDriver::run(const std::uint8_t* data, std::size_t size) {
    // The window set is made with the first input that holds anything, so that the fuzzer counts what
    // making it runs (it keeps no coverage of its first call, with an empty input), and made again now
    // and then, so that taking one down stays covered too; the reset brings it back to where a new one
    // stands before each input.
    if (!m_main && size == 0)
        return;
    const bool fresh = m_freshWindows || !m_main || m_viewLeft || ++m_runs % kRunsPerWindowSet == 0;
    play(data, size, fresh);
    m_viewLeft = viewLeft();
    if (m_found.isEmpty())
        return;
    const QStringList faults = std::exchange(m_found, {});
    // What went wrong on a window set that earlier inputs have used is played again on a new one, so that
    // the report says whether the input shows it alone, as a saved finding is played.
    bool alone = fresh;
    if (!fresh) {
        play(data, size, true);
        alone = !m_found.isEmpty();
        m_found.clear();
    }
    for (const QString& what : faults)
        m_violation(alone ? what
                          : what + QStringLiteral(" (only after earlier inputs: a new window set plays this "
                                                  "input without it)"));
}

void WholePathDriver::play(const std::uint8_t* data, std::size_t size, bool newWindows) {
    if (newWindows)
        createWindows();
    Input in(data, size);
    const std::uint8_t setup = in.next();
    const std::uint32_t answers = in.next() | (std::uint32_t(in.next()) << 8);
    m_platform.setAnswerBits(answers, 16);
    m_heldBack.clear();
    reset();
    prepare(setup, in);

    while (!in.atEnd()) {
        const std::uint8_t op = in.next();
        if (op < 0x80) {
            const QByteArray bytes = in.take(std::size_t(op) + 1);
            m_port.feed(bytes.constData(), bytes.size());
        } else if (op < 0xC0) {
            frame(in, op);
        } else if (op < 0xE0) {
            m_clock.advance((op & 31) * 25 + 1);
        } else {
            act(op & 31);
        }
        checkWritten();
    }
    deliverHeldBack();
    checkWritten();
    // Back in the event loop, as after every receive event: layouts and whatever was posted, and then
    // the screen is painted.
    QCoreApplication::processEvents();
    m_ownPaintingOnly.paintOwnWidgets();
    checkWritten();
    if (m_main->commsLink().Dispatching())
        found(QStringLiteral("the parser is left dispatching after its frame"));
    checkLog();
}

void WholePathDriver::frame(Input& in, std::uint8_t op) {
    int type = kFrameTypes[(op >> 1) & 7];
    if (type < 0)
        type = in.next();
    const int length = (op & 16) ? wellFormedLength(type) : in.next();
    QByteArray bytes;
    bytes.append(char(kSyncByte));
    bytes.append(char(length));
    if (length >= 3) {
        bytes.append(char(type));
        QByteArray payload = in.take(std::size_t(length - 3));
        payload.resize(length - 3, '\0');
        bytes.append(payload);
        int sum = 0;
        for (qsizetype i = 1; i < bytes.size(); ++i)
            sum += static_cast<unsigned char>(bytes[i]);
        sum &= 255;
        bytes.append(char((op & 1) ? 255 - sum : sum));
    }
    if (op & 32)
        m_heldBack.append(bytes);
    else
        m_port.feed(bytes.constData(), bytes.size());
}

void WholePathDriver::deliverHeldBack() {
    // Bytes that arrive while a box is open or events run come in through the receive event, also in
    // the middle of a dispatch; they arrive once.
    if (m_delivering || m_heldBack.isEmpty())
        return;
    m_delivering = true;
    const QByteArray bytes = std::exchange(m_heldBack, {});
    m_port.feed(bytes.constData(), bytes.size());
    m_delivering = false;
}

void WholePathDriver::act(int action) {
    switch (action) {
    case 0:
        m_platform.processEvents();
        m_ownPaintingOnly.paintOwnWidgets();
        break;
    case 18: {
        // The next trace duration: 5, 10, 30, 60 s and round again.
        static constexpr const char* kDurations[] = {"Trace5scb", "Trace10scb", "Trace30scb", "Trace60scb"};
        static constexpr int kLengths[] = {400, 1000, 3000, 6000};
        const int length = m_main->graphWin().recorder().store.TraceLength;
        int next = 0;
        for (int k = 0; k < 4; ++k)
            if (kLengths[k] == length)
                next = (k + 1) % 4;
        click(kDurations[next]);
        break;
    }
    case 19:
        click(m_main->graphWin().recorder().SelectedMotor == 0 ? "MotorSelcb_1" : "MotorSelcb_0");
        break;
    case 22:
        click("StopLog");
        click("StartLog");
        break;
    case 23:
        if (m_main->debugDisp().isVisible()) {
            // The close box discards the window; the next use makes a new one.
            m_main->debugDisp().close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        break;
    case 24:
        showDebugWindow();
        break;
    case 30:
        m_port.failWrites();
        break;
    case 31:
        m_port.loseDevice();
        break;
    default:
        click(kActions[static_cast<std::size_t>(action)]);
        break;
    }
}

// Each fault once, however often the checks after each piece of the input see it again.
void WholePathDriver::found(const QString& problem) {
    if (!m_found.contains(problem))
        m_found << problem;
}

void WholePathDriver::checkWritten() {
    if (const QString problem = sentFramesProblem(m_port.takeWritten()); !problem.isEmpty())
        found(problem);
}

// The log holds its header and then lines of plain numbers, each with the fields of a link kind.
void WholePathDriver::checkLog() {
    QFile file(m_logName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (const QString problem = logLinesProblem(file.readAll()); !problem.isEmpty())
        found(problem);
}
