/*
 * Finds the filter anew on each call; no filter gives null.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/SceneObject.h"

const Mesh* MeshRenderer::GetMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}
