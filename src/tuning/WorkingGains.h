#pragma once

/// The gain panel's working copy of one motor's gains, as the tuning window edits, stores in its
/// memories and saves with a trace: P to V2 held in double precision, G in single precision.
struct WorkingGains {
    double P = 0.0;
    double I = 0.0;
    double IA = 0.0;
    double D = 0.0;
    double V1 = 1.0;
    double V2 = 1.0;
    float G = 0.0f;

    friend bool operator==(const WorkingGains&, const WorkingGains&) = default;
};
