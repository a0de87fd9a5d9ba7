/*
 * Moves mesh vertices by their bones. SetBones links each bone to its parent's index,
 * UpdateSkinMatrices uses the links to build the matrices in one pass, and BakeWorldVertices
 * blends them by weight. The matrices live in buffers that the next update overwrites, so a
 * returned reference shows the latest pose only.
 */
#include "platform/render/SkinnedMeshRenderer.h"

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    _bones.assign(bones.begin(), bones.end());
    // The links are read only here, so re-parenting a bone needs another SetBones call.
    _parentBone.assign(bones.size(), -1);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Transform* parent = bones[i] ? bones[i]->parent() : nullptr;
        // Searching only earlier bones makes sure a parent's matrix is ready before its child
        // needs it. A chain listed from the root gets -1, 0, 1; a child listed before its parent
        // gets -1 and takes the slower path through the transforms.
        for (std::size_t j = 0; j < i && parent; ++j)
            if (bones[j] == parent) {
                _parentBone[i] = static_cast<int>(j);
                break;
            }
    }
}

bool SkinnedMeshRenderer::isSkinned() const {
    const Mesh* mesh = sharedMesh.get();
    return mesh && !_bones.empty() && mesh->boneWeights().size() == mesh->vertices().size() &&
           mesh->bindposes().size() == _bones.size();
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::UpdateSkinMatrices() const {
    const std::size_t n = _bones.size();
    _world.resize(n);
    _skin.resize(n);
    const auto& bindposes = sharedMesh ? sharedMesh->bindposes() : std::vector<Matrix4x4>();
    for (std::size_t i = 0; i < n; ++i) {
        const Transform* bone = _bones[i].get();
        const Matrix4x4 bind = i < bindposes.size() ? bindposes[i] : Matrix4x4::identity;
        if (!bone) {
            // The skin matrix is world times bind, and the inverse of bind times bind is the
            // identity set below.
            _world[i] = bind.inverse();
            _skin[i] = Matrix4x4::identity;
            continue;
        }
        const Matrix4x4 local = Matrix4x4::TRS(bone->localPosition(), bone->localRotation(), bone->localScale());
        const int p = _parentBone[i];
        if (p >= 0 && _bones[p].get())
            _world[i] = _world[p] * local;
        else
            _world[i] = bone->parent() ? bone->parent()->localToWorldMatrix() * local : local;
        _skin[i] = _world[i] * bind;
    }
    return _skin;
}

bool SkinnedMeshRenderer::BakeWorldVertices(std::vector<Vector3>& out) const {
    if (!isSkinned()) return false;
    const auto& skin = UpdateSkinMatrices();
    const auto& vertices = sharedMesh->vertices();
    const auto& weights = sharedMesh->boneWeights();
    const int bones = static_cast<int>(skin.size());
    out.resize(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        Vector3 sum = Vector3::zero;
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float w = weights[v].weight[k];
            const int b = weights[v].boneIndex[k];
            if (w <= 0 || b < 0 || b >= bones) continue;
            sum = sum + skin[b].MultiplyPoint3x4(vertices[v]) * w;
            total += w;
        }
        // Dividing by the weight actually used makes up for skipped or unnormalised weights: 0.5
        // and 0.25 add up to 0.75, so the sum is scaled by 4/3.
        out[v] = total > 0 ? sum * (1.0f / total) : vertices[v];
    }
    return true;
}
