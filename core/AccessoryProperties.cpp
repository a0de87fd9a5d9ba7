/*
 * Shows or hides the accessory by activating its scene object.
 */
#include "core/AccessoryProperties.h"

#include "platform/engine/SceneObject.h"

void AccessoryProperties::Show(bool show) { sceneObject().SetActive(show); }
