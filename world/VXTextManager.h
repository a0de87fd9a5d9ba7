#pragma once
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"

class Camera;
class Label;
class Material;
class Renderer;

// Renders the faces of the text signs, one a frame: it sets its label's text and size and its
// camera's background, and at the end of the frame renders the camera into a 256 x 64 picture
// that is copied into the material's main texture (a new texture when the material has none).
// The label sits under an off-screen interface root whose camera is TextCamera; the camera
// draws no scene layers and stays disabled, rendering only when asked.
class VXTextManager : public Behaviour {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 64;

    Ref<Camera> TextCamera;
    Ref<Label> TextLabel;

    // The manager as the world scene sets it up, on an object of its own: the label, centred in
    // a 256 x 64 view, white Unifont text under an off-screen root far from the screen's
    // widgets, and the camera that draws only that root.
    static VXTextManager* Create();

    static VXTextManager* Instance() { return _instance.get(); }
    bool IsBusy() const { return _busy; }
    // Faces rendered so far.
    int Rendered() const { return _rendered; }

    // Starts the render of one face; it completes at the end of this frame.
    void RenderText(const std::string& text, int size, Color backColor, std::shared_ptr<Material> mat, Renderer* r);

    void Awake() override;
    void OnDestroy() override;

private:
    Routine RenderAtFrameEnd(std::shared_ptr<Material> mat, Ref<Renderer> r);
    void Render(const std::shared_ptr<Material>& mat, Renderer* r);

    static inline Ref<VXTextManager> _instance;
    bool _busy = false;
    int _rendered = 0;
};
