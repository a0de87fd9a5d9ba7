#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Image.h"
#include "platform/render/RectInt.h"

class Camera;
class Renderer;
class Material;
class TileWorkers;

// The software renderer: draws what a camera sees into an image. Flat-shaded triangles (one
// colour per triangle: the material's colour, times the average vertex colour, lit by the
// first directional light and the ambient light unless the shader is unlit), plus the glow of
// a material's "_Intensity" and, per pixel, the point and spot lights that reach the triangle
// (up to kMaxLightsPerSurface per renderer, the nearest to the camera, each only on the layers of its culling mask), a
// depth buffer,
// fog by view depth per pixel, clipping at the near plane, back faces culled per material.
// Textured materials (a main texture and uv on the mesh) take the nearest texel,
// perspective-correct. Surfaces are opaque; after them come the billboards (particles):
// camera-facing squares, depth-tested against the surfaces without writing depth, blended by
// their alpha, farthest first. Skinned meshes are drawn posed by their bones.
class Rasterizer {
public:
    struct Billboard {
        Vector3 position;  // centre, world space
        float size = 1;    // edge length, world units
        Color32 color;     // alpha blends it over what is behind
        const Image* texture = nullptr;  // multiplies the colour over the square; none: plain
    };
    // A source adds the billboards that a camera should draw. Sources are code, not scene
    // state: they stay across Engine::Reset.
    using BillboardSource = std::function<void(const Camera&, std::vector<Billboard>&)>;
    static int AddBillboardSource(BillboardSource source);
    static void RemoveBillboardSource(int id);

    struct Stats {
        std::int64_t renderers = 0;   // drawn after culling
        std::int64_t billboards = 0;  // billboards drawn
        std::int64_t triangles = 0;   // submitted by the drawn renderers (their meshes' triangles)
        std::int64_t drawn = 0;       // of those, in view, facing the camera and reaching the pixels
        std::int64_t rasterized = 0;  // pieces that reached the pixel stage (clipping may split one)
        std::int64_t pixels = 0;      // written
    };

    Rasterizer();
    ~Rasterizer();

    // Threads that fill the surfaces' pixels, each drawing its own bands of screen rows (the
    // billboards stay on one). Every pixel sees the same triangles in the same order with the
    // same arithmetic, so the picture is the same bit for bit on any number.
    int threads = 1;

    // Point and spot lights taken into a frame (those reaching into the view, in creation
    // order) and onto one renderer (those reaching it, the nearest to the camera first).
    static constexpr int kMaxLightsPerFrame = 64;
    static constexpr int kMaxLightsPerSurface = 16;

    // Clears camera's part of target as its clear flags say and draws every renderer it sees.
    // target must be the camera's target size.
    void Render(const Camera& camera, Image& target);
    const Stats& stats() const { return _stats; }

private:
    struct ClipVertex {
        float x, y, z, w;  // clip space
        float viewX, viewY, viewZ;  // view-space position; viewZ is the depth in front of the camera
        float u, v;
    };
    struct TriangleSetup;
    struct Shade {
        Color32 flat;  // the lit colour as bytes
        Color lit;     // the same in floats
        const Image* texture = nullptr;
        bool repeat = true;
        // Point and spot lights reaching the triangle (indices into _lights): each adds
        // albedo x its light at every pixel to `unclamped` (sun, ambient and glow).
        std::uint8_t lightCount = 0;
        std::uint8_t lights[kMaxLightsPerSurface] = {};
        Vector3 normal;  // view space, unit, towards the viewer's side
        Color albedo, unclamped;
    };
    // A point or spot light of the frame, in view space.
    struct LocalLight {
        Vector3 position, direction;  // direction: a spot's axis
        Vector3 worldPosition;
        Color colour;  // colour x intensity
        float range = 0, invRange2 = 0;
        bool spot = false;
        float cosOuter = -1, invConeSpan = 0;  // spot cone: fully lit at cosOuter + 1 / invConeSpan
        int cullingMask = -1;
    };
    void GatherLights(const Camera& camera, const Matrix4x4& view);

    void DrawRenderer(const Renderer& renderer, const Matrix4x4& view, const Matrix4x4& projection, bool orthographic);
    void DrawBillboards(const Camera& camera, const Matrix4x4& view, const Matrix4x4& projection);
    // Both say whether anything reached the pixel stage.
    bool DrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Shade& shade);
    bool RasterizeTriangle(const ClipVertex* v[3], const Shade& shade);
    struct Queued;
    // The pixels of one triangle in the rows of `worker` among `workers`; the number written.
    std::int64_t Fill(const TriangleSetup& t, const Shade& shade, int worker, int workers);
    template <bool Fog, bool Textured, bool Lights>
    std::int64_t Fill(const TriangleSetup& t, const Shade& shade, int worker, int workers);
    // Fills the queued triangles on the tile threads.
    void FlushQueue();

    Image* _target = nullptr;
    RectInt _viewport;
    std::vector<float> _depth;
    std::vector<ClipVertex> _clip;
    std::vector<Vector3> _viewPos;
    std::vector<Billboard> _billboards;
    std::vector<std::pair<float, std::uint32_t>> _billboardOrder;  // view depth, index
    std::vector<Queued> _queue;
    std::vector<LocalLight> _lights;  // this frame's
    std::vector<int> _surfaceLights;  // of the renderer being drawn
    std::unique_ptr<TileWorkers> _workers;
    int _activeThreads = 1;
    std::vector<Vector3> _posed;  // a skinned mesh's vertices
    Stats _stats;
    bool _fog = false;
    bool _perspective = true;
};
