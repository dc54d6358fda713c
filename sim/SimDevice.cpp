/*
 * Simulates the device at the far end of the serial line: a single motor driver, or a Navrix with
 * one driver for each of three axes. Bytes given to receive() pass through the line and the frame
 * reader to handleFrame(), which changes the drivers and sends replies. advance() moves the model
 * on by single milliseconds, steps the line and sends the telemetry that is due. Both paths share
 * nowMs, the device's own time, and send through sendFrame(). Time moves by the timer after
 * start(), or by calling advance() directly.
 */
#include "SimDevice.h"

#include "SimDriver.h"
#include "SimFrame.h"
#include "SimLine.h"
#include "SimTelemetry.h"

#include <QElapsedTimer>
#include <QTimer>
#include <optional>
#include <random>
#include <vector>

using namespace qmtsim;

namespace {

constexpr quint8 kReadRequest = 112;
constexpr quint8 kWriteRequest = 113;
// Live gains, motor test and tuning drive also serve as sub-codes inside a relay frame, where
// handleRelay() compares them with the third byte instead of the type.
constexpr quint8 kLiveGains = 115;
constexpr quint8 kMotorTest = 116;
constexpr quint8 kTuningDrive = 117;
constexpr quint8 kMemoryResponse = 120;
constexpr quint8 kRelay = 130;
constexpr quint8 kSelectTilt = 131;
constexpr quint8 kAxisMemoryResponse = 136; // plus the axis
constexpr quint8 kBootloader = 254;
constexpr int kRelayedReadBase = 128;  // relay sub-code 128 + axis
// Has the same value as kSelectTilt without a clash: this one is compared with a relay's sub-code,
// the other with the frame type.
constexpr int kRelayedWriteBase = 131; // relay sub-code 131 + axis
constexpr double kNavrixIntervalMs = 10.0;
constexpr int kTickMs = 2;
constexpr qint64 kLongestCatchUpMs = 200;

// A frame body starts with its length at position 0 and its type at 1. There is no range check, so
// a handler compares the length before it reads further. The cast keeps bytes above 127 from
// turning negative.
quint8 at(const QByteArray& body, int position) {
    return static_cast<quint8>(body[position]);
}

// The gain bytes of a live-gain message from the position of P on, in the memory's scalings.
GainSet decodeGains(const QByteArray& body, int p) {
    // Reads 12 bytes, p to p + 11. A raw P or D of 64 becomes 50, as does a raw G of 128, since G
    // is divided by 256; a raw last byte of 16 gives 1.0.
    GainSet g;
    g.p = signed16(at(body, p), at(body, p + 1)) / 128.0 * 100.0;
    g.i = at(body, p + 2);
    g.d = signed16(at(body, p + 3), at(body, p + 4)) / 128.0 * 100.0;
    g.g = signed16(at(body, p + 5), at(body, p + 6)) / 256.0 * 100.0;
    g.v1 = signed16(at(body, p + 7), at(body, p + 8)) / 256.0;
    g.v2 = signed16(at(body, p + 9), at(body, p + 10)) / 256.0;
    g.ia = at(body, p + 11) / 16.0;
    return g;
}

// The relayed forms address an axis as 128 + 16 × axis, with the motor bits in the low nibble.
std::optional<int> relayedAxis(quint8 code) {
    // Code 149 is 128 + 16 + 5: axis 1 with motor bits 5. Codes from 176 up would give axis 3 or
    // more and are rejected, so the result can index the drivers.
    if (code < 128)
        return std::nullopt;
    const int axis = (code - 128) >> 4;
    return axis <= 2 ? std::optional<int>(axis) : std::nullopt;
}

} // namespace

struct SimDevice::Private {
    // Each axis and driver gets its own seed derived from the one in the options, so a run repeats
    // with the same seed without the axes moving alike. The third axis is disturbed just with a
    // Navrix, as no motor holds it otherwise.
    explicit Private(const SimOptions& o)
        : options(o), gimbal{SimAxis(o.seed * 7919u + 1, true), SimAxis(o.seed * 7919u + 2, true),
                             SimAxis(o.seed * 7919u + 3, o.navrix)},
          line(o), garbageRng(o.seed ^ 0x9E3779B9u) {
        // With a Navrix the position in drivers equals the axis number, which the handlers rely on
        // when they index by axis. Without one there is just drivers[0].
        if (o.navrix) {
            for (int axis = 0; axis < 3; ++axis)
                drivers.push_back(
                    std::make_unique<SimDriver>(o.seed * 31u + axis, axis, -1, SimMemory(axis, 3)));
        } else {
            drivers.push_back(std::make_unique<SimDriver>(o.seed * 31u, 0, 1, SimMemory(0, 1)));
        }
        // The lower limit of 1 avoids dividing by zero: a rate of 0 gives one frame per second.
        // The Navrix has a fixed interval and ignores rateHz.
        interval = o.navrix ? kNavrixIntervalMs : 1000.0 / std::max(1, o.rateHz);
        nextDue = interval;
        reader.setHandler([this](const QByteArray& body) { handleFrame(body); });
    }

    void stepModel();
    void sendDueTelemetry();
    void handleFrame(const QByteArray& body);
    void handleDirect(SimDriver& driver, const QByteArray& body);
    void handleNavrix(const QByteArray& body);
    void handleRelay(const QByteArray& body);
    void storeWrite(SimDriver& driver, const QByteArray& bytes);
    void reportMemory();
    void sendMemory(const SimDriver& driver);
    void sendAxisMemory(int axis);
    void sendFrame(quint8 type, const QByteArray& payload);
    ModuleFacts facts() const;

    SimOptions options;
    Gimbal gimbal;
    std::vector<std::unique_ptr<SimDriver>> drivers;
    FrameReader reader;
    SimLine line;
    qint64 nowMs = 0;
    double interval = 10;
    // Kept as a fraction so that rounding does not add up. At 400 Hz the interval is 2.5 ms, and
    // frames go out at 3, 5, 8 and 10 ms.
    double nextDue = 10;
    // Stays -1 until a Navrix receives a select frame; until then it sends no telemetry.
    int selectedAxis = -1;
    // Counts replies as well as telemetry, so corruptEvery can hit either.
    qint64 framesSent = 0;
    std::mt19937 garbageRng;
    std::function<void(const QByteArray&)> memoryChanged;
    QTimer timer;
    QElapsedTimer clock;
    // The device time that corresponds to zero on clock. The timer handler lowers it to drop time
    // that will not be caught up.
    qint64 clockBaseMs = 0;
};

// One call is one millisecond and has to match SimAxis::kStepS, or the motion and the device time
// would drift apart.
void SimDevice::Private::stepModel() {
    ++nowMs;
    std::array<std::optional<AxisDrive>, 3> drives;
    // All drivers run before any axis moves, so each works from the same state of the gimbal. An
    // axis that gets no drive is stepped with zero acceleration.
    for (auto& driver : drivers)
        driver->step(nowMs, gimbal, drives);
    for (int axis = 0; axis < 3; ++axis)
        gimbal[axis].step(drives[axis].value_or(AxisDrive{}));
}

ModuleFacts SimDevice::Private::facts() const {
    ModuleFacts f;
    f.button = options.button;
    f.singleMotor = options.singleMotor;
    f.hslMask = options.hslMask;
    f.firmwareMajor = options.firmwareMajor;
    f.firmwareMinor = options.firmwareMinor;
    f.nowMs = nowMs;
    return f;
}

void SimDevice::Private::sendDueTelemetry() {
    // A loop and not a single test, because above 1000 Hz several frames fall due within one
    // millisecond.
    while (static_cast<double>(nowMs) >= nextDue) {
        // Moved on before the checks below: their continue would otherwise loop forever. Frames
        // skipped while silent are not sent later.
        nextDue += interval;
        // A negative stopAfterS never stops. With 2, the frame at 2000 ms still goes out and later
        // ones do not. Replies to requests are unaffected.
        if (options.stopAfterS >= 0 && static_cast<double>(nowMs) > options.stopAfterS * 1000.0)
            continue;
        if (options.navrix) {
            // The test for no selection has to come first, since -1 must not index drivers.
            if (selectedAxis < 0 || drivers[selectedAxis]->silent(nowMs))
                continue;
            sendFrame(kTypeRelayedTelemetry,
                      relayedTelemetryPayload(selectedAxis, *drivers[selectedAxis], gimbal, facts()));
        } else {
            if (drivers[0]->silent(nowMs))
                continue;
            sendFrame(kTypeDirectTelemetry, directTelemetryPayload(*drivers[0], gimbal, facts()));
        }
    }
}

// All frames leave through here, so the faults chosen in the options apply to telemetry and
// replies alike. The check byte is spoiled before noise is added, and the noise goes in front, so
// the last byte is the check byte.
void SimDevice::Private::sendFrame(quint8 type, const QByteArray& payload) {
    QByteArray frame = encodeFrame(type, payload);
    ++framesSent;
    if (options.corruptEvery > 0 && framesSent % options.corruptEvery == 0) {
        const quint8 sum = static_cast<quint8>(frame.back());
        // Off by one, or by two where one would land on the complement the tool also accepts.
        quint8 bad = static_cast<quint8>(sum + 1);
        // This happens for two sums: 127, where 128 is the complement and 129 is sent, and 255,
        // where adding one wraps to 0 and 1 is sent.
        if (bad == static_cast<quint8>(255 - sum))
            bad = static_cast<quint8>(sum + 2);
        frame[frame.size() - 1] = static_cast<char>(bad);
    }
    if (options.garbage) {
        // Noise on the line between frames; never a sync byte, so no frame is faked or swallowed.
        std::uniform_int_distribution<int> count(0, 6);
        // There are 255 values for the 255 bytes other than kSync. Those from kSync up are shifted
        // by one, which leaves the rest equally likely and the sync byte out.
        std::uniform_int_distribution<int> value(0, 254);
        QByteArray noise;
        for (int n = count(garbageRng); n > 0; --n) {
            const int v = value(garbageRng);
            noise.append(static_cast<char>(v >= kSync ? v + 1 : v));
        }
        frame.prepend(noise);
    }
    line.send(frame, nowMs);
}

// The callers reply with the memory after this returns. A refused write or a kept byte is
// therefore visible to the sender in the reply, not reported as an error.
void SimDevice::Private::storeWrite(SimDriver& driver, const QByteArray& bytes) {
    if (options.refuseWrites)
        return;
    // keepEntry is a position in the written bytes; that byte keeps its old value while the others
    // are stored. A negative or too large position keeps nothing.
    QByteArray taken = bytes;
    if (options.keepEntry >= 0 && options.keepEntry < taken.size())
        taken[options.keepEntry] = driver.memory().bytes()[options.keepEntry];
    driver.storeMemory(0, taken);
    reportMemory();
}

// Passes the memories of all drivers joined in driver order, so with a Navrix the axes follow one
// another.
void SimDevice::Private::reportMemory() {
    if (!memoryChanged)
        return;
    QByteArray all;
    for (const auto& driver : drivers)
        all += driver->memory().bytes();
    memoryChanged(all);
}

void SimDevice::Private::sendMemory(const SimDriver& driver) {
    sendFrame(kMemoryResponse, driver.memory().bytes());
}

// Unlike sendMemory(), sends just the first block, followed by the firmware version with the minor
// number first. The type tells the axis: 136, 137 or 138.
void SimDevice::Private::sendAxisMemory(int axis) {
    const SimDriver& driver = *drivers[axis];
    QByteArray payload = driver.memory().bytes().left(SimMemory::kBlockSize);
    payload.append(static_cast<char>(options.firmwareMinor));
    payload.append(static_cast<char>(options.firmwareMajor));
    sendFrame(static_cast<quint8>(kAxisMemoryResponse + axis), payload);
}

// The line is told of each frame, even one that is then ignored. A silent driver drops direct
// frames, whereas the Navrix goes on handling its own and checks the driver concerned separately.
void SimDevice::Private::handleFrame(const QByteArray& body) {
    line.heard(nowMs);
    if (options.navrix)
        handleNavrix(body);
    else if (!drivers[0]->silent(nowMs))
        handleDirect(*drivers[0], body);
}

void SimDevice::Private::handleDirect(SimDriver& driver, const QByteArray& body) {
    const int length = at(body, 0);
    const quint8 type = at(body, 1);
    // The length counts itself, the type and the check byte, so a frame without contents has
    // length 3. A known type with another length is ignored.
    if (type == kReadRequest && length == 3) {
        if (!options.noConfigReply)
            sendMemory(driver);
    } else if (type == kWriteRequest && length == 63) {
        storeWrite(driver, body.mid(2, SimMemory::kSize));
        if (!options.noConfigReply)
            sendMemory(driver);
    } else if (type == kLiveGains && length == 16) {
        const int motor = at(body, 2);
        if (motor <= 1)
            driver.motor(motor).setLiveGains(decodeGains(body, 3), nowMs);
    } else if (type == kMotorTest && length == 6) {
        // Bits 0 and 1 stand for the two motors, bits 2 and 3 give each a second flag. A value of
        // 5 passes true twice to motor 0 and false twice to motor 1; both motors are set by each
        // message.
        const int test = at(body, 2);
        for (int m = 0; m < 2; ++m)
            driver.motor(m).setTest(test & (1 << m), test & (4 << m), at(body, 3), at(body, 4));
    } else if (type == kTuningDrive && length == 4) {
        // Here a clear bit leaves its motor untouched, unlike in the motor test.
        const int bits = at(body, 2);
        for (int m = 0; m < 2; ++m)
            if (bits & (1 << m))
                driver.motor(m).toggleTuningDrive(nowMs);
    } else if (type == kBootloader && length == 3) {
        driver.restartIntoBootloader(nowMs);
    }
}

void SimDevice::Private::handleNavrix(const QByteArray& body) {
    const int length = at(body, 0);
    const quint8 type = at(body, 1);
    // Types 131 to 133 select axes 0 to 2. The selection works even while that axis's driver is
    // silent.
    if (type >= kSelectTilt && type <= kSelectTilt + 2 && length == 3) {
        selectedAxis = type - kSelectTilt;
    } else if (type == kRelay && length >= 4) {
        handleRelay(body);
    } else if (type == kBootloader && length == 3) {
        // The Navrix passes the restart on to the driver it is relaying.
        SimDriver& driver = *drivers[std::max(selectedAxis, 0)];
        // Before any selection the restart goes to axis 0.
        if (!driver.silent(nowMs))
            driver.restartIntoBootloader(nowMs);
    }
}

void SimDevice::Private::handleRelay(const QByteArray& body) {
    const int length = at(body, 0);
    const int sub = at(body, 2);
    // Reads and writes name their axis in the sub-code and leave selectedAxis alone, so any axis
    // can be read while another one's telemetry is relayed.
    if (sub >= kRelayedReadBase && sub < kRelayedReadBase + 3 && length == 4) {
        const int axis = sub - kRelayedReadBase;
        if (!drivers[axis]->silent(nowMs) && !options.noConfigReply)
            sendAxisMemory(axis);
        return;
    }
    // Of the 34 bytes, length, type, sub-code and check byte take 4, which leaves 30 for the
    // memory block.
    if (sub >= kRelayedWriteBase && sub < kRelayedWriteBase + 3 && length == 34) {
        const int axis = sub - kRelayedWriteBase;
        if (drivers[axis]->silent(nowMs))
            return;
        storeWrite(*drivers[axis], body.mid(3, SimMemory::kBlockSize));
        if (!options.noConfigReply)
            sendAxisMemory(axis);
        return;
    }
    const quint8 code = at(body, 3);
    const std::optional<int> axis = relayedAxis(code);
    if (!axis || drivers[*axis]->silent(nowMs))
        return;
    SimDriver& driver = *drivers[*axis];
    const int bits = code & 0x0F;
    if (sub == kLiveGains && length == 17) {
        // Goes to motor 0 whatever the motor bits say, as each driver behind the Navrix has a
        // single axis.
        driver.motor(0).setLiveGains(decodeGains(body, 4), nowMs);
    } else if (sub == kMotorTest && length == 7) {
        for (int m = 0; m < 2; ++m)
            driver.motor(m).setTest(bits & (1 << m), bits & (4 << m), at(body, 4), at(body, 5));
    } else if (sub == kTuningDrive && length == 5) {
        for (int m = 0; m < 2; ++m)
            if (bits & (1 << m))
                driver.motor(m).toggleTuningDrive(nowMs);
    }
}

SimDevice::SimDevice(const SimOptions& options, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>(options)) {
    d->timer.setTimerType(Qt::PreciseTimer);
    d->timer.setInterval(kTickMs);
    connect(&d->timer, &QTimer::timeout, this, [this] {
        // Device time follows the wall clock, so late ticks catch up instead of slowing the rate.
        qint64 due = d->clockBaseMs + d->clock.elapsed() - d->nowMs;
        // After a stall of 5000 ms the base drops by 4800 and 200 steps are run. Without lowering
        // the base, the next tick would find the skipped time due again.
        if (due > kLongestCatchUpMs) {
            // After a long stall (process stopped) skip ahead rather than flood the line.
            d->clockBaseMs -= due - kLongestCatchUpMs;
            due = kLongestCatchUpMs;
        }
        // Nothing is due when direct advance() calls have put the device ahead of the clock; it
        // then waits until the clock has caught up.
        if (due > 0)
            advance(static_cast<int>(due));
    });
}

// Defined here because the unique_ptr needs the complete Private to destroy it.
SimDevice::~SimDevice() = default;

void SimDevice::setTransmit(std::function<void(const QByteArray&)> transmit) {
    d->line.setTransmit(std::move(transmit));
}

void SimDevice::setHangUp(std::function<void()> hangUp) {
    d->line.setHangUp(std::move(hangUp));
}

// Reports at once, so the callback learns the starting contents without waiting for a write.
void SimDevice::setMemoryChanged(std::function<void(const QByteArray&)> memoryChanged) {
    d->memoryChanged = std::move(memoryChanged);
    d->reportMemory();
}

// Arrival is stamped with the device time of the last step, not with the wall clock.
void SimDevice::receive(const QByteArray& bytes) {
    d->reader.feed(d->line.receive(bytes, d->nowMs));
}

// Taking the current device time as the base makes a restart continue where stop() left off: the
// pause is not caught up.
void SimDevice::start() {
    d->clock.start();
    d->clockBaseMs = d->nowMs;
    d->timer.start();
}

void SimDevice::stop() {
    d->timer.stop();
}

bool SimDevice::isRunning() const {
    return d->timer.isActive();
}

// The order matters: telemetry is built from the state just stepped and handed to the line after
// the line's own step for that millisecond. Zero or a negative count does nothing.
void SimDevice::advance(int ms) {
    for (int i = 0; i < ms; ++i) {
        d->stepModel();
        d->line.step(d->nowMs);
        d->sendDueTelemetry();
    }
}

qint64 SimDevice::elapsedMs() const {
    return d->nowMs;
}

int SimDevice::selectedAxis() const {
    return d->selectedAxis;
}

int SimDevice::droppedFrames() const {
    return d->reader.droppedFrames();
}

bool SimDevice::lineCut() const {
    return d->line.cut();
}
