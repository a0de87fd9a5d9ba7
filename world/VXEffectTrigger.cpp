/*
 * Stores a zone's two flags as a pair of numbers, restores them, and forwards them to the effect
 * manager when a matching collider enters.
 */
#include "world/VXEffectTrigger.h"

#include "core/QVTools.h"
#include "platform/json/JsonList.h"
#include "platform/physics/Collider.h"
#include "world/VXEffectManager.h"

JsonValue VXEffectTrigger::SerializeCustom() {
    JsonList l;
    l.Add(Outdoors ? 1 : 0);
    l.Add(Snow ? 2 : 1);
    return JsonValue(l);
}

void VXEffectTrigger::DeSerializeCustom(const JsonValue& custom) {
    // A pooled zone is placed again and again: a record without its item gets the defaults.
    if (!custom.IsList()) {
        Outdoors = true;
        Snow = false;
        return;
    }
    const JsonList l = custom.AsList();
    // Outdoors accepts any positive number but Snow needs exactly 2, so [0, 2] reads as covered
    // with snow.
    Outdoors = QVTools::GetInt(l.At(0)) > 0;
    Snow = QVTools::GetInt(l.At(1)) == 2;
}

void VXEffectTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(kTriggerTag)) return;
    if (VXEffectManager* manager = VXEffectManager::Instance()) manager->ActivateEffect(Snow ? 2 : 1, Outdoors);
}
