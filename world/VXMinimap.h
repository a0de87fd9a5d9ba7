#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Color32.h"
#include "platform/render/Image.h"
#include "world/VXMinimapCellData.h"
#include "world/VXMinimapTextureData.h"

class Camera;
class Light;
class Panel;
class SceneObject;
class Template;
class Texture2D;
class Transform;
class VXManager;

// The city's map, drawn once from above and shown heading-up around the player.
//
// The build: on its first frame the minimap takes the world manager's cell keys and draws the
// map into square tiles of MapTexSize / Size cells a side, one cell a frame: the cell is made
// live, the map camera hangs 100 units above it looking down, and at the end of the frame the
// camera's picture is copied into the tile. A finished tile goes to the storage folder as a
// JPEG file named after the map, the tile and the map's version; on a later start a tile whose
// file carries the same version is taken from there and not drawn again. Until the build ends
// the world manager's IsReady is false.
//
// The view (VXMinimapView.cpp): once shown, every frame slides the tile elements so the
// player's cell sits on the origin of MinimapParent, turns the parent with the player's heading,
// and loads a tile's image from its file only while the panel sees the tile.
//
// Tile column and TexX grow as grid x falls, row and TexY as grid y grows: the camera's picture
// has world +x up and world -z to the right.
class VXMinimap : public Behaviour {
public:
    // --- Settings (authored in the scene) ------------------------------------------------
    // The map camera: renders into a target of Size x Size pixels, looks straight down with
    // world +x up its picture and frames exactly one cell. Enabled while the build runs.
    Ref<Camera> _cam;
    int Size = 64;         // pixels per cell in a tile
    int MapTexSize = 512;  // pixels per tile side
    // One tile element: a texture widget of MapTexSize x MapTexSize with its pivot at the
    // lower-left corner, on the template's root or below it.
    const Template* MinimapCellPrefab = nullptr;
    Ref<Light> SunLight;
    Ref<Panel> MinimapPanel;        // clips the map; its object's active state is the visibility
    Ref<Transform> MinimapParent;   // the tile elements hang here; the view turns it
    Ref<SceneObject> MinimapArrow;  // the player marker, never turned

    // The colour of ground that no cell covers.
    static constexpr Color32 kBackground{113, 130, 93, 255};
    static constexpr int kJpegQuality = 75;

    static VXMinimap* Instance() { return _instance.get(); }

    bool IsReady() const { return _done; }
    // 0 until the build has begun; then the share of the map's cells done, in whole percent
    // (100 for a map without cells).
    int Progress() const;
    int MinX() const { return _minx; }
    int MinY() const { return _miny; }
    int MaxX() const { return _maxx; }
    int MaxY() const { return _maxy; }

    // Copies the map camera's Size x Size picture into tx at the cell square (x, y) of the tile
    // (column, row from the lower left).
    void RenderMapCell(Texture2D& tx, int x, int y);

    // --- The view ---------------------------------------------------------------------------
    void Show(bool show);
    void ShowArrow(bool show);
    bool IsVisible() const;
    // Adds one shift of the world origin (the vector every world object was moved by).
    void SetMapShift(const Vector3& shift) { _shift += shift; }
    Vector3 GetMapShift() const { return _shift; }
    // Pins elem to the map at the cell (cellx, celly), offsetx units from the cell's centre
    // along world z and offsety along world x. Nothing happens outside every tile.
    void AddMinimapElement(int cellx, int celly, int offsetx, int offsety, SceneObject* elem);
    // Moves the tile elements under another panel and parent.
    void ChangeParents(Panel* panel, Transform* parent);

    const std::vector<VXMinimapCellData>& MinimapCells() const { return _minimapCells; }
    // The whole map as one picture from the tile files, tile (0, 0) at the lower left and ground
    // colour where no tile is; a tile that cannot be read stays ground colour (and is logged).
    // Empty before the build has finished or for a map without cells.
    Image Picture() const;
    // Tiles whose image is loaded now.
    int LoadedTiles() const;

    // --- The tile cache ---------------------------------------------------------------------
    // The file stem of a map path: its file name (after the last '/' or '\'), cut before its
    // last '.', in lower case.
    static std::string CacheStem(std::string_view mapPath);
    // "<stem><TexX>_<TexY>-<version>.jpg".
    static std::string TileFileName(std::string_view stem, int texX, int texY, int version);
    // The version of a cache file of the tile whose name starts with prefix ("<stem><TexX>_<TexY>"):
    // the name, in lower case, is prefix, "-", a whole number and ".jpg". None for any other name.
    static std::optional<long long> CachedVersion(std::string_view fileName, std::string_view prefix);
    // The stem of the map the world manager loaded (its SavePath before any load).
    std::string Stem() const;

    struct TilePlace {
        int texX = 0, texY = 0;   // the tile
        int column = 0, row = 0;  // the cell's square inside it
    };
    // Where the cell (x, y) lies, by the grid bounds of the build.
    TilePlace TileOf(int x, int y) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BeginBuild();
    Routine Build();
    // Finds the tile's cache file; true when it holds the current version. A stale one is
    // deleted.
    bool FindCachedTile(std::string_view prefix);
    void MakeTileElements();
    void UpdateView();
    void LogProgress();

    static inline Ref<VXMinimap> _instance;

    bool _done = false;
    bool _start = true;
    bool _working = true;  // the per-frame work (Show)
    Ref<VXManager> _vx;
    std::vector<std::string> _keys;
    std::size_t _cellCount = 0;  // the world manager's records when the build began
    // Tiles finished during the build, in the order they were finished.
    std::vector<std::pair<std::string, std::shared_ptr<VXMinimapTextureData>>> _txs;
    int _minx = std::numeric_limits<int>::max();
    int _maxx = std::numeric_limits<int>::min();
    int _miny = std::numeric_limits<int>::max();
    int _maxy = std::numeric_limits<int>::min();
    int _cntpertex = 8;
    std::vector<VXMinimapCellData> _minimapCells;
    std::optional<std::vector<std::string>> _cacheFiles;
    bool _fog = false;
    Color _sunColor;
    Color _ambientColor;
    Vector3 _shift;
    std::vector<Color32> _backColor;
    std::vector<std::string> _proclst;
    std::shared_ptr<Texture2D> _texture;
    int _loggedProgress = -1;
};
