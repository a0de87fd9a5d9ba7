/*
 * Draws the interface by handing UITree's flat node list to a UICanvas, one widget at a time.
 * OverlayPass, once hooked in by EnsureOverlay, gets a camera and its image: a camera with a
 * target texture draws the off-screen roots that name it, and the last on-screen camera draws the
 * screen's widgets. Both ways end in DrawNodes and differ only in the nodes and the view they
 * pass.
 */
#include "platform/ui/UIRenderer.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/AnchoredRect.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UITree.h"
#include "platform/ui/Widget.h"

namespace {
void DrawNodes(UICanvas& canvas, const std::vector<UINode>& nodes) {
    for (const UINode* node : UITree::DrawOrder(nodes)) {
        const Widget* w = node->widget;
        // Build drops inactive objects but still lists disabled widgets, so they are skipped here.
        // Alphas multiply: 0.02 under 0.04 makes 0.0008, below the limit.
        if (!w->isActiveAndEnabled() || node->alphaAbove * w->alpha() <= 0.001f) continue;
        canvas.SetClip(node->clipped ? &node->clip : nullptr);
        w->Draw(canvas, node->alphaAbove);
    }
    canvas.SetClip(nullptr);
}

// The on-screen camera that renders last: the widgets go over its picture.
Camera* LastScreenCamera() {
    Camera* last = nullptr;
    // At equal depth the later camera in the list wins. With no on-screen camera the answer is
    // null, and the screen's widgets are not drawn by the pass.
    for (Camera* c : Camera::allCameras())
        if (!c->targetTexture && (!last || c->depth >= last->depth)) last = c;
    return last;
}

void OverlayPass(Camera& camera, Image& image) {
    if (camera.targetTexture) {
        for (UIRoot* root : SceneObject::FindObjectsOfType<UIRoot>()) {
            if (root->onScreen || root->camera.get() != &camera) continue;
            Rect view = root->view;
            if (view.width <= 0 || view.height <= 0) {
                const Transform& t = root->transform();
                if (root->GetComponent<Widget>() || root->GetComponent<Panel>()) {
                    view = AnchoredRect::WorldRectOf(t);
                } else {
                    // For a 256 x 128 picture and a root at (10, 20) the view starts at (-118,
                    // -44), which puts the root in the middle.
                    Vector3 p = t.position();
                    view = Rect(p.x - image.width() * 0.5f, p.y - image.height() * 0.5f,
                                static_cast<float>(image.width()), static_cast<float>(image.height()));
                }
            }
            UIRenderer::DrawTree(image, root->transform(), view);
        }
        return;
    }
    if (&camera == LastScreenCamera()) UIRenderer::DrawScreen(image);
}
}  // namespace

void UIRenderer::DrawScreen(Image& image) {
    if (image.empty()) return;
    UICanvas canvas(image, Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)));
    DrawNodes(canvas, UITree::Build());
}

void UIRenderer::DrawTree(Image& image, const Transform& root, Rect view) {
    if (image.empty() || view.width <= 0 || view.height <= 0) return;
    UICanvas canvas(image, view);
    DrawNodes(canvas, UITree::Build(&root));
}

void UIRenderer::EnsureOverlay() {
    static bool added = false;
    if (added) return;
    added = true;
    RenderSystem::AddOverlayPass(OverlayPass);
}
