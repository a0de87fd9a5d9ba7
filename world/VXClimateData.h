#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

// One lighting key frame of the day clock (or a weather look): what the sun, ambient light, fog,
// sky and camera show at one time of day. The climate links its key frames into a ring.
class VXClimateData {
public:
    std::string name;  // label used in logs
    float time = 0;    // time of day (0..1) at which this frame holds exactly
    float SunIntensity = 1;
    Color SunColor = Color::white;
    Vector3 SunAngle{50, -30, 0};  // Euler angles in degrees
    Color FogColor{0.5f, 0.5f, 0.5f, 1};
    float FogStart = 0;
    float FogEnd = 300;
    Color AmbientColor{0.2f, 0.2f, 0.2f, 1};
    Color SkyColor = Color::white;  // tint of the sky material's "_Color"
    float CameraFarClip = 1000;

    // The ring: set by the climate when it is created, never authored. Weak, so a ring of
    // shared frames frees itself.
    std::shared_ptr<VXClimateData> Next() const { return _next.lock(); }
    std::shared_ptr<VXClimateData> Prev() const { return _prev.lock(); }
    void SetNext(const std::shared_ptr<VXClimateData>& next) { _next = next; }
    void SetPrev(const std::shared_ptr<VXClimateData>& prev) { _prev = prev; }

    // Copies every field of cd but the ring links (name and time included).
    void Set(const VXClimateData& cd);
    std::string ToString() const { return "[VXClimateData: " + name + "]"; }

private:
    std::weak_ptr<VXClimateData> _next, _prev;
};
