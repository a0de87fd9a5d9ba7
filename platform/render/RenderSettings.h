#pragma once
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: ambient light, fog and the sky. The software renderer fogs by view depth
// (distance along the camera's forward axis); linear fog is fully clear at fogStartDistance and
// fully fog-coloured at fogEndDistance.
struct RenderSettings {
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline float fogDensity = 0.01f;
    // The sky: cameras that clear to the sky fill with its "_Color" (or "_Tint") when it has
    // one, else with their background colour.
    static inline std::shared_ptr<Material> skybox;

    // How much of a surface's own colour is left at view depth (1 clear, 0 all fog).
    static float FogVisibility(float depth);
};
