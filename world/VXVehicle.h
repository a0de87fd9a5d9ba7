#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "world/VXAsset.h"

class Material;
class Renderer;

// A parked vehicle whose paint the map chooses: its custom data is [MaterialIndex], an entry of
// Mats or -1 for a random one at every placement.
class VXVehicle : public VXAsset {
public:
    int MaterialIndex = -1;
    std::vector<std::shared_ptr<Material>> Mats;  // the paints, at least one
    int MaterialSlot = 0;                         // the body's material that is replaced
    Ref<Renderer> VehicleMesh;

    JsonValue SerializeCustom() override;
    // None keeps the paint; otherwise the index is read and the paint set.
    void DeSerializeCustom(const JsonValue& custom) override;
    // Paints the body with Mats[idx] (-1: a random entry); an index outside [-1, count - 1], or
    // a slot the body does not have, leaves the paint as it is.
    void SetMaterial(int idx);
};
