#pragma once
#include "platform/engine/Ref.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

// Draws the mesh of the MeshFilter on the same object with its materials.
class MeshRenderer : public Renderer {
public:
    const Mesh* GetMesh() const override;
};
