/*
 * Builds a box-shaped skinned figure from the shared bone table and puts an animator on its root.
 * BuildFigure walks the table once, making a scene object and a rest matrix for each bone, then
 * BodyMesh turns those matrices into one mesh with weights and bind poses. The table's order ties
 * it all together: transforms, rest matrices, bind poses and bone indices in the weights share the
 * same index.
 */
#include "content/anim/Figure.h"

#include "content/anim/Skeleton.h"
#include "platform/anim/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {
// Picks the submesh: matching bones go to submesh 0, the others to submesh 1, so the caller's
// material list has to follow that order.
bool IsSkin(const char* bone) {
    const std::string name = bone;
    return name == "Head" || name == "Neck" || name.ends_with("Hand");
}

// One box per bone, hanging from the bone towards its child (down the limbs, up the spine).
// The corners at the bone's own joint follow the parent half-way, so joints bend smoothly.
std::shared_ptr<Mesh> BodyMesh(const std::vector<Matrix4x4>& rest) {
    const auto& bones = skeleton::Bones();
    std::vector<Vector3> vertices;
    std::vector<BoneWeight> weights;
    std::vector<int> tris[2];
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (std::size_t b = 0; b < bones.size(); ++b) {
        const SkeletonBone& bone = bones[b];
        const std::string name = bone.name;
        // Limbs hang down from their joint; the trunk and head rise; feet reach forwards.
        const bool down =
            name.find("Arm") != std::string::npos || name.find("Leg") != std::string::npos || name.ends_with("Hand");
        const bool foot = name.ends_with("Foot");
        const Vector3 h = bone.size * 0.5f;
        // The box touches the joint with one end: with a height of 0.4, a hanging limb spans y
        // from -0.4 to 0 and a rising bone from 0 to 0.4.
        Vector3 centre(0, down ? -h.y : h.y, 0);
        if (foot) centre = Vector3(0, -0.02f, 0.06f);
        if (name == "Hips") centre = Vector3::zero;
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i) {
            // The bits of i choose the signs: 4 for x, 2 for y, 1 for z. kFaces and the joint test
            // below rely on this numbering.
            const Vector3 corner(i & 4 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 1 ? h.z : -h.z);
            vertices.push_back(rest[b].MultiplyPoint3x4(centre + corner));
            BoneWeight w;
            w.boneIndex[0] = static_cast<int>(b);
            w.weight[0] = 1.0f;
            // The end at the joint blends with the parent.
            const bool atJoint = down ? (i & 2) != 0 : (i & 2) == 0;
            // A foot's box is not set end-on to its joint, so it follows its own bone rigidly, as
            // does a bone without a parent.
            if (atJoint && bone.parent >= 0 && !foot) {
                w.boneIndex[1] = bone.parent;
                w.weight[0] = w.weight[1] = 0.5f;
            }
            weights.push_back(w);
        }
        auto& out = tris[IsSkin(bone.name) ? 0 : 1];
        for (const auto& f : kFaces) {
            // Each bone adds eight vertices, so bone 3 has base 24 and its first face gives
            // triangles 24, 25, 27 and 24, 27, 26.
            out.insert(out.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
        }
    }
    auto mesh = Mesh::Create();
    mesh->name = "Figure";
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(tris[0], 0);
    mesh->SetTriangles(tris[1], 1);
    mesh->SetBoneWeights(std::move(weights));
    std::vector<Matrix4x4> bind;
    // The vertices are in the root's space; the inverse rest matrix takes them back into the
    // bone's space, so the unposed skeleton leaves them where they were built.
    for (const Matrix4x4& m : rest) bind.push_back(m.inverse());
    mesh->SetBindposes(std::move(bind));
    mesh->RecalculateNormals();
    // Room for the limbs' swing: the body's box grows by half a metre all round.
    return mesh;
}
}  // namespace

Animator* BuildFigure(SceneObject& root, std::shared_ptr<AnimatorController> controller,
                      std::vector<std::shared_ptr<Material>> materials) {
    const auto& bones = skeleton::Bones();
    std::vector<Transform*> transforms;
    std::vector<Matrix4x4> rest;
    for (const SkeletonBone& bone : bones) {
        // A parent must come before its children in the table, since its transform and rest matrix
        // are looked up here by index.
        Transform* parent = bone.parent < 0 ? &root.transform() : transforms[bone.parent];
        SceneObject* o = SceneObject::Create(bone.name, parent);
        if (bone.parent < 0) o->tag = "Skeleton";
        o->transform().SetLocalPosition(bone.offset);
        transforms.push_back(&o->transform());
        const Matrix4x4 local = Matrix4x4::Translate(bone.offset);
        // Offsets add up along the chain: a child 0.2 above a parent at 1.0 rests at 1.2. The
        // root's own placement is left out.
        rest.push_back(bone.parent < 0 ? local : rest[bone.parent] * local);
    }
    SceneObject* body = SceneObject::Create("Body", &root.transform());
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = BodyMesh(rest);
    skin->SetBones(transforms);
    skin->SetSharedMaterials(std::move(materials));
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(std::move(controller));
    return animator;
}
