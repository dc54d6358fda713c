#pragma once

/// The main-window operations the tuning window's gain panel uses: the configuration's gain set of a
/// motor, the live-gain message, the modified and loaded flags, and the quit request.
class ConfigGains {
public:
    virtual ~ConfigGains() = default;
    virtual bool GetGainsHaveBeenLoaded() const = 0;
    virtual float GetP(int motor) const = 0;
    virtual float GetI(int motor) const = 0;
    virtual float GetIA(int motor) const = 0;
    virtual float GetD(int motor) const = 0;
    virtual float GetV1(int motor) const = 0;
    virtual float GetV2(int motor) const = 0;
    virtual float GetG(int motor) const = 0;
    virtual void PutP(float value, int motor) = 0;
    virtual void PutI(float value, int motor) = 0;
    virtual void PutIA(float value, int motor) = 0;
    virtual void PutD(float value, int motor) = 0;
    virtual void PutV1(float value, int motor) = 0;
    virtual void PutV2(float value, int motor) = 0;
    virtual void PutG(float value, int motor) = 0;
    /// Sends one live-gain message; note G before V1 and V2.
    virtual void SendPID(float P, float I, float IA, float D, float G, float V1, float V2, int motor) = 0;
    virtual bool GetDataModified() const = 0;
    virtual void RemoteQueryUnload() = 0;
};
