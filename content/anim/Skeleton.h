#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

// The pedestrians' and the fireman's skeleton: twenty bones below the figure's root, in rest
// pose standing with the arms down (Y up, facing +Z). Clips name bones by their path below
// the root ("Hips/Spine/Chest/UpperChest/RightShoulder/RightArm").
struct SkeletonBone {
    const char* name;
    int parent;      // index in the table, -1 for the hips
    Vector3 offset;  // rest position below the parent
    Vector3 size;    // the body part's box (the skinned mesh), from the bone towards its child
};

namespace skeleton {
const std::vector<SkeletonBone>& Bones();
int Find(const std::string& name);  // -1 when unknown
std::string PathOf(int bone);
std::string PathOf(const std::string& name);
}  // namespace skeleton
