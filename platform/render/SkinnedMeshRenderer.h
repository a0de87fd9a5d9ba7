#pragma once
#include <memory>

#include "platform/render/Renderer.h"

// A renderer that holds its own mesh (characters). There is no skinning: the mesh is drawn in
// its bind pose.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    const Mesh* GetMesh() const override { return sharedMesh.get(); }
};
