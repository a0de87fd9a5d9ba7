/*
 * Keeps the list of live renderers, each one's material slots and the world bounds used for
 * visibility. _own runs parallel to _materials and marks the slots that belong to this renderer,
 * so a shared material is copied once, on first access through material() or materials(). Code
 * that resizes one vector must resize the other.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderSystem.h"

namespace {
std::vector<Renderer*>& Registry() {
    // Never freed: components may outlive static destruction at exit.
    static auto* renderers = new std::vector<Renderer*>();
    return *renderers;
}
}  // namespace

Renderer::Renderer() {
    Registry().push_back(this);
    RenderSystem::EnsureRegistered();
}

Renderer::~Renderer() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), false);
}

// Replaces the first slot only; the materials of further sub-meshes stay.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _own.push_back(false);
    } else {
        _materials[0] = std::move(material);
        _own[0] = false;
    }
}

std::shared_ptr<Material> Renderer::material() {
    if (_materials.empty() || !_materials[0]) return nullptr;
    if (!_own[0]) {
        _materials[0] = _materials[0]->Copy();
        _own[0] = true;
    }
    return _materials[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterial(std::move(material));
    // Must follow SetSharedMaterial, which makes sure the slot exists but marks it as shared.
    _own[0] = true;
}

// Returns a copy of the list: changing a material in it shows on this renderer, replacing an entry
// does not.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < _materials.size(); ++i)
        if (!_own[i] && _materials[i]) {
            _materials[i] = _materials[i]->Copy();
            _own[i] = true;
        }
    return _materials;
}

// The slots are marked as own without copying, so a material that another renderer also holds
// stays common to both.
void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), true);
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = GetMesh();
    if (!mesh || mesh->vertices().empty()) return Bounds(transform().position(), Vector3::zero);
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Bounds& local = mesh->bounds();
    // The box's centre moves with the matrix; its extents spread over the absolute axes.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    Vector3 ext;
    // A quarter turn about z has the first row (0, -1, 0), so extents (1, 2, 0) give an x extent
    // of 2. Without the absolute values it would be -2.
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    Bounds out;
    out.center = c;
    out.extents = ext;
    return out;
}
