/*
 * Draws a camera's view into an Image on the CPU. Render clears the target and depth buffer,
 * gathers the lights, and sends each visible renderer through DrawRenderer, which transforms
 * vertices and lights whole triangles. DrawTriangle clips, RasterizeTriangle turns the result into
 * edge functions and attribute planes, and Fill writes the pixels. With several threads the
 * triangles wait in a queue, and each worker fills only its own rows. Billboards are blended last,
 * against the finished depth buffer.
 */
#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TileWorkers.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {
constexpr int kSubBits = 8;  // sub-pixel precision of the edge functions
// Factor from pixels to the integer grid of 1/256 pixel: x = 10.5 becomes 2688.
constexpr float kSub = 1 << kSubBits;
// Triangles reaching further than this many viewport widths off centre are clipped in clip
// space, which keeps the fixed-point edge functions far from overflow.
constexpr float kGuardBand = 8.0f;
// Tile threads own interleaved bands of 2^kBandShift rows; triangles wait in a queue of this
// many before the threads fill them.
constexpr int kBandShift = 3;
constexpr std::size_t kQueueLength = 2048;
// Also the length of the per-worker counters in FlushQueue, so the thread count must be clamped to
// it.
constexpr int kMaxThreads = 16;

Color Clamp01(Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// Visibility is the share of the surface colour that remains: 1 is clear, 0 is all fog. Linear fog
// from 10 to 60 has invSpan 0.02, so depth 35 gives (60 - 35) * 0.02 = 0.5.
struct FogParams {
    FogMode mode = FogMode::Linear;
    float end = 0, invSpan = 0, density = 0;
    Color color;
    float Visibility(float depth) const {
        switch (mode) {
            case FogMode::Linear:
                return std::clamp((end - depth) * invSpan, 0.0f, 1.0f);
            case FogMode::Exponential:
                return std::exp(-density * std::max(0.0f, depth));
            case FogMode::ExponentialSquared: {
                const float d = density * std::max(0.0f, depth);
                return std::exp(-d * d);
            }
        }
        return 1.0f;
    }
};
// Filled in Render before any triangle is drawn; the workers only read it.
FogParams g_fog;

// How much of a point or spot light reaches a point: fading smoothly to nothing at the
// light's range, by the angle of incidence, and inside a spot's cone.
// Both run for every light at every lit pixel: kept inline.
template <class LocalLight>
[[gnu::always_inline]] inline float Reach(const LocalLight& l, Vector3 normal, Vector3 at) {
    const Vector3 d = l.position - at;
    const float d2 = d.sqrMagnitude();
    // Falls from 1 at the light to 0 at its range, without a square root. At half the range f is
    // 0.75, and squared below it gives 0.5625. Squaring makes the light fade out with no visible
    // edge.
    const float f = 1.0f - d2 * l.invRange2;
    // Written as a negated comparison so that a NaN also ends here.
    if (!(f > 0)) return 0.0f;
    // The lower bound avoids a division by zero when the point lies exactly at the light.
    const float inv = 1.0f / std::sqrt(std::max(d2, 1e-12f));
    const float incidence = (d.x * normal.x + d.y * normal.y + d.z * normal.z) * inv;
    if (!(incidence > 0)) return 0.0f;
    float cone = 1.0f;
    if (l.spot) {
        // d points from the surface to the light and direction the way the light shines, hence the
        // minus. The result is the cosine of the angle off the cone's axis: 1 on the axis, and no
        // light at cosOuter or below.
        const float c = -(d.x * l.direction.x + d.y * l.direction.y + d.z * l.direction.z) * inv;
        cone = std::clamp((c - l.cosOuter) * l.invConeSpan, 0.0f, 1.0f);
    }
    return f * f * incidence * cone;
}

template <class Shade, class LocalLight>
[[gnu::always_inline]] inline Color LightPixel(const Shade& shade, const std::vector<LocalLight>& lights, Vector3 at) {
    // Starts from the sum of ambient, sun and glow before clamping, so the clamp applies once to
    // the total and not to each part.
    float r = shade.unclamped.r, g = shade.unclamped.g, b = shade.unclamped.b;
    for (int i = 0; i < shade.lightCount; ++i) {
        const LocalLight& l = lights[shade.lights[i]];
        const float k = Reach(l, shade.normal, at);
        r += shade.albedo.r * l.colour.r * k;
        g += shade.albedo.g * l.colour.g * k;
        b += shade.albedo.b * l.colour.b * k;
    }
    // Never below 0 (every term is at least 0 for colours in range), and the colour bytes
    // clamp below again; the fog that follows needs the top clamped.
    return {std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f), shade.lit.a};
}

std::vector<std::pair<int, Rasterizer::BillboardSource>>& BillboardSources() {
    // Created on first use, so a source can be registered during static initialisation, whatever
    // order the files are initialised in.
    static std::vector<std::pair<int, Rasterizer::BillboardSource>> sources;
    return sources;
}
int g_nextBillboardSource = 1;

// Signed distances to the planes a triangle is clipped against: near, then the guard band.
inline float PlaneDistance(int plane, float x, float y, float z, float w) {
    // Zero or more is inside. Near keeps z >= -w; the sides keep x and y within 8 * w. For w = 1
    // and x = 9, plane 2 gives 8 - 9 = -1, outside. The far plane is absent because the cleared
    // depth already rejects what lies beyond it.
    switch (plane) {
        case 0:
            return z + w;
        case 1:
            return x + kGuardBand * w;
        case 2:
            return kGuardBand * w - x;
        case 3:
            return y + kGuardBand * w;
        default:
            return kGuardBand * w - y;
    }
}
}  // namespace

// All a triangle needs for filling, as start values and steps per pixel. Attributes are stored
// divided by w because only then do they change linearly across the screen; Fill multiplies w back
// in. Planes that the triangle's shading does not need stay 0.
struct Rasterizer::TriangleSetup {
    std::int64_t e[3], stepX[3], stepY[3];  // edge functions at the first pixel centre and their steps
    int x0, x1, y0, y1;                     // pixel box, inclusive
    float z, dzdx, dzdy;                    // depth key at the first pixel centre (larger is nearer)
    float iw, diwdx, diwdy;                 // 1 / w
    float zw, dzwdx, dzwdy;                 // view depth / w
    float xw, dxwdx, dxwdy, yw, dywdx, dywdy;  // view x and y / w (lit by point and spot lights)
    float uw, duwdx, duwdy, vw, dvwdx, dvwdy;
};

// Holds copies, since DrawRenderer changes its Shade for the next triangle while this one still
// waits. The texture inside is a plain pointer, so the image must live until the queue is flushed.
struct Rasterizer::Queued {
    TriangleSetup setup;
    Shade shade;
};

Rasterizer::Rasterizer() = default;
Rasterizer::~Rasterizer() = default;

void Rasterizer::Render(const Camera& camera, Image& target) {
    _stats = {};
    _activeThreads = std::clamp(threads, 1, kMaxThreads);
    _queue.clear();
    _target = &target;
    target.ResetClipRect();
    _viewport = RectInt::Intersect(camera.pixelRect(), target.bounds());
    if (_viewport.empty()) return;

    // Clear.
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        Color back = camera.backgroundColor;
        if (camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox) {
            // A skybox is drawn as one flat colour: "_Color" if set, else "_Tint", else the
            // camera's background colour.
            if (RenderSettings::skybox->HasColor("_Color"))
                back = RenderSettings::skybox->GetColor("_Color");
            else if (RenderSettings::skybox->HasColor("_Tint"))
                back = RenderSettings::skybox->GetColor("_Tint");
        }
        target.FillRect(_viewport, Color32::FromColor(back));
    }
    const std::size_t size = static_cast<std::size_t>(target.width()) * target.height();
    // The depth key is 1 / w in perspective: floats are densest near 0, so far surfaces keep
    // their order (a road a few centimetres above the ground stays on top at 200 m). Ortho
    // views use the linear depth. Larger is nearer; the far plane is the cleared value.
    _perspective = !camera.orthographic;
    // Keys must be larger than this to be drawn. With a far plane of 1000 the cleared value is
    // 0.001, and a surface at 200 has 0.005 and passes.
    const float farKey = _perspective ? 1.0f / std::max(camera.farClipPlane, 1e-6f) : 0.0f;
    if (_depth.size() != size) _depth.assign(size, farKey);
    // Only the viewport's rows and columns are reset, which are all the pixels this call tests.
    for (int y = _viewport.y; y < _viewport.yMax(); ++y) {
        float* row = _depth.data() + static_cast<std::size_t>(y) * target.width();
        std::fill(row + _viewport.x, row + _viewport.xMax(), farKey);
    }

    _fog = RenderSettings::fog;
    g_fog.mode = RenderSettings::fogMode;
    g_fog.end = RenderSettings::fogEndDistance;
    const float span = RenderSettings::fogEndDistance - RenderSettings::fogStartDistance;
    // When the end is not beyond the start, the huge factor turns linear fog into a step: clear
    // before the end distance, full fog after it.
    g_fog.invSpan = span > 0 ? 1.0f / span : 1e9f;
    g_fog.density = RenderSettings::fogDensity;
    g_fog.color = RenderSettings::fogColor;

    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 projection = camera.projectionMatrix();
    const auto planes = camera.FrustumPlanes();
    // Comes before the renderers, which pick their lights from this list by index.
    GatherLights(camera, view);
    for (Renderer* r : Renderer::All()) {
        if (!r->isActiveAndEnabled() || !camera.SeesLayer(r->sceneObject().layer)) continue;
        if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->vertices().empty() || !Camera::Overlaps(planes, r->bounds())) continue;
        DrawRenderer(*r, view, projection, camera.orthographic);
    }
    // The billboards test against the depth buffer and blend over the colours, so every waiting
    // triangle must be filled first.
    FlushQueue();
    DrawBillboards(camera, view, projection);
    _target = nullptr;
}

void Rasterizer::GatherLights(const Camera& camera, const Matrix4x4& view) {
    _lights.clear();
    const auto planes = camera.FrustumPlanes();
    for (const Light* l : Light::All()) {
        // Directional lights are left out because DrawRenderer looks up the sun itself, per layer.
        if (l->type == LightType::Directional || !l->isActiveAndEnabled()) continue;
        if (!(l->intensity > 0) || !(l->range > 0) || l->cullingMask == 0) continue;
        const Color colour = l->color * l->intensity;
        if (!(colour.r > 0 || colour.g > 0 || colour.b > 0)) continue;
        const Vector3 at = l->transform().position();
        // Tests a cube around the light's whole reach, so a lamp outside the view still counts
        // when its light falls into it.
        if (!Camera::Overlaps(planes, Bounds(at, Vector3::one * (2 * l->range)))) continue;
        LocalLight light;
        light.worldPosition = at;
        light.position = view.MultiplyPoint3x4(at);
        light.colour = colour;
        light.range = l->range;
        light.invRange2 = 1.0f / (l->range * l->range);
        light.cullingMask = l->cullingMask;
        if (l->type == LightType::Spot) {
            // The cone's edge fades over its outer fifth.
            const float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
            light.spot = true;
            light.direction = view.MultiplyVector(l->transform().forward()).normalized();
            light.cosOuter = std::cos(half);
            // For a spot angle of 60 degrees, half is 30: light starts at cos 30 = 0.866 and is
            // full at cos 24 = 0.914, which gives a factor of about 21. The lower bound keeps the
            // factor finite for very narrow cones.
            light.invConeSpan = 1.0f / std::max(1e-4f, std::cos(half * 0.8f) - light.cosOuter);
        }
        _lights.push_back(light);
        // The first lights in the order of Light::All() win; later ones are dropped for this
        // frame.
        if (static_cast<int>(_lights.size()) == kMaxLightsPerFrame) break;
    }
}

int Rasterizer::AddBillboardSource(BillboardSource source) {
    // Ids count up from 1 and are not handed out again after a removal, so removing an id twice
    // does nothing the second time.
    const int id = g_nextBillboardSource++;
    BillboardSources().emplace_back(id, std::move(source));
    return id;
}

void Rasterizer::RemoveBillboardSource(int id) {
    auto& s = BillboardSources();
    s.erase(std::remove_if(s.begin(), s.end(), [id](const auto& p) { return p.first == id; }), s.end());
}

void Rasterizer::DrawBillboards(const Camera& camera, const Matrix4x4& view, const Matrix4x4& projection) {
    _billboards.clear();
    // Every source appends to the same list, so it has to be emptied once before the loop and not
    // by the sources.
    for (const auto& [id, source] : BillboardSources()) source(camera, _billboards);
    if (_billboards.empty()) return;
    // Farthest first, so nearer ones blend over them; ties keep the sources' order.
    _billboardOrder.clear();
    for (std::uint32_t i = 0; i < _billboards.size(); ++i) {
        const float z = view.MultiplyPoint3x4(_billboards[i].position).z;
        // Only the centre's depth counts: a billboard is drawn whole or not at all at the near and
        // far planes.
        if (z > camera.nearClipPlane && z < camera.farClipPlane) _billboardOrder.emplace_back(z, i);
    }
    std::stable_sort(_billboardOrder.begin(), _billboardOrder.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    Image& img = *_target;
    const int width = img.width();
    const float halfW = _viewport.width * 0.5f, halfH = _viewport.height * 0.5f;
    const Color fogColor = g_fog.color;
    for (const auto& [viewZ, index] : _billboardOrder) {
        const Billboard& b = _billboards[index];
        const Vector3 p = view.MultiplyPoint3x4(b.position);
        const float half = b.size * 0.5f;
        const Vector4 c = projection * Vector4(p.x, p.y, p.z, 1.0f);
        // The corner half a size to the right and up at the same depth. Its distance from the
        // projected centre gives the half extents in pixels, so the square always faces the
        // camera.
        const Vector4 e = projection * Vector4(p.x + half, p.y + half, p.z, 1.0f);
        if (!(c.w > 1e-20f) || !(half > 0)) continue;
        const float iw = 1.0f / c.w;
        const float sx = _viewport.x + (c.x * iw + 1.0f) * halfW, sy = _viewport.y + (c.y * iw + 1.0f) * halfH;
        const float hx = std::abs(e.x / e.w - c.x * iw) * halfW, hy = std::abs(e.y / e.w - c.y * iw) * halfH;
        // The same key as RasterizeTriangle computes, so the two can be compared in the depth
        // buffer.
        const float key = _perspective ? iw : (1.0f - c.z * iw) * 0.5f;
        // A square smaller than a pixel covers the pixel of its centre, fainter by its area.
        float coverage = 1.0f;
        // Takes the pixels whose centres lie in the square. With sx = 10 and hx = 1.2 that is
        // ceil(8.3) = 9 to floor(10.7) = 10, centres 9.5 and 10.5.
        int x0 = static_cast<int>(std::ceil(sx - hx - 0.5f)), x1 = static_cast<int>(std::floor(sx + hx - 0.5f));
        int y0 = static_cast<int>(std::ceil(sy - hy - 0.5f)), y1 = static_cast<int>(std::floor(sy + hy - 0.5f));
        if (x0 > x1 || y0 > y1) {
            // The area is 2 * hx by 2 * hy. With both at 0.25 the pixel gets a quarter of the
            // alpha.
            coverage = std::min(1.0f, 4.0f * hx * hy);
            x0 = x1 = static_cast<int>(std::floor(sx));
            y0 = y1 = static_cast<int>(std::floor(sy));
        }
        // The corner and the texture steps are kept from before the viewport cut, so a billboard
        // at the screen's edge shows part of its texture and not a squeezed whole.
        const int u0 = x0, v0 = y0;
        const float du = 1.0f / std::max(1, x1 - x0 + 1), dv = 1.0f / std::max(1, y1 - y0 + 1);
        x0 = std::max(x0, _viewport.x);
        x1 = std::min(x1, _viewport.xMax() - 1);
        y0 = std::max(y0, _viewport.y);
        y1 = std::min(y1, _viewport.yMax() - 1);
        if (x0 > x1 || y0 > y1) continue;
        ++_stats.billboards;
        Color colour = b.color.ToColor();
        if (_fog) {
            // One fog value for the whole billboard, from its centre. Alpha is not fogged.
            const float f = g_fog.Visibility(viewZ);
            colour = {fogColor.r + (colour.r - fogColor.r) * f, fogColor.g + (colour.g - fogColor.g) * f,
                      fogColor.b + (colour.b - fogColor.b) * f, colour.a};
        }
        colour.a *= coverage;
        for (int y = y0; y <= y1; ++y) {
            Color32* row = img.Row(y);
            const float* depth = _depth.data() + static_cast<std::size_t>(y) * width;
            const float v = (y - v0 + 0.5f) * dv;
            for (int x = x0; x <= x1; ++x) {
                // Depth is tested but not written, so overlapping billboards all blend, in the
                // sorted order.
                if (!(key > depth[x])) continue;
                float r = colour.r, g = colour.g, bl = colour.b, a = colour.a;
                if (b.texture) {
                    const Color32 t = b.texture->Sample((x - u0 + 0.5f) * du, v);
                    constexpr float k = 1.0f / 255.0f;
                    r *= t.r * k;
                    g *= t.g * k;
                    bl *= t.b * k;
                    a *= t.a * k;
                }
                if (!(a > 0)) continue;
                Color32& d = row[x];
                const float keep = 1.0f - a;
                // Blends over the pixel by alpha; the 0.5 rounds to the nearest byte. Red 1 at
                // alpha 0.5 over a byte of 100 gives 127.5 + 50 + 0.5 = 178.
                d = {static_cast<std::uint8_t>(std::clamp(r * 255.0f * a + d.r * keep + 0.5f, 0.0f, 255.0f)),
                     static_cast<std::uint8_t>(std::clamp(g * 255.0f * a + d.g * keep + 0.5f, 0.0f, 255.0f)),
                     static_cast<std::uint8_t>(std::clamp(bl * 255.0f * a + d.b * keep + 0.5f, 0.0f, 255.0f)),
                     static_cast<std::uint8_t>(std::clamp(255.0f * a + d.a * keep + 0.5f, 0.0f, 255.0f))};
                ++_stats.pixels;
            }
        }
    }
}

void Rasterizer::DrawRenderer(const Renderer& renderer, const Matrix4x4& view, const Matrix4x4& projection,
                              bool orthographic) {
    ++_stats.renderers;
    // Render has already checked that the mesh exists and has vertices.
    const Mesh& mesh = *renderer.GetMesh();
    // A skinned mesh comes posed by its bones, in world space.
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
    const bool posed = skinned && skinned->BakeWorldVertices(_posed);
    // Posed vertices need the view matrix alone; the object's own matrix would move them a second
    // time.
    const Matrix4x4 modelView = posed ? view : view * renderer.transform().localToWorldMatrix();
    const auto& vertices = posed ? _posed : mesh.vertices();
    const auto& uv = mesh.uv();
    // A list of the wrong length is ignored as a whole, so the per-vertex reads below stay in
    // range.
    const bool hasUv = uv.size() == vertices.size();
    const auto& colors = mesh.colors();
    const bool hasColors = colors.size() == vertices.size();

    // Each vertex is transformed once and then shared by index among its triangles. View positions
    // are kept beside the clip positions for facing and lighting.
    _clip.resize(vertices.size());
    _viewPos.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 p = modelView.MultiplyPoint3x4(vertices[i]);
        const Vector4 c = projection * Vector4(p.x, p.y, p.z, 1.0f);
        _viewPos[i] = p;
        _clip[i] = {c.x, c.y, c.z, c.w, p.x, p.y, p.z, hasUv ? uv[i].x : 0.0f, hasUv ? uv[i].y : 0.0f};
    }

    // Light in view space.
    const int layer = renderer.sceneObject().layer;
    const Light* sun = Light::FirstDirectional(layer);
    Vector3 toLight = Vector3::zero;
    Color sunColor = Color::black;
    if (sun) {
        // Negated, because forward is the way the light shines and the diffuse term needs the way
        // towards it. It is turned into view space to match the triangle normals.
        toLight = -view.MultiplyVector(sun->transform().forward()).normalized();
        sunColor = sun->color * sun->intensity;
    }
    const Color ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    // The point and spot lights that reach this renderer on its layer.
    _surfaceLights.clear();
    if (!_lights.empty()) {
        const Bounds box = renderer.bounds();
        for (int i = 0; i < static_cast<int>(_lights.size()); ++i) {
            const LocalLight& l = _lights[i];
            // The mask keeps the shift within 0 to 31.
            if ((l.cullingMask & (1 << (layer & 31))) == 0) continue;
            if (box.SqrDistance(l.worldPosition) >= l.range * l.range) continue;
            _surfaceLights.push_back(i);
        }
        // More than a surface takes: the nearest to the camera (the player's own lamps) count.
        if (static_cast<int>(_surfaceLights.size()) > kMaxLightsPerSurface) {
            std::stable_sort(_surfaceLights.begin(), _surfaceLights.end(), [this](int a, int b) {
                // These positions are in view space, where the camera is the origin, so the plain
                // length is the distance to the camera.
                return _lights[a].position.sqrMagnitude() < _lights[b].position.sqrMagnitude();
            });
            _surfaceLights.resize(kMaxLightsPerSurface);
        }
    }

    // Magenta stands in only for a renderer with no materials at all. A null entry, or a sub-mesh
    // past the end of a non-empty list, is skipped instead.
    static const std::shared_ptr<Material> missing = [] {
        auto m = Material::Create("Unlit/Color");
        m->SetColor(Color::magenta);
        return m;
    }();
    const auto& materials = renderer.sharedMaterials();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const Material* mat = nullptr;
        if (materials.empty())
            mat = missing.get();
        else if (s < static_cast<int>(materials.size()))
            mat = materials[s].get();
        if (!mat) continue;
        const Color albedo = mat->color();
        const bool lit = !mat->IsUnlit();
        // A lamp's glow: "_Intensity" times its emission colour (else its own colour), added
        // to whatever light falls on it, so it shows in the dark.
        const float glow = mat->HasFloat("_Intensity") ? std::max(0.0f, mat->GetFloat("_Intensity")) : 0.0f;
        const bool ownGlowColour = mat->HasColor("_EmissionColor");
        const Color glowColour = ownGlowColour ? mat->GetColor("_EmissionColor") : Color::white;
        const bool cull = mat->cullBackFaces;
        Shade shade;
        if (hasUv) {
            const auto tex = mat->mainTexture();
            if (tex && !tex->image().empty()) {
                // Points into the texture that the material holds. It is used until the queue is
                // flushed, which happens before Render returns.
                shade.texture = &tex->image();
                shade.repeat = tex->wrapMode == TextureWrapMode::Repeat;
            }
        }
        const auto& tris = mesh.GetTriangles(s);
        // Counts the triangles submitted, before any culling; drawn counts those that got through.
        _stats.triangles += static_cast<std::int64_t>(tris.size() / 3);
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const int i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
            const ClipVertex &a = _clip[i0], &b = _clip[i1], &c = _clip[i2];
            // Wholly outside one side of the view volume.
            if ((a.x > a.w && b.x > b.w && c.x > c.w) || (a.x < -a.w && b.x < -b.w && c.x < -c.w) ||
                (a.y > a.w && b.y > b.w && c.y > c.w) || (a.y < -a.w && b.y < -b.w && c.y < -c.w) ||
                (a.z > a.w && b.z > b.w && c.z > c.w) || (a.z < -a.w && b.z < -b.w && c.z < -c.w))
                continue;
            const Vector3 pa = _viewPos[i0];
            // Clockwise winding makes this point out of the front face. In perspective the face is
            // seen when its normal points against the ray from the camera to it; in an
            // orthographic view all rays run along +Z, so the sign of n.z is enough.
            Vector3 n = Vector3::Cross(_viewPos[i1] - pa, _viewPos[i2] - pa);
            const bool facing = orthographic ? n.z < 0 : Vector3::Dot(n, pa) < 0;
            if (!facing) {
                if (cull) continue;
                // A visible back face is lit as if it were a front, from the side the camera sees.
                n = -n;
            }
            Color colour = albedo;
            // The whole triangle takes the average of its three corner colours; nothing is blended
            // between corners.
            if (hasColors) colour = colour * ((colors[i0] + colors[i1] + colors[i2]) * (1.0f / 3.0f));
            const Color albedoHere = colour;
            shade.lightCount = 0;
            if (lit) {
                n = n.normalized();
                // Without a sun toLight is zero, so this is 0 and only ambient light remains.
                const float diffuse = std::max(0.0f, Vector3::Dot(n, toLight));
                const Color light = ambient + sunColor * diffuse;
                colour = {colour.r * light.r, colour.g * light.g, colour.b * light.b, colour.a};
                if (!_surfaceLights.empty()) {
                    // Lights whose sphere reaches the triangle from its front.
                    const Vector3 pb = _viewPos[i1], pc = _viewPos[i2];
                    const Vector3 centre = (pa + pb + pc) * (1.0f / 3.0f);
                    // Radius of a sphere about the triangle's middle that holds all three corners.
                    // A light further away than its range plus this radius cannot touch the
                    // triangle.
                    const float radius = std::sqrt(std::max({(pa - centre).sqrMagnitude(), (pb - centre).sqrMagnitude(),
                                                             (pc - centre).sqrMagnitude()}));
                    for (int li : _surfaceLights) {
                        const LocalLight& l = _lights[li];
                        const float reach = l.range + radius;
                        if ((l.position - centre).sqrMagnitude() >= reach * reach) continue;
                        // The sign is the same for every point of the triangle's plane, so a light
                        // at or behind that plane can be dropped here for all its pixels.
                        if (!(Vector3::Dot(n, l.position - pa) > 0)) continue;
                        // The index is stored in one byte, so the lights kept per frame must not
                        // exceed 256. The count stays within kMaxLightsPerSurface because
                        // _surfaceLights was cut to that length.
                        shade.lights[shade.lightCount++] = static_cast<std::uint8_t>(li);
                    }
                }
            }
            if (glow > 0) {
                // Added after the lighting and not scaled by it, so it also shows where no light
                // falls.
                const Color g = ownGlowColour ? glowColour : albedoHere;
                colour = {colour.r + g.r * glow, colour.g + g.g * glow, colour.b + g.b * glow, colour.a};
            }
            shade.normal = n;
            shade.albedo = albedoHere;
            // Three forms of one colour: unclamped is where the per-pixel lights start adding, lit
            // is used by the other blended paths, and flat is the ready byte colour for plain
            // pixels.
            shade.unclamped = colour;
            shade.lit = Clamp01(colour);
            shade.flat = Color32::FromColor(shade.lit);
            if (DrawTriangle(a, b, c, shade)) ++_stats.drawn;
        }
    }
}

bool Rasterizer::DrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const Shade& shade) {
    // Which planes does it cross?
    unsigned crossing = 0;
    for (int p = 0; p < 5; ++p) {
        // Sets one bit for each plane that cuts the triangle: crossing planes 0 and 2 gives 5.
        // Three corners outside the same plane mean nothing can be visible.
        const bool oa = PlaneDistance(p, a.x, a.y, a.z, a.w) < 0;
        const bool ob = PlaneDistance(p, b.x, b.y, b.z, b.w) < 0;
        const bool oc = PlaneDistance(p, c.x, c.y, c.z, c.w) < 0;
        if (oa && ob && oc) return false;
        if (oa || ob || oc) crossing |= 1u << p;
    }
    if (!crossing) {
        // Usual case for triangles well inside the view: no clipping and no vertex copies.
        const ClipVertex* v[3] = {&a, &b, &c};
        return RasterizeTriangle(v, shade);
    }
    // Sutherland-Hodgman against the crossed planes; a triangle gains at most one vertex per plane.
    ClipVertex bufA[8], bufB[8];
    // The two buffers swap roles after each plane, so in holds the polygon so far. Three corners
    // plus one for each of five planes make 8, the buffers' length.
    ClipVertex* in = bufA;
    ClipVertex* out = bufB;
    int n = 3;
    in[0] = a;
    in[1] = b;
    in[2] = c;
    for (int p = 0; p < 5 && n >= 3; ++p) {
        if (!(crossing & (1u << p))) continue;
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const ClipVertex& s = in[i];
            const ClipVertex& e = in[(i + 1) % n];
            const float ds = PlaneDistance(p, s.x, s.y, s.z, s.w), de = PlaneDistance(p, e.x, e.y, e.z, e.w);
            if (ds >= 0) out[m++] = s;
            // The edge passes through the plane, so one end is at least 0 and the other below 0,
            // and ds - de cannot be 0. With ds = 3 and de = -1 the cut lies at t = 0.75.
            if ((ds >= 0) != (de >= 0)) {
                const float t = ds / (ds - de);
                // Straight mixing is right for every attribute here because the division by w has
                // not happened yet.
                auto lerp = [t](float x, float y) { return x + (y - x) * t; };
                out[m++] = {lerp(s.x, e.x),         lerp(s.y, e.y),         lerp(s.z, e.z),
                            lerp(s.w, e.w),         lerp(s.viewX, e.viewX), lerp(s.viewY, e.viewY),
                            lerp(s.viewZ, e.viewZ), lerp(s.u, e.u),         lerp(s.v, e.v)};
            }
        }
        std::swap(in, out);
        n = m;
    }
    bool any = false;
    // Splits the convex polygon into a fan from its first vertex: 5 corners give 3 triangles. With
    // fewer than 3 left, the loop does not run and the result is false.
    for (int i = 1; i + 1 < n; ++i) {
        const ClipVertex* v[3] = {&in[0], &in[i], &in[i + 1]};
        any |= RasterizeTriangle(v, shade);
    }
    return any;
}

bool Rasterizer::RasterizeTriangle(const ClipVertex* v[3], const Shade& shade) {
    // To pixels (y up from the target's bottom row).
    float sx[3], sy[3], sz[3], iw[3];
    std::int64_t X[3], Y[3];
    const float halfW = _viewport.width * 0.5f, halfH = _viewport.height * 0.5f;
    for (int i = 0; i < 3; ++i) {
        // The lower bound keeps the division finite for a w at or next to zero.
        const float w = v[i]->w > 1e-20f ? v[i]->w : 1e-20f;
        iw[i] = 1.0f / w;
        // Corners snap to the 1/256 pixel grid, so triangles that share a vertex agree on it
        // exactly: 10.3 becomes 2637. The float positions below are taken back from the snapped
        // ones, so attributes and edges describe the same triangle.
        X[i] = std::llround((_viewport.x + (v[i]->x * iw[i] + 1.0f) * halfW) * kSub);
        Y[i] = std::llround((_viewport.y + (v[i]->y * iw[i] + 1.0f) * halfH) * kSub);
        sx[i] = static_cast<float>(X[i]) / kSub;
        sy[i] = static_cast<float>(Y[i]) / kSub;
        // In an orthographic view z / w runs from -1 at the near plane to 1 at the far plane, so
        // the key runs from 1 down to 0.
        sz[i] = _perspective ? iw[i] : (1.0f - v[i]->z * iw[i]) * 0.5f;
    }
    // Twice the signed area in grid units. Being integers, the test for a triangle without area is
    // exact. Whether it faces the camera was already decided in DrawRenderer, so the swap below
    // only serves the edge functions.
    std::int64_t area2 = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area2 == 0) return false;
    int i1 = 1, i2 = 2;
    if (area2 < 0) {  // make it counter-clockwise on the y-up grid
        std::swap(i1, i2);
        area2 = -area2;
    }
    const int idx[3] = {0, i1, i2};

    TriangleSetup t{};
    const float minX = std::min({sx[0], sx[1], sx[2]}), maxX = std::max({sx[0], sx[1], sx[2]});
    const float minY = std::min({sy[0], sy[1], sy[2]}), maxY = std::max({sy[0], sy[1], sy[2]});
    // First and last pixel whose centres can lie inside, cut to the viewport. A minimum of 3.2
    // gives 3 and a maximum of 7.4 gives 6.
    t.x0 = std::max(_viewport.x, static_cast<int>(std::ceil(minX - 0.5f)));
    t.x1 = std::min(_viewport.xMax() - 1, static_cast<int>(std::floor(maxX - 0.5f)));
    t.y0 = std::max(_viewport.y, static_cast<int>(std::ceil(minY - 0.5f)));
    t.y1 = std::min(_viewport.yMax() - 1, static_cast<int>(std::floor(maxY - 0.5f)));
    // Small triangles that fall between pixel centres end here.
    if (t.x0 > t.x1 || t.y0 > t.y1) return false;
    ++_stats.rasterized;

    // Edge k runs from vertex idx[k] to idx[k + 1]; inside is on its left. Pixels on an edge
    // belong to the triangle only on its top or left edges, so shared edges draw once.
    const std::int64_t px = static_cast<std::int64_t>(t.x0) * (1 << kSubBits) + (1 << (kSubBits - 1));
    // Centre of the first pixel in grid units, like px: for row 3 it is 3 * 256 + 128 = 896.
    const std::int64_t py = static_cast<std::int64_t>(t.y0) * (1 << kSubBits) + (1 << (kSubBits - 1));
    for (int k = 0; k < 3; ++k) {
        const int a = idx[k], b = idx[(k + 1) % 3];
        const std::int64_t dx = X[b] - X[a], dy = Y[b] - Y[a];
        // In counter-clockwise order with y up, left edges run downwards and a top edge runs to
        // the left.
        const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
        // The value is a whole number, so taking 1 off the other edges makes the test e >= 0 mean
        // strictly inside for them, while a pixel centre exactly on a top or left edge still
        // passes.
        t.e[k] = dx * (py - Y[a]) - dy * (px - X[a]) - (topLeft ? 0 : 1);
        t.stepX[k] = -dy * (1 << kSubBits);
        t.stepY[k] = dx * (1 << kSubBits);
    }

    // Attribute planes over the pixel grid.
    const int a = idx[0], b = idx[1], c = idx[2];
    const float x10 = sx[b] - sx[a], y10 = sy[b] - sy[a], x20 = sx[c] - sx[a], y20 = sy[c] - sy[a];
    const float invArea = 1.0f / (x10 * y20 - x20 * y10);
    const float ox = t.x0 + 0.5f - sx[a], oy = t.y0 + 0.5f - sy[a];
    // Fits a plane through the values at the three corners: ddx and ddy are the changes per pixel,
    // and at is the value at the centre of the first pixel, where Fill starts.
    auto plane = [&](float fa, float fb, float fc, float& at, float& ddx, float& ddy) {
        const float f10 = fb - fa, f20 = fc - fa;
        ddx = (f10 * y20 - f20 * y10) * invArea;
        ddy = (f20 * x10 - f10 * x20) * invArea;
        at = fa + ddx * ox + ddy * oy;
    };
    plane(sz[a], sz[b], sz[c], t.z, t.dzdx, t.dzdy);
    const bool textured = shade.texture != nullptr;
    const bool lights = shade.lightCount > 0;
    // These conditions have to match the ones in the Fill template, which reads just the planes
    // its flags call for.
    if (_fog || textured || lights) plane(iw[a], iw[b], iw[c], t.iw, t.diwdx, t.diwdy);
    if (_fog || lights) plane(v[a]->viewZ * iw[a], v[b]->viewZ * iw[b], v[c]->viewZ * iw[c], t.zw, t.dzwdx, t.dzwdy);
    if (lights) {
        plane(v[a]->viewX * iw[a], v[b]->viewX * iw[b], v[c]->viewX * iw[c], t.xw, t.dxwdx, t.dxwdy);
        plane(v[a]->viewY * iw[a], v[b]->viewY * iw[b], v[c]->viewY * iw[c], t.yw, t.dywdx, t.dywdy);
    }
    if (textured) {
        // Why u / w and not u: between u = 0 at w = 1 and u = 1 at w = 3, the middle on screen has
        // u / w = 0.167 and 1 / w = 0.667, so u is 0.25 and not 0.5. The far half of the edge
        // takes up less of the screen.
        plane(v[a]->u * iw[a], v[b]->u * iw[b], v[c]->u * iw[c], t.uw, t.duwdx, t.duwdy);
        plane(v[a]->v * iw[a], v[b]->v * iw[b], v[c]->v * iw[c], t.vw, t.dvwdx, t.dvwdy);
    }
    if (_activeThreads > 1) {
        // Pixels of queued triangles are counted when the queue is flushed; a single thread fills
        // at once.
        _queue.push_back({t, shade});
        if (_queue.size() >= kQueueLength) FlushQueue();
    } else {
        _stats.pixels += Fill(t, shade, 0, 1);
    }
    return true;
}

std::int64_t Rasterizer::Fill(const TriangleSetup& t, const Shade& shade, int worker, int workers) {
    // Picks one of eight compiled loops once per triangle, so the loop over pixels does not have
    // to test for fog, texture or lights.
    if (shade.lightCount > 0) {
        if (_fog)
            return shade.texture ? Fill<true, true, true>(t, shade, worker, workers)
                                 : Fill<true, false, true>(t, shade, worker, workers);
        return shade.texture ? Fill<false, true, true>(t, shade, worker, workers)
                             : Fill<false, false, true>(t, shade, worker, workers);
    }
    if (_fog)
        return shade.texture ? Fill<true, true, false>(t, shade, worker, workers)
                             : Fill<true, false, false>(t, shade, worker, workers);
    return shade.texture ? Fill<false, true, false>(t, shade, worker, workers)
                         : Fill<false, false, false>(t, shade, worker, workers);
}

void Rasterizer::FlushQueue() {
    if (_queue.empty()) return;
    // Made at the first flush, so drawing with one thread never creates the workers.
    if (!_workers) _workers = std::make_unique<TileWorkers>();
    const int workers = _activeThreads;
    // One counter per worker, so no two threads write the same one. They are added up once Run
    // returns, which therefore must not happen before every worker is done, as the queue is
    // emptied too.
    std::int64_t written[kMaxThreads] = {};
    _workers->Run(workers, [&](int worker) {
        std::int64_t n = 0;
        // Each worker goes through the whole queue in order but writes only its own rows. No pixel
        // or depth value is shared between threads, and triangles cover each other in the same
        // order as with one thread.
        for (const Queued& q : _queue) n += Fill(q.setup, q.shade, worker, workers);
        written[worker] = n;
    });
    for (int w = 0; w < workers; ++w) _stats.pixels += written[w];
    _queue.clear();
}

template <bool Fog, bool Textured, bool Lights>
std::int64_t Rasterizer::Fill(const TriangleSetup& t, const Shade& shade, int worker, int workers) {
    Image& img = *_target;
    const int width = img.width();
    // Edge functions at the first pixel of the current row; they step down by whole rows at the
    // end of the loop.
    std::int64_t r0 = t.e[0], r1 = t.e[1], r2 = t.e[2];
    float zRow = t.z, iwRow = t.iw, zwRow = t.zw, uwRow = t.uw, vwRow = t.vw, xwRow = t.xw, ywRow = t.yw;
    const Color lit = shade.lit;
    const Color fogColor = g_fog.color;
    const Image* tex = shade.texture;
    const int last = t.x1 - t.x0;
    const Color fog255 = Clamp01(fogColor) * 255.0f;
    // For fog on a plain colour the difference is worked out once in byte units, which leaves one
    // multiply and add per channel.
    const float dr = shade.flat.r - fog255.r, dg = shade.flat.g - fog255.g, db = shade.flat.b - fog255.b;
    std::int64_t written = 0;
    // Bands are 8 rows high and dealt out in turn. With 4 workers, row 37 is in band 4 and belongs
    // to worker 0.
    for (int y = t.y0; y <= t.y1; ++y) {
        // Another thread's row: only the steps below, so this thread's rows get the very values
        // a single thread would.
        const bool mine = workers == 1 || ((y >> kBandShift) % workers) == worker;
        // The span of this row inside all three edges, from the edge functions alone, so long
        // thin triangles cost their pixels and not their bounding box.
        int lo = 0, hi = mine ? last : -1;
        const std::int64_t rows[3] = {r0, r1, r2};
        for (int k = 0; k < 3 && lo <= hi; ++k) {
            const std::int64_t e = rows[k], s = t.stepX[k];
            if (s > 0) {
                // First x where the edge value reaches 0, rounded up: e = -500 and s = 256 give
                // 755 / 256 = 2, and -500 + 512 is 12.
                if (e < 0) lo = static_cast<int>(std::max<std::int64_t>(lo, (-e + s - 1) / s));
            } else if (s < 0) {
                if (e < 0)
                    hi = -1;
                else
                    hi = static_cast<int>(std::min<std::int64_t>(hi, e / -s));
            } else if (e < 0) {
                hi = -1;
            }
        }
        if (lo <= hi) {
            // The attributes jump straight to the span's first pixel.
            const float fl = static_cast<float>(lo);
            float z = zRow + t.dzdx * fl, iw = iwRow + t.diwdx * fl, zw = zwRow + t.dzwdx * fl;
            float uw = uwRow + t.duwdx * fl, vw = vwRow + t.dvwdx * fl;
            float xw = xwRow + t.dxwdx * fl, yw = ywRow + t.dywdx * fl;
            Color32* row = img.Row(y) + t.x0;
            float* depth = _depth.data() + static_cast<std::size_t>(y) * width + t.x0;
            for (int x = lo; x <= hi; ++x) {
                // Strictly nearer wins, so at equal depth the triangle drawn first stays, and a
                // surface exactly at the far plane is not drawn.
                if (z > depth[x]) {
                    depth[x] = z;
                    ++written;
                    if constexpr (!Fog && !Textured && !Lights) {
                        row[x] = shade.flat;
                    } else if constexpr (!Textured && !Lights) {
                        // Both colours are in [0, 255] and f in [0, 1]: no clamping needed.
                        const float f = g_fog.Visibility(zw / iw);
                        row[x] = {static_cast<std::uint8_t>(fog255.r + dr * f + 0.5f),
                                  static_cast<std::uint8_t>(fog255.g + dg * f + 0.5f),
                                  static_cast<std::uint8_t>(fog255.b + db * f + 0.5f), shade.flat.a};
                    } else {
                        Color c = lit;
                        // A single division per pixel recovers w, which then turns all the divided
                        // attributes back into their true values.
                        const float w = 1.0f / iw;
                        if constexpr (Lights) c = LightPixel(shade, _lights, {xw * w, yw * w, zw * w});
                        if constexpr (Textured) {
                            float u = uw * w, v = vw * w;
                            if (shade.repeat) {
                                // Keeps the fraction, for negative values too: 2.25 becomes 0.25
                                // and -0.25 becomes 0.75. Without repeat the raw coordinates go to
                                // Sample.
                                u -= std::floor(u);
                                v -= std::floor(v);
                            }
                            const Color32 texel = tex->Sample(u, v);
                            constexpr float k = 1.0f / 255.0f;
                            c = {c.r * texel.r * k, c.g * texel.g * k, c.b * texel.b * k, c.a * texel.a * k};
                        }
                        if constexpr (Fog) {
                            // Fog is mixed in last, after light and texture, so a distant surface
                            // fades to the pure fog colour. Alpha is kept.
                            const float f = g_fog.Visibility(zw * w);
                            c = {fogColor.r + (c.r - fogColor.r) * f, fogColor.g + (c.g - fogColor.g) * f,
                                 fogColor.b + (c.b - fogColor.b) * f, c.a};
                        }
                        row[x] = Color32::FromColor(c);
                    }
                }
                // Steps for hidden pixels as well, otherwise the next visible pixel would get the
                // values of an earlier one.
                z += t.dzdx;
                if constexpr (Fog || Textured || Lights) iw += t.diwdx;
                if constexpr (Fog || Lights) zw += t.dzwdx;
                if constexpr (Lights) {
                    xw += t.dxwdx;
                    yw += t.dywdx;
                }
                if constexpr (Textured) {
                    uw += t.duwdx;
                    vw += t.dvwdx;
                }
            }
        }
        // Runs for every row, also empty ones and those of other workers, so that the start values
        // always belong to row y.
        r0 += t.stepY[0];
        r1 += t.stepY[1];
        r2 += t.stepY[2];
        zRow += t.dzdy;
        if constexpr (Fog || Textured || Lights) iwRow += t.diwdy;
        if constexpr (Fog || Lights) zwRow += t.dzwdy;
        if constexpr (Lights) {
            xwRow += t.dxwdy;
            ywRow += t.dywdy;
        }
        if constexpr (Textured) {
            uwRow += t.duwdy;
            vwRow += t.dvwdy;
        }
    }
    return written;
}
