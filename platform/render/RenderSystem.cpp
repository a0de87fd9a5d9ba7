/*
 * Draws cameras into their target texture or into one shared screen image, and reports renderers
 * that enter or leave the main camera's view. Render settles visibility first, then draws the
 * cameras with a target texture and the screen last, so on-screen cameras can show textures drawn
 * in the same frame. Both passes go through RenderCamera, which refuses nested calls. Overlay
 * passes and visibility handlers may destroy objects, so the loops that call them hold Ref handles
 * and check them again.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsReset.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Png.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace {
const SettingsReset kRenderThreads(RenderSystem::renderThreads);
const SettingsReset kRenderSettings(RenderSettings::ambientLight, RenderSettings::ambientIntensity, RenderSettings::fog,
                                    RenderSettings::fogMode, RenderSettings::fogColor, RenderSettings::fogStartDistance,
                                    RenderSettings::fogEndDistance, RenderSettings::fogDensity, RenderSettings::skybox,
                                    RenderSystem::captureScreen, Screen::width, Screen::height, Screen::dpi);

struct State {
    bool registered = false;
    Rasterizer rasterizer;
    Image screen;
    // Compared with Time::frameCount to tell whether the screen image is from the current frame.
    int screenFrame = -1;
    std::vector<std::pair<int, RenderSystem::OverlayPass>> overlays;
    int nextOverlay = 1;
    bool rendering = false;
};
// Built on first use, so a call made during static initialisation still finds a constructed state.
State& S() {
    static State s;
    return s;
}

// Takes the list by value, so the caller's order is untouched. The stable sort keeps cameras of
// equal depth in the order they came, which keeps their drawing order the same from frame to
// frame.
std::vector<Camera*> SortedByDepth(std::vector<Camera*> cameras) {
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}
}  // namespace

RenderSystem& RenderSystem::Instance() {
    static RenderSystem system;
    return system;
}

void RenderSystem::EnsureRegistered() {
    State& s = S();
    if (s.registered) return;
    s.registered = true;
    Engine::AddSystem(&Instance());
}

void RenderSystem::RenderCamera(Camera& camera) {
    State& s = S();
    // The rasterizer, the screen image and Camera::_current are shared by all renders, so an
    // overlay pass that asks for another camera gets an error instead of overwriting them midway.
    if (s.rendering) {
        Log::Error("RenderSystem: a camera cannot render while another one renders");
        return;
    }
    Image* target;
    if (camera.targetTexture) {
        target = &camera.targetTexture->mutableImage();
    } else {
        // The Screen fields are public and may hold zero or less, so each side is raised to 1: a 0
        // x 360 setting gives a 1 x 360 image.
        if (s.screen.width() != std::max(1, Screen::width) || s.screen.height() != std::max(1, Screen::height))
            s.screen.Resize(std::max(1, Screen::width), std::max(1, Screen::height), Color32(0, 0, 0, 255));
        target = &s.screen;
    }
    s.rendering = true;
    Camera::_current = &camera;
    s.rasterizer.threads = renderThreads;
    s.rasterizer.Render(camera, *target);
    // Overlay passes may add or remove passes; walk a copy.
    const auto overlays = s.overlays;
    Ref<Camera> alive(camera);
    for (const auto& [id, pass] : overlays) {
        if (!alive) break;
        // A clip rectangle left by the previous pass would cut off what this one draws.
        target->ResetClipRect();
        pass(camera, *target);
    }
    target->ResetClipRect();
    Camera::_current = nullptr;
    s.rendering = false;
    // The version goes up after the overlay passes, so whoever caches by version picks up the
    // finished picture.
    if (alive && camera.targetTexture) camera.targetTexture->MarkChanged();
}

void RenderSystem::RenderScreen() {
    std::vector<Camera*> onScreen;
    for (Camera* c : Camera::allCameras())
        if (!c->targetTexture) onScreen.push_back(c);
    std::vector<Ref<Camera>> refs;
    for (Camera* c : SortedByDepth(onScreen)) refs.emplace_back(c);
    for (auto& ref : refs)
        if (Camera* c = ref.get()) RenderCamera(*c);
    // Stamped even when no camera drew, so the number says that a render ran, not that the picture
    // changed.
    S().screenFrame = Time::frameCount;
}

const Image& RenderSystem::screenImage() { return S().screen; }
int RenderSystem::screenFrame() { return S().screenFrame; }

bool RenderSystem::WriteScreenshot(const std::filesystem::path& path) {
    Camera* main = Camera::main();
    if (!main) {
        Log::Error("RenderSystem: no main camera for the screenshot");
        return false;
    }
    // The texture is written as it stands; no render is started for it, unlike the screen below.
    if (main->targetTexture) return Png::WriteFile(path, main->targetTexture->image(), false);
    // Several screenshots in one frame share one render. The empty test covers a frame in which no
    // on-screen camera has made the image yet.
    if (S().screenFrame != Time::frameCount || S().screen.empty()) RenderScreen();
    return Png::WriteFile(path, S().screen, false);
}

// Passes run in the order they were added. Ids count up from 1 and a removed id is not handed out
// again.
int RenderSystem::AddOverlayPass(OverlayPass pass) {
    State& s = S();
    const int id = s.nextOverlay++;
    s.overlays.emplace_back(id, std::move(pass));
    return id;
}

// An unknown id removes nothing, and the remaining passes keep their order.
void RenderSystem::RemoveOverlayPass(int id) {
    auto& o = S().overlays;
    o.erase(std::remove_if(o.begin(), o.end(), [id](const auto& p) { return p.first == id; }), o.end());
}

// Without a main camera every renderer counts as unseen, so those that were visible get
// OnBecameInvisible.
void RenderSystem::UpdateVisibility() {
    const Camera* main = Camera::main();
    // Decide every renderer first, then report, so handlers see a settled pass.
    std::vector<std::pair<Ref<Renderer>, bool>> changes;
    // Filled only when there is a main camera, and read only behind the same check.
    std::array<Plane, 6> planes;
    if (main) planes = main->FrustumPlanes();
    for (Renderer* r : Renderer::All()) {
        bool visible = false;
        if (main && r->isActiveAndEnabled() && main->SeesLayer(r->sceneObject().layer) && r->GetMesh() &&
            r->shadowCastingMode != ShadowCastingMode::ShadowsOnly)
            visible = Camera::Overlaps(planes, r->bounds());
        // _visible starts false, so a new renderer outside the view reports nothing, while one
        // inside it reports on its first pass.
        if (visible != r->_visible) {
            r->_visible = visible;
            changes.emplace_back(Ref<Renderer>(r), visible);
        }
    }
    for (auto& [ref, visible] : changes) {
        Renderer* r = ref.get();
        if (!r) continue;
        // A handler may add or destroy components, so the loop walks its own list of handles
        // instead of the object's live one.
        std::vector<Ref<Component>> targets;
        for (const auto& c : r->sceneObject().components()) targets.emplace_back(c.get());
        for (auto& t : targets)
            if (Component* c = t.get()) {
                if (visible)
                    c->OnBecameVisible();
                else
                    c->OnBecameInvisible();
            }
    }
}

const Rasterizer::Stats& RenderSystem::lastStats() { return S().rasterizer.stats(); }

void RenderSystem::Render() {
    UpdateVisibility();
    std::vector<Camera*> offScreen;
    for (Camera* c : Camera::allCameras())
        if (c->targetTexture) offScreen.push_back(c);
    std::vector<Ref<Camera>> refs;
    for (Camera* c : SortedByDepth(offScreen)) refs.emplace_back(c);
    // An earlier camera's overlay pass may have destroyed or disabled this one or taken away its
    // target texture, so all three are checked again just before drawing.
    for (auto& ref : refs)
        if (Camera* c = ref.get())
            if (c->isActiveAndEnabled() && c->targetTexture) RenderCamera(*c);
    if (captureScreen) RenderScreen();
}

void RenderSystem::OnReset() {
    State& s = S();
    s.screen = Image();
    // No frame has number -1, so a frame number that comes round again after the reset cannot pass
    // for one already rendered.
    s.screenFrame = -1;
    RenderTexture::ResetAll();
}
