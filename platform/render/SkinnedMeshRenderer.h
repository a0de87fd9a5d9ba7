#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"

// A renderer that holds its own mesh (characters) and draws it posed by its bones: each
// vertex is moved by its bones' matrices (bone to world times the bone's bind pose),
// weighted by its bone weights (linear blend skinning). Bones are ordinary transforms, so
// an animator or physics moves them. Without bones or bone weights the mesh is drawn in its
// bind pose at the renderer's transform.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    const Mesh* GetMesh() const override { return sharedMesh.get(); }

    // The bones, in the order the mesh's bone indices and bind poses use.
    void SetBones(const std::vector<Transform*>& bones);
    const std::vector<Ref<Transform>>& bones() const { return _bones; }

    // Whether the mesh is drawn posed (bones, weights and bind poses that fit the mesh).
    bool isSkinned() const;
    // Bone i's matrix from the mesh's bind-pose space to the world, for every bone. A bone
    // whose parent is an earlier bone reuses that bone's matrix, so a skeleton costs one
    // product per bone. A destroyed bone leaves its bind pose.
    const std::vector<Matrix4x4>& UpdateSkinMatrices() const;
    // The posed vertices in world space; false (and nothing written) when not skinned.
    bool BakeWorldVertices(std::vector<Vector3>& out) const;

private:
    std::vector<Ref<Transform>> _bones;
    std::vector<int> _parentBone;  // index of the bone's parent among the bones, or -1
    mutable std::vector<Matrix4x4> _world;
    mutable std::vector<Matrix4x4> _skin;
};
