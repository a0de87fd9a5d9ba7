#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Flare.h"

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A light. The software renderer lights surfaces with the first enabled directional light
// whose culling mask takes the surface's layer (it shines along its transform's +Z) and with
// every point and spot light (a spot shines along +Z, in a cone of spotAngle degrees) whose
// range reaches the surface and whose culling mask takes its layer.
class Light : public Behaviour {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = -1;
    // The lens flare, when this light shows one (none: no flare).
    std::shared_ptr<Flare> flare;

    // Every light, in creation order.
    static const std::vector<Light*>& All();
    // The first enabled directional light on an active object that lights layer (-1: any).
    static Light* FirstDirectional(int layer = -1);
};
