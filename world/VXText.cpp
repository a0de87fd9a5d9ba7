/*
 * Loads and saves a sign's text settings and gets its face drawn. DeSerializeCustom applies the
 * data and raises _update; Update then retries each frame until VXTextManager is free and hands it
 * the request. Awake must have stored the template's scale before custom data is applied, because
 * the sign's size is computed from it.
 */
#include "world/VXText.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/json/JsonList.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "world/VXRecordInt.h"
#include "world/VXRecordNumber.h"
#include "world/VXTextManager.h"

namespace {

void Keep(const VXText& sign, const char* item) {
    Log::Warning("VXText " + Log::Quote(sign.sceneObject().name) + ": the " + item +
                 " of its custom data does not read; it keeps its own");
}

}  // namespace

Renderer* VXText::FaceRenderer() const {
    if (Renderer* own = GetComponent<Renderer>()) return own;
    return GetComponentInChildren<Renderer>(true);
}

JsonValue VXText::SerializeCustom() {
    // The order of the items is the one DeSerializeCustom reads by index.
    return JsonValue(JsonList{JsonValue(Text), JsonValue(FontSize),
                              JsonValue(JsonList{JsonValue(BackColor.r), JsonValue(BackColor.g), JsonValue(BackColor.b),
                                                 JsonValue(BackColor.a)}),
                              JsonValue(Scale)});
}

void VXText::DeSerializeCustom(const JsonValue& custom) {
    if (custom.IsNull()) return;
    const JsonList items = custom.IsList() ? custom.AsList() : JsonList();
    // A malformed list changes no setting, yet the code below still rescales the sign and asks for
    // a render.
    if (!custom.IsList() || items.size() < 4) {
        Keep(*this, "list");
    } else {
        Text = items[0].IsString() ? items[0].AsString() : std::string();
        if (std::optional<int> size = VXRecordInt::Convert(items[1]))
            FontSize = *size;
        else
            Keep(*this, "font size");
        const JsonList color = items[2].IsList() ? items[2].AsList() : JsonList();
        std::optional<float> rgba[4];
        for (std::size_t i = 0; i < 4 && i < color.size(); ++i) rgba[i] = VXRecordNumber::ConvertFloat(color[i]);
        // The colour is taken whole or not at all: three readable channels out of four change
        // nothing. Values after the fourth are ignored.
        if (rgba[0] && rgba[1] && rgba[2] && rgba[3])
            BackColor = Color(*rgba[0], *rgba[1], *rgba[2], *rgba[3]);
        else
            Keep(*this, "background colour");
        if (std::optional<float> scale = VXRecordNumber::ConvertFloat(items[3]))
            Scale = *scale;
        else
            Keep(*this, "scale");
    }
    // Multiplies the stored scale, not the current one, so repeated placements don't compound: a
    // stored 2 with Scale 1.5 gives 3 each time.
    transform().SetLocalScale(_scale * Scale);
    _update = true;
}

void VXText::Awake() { _scale = transform().localScale(); }

void VXText::Update() {
    if (!_update) return;
    VXTextManager* manager = VXTextManager::Instance();
    if (!manager || !BaseMaterial || manager->IsBusy()) return;  // wait for a later frame
    // Cleared only once the request can go through, so an earlier return keeps it pending.
    _update = false;
    if (!_mat) {
        _mat = BaseMaterial->Copy();
        // The copy would share the base's texture with every other sign; each face gets its own
        // (made at its first render, kept after).
        _mat->SetMainTexture(nullptr);
    }
    manager->RenderText(Text, FontSize, BackColor, _mat, FaceRenderer());
}
