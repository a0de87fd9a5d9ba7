/*
 * Draws sign texts with one off-screen label and camera and copies each picture into a texture on
 * the sign's material. RenderText sets up the label and marks the manager busy, a routine waits
 * for the end of the frame, and Render does the drawing and copying. Label and camera are shared
 * by all signs and nothing is queued, so callers must check IsBusy first.
 */
#include "world/VXTextManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRoot.h"

VXTextManager* VXTextManager::Create() {
    SceneObject* o = SceneObject::Create("VXTextManager");
    auto* manager = o->AddComponent<VXTextManager>();
    auto* camera = SceneObject::Create("TextCamera", &o->transform())->AddComponent<Camera>();
    camera->cullingMask = 0;  // the label only: no part of the scene
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->SetEnabled(false);  // renders when a sign asks
    SceneObject* rootObject = SceneObject::Create("TextRoot", &o->transform());
    rootObject->transform().SetPosition({-100000, -100000, 0});
    auto* root = rootObject->AddComponent<UIRoot>();
    root->onScreen = false;
    root->camera = camera;
    auto* label = SceneObject::Create("TextLabel", &rootObject->transform())->AddComponent<Label>();
    label->width = kWidth;
    label->height = kHeight;
    label->alignment = Label::Alignment::Center;
    label->color = Color::white;
    manager->TextCamera = camera;
    manager->TextLabel = label;
    return manager;
}

void VXTextManager::Awake() { _instance = this; }

void VXTextManager::OnDestroy() {
    // Leaves Instance alone when another manager has since taken it.
    if (_instance.get() == this) _instance = nullptr;
}

void VXTextManager::RenderText(const std::string& text, int size, Color backColor, std::shared_ptr<Material> mat,
                               Renderer* r) {
    if (TextLabel) {
        TextLabel->SetText(text);
        TextLabel->SetFontSize(size);
    }
    if (TextCamera) TextCamera->backgroundColor = backColor;
    // Set before the routine starts: a second request before the frame ends would overwrite the
    // text and colour the first has yet to draw.
    _busy = true;
    StartRoutine(RenderAtFrameEnd(std::move(mat), r));
}

// Parameters are taken by value because the routine outlives the RenderText call; the shared
// pointer keeps the material alive across the wait.
Routine VXTextManager::RenderAtFrameEnd(std::shared_ptr<Material> mat, Ref<Renderer> r) {
    co_await EndOfFrame{};
    if (mat) Render(mat, r.get());
    // Reached without a material or a camera too, so a failed request doesn't block later signs.
    _busy = false;
}

void VXTextManager::Render(const std::shared_ptr<Material>& mat, Renderer* r) {
    Camera* camera = TextCamera.get();
    if (!camera) {
        Log::Error("VXTextManager: no text camera; the sign keeps its face");
        return;
    }
    const std::shared_ptr<RenderTexture> target = RenderTexture::GetTemporary(kWidth, kHeight, 0);
    camera->targetTexture = target;
    camera->Render();
    // ReadPixels copies from the active render texture, so the target must be made active first.
    RenderTexture::active = target;
    // A texture from an earlier render is overwritten in place. The material must therefore not
    // arrive with a texture that others use, which is why VXText clears it on its new copy.
    std::shared_ptr<Texture2D> tex = std::dynamic_pointer_cast<Texture2D>(mat->mainTexture());
    if (!tex) tex = Texture2D::Create(kWidth, kHeight, TextureFormat::RGBA32);
    tex->ReadPixels({0, 0, kWidth, kHeight}, 0, 0);
    // ReadPixels fills only the CPU copy; Apply uploads it for drawing.
    tex->Apply();
    // Both references are dropped before the release, since a temporary texture can be handed out
    // again afterwards.
    RenderTexture::active = nullptr;
    camera->targetTexture = nullptr;
    RenderTexture::ReleaseTemporary(target);
    mat->SetMainTexture(tex);
    // Without a renderer the picture is still kept in the material.
    if (r) r->SetMaterial(mat);
    ++_rendered;
}
