#pragma once
#include "platform/render/Renderer.h"

// How a particle system is drawn: each particle a camera-facing square of its size and
// colour, times the first material's "_Color" and "_MainTex" (a soft round dot without a
// texture), blended over the opaque surfaces. It has no mesh: the opaque pass and the
// visibility reports pass it by.
class ParticleSystemRenderer : public Renderer {
public:
    const Mesh* GetMesh() const override { return nullptr; }
};
