#pragma once

/// The message types of the serial protocol, as the byte after the length carries them.
namespace MessageType {

// Received by the tool.
inline constexpr int kMemoryResponse = 120;          ///< "x": the driver's configuration memory, direct
inline constexpr int kDirectTelemetry = 121;         ///< "y": cyclic telemetry of both motors
inline constexpr int kRelayedTelemetry = 122;        ///< "z": the Navrix's relayed driver telemetry
inline constexpr int kAxisMemoryResponseFirst = 136; ///< 136 to 138: a relayed driver's memory block
inline constexpr int kAxisMemoryResponseLast = 138;

// Sent by the tool.
inline constexpr int kReadRequest = 112;     ///< "p"
inline constexpr int kWriteMemory = 113;     ///< "q"
inline constexpr int kLiveGains = 115;       ///< "s"
inline constexpr int kMotorTest = 116;       ///< "t"
inline constexpr int kTuningDrive = 117;     ///< "u"
inline constexpr int kRelay = 130;           ///< to the Navrix, for the driver of one axis
inline constexpr int kAxisSelectFirst = 131; ///< 131 + axis: the Navrix selects Tilt, Roll or Pan
inline constexpr int kBootloaderRestart = 254;

} // namespace MessageType
