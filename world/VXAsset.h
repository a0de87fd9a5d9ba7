#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonValue.h"
#include "world/VXAssetType.h"
#include "world/VXDrawDistance.h"

class Transform;

// A placed prop of a road cell: trees, buildings, signs, street lights, parked vehicles and the
// fire sites and service points all derive from it. Props come from per-template pools; the
// cell shows and hides them by distance. A class with data of its own carries it in the custom
// item of its prop record, through SerializeCustom / DeSerializeCustom.
class VXAsset : public Behaviour {
public:
    int PrefabId = 0;                                // set in the template
    VXAssetType Type = static_cast<VXAssetType>(0);  // set in the template
    VXDrawDistance DrawDistance = VXDrawDistance::Near;
    bool FreeSnap = false;  // authoring only

    int Idx() const { return _idx; }
    void SetIdx(int idx) { _idx = idx; }
    const std::string& Prefab() const { return _prefab; }
    void SetPrefab(std::string prefab) { _prefab = std::move(prefab); }
    Transform& Transf();

    // The prop's own data as JSON kinds, or null when the class has none.
    virtual JsonValue SerializeCustom();
    // Called once per placement with the record's custom item exactly as read, or null; before
    // Show(true). The base ignores it.
    virtual void DeSerializeCustom(const JsonValue& custom);
    // Activates or deactivates the prop's object.
    virtual void Show(bool visible);

private:
    int _idx = 0;
    std::string _prefab;
    Ref<Transform> _transf;
};
