/*
 * Keeps a list of the surfaces that are enabled, filled and emptied by OnEnable and OnDisable, and
 * converts points between the world and a surface's own space.
 */
#include "platform/nav/NavMeshSurface.h"

#include <algorithm>

#include "platform/engine/Transform.h"

namespace {
std::vector<NavMeshSurface*>& Registry() {
    // Never freed: components may outlive static destruction at exit.
    static auto* surfaces = new std::vector<NavMeshSurface*>();
    return *surfaces;
}
}  // namespace

// A live list: enabling or disabling a surface while walking it invalidates the iterators.
const std::vector<NavMeshSurface*>& NavMeshSurface::Active() { return Registry(); }

void NavMeshSurface::OnEnable() { Registry().push_back(this); }

void NavMeshSurface::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Matrix4x4 NavMeshSurface::toWorld() const { return transform().localToWorldMatrix(); }
Vector3 NavMeshSurface::ToLocal(const Vector3& world) const { return transform().InverseTransformPoint(world); }
Vector3 NavMeshSurface::ToWorld(const Vector3& local) const { return transform().TransformPoint(local); }
