/*
 * Shows or hides the lamp objects of a signal head, skipping lamps that are not assigned.
 */
#include "world/TrafficLight.h"

#include "platform/engine/SceneObject.h"

void TrafficLight::SetLights(bool red, bool yellow, bool green) {
    if (SceneObject* o = GreenLight.get()) o->SetActive(green);
    if (SceneObject* o = YellowLight.get()) o->SetActive(yellow);
    if (SceneObject* o = RedLight.get()) o->SetActive(red);
}
