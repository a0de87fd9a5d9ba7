/*
 * Holds the bone table that the figure, the clips and the ragdoll boxes all refer to, and turns a
 * bone into its path below the root. Find gives a row index, and PathOf climbs from that row to
 * the hips by the parent indexes.
 */
#include "content/anim/Skeleton.h"

namespace skeleton {
const std::vector<SkeletonBone>& Bones() {
    // Parents are row numbers, so inserting or moving a row means renumbering the parents that
    // point past it. Offsets add up along the chain: the left foot rests at 0.95 - 0.04 - 0.44 -
    // 0.42 = 0.05 above the ground.
    static const std::vector<SkeletonBone> bones = {
        {"Hips", -1, {0, 0.95f, 0}, {0.32f, 0.12f, 0.2f}},
        {"Spine", 0, {0, 0.1f, 0}, {0.3f, 0.18f, 0.18f}},
        {"Chest", 1, {0, 0.18f, 0}, {0.36f, 0.16f, 0.2f}},
        {"UpperChest", 2, {0, 0.16f, 0}, {0.4f, 0.12f, 0.2f}},
        {"Neck", 3, {0, 0.12f, 0}, {0.08f, 0.08f, 0.08f}},
        {"Head", 4, {0, 0.08f, 0}, {0.2f, 0.24f, 0.22f}},
        {"LeftShoulder", 3, {-0.08f, 0.1f, 0}, {0.1f, 0.08f, 0.1f}},
        {"LeftArm", 6, {-0.12f, 0, 0}, {0.09f, 0.28f, 0.09f}},
        {"LeftForeArm", 7, {0, -0.28f, 0}, {0.08f, 0.25f, 0.08f}},
        {"LeftHand", 8, {0, -0.25f, 0}, {0.06f, 0.16f, 0.09f}},
        {"RightShoulder", 3, {0.08f, 0.1f, 0}, {0.1f, 0.08f, 0.1f}},
        {"RightArm", 10, {0.12f, 0, 0}, {0.09f, 0.28f, 0.09f}},
        {"RightForeArm", 11, {0, -0.28f, 0}, {0.08f, 0.25f, 0.08f}},
        {"RightHand", 12, {0, -0.25f, 0}, {0.06f, 0.16f, 0.09f}},
        {"LeftUpLeg", 0, {-0.1f, -0.04f, 0}, {0.13f, 0.44f, 0.14f}},
        {"LeftLeg", 14, {0, -0.44f, 0}, {0.11f, 0.42f, 0.12f}},
        {"LeftFoot", 15, {0, -0.42f, 0}, {0.1f, 0.06f, 0.24f}},
        {"RightUpLeg", 0, {0.1f, -0.04f, 0}, {0.13f, 0.44f, 0.14f}},
        {"RightLeg", 17, {0, -0.44f, 0}, {0.11f, 0.42f, 0.12f}},
        {"RightFoot", 18, {0, -0.42f, 0}, {0.1f, 0.06f, 0.24f}},
    };
    return bones;
}

int Find(const std::string& name) {
    const auto& bones = Bones();
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (name == bones[i].name) return static_cast<int>(i);
    return -1;
}

// Takes a valid row index. Names are put in front while climbing: row 15 gives "LeftLeg", then
// "LeftUpLeg/LeftLeg", then "Hips/LeftUpLeg/LeftLeg", where the parent of -1 ends the loop.
std::string PathOf(int bone) {
    const auto& bones = Bones();
    std::string path = bones[bone].name;
    for (int p = bones[bone].parent; p >= 0; p = bones[p].parent) path = std::string(bones[p].name) + "/" + path;
    return path;
}

std::string PathOf(const std::string& name) { return PathOf(Find(name)); }
}  // namespace skeleton
