#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "StreamingTestSupport.h"
#include "tests/TempFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/Jpeg.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/storage/AppStorage.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextureWidget.h"
#include "world/VXMinimap.h"

namespace {

// A road cell whose ground is one flat colour, with a white block in its quarter towards world
// +x and -z (the upper right of its square on the map).
Template GroundCell(std::string name, int id, Color ground) {
    return Template(name, [id, ground](SceneObject& root) {
        root.AddComponent<VXCell>()->PrefabId = id;
        auto paint = [](Color c) {
            auto m = Material::Create("Unlit/Color");
            m->SetColor(c);
            return m;
        };
        SceneObject* g = SceneObject::Create("Ground", &root.transform());
        g->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({108, 1, 108}, {0, -0.5f, 0});
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(paint(ground));
        SceneObject* mark = SceneObject::Create("Mark", &root.transform());
        mark->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateBox({30, 2, 30}, {34, 1, -34});
        mark->AddComponent<MeshRenderer>()->SetSharedMaterial(paint(Color::white));
    });
}

const Template kRed = GroundCell("Red", 1, Color(0.8f, 0.1f, 0.1f));
const Template kBlue = GroundCell("Blue", 2, Color(0.1f, 0.2f, 0.8f));

const Template kTile("Tile", [](SceneObject& root) {
    auto* w = root.AddComponent<TextureWidget>();
    w->pivot = Pivot::BottomLeft;
    w->width = w->height = 512;
});

std::string Map(const std::vector<std::string>& redKeys, int version, const std::vector<std::string>& blueKeys = {}) {
    std::string cells;
    for (const std::string& k : redKeys) cells += (cells.empty() ? "\"" : ", \"") + k + "\": {\"id\": 1}";
    for (const std::string& k : blueKeys) cells += (cells.empty() ? "\"" : ", \"") + k + "\": {\"id\": 2}";
    return "{\"Cells\": {" + cells + "}, \"version\": " + std::to_string(version) + "}";
}

int Near(Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
}

}  // namespace

class VXMinimapTest : public WorldTest {
protected:
    TempMapFolder maps;
    TempFolder storage{"hydrant-minimap"};

    void SetUp() override {
        WorldTest::SetUp();
        AppStorage::SetFolder(storage.path());
    }

    // The world manager with the map loaded, and the minimap set up as a scene would: a map
    // camera, a clipping panel of `panelSide` pixels at (400, 300), the parent and the arrow.
    VXManager* LoadMap(const std::string& file, const std::string& text) {
        maps.Write(file.substr(0, file.rfind('.')) + ".json", text);
        VXManager* m = ManagerSetup{{&kRed, &kBlue}}.Make();
        EXPECT_TRUE(m->LoadWorld(file));
        return m;
    }
    VXMinimap* MakeMinimap(int size = 64, int texSize = 512, float panelSide = 128) {
        SceneObject* o = SceneObject::Create("Minimap");
        o->SetActive(false);
        auto* mm = o->AddComponent<VXMinimap>();
        mm->Size = size;
        mm->MapTexSize = texSize;
        auto* cam = SceneObject::Create("MapCamera")->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 54;
        cam->farClipPlane = 300;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->targetTexture = RenderTexture::Create(size, size);
        cam->transform().SetEulerAngles({90, 90, 0});
        mm->_cam = cam;
        SceneObject* panelObject = SceneObject::Create("Panel");
        panelObject->transform().SetPosition({400, 300, 0});
        auto* panel = panelObject->AddComponent<Panel>();
        panel->clipping = Panel::Clipping::Clip;
        panel->clipSize = {panelSide, panelSide};
        mm->MinimapPanel = panel;
        mm->MinimapParent = &SceneObject::Create("Parent", &panelObject->transform())->transform();
        mm->MinimapArrow = SceneObject::Create("Arrow");
        mm->MinimapCellPrefab = &kTile;
        o->SetActive(true);
        return mm;
    }
    // Frames until the minimap is ready (at most limit); how many it took.
    static int BuildFrames(const VXMinimap& mm, int limit = 1000) {
        int n = 0;
        while (!mm.IsReady() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(storage.path()))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::optional<Image> Tile(const std::string& name) const {
        std::ifstream in(storage / name, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Image img;
        if (!Jpeg::Decode(bytes, img)) return std::nullopt;
        return img;
    }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(storage / name, std::ios::binary) << bytes;
    }
};

TEST_F(VXMinimapTest, CacheNamesAreReadStrictly) {
    struct Case {
        const char* path;
        const char* stem;
    };
    for (const Case& c : std::initializer_list<Case>{{"Assets\\VX\\Maps\\map.vx", "map"},
                                                     {"maps/VXCity.json", "vxcity"},
                                                     {"Old.Town.vx", "old.town"},
                                                     {"noextension", "noextension"},
                                                     {"a/b\\Harbour.", "harbour"}})
        EXPECT_EQ(VXMinimap::CacheStem(c.path), c.stem) << c.path;
    EXPECT_EQ(VXMinimap::TileFileName("map", 3, 5, 2), "map3_5-2.jpg");

    struct Version {
        const char* file;
        const char* prefix;
        std::optional<long long> version;
    };
    for (const Version& c : std::initializer_list<Version>{
             {"map1_1-2.jpg", "map1_1", 2},
             {"MAP1_1-7.JPG", "map1_1", 7},
             {"map1_10-2.jpg", "map1_1", std::nullopt},  // another tile's file
             {"map1_1-2.jpg", "map1_10", std::nullopt},
             {"map1_1-.jpg", "map1_1", std::nullopt},
             {"map1_1-2x.jpg", "map1_1", std::nullopt},
             {"map1_1-2.png", "map1_1", std::nullopt},
             {"map1_1-2.jpg.tmp-0123456789abcdef", "map1_1", std::nullopt},
             {"map1_1-99999999999999999999999.jpg", "map1_1", std::nullopt},
             {"othermap1_1-2.jpg", "map1_1", std::nullopt},
             {"prefs.json", "map1_1", std::nullopt}})
        EXPECT_EQ(VXMinimap::CachedVersion(c.file, c.prefix), c.version) << c.file << " for " << c.prefix;
}

TEST_F(VXMinimapTest, TheBuildDrawsOneCellAFrameIntoTilesNamedAfterTheLoadedMap) {
    // x from 0 to 9 and y from 0 to 1: tiles (0, 0) (x 9 and 2) and (1, 0) (x 0 and 1).
    VXManager* m = LoadMap("town.vx", Map({"0_0", "1_0", "2_1"}, 4, {"9_0"}));
    VXMinimap* mm = MakeMinimap();
    EXPECT_EQ(mm->Progress(), 0);
    EXPECT_FALSE(m->IsReady()) << "the world waits for the map";
    EXPECT_EQ(BuildFrames(*mm), 4) << "one cell a frame";
    EXPECT_TRUE(m->IsReady());
    EXPECT_EQ(mm->Progress(), 100);
    EXPECT_EQ(mm->MaxX(), 9);
    EXPECT_EQ(mm->MinY(), 0);
    EXPECT_TRUE(m->VisibleCells().empty() || std::none_of(m->VisibleCells().begin(), m->VisibleCells().end(),
                                                          [](const Ref<VXCell>& c) { return static_cast<bool>(c); }))
        << "every drawn cell goes back";
    // The stem is the loaded map's, not the path setting's "map".
    EXPECT_EQ(Files(), (std::vector<std::string>{"town0_0-4.jpg", "town1_0-4.jpg"}));

    // The cell with the highest x and lowest y fills the lower-left square of tile (0, 0): blue,
    // its +x/-z mark in the square's upper right; 2_1 lies at column 7, row 1; the rest is ground.
    std::optional<Image> t0 = Tile("town0_0-4.jpg");
    ASSERT_TRUE(t0);
    ASSERT_EQ(t0->width(), 512);
    const Color32 blue = Color32::FromColor(Color(0.1f, 0.2f, 0.8f));
    const Color32 red = Color32::FromColor(Color(0.8f, 0.1f, 0.1f));
    const Color32 white(255, 255, 255);
    EXPECT_TRUE(Near(t0->GetPixel(8, 8), blue));
    EXPECT_TRUE(Near(t0->GetPixel(52, 52), white)) << "world +x is up, world -z right";
    EXPECT_TRUE(Near(t0->GetPixel(12, 52), blue));
    EXPECT_TRUE(Near(t0->GetPixel(52, 12), blue));
    EXPECT_TRUE(Near(t0->GetPixel(7 * 64 + 8, 64 + 8), red));
    EXPECT_TRUE(Near(t0->GetPixel(300, 300), VXMinimap::kBackground));
    std::optional<Image> t1 = Tile("town1_0-4.jpg");
    ASSERT_TRUE(t1);
    EXPECT_TRUE(Near(t1->GetPixel(0 * 64 + 8, 8), red)) << "x 1 at column 0";
    EXPECT_TRUE(Near(t1->GetPixel(1 * 64 + 8, 8), red)) << "x 0 at column 1";
    EXPECT_TRUE(Near(t1->GetPixel(2 * 64 + 8, 8), VXMinimap::kBackground));
    // The whole map in one picture: tile 0 at the left.
    const Image whole = mm->Picture();
    ASSERT_EQ(whole.width(), 1024);
    EXPECT_EQ(whole.height(), 512);
    EXPECT_TRUE(Near(whole.GetPixel(8, 8), blue));
    EXPECT_TRUE(Near(whole.GetPixel(512 + 8, 8), red));
    EXPECT_TRUE(Near(whole.GetPixel(512 + 300, 300), VXMinimap::kBackground));

    // One element per tile, placed so the cell at grid (x, y) centres at (x, -y) cells from the
    // parent's origin before the player's offset is added; no image is loaded yet.
    ASSERT_EQ(mm->MinimapCells().size(), 2u);
    for (const VXMinimapCellData& c : mm->MinimapCells()) {
        EXPECT_EQ(c.BasePos, Vector3(static_cast<float>(c.TexX * 512 - 9 * 64 - 32), -32.0f, 0)) << c.TexX;
        EXPECT_FALSE(c.UITex->enabled());
        EXPECT_FALSE(c.TextureData->tex);
        EXPECT_EQ(c.TextureData->path, "town" + std::to_string(c.TexX) + "_0-4.jpg");
    }
    EXPECT_FALSE(mm->IsVisible()) << "the build leaves the minimap hidden";
    EXPECT_FALSE(mm->MinimapArrow->activeSelf());
    EXPECT_FALSE(mm->_cam->enabled());
}

TEST_F(VXMinimapTest, ProgressCountsTheCellsDoneAndTheBuildRestoresTheLook) {
    // One cell a tile, so every frame finishes a tile.
    LoadMap("map.vx", Map({"0_0", "1_0", "2_0", "3_0"}, 1));
    VXMinimap* mm = MakeMinimap(64, 64);
    RenderSettings::fog = true;
    const Color ambient = RenderSettings::ambientLight;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        seen.push_back(mm->Progress());
        if (!mm->IsReady()) {
            EXPECT_FALSE(RenderSettings::fog) << "no fog while drawing";
            EXPECT_EQ(RenderSettings::ambientLight, Color(0.5f, 0.5f, 0.5f, 1));
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_TRUE(mm->IsReady());
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientLight, ambient);
    EXPECT_EQ(Files().size(), 4u);
}

TEST_F(VXMinimapTest, ASecondStartReusesTheCacheAndANewVersionReplacesIt) {
    const std::vector<std::string> keys{"0_0", "1_0", "0_1", "12_0"};
    LoadMap("town.vx", Map(keys, 2));
    VXMinimap* mm = MakeMinimap();
    EXPECT_EQ(BuildFrames(*mm), 4);
    const std::vector<std::string> first = Files();
    EXPECT_EQ(first, (std::vector<std::string>{"town0_0-2.jpg", "town1_0-2.jpg"}));
    // Beside them: another map's tiles, a file of another shape, and a broken tile of ours that
    // a later version must delete too.
    WriteFile("harbour0_0-2.jpg", "x");
    WriteFile("town-notes.txt", "x");
    WriteFile("town7_7-1.jpg", "x");
    const auto stamp = std::filesystem::last_write_time(storage / "town0_0-2.jpg");

    struct Run {
        int version;
        int frames;  // 1: every tile from the cache
        std::vector<std::string> files;
    };
    const Run runs[] = {
        {2, 1,
         {"harbour0_0-2.jpg", "town-notes.txt", "town0_0-2.jpg", "town1_0-2.jpg", "town7_7-1.jpg"}},
        {3, 4,
         {"harbour0_0-2.jpg", "town-notes.txt", "town0_0-3.jpg", "town1_0-3.jpg", "town7_7-1.jpg"}},
    };
    for (const Run& r : runs) {
        Engine::Reset();
        VXManager* m = LoadMap("town.vx", Map(keys, r.version));
        mm = MakeMinimap();
        EXPECT_EQ(BuildFrames(*mm), r.frames) << "version " << r.version;
        EXPECT_TRUE(m->IsReady());
        EXPECT_EQ(Files(), r.files) << "version " << r.version;
        EXPECT_EQ(mm->MinimapCells().size(), 2u);
        if (r.version == 2) {
            EXPECT_EQ(std::filesystem::last_write_time(storage / "town0_0-2.jpg"), stamp) << "not drawn again";
            EXPECT_TRUE(m->CellPools().empty()) << "no cell was made";
        }
    }
}

TEST_F(VXMinimapTest, OnlyTheFirstCacheFileOfATileDecides) {
    const std::vector<std::string> keys{"0_0", "1_0"};
    // Listed in name order: the old version first, so it is deleted and the tile drawn again,
    // while the current file after it is not looked at (and is written over).
    WriteFile("town0_0-1.jpg", "old");
    WriteFile("town0_0-2.jpg", "current");
    LoadMap("town.vx", Map(keys, 2));
    VXMinimap* mm = MakeMinimap();
    EXPECT_EQ(BuildFrames(*mm), 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{"town0_0-2.jpg"}));
    EXPECT_TRUE(Tile("town0_0-2.jpg")) << "written anew";
}

TEST_F(VXMinimapTest, AMapWithoutCellsIsReadyAtOnceWithNoTiles) {
    VXManager* m = LoadMap("empty.vx", "{\"Cells\": {}, \"version\": 1}");
    VXMinimap* mm = MakeMinimap();
    LogCapture log;
    EXPECT_EQ(BuildFrames(*mm), 1);
    EXPECT_TRUE(m->IsReady());
    EXPECT_EQ(mm->Progress(), 100);
    EXPECT_TRUE(mm->MinimapCells().empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(log.Contains("Map size: 0 x 0")) << "no bounds arithmetic on the empty map";
}

class VXMinimapViewTest : public VXMinimapTest {
protected:
    // A row of cells x = 0..39 at y = 0: five tiles along x. Small tiles keep the test quick.
    VXMinimap* BuildRow() {
        std::vector<std::string> keys;
        for (int x = 0; x < 40; ++x) keys.push_back(std::to_string(x) + "_0");
        LoadMap("row.vx", Map(keys, 1));
        VXMinimap* mm = MakeMinimap(64, 512, 128);
        EXPECT_EQ(BuildFrames(*mm), 40);
        return mm;
    }
};

TEST_F(VXMinimapViewTest, TheHeadingPointsUpAndThePlayersCellSitsOnTheParentsOrigin) {
    VXMinimap* mm = BuildRow();
    VXPlayer* player = MakePlayer({0, 0, 0});
    mm->Show(true);
    EXPECT_TRUE(mm->IsVisible());
    EXPECT_TRUE(mm->MinimapArrow->activeSelf());
    // Two origin shifts: the world moved back by 10 and then 5 cells along z (grid x).
    mm->SetMapShift({0, 0, -10 * 108.0f});
    mm->SetMapShift({0, 0, -5 * 108.0f});
    EXPECT_EQ(mm->GetMapShift(), Vector3(0, 0, -15 * 108.0f));
    struct Case {
        float yaw;
        float parentZ;
    };
    // The player stands on the centre of cell 23_0, which is at world z = 8 cells now.
    for (const Case& c : {Case{0, 270}, Case{270, 180}, Case{90, 0}}) {
        player->transform().SetPosition({0, 0, 8 * 108.0f});
        player->transform().SetLocalEulerAngles({0, c.yaw, 0});
        Frames(1);
        EXPECT_NEAR(mm->MinimapParent->localEulerAngles().z, c.parentZ, 1e-3f) << "yaw " << c.yaw;
        // Cell 23 is tile 2 ((39 - 23) / 8), column 0; its centre in the parent's space:
        const VXMinimapCellData& tile = mm->MinimapCells()[0].TexX == 2 ? mm->MinimapCells()[0]
                                        : *std::find_if(mm->MinimapCells().begin(), mm->MinimapCells().end(),
                                                        [](const VXMinimapCellData& d) { return d.TexX == 2; });
        const Vector3 centre = tile.MinimapCell->localPosition() + Vector3(32, 32, 0);
        EXPECT_NEAR(centre.x, 0, 1e-3f);
        EXPECT_NEAR(centre.y, 0, 1e-3f);
    }
    mm->ShowArrow(false);
    EXPECT_FALSE(mm->MinimapArrow->activeSelf());
    EXPECT_TRUE(mm->IsVisible());
    mm->Show(false);
    EXPECT_FALSE(mm->IsVisible());
}

TEST_F(VXMinimapViewTest, TilesLoadWhileInViewAndGoWhenTheyLeave) {
    VXMinimap* mm = BuildRow();
    VXPlayer* player = MakePlayer({0, 0, 0});
    mm->Show(true);
    LogCapture log;
    auto loads = [&] {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [](const LogCapture::Line& l) { return l.text.rfind("VXMinimap: loading ", 0) == 0; });
    };
    // Drive along the row from x 0 to 39 and back, heading along +z (yaw 0), then across it.
    int most = 0;
    std::vector<int> loadedAt;
    for (int step = 0; step <= 78; ++step) {
        const int x = step <= 39 ? step : 78 - step;
        player->transform().SetPosition({0, 0, x * 108.0f});
        Frames(1);
        most = std::max(most, mm->LoadedTiles());
        for (const VXMinimapCellData& c : mm->MinimapCells()) {
            const bool loaded = static_cast<bool>(c.TextureData->tex);
            EXPECT_EQ(loaded, mm->MinimapPanel->IsVisible(*c.UITex)) << "step " << step << " tile " << c.TexX;
            EXPECT_EQ(c.UITex->enabled(), loaded);
            if (loaded) {
                EXPECT_EQ(c.UITex->mainTexture, std::static_pointer_cast<Texture>(c.TextureData->tex));
            }
        }
    }
    EXPECT_GE(most, 1);
    EXPECT_LE(most, 2) << "a 128-pixel panel over 512-pixel tiles in a row sees at most two";
    // Every tile came into view going out and again coming back, except the far end's.
    EXPECT_EQ(loads(), 9);
    // Hidden, nothing more is loaded or dropped.
    mm->Show(false);
    player->transform().SetPosition({0, 0, 20 * 108.0f});
    const int before = mm->LoadedTiles();
    Frames(2);
    EXPECT_EQ(mm->LoadedTiles(), before);
    EXPECT_EQ(loads(), 9);
}

TEST_F(VXMinimapViewTest, DamagedTilesAreRefusedAndTheirWidgetsStayOff) {
    VXMinimap* mm = BuildRow();
    MakePlayer({0, 0, 0});  // on cell 0_0: tile 4 ((39 - 0) / 8) in view
    const std::string name = "row4_0-1.jpg";
    std::string good;
    {
        std::ifstream in(storage / name, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    Image small(256, 256, Color32(10, 20, 30));
    const std::vector<std::uint8_t> wrongSize = Jpeg::Encode(small, 75);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", std::string(4000, '\x5a')},
        {"wrong size", std::string(wrongSize.begin(), wrongSize.end())},
        {"empty", ""},
    };
    auto tile4 = [&]() -> const VXMinimapCellData& {
        return *std::find_if(mm->MinimapCells().begin(), mm->MinimapCells().end(),
                             [](const VXMinimapCellData& d) { return d.TexX == 4; });
    };
    for (const Case& c : cases) {
        mm->Show(false);
        Frames(1);
        // Out of view first, so the tile is read again.
        VXPlayer::Instance()->transform().SetPosition({0, 0, 39 * 108.0f});
        mm->Show(true);
        Frames(1);
        ASSERT_FALSE(tile4().TextureData->tex) << c.what;
        WriteFile(name, c.bytes);
        VXPlayer::Instance()->transform().SetPosition({0, 0, 0});
        LogCapture log;
        Frames(2);
        EXPECT_TRUE(log.ContainsError("VXMinimap loading: ")) << c.what;
        EXPECT_FALSE(tile4().UITex->enabled()) << c.what;
        EXPECT_FALSE(tile4().UITex->mainTexture) << c.what;
    }
    // A missing file is tried again each frame; once it is back the tile shows.
    std::filesystem::remove(storage / name);
    mm->Show(false);
    VXPlayer::Instance()->transform().SetPosition({0, 0, 39 * 108.0f});
    mm->Show(true);
    Frames(1);
    VXPlayer::Instance()->transform().SetPosition({0, 0, 0});
    {
        LogCapture log;
        Frames(3);
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const LogCapture::Line& l) { return l.text == "VXMinimap: loading row4_0-1.jpg"; }),
                  3);
        EXPECT_FALSE(tile4().UITex->enabled());
    }
    WriteFile(name, good);
    Frames(1);
    EXPECT_TRUE(tile4().UITex->enabled());
    EXPECT_TRUE(tile4().TextureData->tex);
}

TEST_F(VXMinimapViewTest, MarkersArePinnedToTheirCellsSquare) {
    VXMinimap* mm = BuildRow();
    struct Case {
        int cellx, celly, offx, offy;
        int tile;  // TexX, or -1 for no tile
        Vector3 at;
    };
    const Case cases[] = {
        {39, 0, 0, 0, 0, {32, 32, 0}},                // column 0, row 0: the square's centre
        {36, 0, 0, 0, 0, {3 * 64 + 32, 32, 0}},       // column 3
        {0, 0, 54, -54, 4, {7 * 64 + 0, 0, 0}},       // column 7, at the square's corner
        {5, 0, -27, 27, 4, {2 * 64 + 48, 48, 0}},     // 64 * 81 / 108 = 48
        {0, 8, 0, 0, -1, {}},                         // y 8 lies in tile row 1: none
        {40, 0, 0, 0, -1, {}},                        // beyond the highest x
        {std::numeric_limits<int>::min(), 0, 0, 0, -1, {}},  // far beyond, without overflow
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, 0, -1, {}},
        {39, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0,
         {static_cast<float>(64LL * (54 - static_cast<long long>(std::numeric_limits<int>::min())) / 108),
          static_cast<float>(64LL * (static_cast<long long>(std::numeric_limits<int>::max()) + 54) / 108), 0}},
    };
    for (const Case& c : cases) {
        SceneObject* marker = SceneObject::Create("Marker");
        marker->transform().SetLocalPosition({1, 2, 3});
        mm->AddMinimapElement(c.cellx, c.celly, c.offx, c.offy, marker);
        if (c.tile < 0) {
            EXPECT_EQ(marker->transform().parent(), nullptr) << c.cellx << "_" << c.celly;
            EXPECT_EQ(marker->transform().localPosition(), Vector3(1, 2, 3));
            continue;
        }
        ASSERT_NE(marker->transform().parent(), nullptr) << c.cellx;
        const VXMinimapCellData* owner = nullptr;
        for (const VXMinimapCellData& d : mm->MinimapCells())
            if (d.MinimapCell.get() == marker->transform().parent()) owner = &d;
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->TexX, c.tile);
        EXPECT_EQ(marker->transform().localPosition(), c.at) << c.cellx << " " << c.offx << " " << c.offy;
    }
}
