// The minimap's view: the tiles slid and turned around the player, images loaded while in view.
#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Jpeg.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/AppStorage.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextureWidget.h"
#include "world/VXCell.h"
#include "world/VXMinimap.h"
#include "world/VXPlayer.h"

// Besides the panel and the arrow this switches the per-frame work in Update, so while hidden no
// tile is moved, loaded or released. Build ends with Show(false), so the map stays hidden until it
// is asked for.
void VXMinimap::Show(bool show) {
    _working = show;
    if (MinimapPanel) MinimapPanel->sceneObject().SetActive(show);
    if (MinimapArrow) MinimapArrow->SetActive(show);
}

void VXMinimap::ShowArrow(bool show) {
    if (MinimapArrow) MinimapArrow->SetActive(show);
}

bool VXMinimap::IsVisible() const { return MinimapPanel && MinimapPanel->sceneObject().activeSelf(); }

void VXMinimap::AddMinimapElement(int cellx, int celly, int offsetx, int offsety, SceneObject* elem) {
    if (!elem) return;
    const TilePlace at = TileOf(cellx, celly);
    for (const VXMinimapCellData& cell : _minimapCells) {
        if (cell.TexX != at.texX || cell.TexY != at.texY || !cell.MinimapCell) continue;
        Transform& t = elem->transform();
        // The element becomes a child of the tile, so it slides and turns with the map without
        // further calls.
        t.SetParent(cell.MinimapCell.get(), false);
        t.SetLocalScale(Vector3::one);
        // Offsets from -54 to 54 span one cell. With Size 64 and column 1, offsetx 0 gives the
        // middle, 32 + 64 = 96, and offsetx 27 gives 64 * 27 / 108 + 64 = 80. Multiplying before
        // the whole-number division matters, as 27 / 108 alone would be 0. offsetx is subtracted
        // because columns grow as grid x falls.
        const long long px = static_cast<long long>(Size) * (54 - static_cast<long long>(offsetx)) / 108 +
                             static_cast<long long>(Size) * at.column;
        const long long py = static_cast<long long>(Size) * (static_cast<long long>(offsety) + 54) / 108 +
                             static_cast<long long>(Size) * at.row;
        t.SetLocalPosition({static_cast<float>(px), static_cast<float>(py), 0});
        return;
    }
}

void VXMinimap::ChangeParents(Panel* panel, Transform* parent) {
    // The old parent's heading is undone while the tiles still hang from it, so they change
    // parents unturned; UpdateView turns the new parent.
    if (MinimapParent) MinimapParent->SetRotation(Quaternion::identity);
    MinimapPanel = panel;
    MinimapParent = parent;
    for (VXMinimapCellData& cell : _minimapCells)
        if (cell.MinimapCell) cell.MinimapCell->SetParent(parent, true);
}

int VXMinimap::LoadedTiles() const {
    int n = 0;
    for (const VXMinimapCellData& cell : _minimapCells)
        if (cell.TextureData && cell.TextureData->tex) ++n;
    return n;
}

void VXMinimap::UpdateView() {
    VXPlayer* player = VXPlayer::Instance();
    if (!player) return;
    Transform& pt = player->Transf();
    // _shift is the sum of the moves of the world origin, so subtracting it gives the position in
    // the unshifted grid that BasePos is built on.
    const Vector3 p = pt.position() - _shift;
    const float perUnit = static_cast<float>(Size) / VXCell::kSize;
    // The picture's right is world -z and its up is world +x, and the tiles slide against the
    // player: one cell further along +z moves them Size pixels to the right.
    const Vector3 offset(p.z * perUnit, -p.x * perUnit, 0);
    for (VXMinimapCellData& cell : _minimapCells)
        if (cell.MinimapCell) cell.MinimapCell->SetLocalPosition(cell.BasePos + offset);
    // The heading points up the panel.
    if (MinimapParent) MinimapParent->SetLocalEulerAngles({0, 0, pt.localEulerAngles().y - 90});

    const Panel* panel = MinimapPanel.get();
    for (VXMinimapCellData& cell : _minimapCells) {
        TextureWidget* widget = cell.UITex.get();
        VXMinimapTextureData* data = cell.TextureData.get();
        if (!widget || !data) continue;
        // Without a panel nothing counts as in view, and loaded images are released.
        const bool inView = panel && panel->IsVisible(*widget);
        if (inView && !data->tex) {
            Log::Info("VXMinimap: loading " + data->path);
            std::optional<std::string> bytes = AppStorage::ReadFile(data->path);
            if (!bytes) {
                Log::Error("VXMinimap loading: cannot read " + data->path);
                continue;  // tried again next frame
            }
            data->tex = Texture2D::Create(MapTexSize, MapTexSize, TextureFormat::RGB24);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes->data());
            // A picture of another size is refused from its header, before any decoding; the
            // image stays (so it is not read again every frame) and the widget stays off.
            if (!data->tex->LoadImage({begin, bytes->size()}, MapTexSize, MapTexSize)) {
                Log::Error("VXMinimap loading: " + data->path + " is not a " + std::to_string(MapTexSize) + " x " +
                           std::to_string(MapTexSize) + " JPEG picture");
                continue;
            }
            widget->mainTexture = data->tex;
            widget->SetEnabled(true);
        } else if (!inView && data->tex) {
            // The widget and the tile data share the image, so both let go of it for its memory to
            // be freed.
            widget->mainTexture = nullptr;
            data->tex.reset();
            widget->SetEnabled(false);
        }
    }
}

Image VXMinimap::Picture() const {
    if (!_done || _minimapCells.empty()) return {};
    // Indices start at 0, so the highest index plus one is the count: TexX up to 2 with tiles of
    // 512 gives a picture 1536 pixels wide.
    int tilesX = 0, tilesY = 0;
    for (const VXMinimapCellData& cell : _minimapCells) {
        tilesX = std::max(tilesX, cell.TexX + 1);
        tilesY = std::max(tilesY, cell.TexY + 1);
    }
    Image out(tilesX * MapTexSize, tilesY * MapTexSize, kBackground);
    Image tile;
    for (const VXMinimapCellData& cell : _minimapCells) {
        const VXMinimapTextureData* data = cell.TextureData.get();
        if (!data) continue;
        const std::optional<std::string> bytes = AppStorage::ReadFile(data->path);
        const auto* begin = bytes ? reinterpret_cast<const std::uint8_t*>(bytes->data()) : nullptr;
        // The test on bytes comes first, so a missing file never reaches bytes->size().
        if (!bytes || !Jpeg::Decode({begin, bytes->size()}, tile, MapTexSize, MapTexSize)) {
            Log::Error("VXMinimap: tile " + data->path + " left out of the picture");
            continue;
        }
        out.Blit(tile, cell.TexX * MapTexSize, cell.TexY * MapTexSize);
    }
    return out;
}
