/*
 * Draws the world's cells into square tile images, keeps those as JPEG files, and creates the
 * widgets that show them. Update starts the work once through BeginBuild, which copies the
 * manager's keys and settles the grid bounds. The Build coroutine then works tile by tile, reusing
 * a cached file or copying the camera's picture of each cell, and MakeTileElements lays out the
 * results. Start must have run first, since it sets the cells per tile and lists the cache folder.
 * TileOf depends on the bounds, so they must not change once Build is running.
 */
#include "world/VXMinimap.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/AppStorage.h"
#include "platform/ui/TextureWidget.h"
#include "world/VXCell.h"
#include "world/VXCellKey.h"
#include "world/VXDirection.h"
#include "world/VXManager.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Floor division and its remainder. The operands of the tile arithmetic are never negative for
// cells of the map, but a marker may name a cell outside it; 64-bit, so no grid value overflows.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
// With b = 8, a = -3 gives FloorDiv -1 and FloorMod 5, where plain / and % would give 0 and -3.
// For a positive b the remainder lies in 0..b-1, so a column or row is never negative.
long long FloorMod(long long a, long long b) { return a - FloorDiv(a, b) * b; }

// A tile index far outside every map stands for "no tile" (keys stay within +-VXCellKey::kLimit).
int Narrow(long long v) { return static_cast<int>(std::clamp<long long>(v, -4LL * VXCellKey::kLimit, 4LL * VXCellKey::kLimit)); }

}  // namespace

// --- The tile cache ------------------------------------------------------------------------

std::string VXMinimap::CacheStem(std::string_view mapPath) {
    const std::size_t slash = mapPath.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? mapPath : mapPath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return Lower(name);
}

std::string VXMinimap::TileFileName(std::string_view stem, int texX, int texY, int version) {
    return std::string(stem) + std::to_string(texX) + "_" + std::to_string(texY) + "-" + std::to_string(version) +
           ".jpg";
}

std::optional<long long> VXMinimap::CachedVersion(std::string_view fileName, std::string_view prefix) {
    const std::string name = Lower(fileName);
    // The dash closes the prefix: without it, the files of tile 2_10 would also match the prefix
    // of tile 2_1.
    const std::string head = Lower(prefix) + "-";
    constexpr std::string_view tail = ".jpg";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    const std::string_view digits = std::string_view(name).substr(head.size(), name.size() - head.size() - tail.size());
    const bool negative = digits.front() == '-';
    const std::string_view magnitude = negative ? digits.substr(1) : digits;
    // After "city2_1-", the text "7" gives 7 and "-7" gives -7, while "-" and "7b" are refused.
    if (magnitude.empty() || !std::all_of(magnitude.begin(), magnitude.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;  // out of range
    return v;
}

std::string VXMinimap::Stem() const {
    const VXManager* vx = _vx ? _vx.get() : VXManager::Instance();
    if (!vx) return CacheStem("map");
    // The map that was loaded names the cache; the path setting is only a default, which would
    // let every map share one set of tiles.
    return CacheStem(vx->MapName().empty() ? vx->SavePath : vx->MapName());
}

// Counts cells from the _maxx edge and the _miny edge. With 8 cells a tile, _maxx = 20 and _miny =
// 0, cell (3, 10) has dx = 17 and dy = 10, so it lies in tile (2, 1) at column 1, row 2.
VXMinimap::TilePlace VXMinimap::TileOf(int x, int y) const {
    const long long c = std::max(1, _cntpertex);
    const long long dx = static_cast<long long>(_maxx) - x;
    const long long dy = static_cast<long long>(y) - _miny;
    return {Narrow(FloorDiv(dx, c)), Narrow(FloorDiv(dy, c)), static_cast<int>(FloorMod(dx, c)),
            static_cast<int>(FloorMod(dy, c))};
}

int VXMinimap::Progress() const {
    if (!_vx || _start) return 0;
    if (_cellCount == 0) return 100;
    const long long left = static_cast<long long>(_keys.size());
    return static_cast<int>(100 - left * 100 / static_cast<long long>(_cellCount));
}

void VXMinimap::RenderMapCell(Texture2D& tx, int x, int y) {
    Log::Debug("RenderMapCell: " + std::to_string(x) + ", " + std::to_string(y));
    if (!_cam || !_cam->targetTexture) {
        Log::Error("VXMinimap: the map camera has no target image");
        return;
    }
    // ReadPixels copies from the active render target, so the camera's is made active just for the
    // call. With Size 64, square (3, 1) starts at pixel (192, 64) of the tile.
    RenderTexture::active = _cam->targetTexture;
    tx.ReadPixels({0, 0, Size, Size}, Size * x, Size * y);
    RenderTexture::active = nullptr;
}

// --- Engine moments ------------------------------------------------------------------------

void VXMinimap::Awake() { _instance = this; }

void VXMinimap::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

void VXMinimap::Start() {
    _cntpertex = Size > 0 ? MapTexSize / Size : 0;
    if (_cntpertex <= 0) {
        Log::Error("VXMinimap: a tile of " + std::to_string(MapTexSize) + " pixels cannot hold cells of " +
                   std::to_string(Size) + "; one cell a tile");
        _cntpertex = 1;
    }
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code overloads report failure through ec instead of throwing. After an error the
    // partial list is dropped and _cacheFiles stays empty, which makes FindCachedTile refuse every
    // tile, so all of them are drawn anew.
    for (std::filesystem::directory_iterator it(AppStorage::Folder(), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) {
        Log::Error("VXMinimap Start: " + ec.message());
        _cacheFiles.reset();
    } else {
        std::sort(names.begin(), names.end());
        _cacheFiles = std::move(names);
    }
}

// While Build is running neither branch applies: _start is already false and _done not yet true.
// Show(false) stops this per-frame work, even a build that has not begun.
void VXMinimap::Update() {
    if (!_working) return;
    if (_start) BeginBuild();
    if (_done) UpdateView();
}

// --- The build -----------------------------------------------------------------------------

void VXMinimap::BeginBuild() {
    // Cleared before anything can fail, so the build is attempted only once.
    _start = false;
    _vx = VXManager::Instance();
    _keys.clear();
    if (!_vx) {
        Log::Error("VXMinimap: no world manager; the map is not drawn");
        _done = true;
        Show(false);
        return;
    }
    // The bounds start at the opposite int extremes, so the first key sets all four. They must be
    // complete before StartRoutine, because TileOf measures from _maxx and _miny.
    for (const auto& entry : _vx->Cells()) {
        const std::optional<VXCellKey::XY> xy = VXCellKey::Parse(entry.first);
        if (!xy) continue;  // the manager only keeps valid keys
        _keys.push_back(entry.first);
        _minx = std::min(_minx, xy->x);
        _miny = std::min(_miny, xy->y);
        _maxx = std::max(_maxx, xy->x);
        _maxy = std::max(_maxy, xy->y);
    }
    _cellCount = _vx->Cells().size();
    if (_keys.empty()) {
        Log::Info("Map size: 0 x 0, no cells");
    } else {
        Log::Info("Map size: " + std::to_string(_maxx - _minx) + " x " + std::to_string(_maxy - _miny) + ", min=(" +
                  std::to_string(_minx) + ", " + std::to_string(_miny) + "), max=(" + std::to_string(_maxx) + ", " +
                  std::to_string(_maxy) + ")");
    }
    StartRoutine(Build());
}

// The first name that parses decides. On a version mismatch the file is removed, and false makes
// Build draw the tile and write a new file.
bool VXMinimap::FindCachedTile(std::string_view prefix) {
    if (!_cacheFiles) return false;
    for (const std::string& name : *_cacheFiles) {
        const std::optional<long long> version = CachedVersion(name, prefix);
        if (!version) continue;
        if (*version == _vx->LevelVersion()) return true;
        std::error_code ec;
        std::filesystem::remove(AppStorage::Folder() / name, ec);
        if (ec) Log::Error("VXMinimap delete: " + ec.message());
        return false;
    }
    return false;
}

void VXMinimap::LogProgress() {
    const int p = Progress();
    if (p / 10 == _loggedProgress / 10) return;
    _loggedProgress = p;
    Log::Info("VXMinimap: " + std::to_string(p) + "%");
}

Routine VXMinimap::Build() {
    // Fog, sunlight and ambient light are replaced for the whole build, which can span many
    // frames, and the saved values are put back after the loop.
    _fog = RenderSettings::fog;
    RenderSettings::fog = false;
    if (SunLight) {
        _sunColor = SunLight->color;
        SunLight->color = Color::white;
    }
    _ambientColor = RenderSettings::ambientLight;
    RenderSettings::ambientLight = Color(0.5f, 0.5f, 0.5f, 1);
    const std::string stem = Stem();
    const int version = _vx ? _vx->LevelVersion() : 0;

    while (!_keys.empty() && _vx) {
        const VXCellKey::XY last = *VXCellKey::Parse(_keys.back());
        const TilePlace tile = TileOf(last.x, last.y);
        const std::string tileKey = std::to_string(tile.texX) + "_" + std::to_string(tile.texY);
        const std::string prefix = stem + tileKey;
        const std::string fileName = TileFileName(stem, tile.texX, tile.texY, version);
        auto sameTile = [&](const std::string& key) {
            const VXCellKey::XY xy = *VXCellKey::Parse(key);
            const TilePlace t = TileOf(xy.x, xy.y);
            return t.texX == tile.texX && t.texY == tile.texY;
        };

        // A cached tile costs no frame, as nothing is awaited on this path.
        if (FindCachedTile(prefix)) {
            std::erase_if(_keys, sameTile);
        } else {
            if (!_texture) _texture = Texture2D::Create(MapTexSize, MapTexSize, TextureFormat::RGB24);
            if (_backColor.empty())
                _backColor.assign(static_cast<std::size_t>(MapTexSize) * static_cast<std::size_t>(MapTexSize),
                                  kBackground);
            // One texture serves every drawn tile, so it is refilled first; otherwise squares
            // without a cell would show the previous tile.
            _texture->SetPixels32(_backColor);

            // The keys are not changed while the cells of this tile are drawn.
            for (std::size_t i = 0; i < _keys.size(); ++i) {
                if (!sameTile(_keys[i])) continue;
                // Noted before drawing, so a cell that cannot be made or drawn is also taken off
                // _keys; left there, it would bring the outer loop back to this tile forever.
                _proclst.push_back(_keys[i]);
                const VXCellKey::XY xy = *VXCellKey::Parse(_keys[i]);
                const TilePlace at = TileOf(xy.x, xy.y);
                VXCell* cell = _vx->GetCell(xy.x, xy.y, 0, -1, VXEast, nullptr);
                if (!cell || !_cam) {
                    if (!_cam) Log::Error("VXMinimap: no map camera; cell " + _keys[i] + " is not drawn");
                    if (cell) _vx->ReleaseCell(cell);
                    continue;
                }
                // The cell may be gone after the wait, so it is reached again through held rather
                // than through the plain pointer.
                Ref<VXCell> held = cell;
                Transform& camera = _cam->transform();
                camera.SetParent(&cell->transform(), true);
                camera.SetLocalPosition({0, 100, 0});
                // The camera has to render the cell before its target can be copied, hence the
                // wait for the end of the frame.
                co_await EndOfFrame{};
                if (!_vx) break;
                RenderMapCell(*_texture, at.column, at.row);
                // Detached before the release, so the camera does not go back to the manager along
                // with the cell.
                if (_cam) _cam->transform().SetParent(nullptr, true);
                if (VXCell* c = held.get()) _vx->ReleaseCell(c);
            }
            const std::unordered_set<std::string> done(_proclst.begin(), _proclst.end());
            std::erase_if(_keys, [&](const std::string& key) { return done.count(key) != 0; });
            _proclst.clear();

            const std::vector<std::uint8_t> jpeg = _texture->EncodeToJPG(kJpegQuality);
            if (jpeg.empty() ||
                !AppStorage::WriteFile(fileName, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size())))
                Log::Error("VXMinimap: save " + fileName + " failed");
        }
        // Listed whether the tile was cached, drawn or failed to save; the entry holds no image,
        // and UpdateView reads it back by file name.
        _txs.emplace_back(tileKey, std::make_shared<VXMinimapTextureData>(nullptr, true, fileName));
        LogProgress();
    }

    _texture.reset();
    _proclst.shrink_to_fit();
    MakeTileElements();
    _backColor = {};
    _txs.clear();
    RenderSettings::fog = _fog;
    if (SunLight) SunLight->color = _sunColor;
    RenderSettings::ambientLight = _ambientColor;
    if (_cam) _cam->SetEnabled(false);
    // Keys remain only if the manager vanished during the build; the map then stays not ready.
    _done = _keys.empty();
    Show(false);
}

void VXMinimap::MakeTileElements() {
    if (!_txs.empty() && (!MinimapCellPrefab || !MinimapParent)) {
        Log::Error("VXMinimap: no tile element template or parent; the map cannot be shown");
        return;
    }
    // BasePos puts the centre of cell (0, 0) on the parent's origin. With Size 64, tiles of 512
    // and _maxx = 20, that cell lies in tile column 2 at column 4: bx = 1024 - 1280 - 32 = -288,
    // and its centre is 4 * 64 + 32 = 288 pixels further right.
    const int half = Size / 2;
    for (const auto& [key, data] : _txs) {
        const std::optional<VXCellKey::XY> t = VXCellKey::Parse(key);
        if (!t) continue;
        SceneObject* made = Instantiate(*MinimapCellPrefab, MinimapParent.get());
        if (!made) continue;
        TextureWidget* widget = made->GetComponentInChildren<TextureWidget>(true);
        VXMinimapCellData cell;
        cell.MinimapCell = &made->transform();
        // Whole numbers first, as the element grid is laid out in pixels.
        const long long bx = static_cast<long long>(t->x) * MapTexSize - static_cast<long long>(_maxx) * Size - half;
        const long long by = static_cast<long long>(t->y) * MapTexSize + static_cast<long long>(_miny) * Size - half;
        cell.BasePos = Vector3(static_cast<float>(bx), static_cast<float>(by), 0);
        made->transform().SetLocalPosition(cell.BasePos);
        made->transform().SetLocalScale(Vector3::one);
        cell.UITex = widget;
        cell.TextureData = data;
        cell.TexX = t->x;
        cell.TexY = t->y;
        // Off until UpdateView has loaded the image.
        if (widget) widget->SetEnabled(false);
        _minimapCells.push_back(std::move(cell));
    }
}
