#include "world/VXStreetLight.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Light.h"
#include "world/VXClimate.h"

namespace {

// Whether the lamp's part is switched on between the prop's object and the lamp. While the
// prop's own object wakes, its children do not count as active yet, so the chain is read
// from each object's own switch.
bool PartOn(const Light& lamp, const Transform& prop) {
    for (const Transform* t = &lamp.transform(); t && t != &prop; t = t->parent())
        if (!t->sceneObject().activeSelf()) return false;
    return true;
}

}  // namespace

void VXStreetLight::OnEnable() {
    const VXClimate* climate = VXClimate::Instance();
    if (!climate) return;
    const bool night = climate->Night();
    for (Light* lamp : sceneObject().GetComponentsInChildren<Light>(true))
        if (PartOn(*lamp, transform())) lamp->SetEnabled(night);
}
