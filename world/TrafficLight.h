#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class SceneObject;

// One signal head: three lamps, each an object shown to light it.
class TrafficLight : public Behaviour {
public:
    Ref<SceneObject> GreenLight;
    Ref<SceneObject> YellowLight;
    Ref<SceneObject> RedLight;

    void SetGreen() { SetLights(false, false, true); }
    void SetRed() { SetLights(true, false, false); }
    void SetYellow() { SetLights(false, true, false); }
    void TurnOffLights() { SetLights(false, false, false); }
    void SetLights(bool red, bool yellow, bool green);
};
