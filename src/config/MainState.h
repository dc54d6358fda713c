#pragma once

#include "config/ConfigRecord.h"
#include "config/MemoryImage.h"
#include "link/MessageBuffer.h"
#include "telemetry/CurrentValues.h"

/// What the main window knows and several windows read: the send buffer, the link kind and axes, the
/// loaded and modified flags, the motor-test settings, the firmware version, the configuration and the
/// current values. The main window owns it and hands it to its panels by reference.
struct MainState {
    SendBufferArray SendBuffer{};
    bool ViaNavrix = false;
    int ConnectedAxis = -1; ///< none until start-up sets 3 (direct link)
    int SelectedAxis = 0;
    bool GainsHaveBeenLoaded = false;
    bool DisplayShown = false;
    bool DataModified = false;
    float TestRate = 8.0f;
    double TestPower = 30.0;
    int FirmwareMinor = 0;
    int FirmwareMajor = 0;
    ConfigRecord record;
    MemoryImage image{};
    CurrentValues currentValues; ///< the current-values store the decoders fill
};
