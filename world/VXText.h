#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "world/VXAsset.h"

class Material;
class Renderer;

// A sign whose face shows a text chosen in the map (a street name, a district, a station). Its
// custom data is [text, font size, [red, green, blue, alpha], scale]. After every placement the
// face is rendered once by the scene's VXTextManager, which draws one sign a frame: a sign that
// finds the manager busy waits for a later frame. The face goes into a texture of the sign's
// own, on the sign's own copy of BaseMaterial, both kept for the sign object's whole life and
// reused whenever the pool places it again.
class VXText : public VXAsset {
public:
    std::string Text = "VXText";
    int FontSize = 24;
    Color BackColor{0, 0, 0, 0};
    float Scale = 1;
    std::shared_ptr<Material> BaseMaterial;  // set in the template

    // The sign's copy of BaseMaterial; none before its first render.
    const std::shared_ptr<Material>& Mat() const { return _mat; }
    // The face must still be rendered.
    bool PendingRender() const { return _update; }
    // The renderer that shows the face: the one on the sign's object, else the first below it.
    Renderer* FaceRenderer() const;

    JsonValue SerializeCustom() override;
    // Reads [text, font size, colour, scale] and asks for a render. A text item that is no text
    // gives an empty sign; an item that does not convert keeps the value the sign has, with a
    // warning. No custom data changes nothing.
    void DeSerializeCustom(const JsonValue& custom) override;

    void Awake() override;
    void Update() override;

private:
    bool _update = false;
    std::shared_ptr<Material> _mat;
    Vector3 _scale{1, 1, 1};
};
