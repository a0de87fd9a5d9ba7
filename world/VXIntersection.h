#pragma once
#include "platform/engine/Ref.h"
#include "world/VXCell.h"

class SceneObject;

// A junction with one authored arrow per pair of sides (first letter the entry, second the
// exit). Road sides play no part; a turn back or an unset arrow shows nothing.
class VXIntersection : public VXCell {
public:
    Ref<SceneObject> N2S, S2N, E2W, W2E, N2E, N2W, S2W, S2E, E2N, E2S, W2N, W2S;
    bool ArrowsFoldout = false;  // authoring display state

    void ShowDirectionArrow(VXDirection cellentry, VXDirection cellexit) override;
    SceneObject* Pick(VXDirection cellentry, VXDirection cellexit) const;
};
