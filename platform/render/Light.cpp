/*
 * Keeps a shared list of existing lights in creation order, joined on construction and left on
 * destruction, and searches it for the directional light to use.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/render/RenderSystem.h"

namespace {
std::vector<Light*>& Registry() {
    // Never freed: components may outlive static destruction at exit.
    static auto* lights = new std::vector<Light*>();
    return *lights;
}
}  // namespace

Light::Light() {
    Registry().push_back(this);
    RenderSystem::EnsureRegistered();
}

Light::~Light() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Light*>& Light::All() { return Registry(); }

// A negative layer skips the mask test. Otherwise the layer is wrapped to 0..31 to keep the shift
// valid, so 33 tests bit 1.
Light* Light::FirstDirectional(int layer) {
    for (Light* l : Registry())
        if (l->type == LightType::Directional && l->isActiveAndEnabled() &&
            (layer < 0 || (l->cullingMask & (1 << (layer & 31))) != 0))
            return l;
    return nullptr;
}
