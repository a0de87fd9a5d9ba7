#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "world/VXAsset.h"

class Material;
class Renderer;

// A decorated tree whose lights change colour: every CycleTime seconds of the engine clock the
// next material of Mats goes onto the lights, in array order and round again. The first change
// comes CycleTime after the tree's first frame and shows Mats[1]; a tree shown again after its
// change was due changes at once.
class VXXmasTree : public VXAsset {
public:
    Ref<Renderer> LightsRenderer;
    std::vector<std::shared_ptr<Material>> Mats;  // at least one
    int MaterialSlot = 0;
    float CycleTime = 1;

    int Shown() const { return _midx; }

    void Start() override;
    void Update() override;

private:
    int _midx = 0;
    float _changeTime = 0;
};
