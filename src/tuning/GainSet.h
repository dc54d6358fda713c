#pragma once

/// The seven tuning values of one motor, in engineering units: what the configuration holds per motor,
/// what the tuning window edits and what the live-gain message carries. A single gain is named by its
/// member (&GainSet::P).
struct GainSet {
    float P = 0.0f;
    float I = 0.0f;
    float IA = 0.0f;
    float D = 0.0f;
    float V1 = 0.0f;
    float V2 = 0.0f;
    float G = 0.0f;
};

using GainField = float GainSet::*;
