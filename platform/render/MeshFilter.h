#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
public:
    MeshFilter() : Component(false) {}

    std::shared_ptr<Mesh> sharedMesh;

    // This filter's own mesh: the first call replaces a shared mesh with a copy of it (once;
    // SetMesh also counts as giving the filter its own mesh).
    std::shared_ptr<Mesh> mesh() {
        if (sharedMesh && !_own) {
            sharedMesh = sharedMesh->Copy();
            _own = true;
        }
        return sharedMesh;
    }
    void SetMesh(std::shared_ptr<Mesh> m) {
        sharedMesh = std::move(m);
        _own = true;
    }

private:
    bool _own = false;
};
