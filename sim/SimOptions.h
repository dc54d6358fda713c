#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

/// What the simulated driver (or Navrix) does and which faults it shows.
struct SimOptions {
    bool navrix = false;                      // --navrix
    int rateHz = 100;                         // --rate HZ (direct telemetry; Navrix telemetry is 100 Hz)
    int firmwareMajor = 1, firmwareMinor = 5; // --firmware 1.05
    bool button = false;                      // --button (status bit 0)
    bool singleMotor = false;                 // --single-motor (hardware byte bit 3)
    int hslMask = 7;        // --hsl MASK (Navrix: per-axis HSL valid bits, bit0 Tilt, bit1 Roll, bit2 Pan)
    quint32 seed = 1;       // --seed N
    int corruptEvery = 0;   // --corrupt-every N: wrong check byte on every Nth frame sent
    double stopAfterS = -1; // --stop-after S: telemetry stops after S seconds
    bool noConfigReply = false; // --no-config-reply
    bool refuseWrites = false;  // --refuse-writes: answer a memory write with the memory unchanged
    bool garbage = false;       // --garbage: random bytes between frames
    int keepEntry = -1;         // --keep-entry N: a memory write leaves entry N of the memory as it was
    // Faults of the line, timed from the first good message heard from the tool, so that a tool that is
    // slow to start finds the line as it would a moment after connecting.
    double closeMidFrameAfterS = -1; // --close-mid-frame-after S: cut the next frame, then close the line
    double wrongBaudAfterS = -1;     // --wrong-baud-after S: send and hear at wrongBaudRate
    double wrongBaudForS = -1;       // --wrong-baud-for S (default: for good)
    int wrongBaudRate = 57600;       // --wrong-baud-rate BAUD
    double stallAfterS = -1;         // --stall-after S: the line stalls mid-frame...
    double stallForS = -1;           // --stall-for S: ...for S seconds, then carries on
    QString device;                  // --device PATH (use existing device instead of opening a pty)
    QString recordFile;              // --record FILE: also write every byte sent to FILE
    QString memoryFile;              // --dump-memory FILE: the configuration memory, kept up to date
    bool help = false;               // --help
};

/// Parses qmt-sim's command line; returns an error text in *error on a bad option.
SimOptions parseSimOptions(const QStringList& args, QString* error);

/// The usage text printed by --help and after a bad option.
QString simUsage();
