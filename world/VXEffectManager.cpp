/*
 * Sends an effect request to exactly one place: the installed callback or, without one, the
 * indexed scene object.
 */
#include "world/VXEffectManager.h"

#include "platform/engine/SceneObject.h"

void VXEffectManager::ActivateEffect(int effectNumber, bool active) {
    if (_callback) {
        _callback(QVObject::List({effectNumber, active}));
        return;
    }
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (effectNumber < 0 || static_cast<std::size_t>(effectNumber) >= Effects.size()) return;
    if (SceneObject* o = Effects[static_cast<std::size_t>(effectNumber)].get()) o->SetActive(active);
}
