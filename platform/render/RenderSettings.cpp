/*
 * Gives the share of surface colour left at a view depth under the chosen fog mode, clamped to
 * 0..1.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

float RenderSettings::FogVisibility(float depth) {
    if (!fog) return 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // An empty or reversed range would divide by zero or flip the ramp, so fog becomes a
            // hard step.
            if (span <= 0) return depth < fogEndDistance ? 1.0f : 0.0f;
            // With start 100 and end 300, depth 250 gives (300 - 250) / 200 = 0.25.
            return std::clamp((fogEndDistance - depth) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return std::clamp(std::exp(-fogDensity * std::max(0.0f, depth)), 0.0f, 1.0f);
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * std::max(0.0f, depth);
            return std::clamp(std::exp(-d * d), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}
