#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of the components that draw a mesh: its materials (one per sub-mesh), shadow flags,
// world bounds and whether the main camera sees it. When the main camera starts or stops
// seeing an enabled renderer, every component of its object gets OnBecameVisible or
// OnBecameInvisible (after LateUpdate, once per change).
class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    // The materials as held: shared with whoever else holds them.
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return _materials.empty() ? nullptr : _materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own first material: the first call replaces a shared material with a
    // copy of it, so changes show on this renderer only. None when there is no material.
    std::shared_ptr<Material> material();
    // Puts material into the first slot as this renderer's own (no copy is made of it).
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every material, as material() does for the first.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // What is drawn; none draws nothing.
    virtual const Mesh* GetMesh() const = 0;
    // The mesh's bounds in world space (an axis-aligned box around the transformed box); a
    // point at the object's position without a mesh.
    Bounds bounds() const;
    // Whether the main camera saw it in the last visibility pass.
    bool isVisible() const { return _visible; }

    // Every renderer, in creation order.
    static const std::vector<Renderer*>& All();

private:
    friend class RenderSystem;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _own;  // slot holds this renderer's own copy
    bool _visible = false;
};
