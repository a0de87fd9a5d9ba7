#pragma once
#include "world/VXAsset.h"

class Collider;

// An effect zone of a road cell: its trigger volume, entered by the collider tagged "VXTrigger"
// (the player's truck), tells the climate whether this place is outdoors or under cover and
// whether it has snow or rain. Leaving a zone says nothing: the next zone entered decides.
// Map record custom item: [1 outdoors / 0 covered, 2 snow / 1 rain].
class VXEffectTrigger : public VXAsset {
public:
    bool Outdoors = true;
    bool Snow = false;

    static constexpr const char* kTriggerTag = "VXTrigger";

    JsonValue SerializeCustom() override;
    void DeSerializeCustom(const JsonValue& custom) override;
    void OnTriggerEnter(Collider& other) override;
};
