/*
 * Builds the scene objects of the minimap and wires them together. Create makes the minimap object
 * inactive, hangs a camera, a clipping panel with a parent for the tiles, an arrow and the shared
 * tile template on it, and activates it as the last step. CreateSun makes a light that a caller
 * may hand to Create, which only stores the pointer.
 */
#include "content/maps/CityMinimap.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextureWidget.h"
#include "world/VXCell.h"
#include "world/VXMinimap.h"

namespace {

// A white arrow pointing up, on transparent ground, with a dark rim so it shows on any street.
std::shared_ptr<Texture2D> ArrowTexture() {
    // The same size as the arrow widget in Create, so one texel covers one unit of the widget.
    constexpr int n = 24;
    auto tex = Texture2D::Create(n, n);
    Image& img = tex->stagedImage();
    img.Fill(Color32(0, 0, 0, 0));
    for (int y = 0; y < n; ++y) {
        // The tip at the top; the notch at the bottom.
        const float half = (n - 1 - y) * 0.42f;
        for (int x = 0; x < n; ++x) {
            // Measured from the pixel's centre to the middle line, which keeps the arrow
            // symmetric: columns 11 and 12 both give 0.5.
            const float dx = std::abs(x + 0.5f - n / 2.0f);
            // The notch spans the lowest six rows: 5.4 to each side at y = 0, narrowing to nothing
            // at y = 6. The half width shrinks from 9.66 at y = 0 to 0.84 at y = 21, the last row
            // with any pixels.
            const bool notch = y < n / 4 && dx < (n / 4 - y) * 0.9f;
            if (dx > half || notch) continue;
            const bool rim = dx > half - 1.6f || y < 1;
            img.SetPixel(x, y, rim ? Color32(20, 20, 20, 255) : Color32(255, 70, 40, 255));
        }
    }
    tex->Apply();
    return tex;
}

}  // namespace

Light* CityMinimap::CreateSun() {
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetEulerAngles({50, 30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    return light;
}

const Template& CityMinimap::TileTemplate() {
    // Built once, on the first call, and shared from then on. Being static, it outlives the
    // minimaps that keep its address.
    static const Template tile("MinimapCell", [](SceneObject& root) {
        auto* widget = root.AddComponent<TextureWidget>();
        widget->pivot = Pivot::BottomLeft;
        widget->width = 512;
        widget->height = 512;
        widget->SetEnabled(false);
    });
    return tile;
}

VXMinimap* CityMinimap::Create(Vector2 center, float side, Light* sun) {
    SceneObject* o = SceneObject::Create("VXMinimap");
    o->SetActive(false);  // set up before it wakes
    auto* minimap = o->AddComponent<VXMinimap>();

    SceneObject* cam = SceneObject::Create("MinimapCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    // The orthographic size is half the height of the view, hence the division by two.
    camera->orthographicSize = VXCell::kSize / 2;  // one cell, top to bottom
    camera->nearClipPlane = 1;
    camera->farClipPlane = 300;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = VXMinimap::kBackground.ToColor();
    // A square target gives the view equal width and height, so the cell fits from side to side
    // too.
    camera->targetTexture = RenderTexture::Create(minimap->Size, minimap->Size, 24);
    // Straight down, world +x up the picture and world -z to its right.
    cam->transform().SetEulerAngles({90, 90, 0});
    minimap->_cam = camera;

    SceneObject* panelObject = SceneObject::Create("MinimapPanel");
    panelObject->transform().SetPosition({center.x, center.y, 0});
    auto* panel = panelObject->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::Clip;
    panel->clipSize = {side, side};
    panel->depth = 10;
    // A child of the panel object, so it sits at the panel's centre and tiles placed under it turn
    // round that point.
    SceneObject* parent = SceneObject::Create("MinimapParent", &panelObject->transform());
    minimap->MinimapPanel = panel;
    minimap->MinimapParent = &parent->transform();

    // Stands apart from the tile parent, so turning the tiles doesn't turn the arrow.
    SceneObject* arrow = SceneObject::Create("MinimapArrow");
    arrow->transform().SetPosition({center.x, center.y, 0});
    auto* arrowPanel = arrow->AddComponent<Panel>();
    arrowPanel->depth = 11;  // over the tiles
    auto* arrowWidget = SceneObject::Create("Arrow", &arrow->transform())->AddComponent<TextureWidget>();
    arrowWidget->mainTexture = ArrowTexture();
    arrowWidget->width = 24;
    arrowWidget->height = 24;
    minimap->MinimapArrow = arrow;

    minimap->MinimapCellPrefab = &TileTemplate();
    minimap->SunLight = sun;
    // Must stay after all the assignments above, or the minimap would wake without its camera,
    // panel or tiles.
    o->SetActive(true);
    return minimap;
}
