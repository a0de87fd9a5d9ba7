#pragma once
#include <filesystem>
#include <functional>

#include "platform/engine/EngineSystem.h"
#include "platform/render/Image.h"
#include "platform/render/Rasterizer.h"

class Camera;

// Rendering's turn in the frame (after LateUpdate):
//  1. visibility: each enabled renderer's world bounds are tested against the main camera's
//     view volume and culling mask; changes are reported (OnBecameVisible/OnBecameInvisible
//     on every component of the renderer's object, once per change);
//  2. enabled cameras with a target texture render into it, lowest depth first;
//  3. when captureScreen is set, the enabled cameras without one render into the screen image.
// It registers itself when the first camera, light or renderer is made, and drops its state
// on Engine::Reset (overlay passes stay: they are code, not scene state).
class RenderSystem : public EngineSystem {
public:
    static void EnsureRegistered();

    // Renders one camera now into its target texture, or into the screen image.
    static void RenderCamera(Camera& camera);
    // Renders every enabled on-screen camera now, lowest depth first.
    static void RenderScreen();
    // The screen as last rendered (Screen::width x Screen::height once anything rendered).
    static const Image& screenImage();
    // Frame number (Time::frameCount) of the last screen render, -1 before any.
    static int screenFrame();

    // Render the screen every frame (the --screenshot run turns it on).
    static inline bool captureScreen = false;
    // Threads the rasteriser fills pixels on (the window uses up to four); the picture does
    // not depend on it.
    static inline int renderThreads = 1;
    // Writes the screen as a PNG file. Needs a main camera; when the screen was not rendered
    // in this frame it is rendered now.
    static bool WriteScreenshot(const std::filesystem::path& path);

    // Drawn after each camera's 3D pass into that camera's picture (the widget pass).
    using OverlayPass = std::function<void(Camera&, Image&)>;
    static int AddOverlayPass(OverlayPass pass);
    static void RemoveOverlayPass(int id);

    // The visibility pass alone (the frame runs it).
    static void UpdateVisibility();
    // What the last camera render drew.
    static const Rasterizer::Stats& lastStats();

    void Render() override;
    void OnReset() override;

private:
    RenderSystem() : EngineSystem(SystemOrder::Render) {}
    static RenderSystem& Instance();
};
