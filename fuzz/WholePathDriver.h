#pragma once

#include "FuzzPlatform.h"
#include "FuzzPort.h"
#include "OwnPainting.h"
#include "platform/Timer.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class MainEntry;
class QWidget;

/// Plays one input through the real window set: bytes arrive at the serial link window's receive handler
/// as the port delivers them, with the debug window shown, a log being written to a temporary file and the
/// tuning window recording traces, while the manual clock drives every timer and a few controls are used.
/// Of the painting, only the tool's own painted widgets' is done, where events run (OwnPaintingOnly).
///
/// An input is three bytes of set-up and then records:
///   byte 0      bit 0 the link (0 direct, 1 through the Navrix), bit 1 log paused, bit 2 the second motor
///               in the tuning window, bit 3 the driver answers the first read with its memory: the 60
///               bytes after byte 2 (the configuration is then loaded), bit 4 the tuning window has
///               recorded 390 samples of a step before the input (two bytes follow: its size, how fast
///               the rate follows), so that the input's telemetry can complete the trace
///   bytes 1-2   the answers of the boxes and entry boxes, one bit each (set: Yes), used in turn
///   0x00-0x7F   op + 1 raw bytes, arriving together
///   0x80-0xBF   a frame: bit 0 the inverted check byte, bits 1-3 its type (121, 122, 120, 136, 137, 138,
///               or the next byte), bit 4 the length of a well-formed frame of the type (otherwise the next
///               byte is the length), bit 5 held back until a box is open or events are let run; then the
///               length minus 3 bytes of the frame follow, and the driver adds the sync and check bytes
///   0xC0-0xDF   the clock advances by (op & 31) * 25 + 1 ms
///   0xE0-0xFF   a control is used or events are let run (the action table in WholePathDriver.cpp)
/// Bytes missing at the end of the input read as 0.
class WholePathDriver {
public:
    /// Called with a description of anything wrong that sanitizers cannot see.
    using Violation = std::function<void(const QString&)>;

    /// freshWindows: a new window set for every input (slow). Otherwise one window set serves 2000 inputs
    /// in turn, brought back before each to where a new one stands (reset()), and an input that shows
    /// something wrong is played again on a new one: the violation then says whether it needs the
    /// earlier inputs.
    WholePathDriver(Violation violation, bool freshWindows);
    ~WholePathDriver();

    void run(const std::uint8_t* data, std::size_t size);
    /// The window set's state as windowSetState() describes it.
    QStringList windowState() const;
    /// The log the input writes.
    const QString& logName() const { return m_logName; }

private:
    class Input;
    static constexpr int kRunsPerWindowSet = 2000;
    static constexpr int kStepSamples = 390;

    void play(const std::uint8_t* data, std::size_t size, bool newWindows);
    void createWindows();
    /// Brings the window set back to where a new one stands once its working windows show, whatever the
    /// inputs before left: traces and what was found in them (figures, runs, reference), configuration,
    /// transfers, log, debug window, tuning settings; the spectrum view is left to a new window set.
    void reset();
    void prepare(std::uint8_t setup, Input& in);
    void recordStep(Input& in);
    bool viewLeft() const;
    void frame(Input& in, std::uint8_t op);
    void act(int action);
    void deliverHeldBack();
    void found(const QString& problem);
    void checkWritten();
    void checkLog();

    QWidget* control(const char* name);
    void click(const char* name);
    void clickLabel(const char* name, bool shift);
    void showDebugWindow();

    Violation m_violation;
    QStringList m_found; ///< what the input showed wrong, reported once it has been played
    bool m_freshWindows;
    OwnPaintingOnly m_ownPaintingOnly;
    QTemporaryDir m_dir;
    QString m_logName;
    ManualClock m_clock;
    FuzzPlatform m_platform;
    FuzzPort m_port;
    std::unique_ptr<MainEntry> m_main;
    std::map<const char*, QPointer<QWidget>> m_controls; ///< by the name's address: names are literals
    QByteArray m_heldBack;
    bool m_delivering = false;
    long long m_runs = 0;
    bool m_viewLeft = false; ///< the last input left the spectrum shown: the next gets a new window set
};
