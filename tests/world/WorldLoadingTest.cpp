/*
 * Writes maps as JSON into a temporary folder, loads them through a manager, and checks the cells,
 * sub-levels, spawn point, version, materials and log lines that result. The files must exist
 * before LoadWorld is called, and their records use id 9, the one template the managers are given.
 * Loops that build a manager per case call Engine::Reset first, but the folder lasts for the whole
 * test, so files from an earlier case remain until overwritten. Where state must carry over, one
 * manager loads twice.
 */
#include <string>
#include <vector>

#include "StreamingTestSupport.h"
#include "platform/render/Material.h"

namespace {

// Its id 9 is what the records in the maps below refer to with "id": 9.
const Template kCross = MakeTestCell("Cross", 9, {1, 1, 1, 1});

// {"Cells": {...}} plus whatever else the map says.
std::string Map(const std::string& cells, const std::string& rest = "") {
    // Both arguments are raw JSON text, pasted in unchecked, which lets a test write a broken map.
    // The comma is added only when rest has content, as a trailing one would spoil the JSON.
    return "{\"Cells\": {" + cells + "}" + (rest.empty() ? "" : ", " + rest) + "}";
}

// The name is not escaped, so callers pass it as it should stand inside a JSON string. attach and
// anchor are raw JSON too, which allows values such as [1.5, 0]. Both load flags are written as
// off, and the merge test relies on that.
std::string SubLevel(const std::string& name, const std::string& attach, const std::string& anchor = "[0, 0]") {
    return "{\"name\": \"" + name + "\", \"attach\": " + attach + ", \"anchor\": " + anchor +
           ", \"loadcells\": 0, \"loadassets\": false}";
}

}  // namespace

class WorldLoadingTest : public WorldTest {
protected:
    TempMapFolder folder;
    VXManager* Manager() { return ManagerSetup{{&kCross}}.Make(); }
};

TEST_F(WorldLoadingTest, OnlyTheFileNameOfTheMapPathCounts) {
    folder.Write("map.json", Map("\"0_0\": {\"id\": 9}"));
    // Slashes and backslashes both separate folders, and the file read in each case is map.json:
    // the extension of the path is not the one on disk.
    for (const char* path : {"Assets/Maps/map.vx", "map.vx", "Assets\\VX\\Maps\\map.vx"}) {
        Engine::Reset();
        VXManager* m = Manager();
        ASSERT_TRUE(m->LoadWorld(path)) << path;
        EXPECT_EQ(m->MapName(), "map.vx") << path;
        EXPECT_TRUE(m->Cells().Has("0_0")) << path;
    }
}

TEST_F(WorldLoadingTest, SubLevelsMergeAtTheirAttachCell) {
    folder.Write("map.json", Map("\"0_0\": {\"id\": 9}, \"1_0\": {\"id\": 9}",
                                 "\"version\": 3, \"SubLevels\": [" + SubLevel("harbour.vx", "[5, 5]") + ", " +
                                     SubLevel("Docks", "[10, -4]") + "]"));
    folder.Write("harbour.json", Map("\"0_0\": {\"id\": 9, \"alt\": 4}", "\"version\": 99, \"SubLevels\": []"));
    // A sub-level's name without "." is its resource name as it stands.
    folder.Write("Docks.json", Map("\"2_3\": {\"id\": 9}"));
    VXManager* m = Manager();
    ASSERT_TRUE(m->LoadWorld("map.vx"));

    std::vector<std::string> keys;
    for (const auto& entry : m->Cells()) keys.push_back(entry.first);
    // Each sub-level key is shifted by its attach cell: 0_0 at [5, 5] becomes 5_5, and 2_3 at [10,
    // -4] becomes 12_-1. The map's own cells come first, then the sub-levels in list order.
    EXPECT_EQ(keys, (std::vector<std::string>{"0_0", "1_0", "5_5", "12_-1"}));
    EXPECT_EQ(m->LevelVersion(), 3) << "a sub-level's version is not read";
    ASSERT_EQ(m->SubLevels.size(), 2u);
    EXPECT_EQ(m->SubLevels[0]->Name, "harbour.vx");
    // The map writes loadcells 0 and loadassets false, yet both read true after the load.
    EXPECT_TRUE(m->SubLevels[0]->LoadCells && m->SubLevels[0]->LoadAssets);
    EXPECT_EQ(m->Cells().Find("5_5")->sublevel, m->SubLevels[0]);
    EXPECT_EQ(m->Cells().Find("5_5")->altitude, 4);
    EXPECT_EQ(m->Cells().Find("12_-1")->sublevel, m->SubLevels[1]);
    // A cell from the map itself has no sub-level, which tells it apart from merged ones.
    EXPECT_EQ(m->Cells().Find("0_0")->sublevel, nullptr);
    EXPECT_EQ(m->Cells().Find("1_0")->sublevel, nullptr);
}

TEST_F(WorldLoadingTest, AKeyMetAgainKeepsItsRecordAndReadsTheLaterValue) {
    // A cell lands at key + attach - anchor, so all three records meet at 5_5: the first directly,
    // the second as 0 + 5, the third as 0 + 4 - (-1) = 5 across and 0 + 5 - 0 = 5 along the other
    // axis.
    folder.Write("map.json",
                 Map("\"5_5\": {\"id\": 9, \"alt\": 1}", "\"SubLevels\": [" + SubLevel("a.vx", "[5, 5]") + ", " +
                                                             SubLevel("b.vx", "[4, 5]", "[-1, 0]") + "]"));
    folder.Write("a.json", Map("\"0_0\": {\"id\": 9, \"alt\": 2}"));
    folder.Write("b.json", Map("\"0_0\": {\"id\": 9, \"alt\": 3}"));
    VXManager* m = Manager();
    // Keep the record the map made, and see that the sub-levels write into that same object.
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    const VXCellData* record = m->Cells().Find("5_5");
    EXPECT_EQ(m->Cells().size(), 1u);
    // The altitude goes 1, 2, 3 as the map, a.json and b.json are read in turn. The last writer
    // also becomes the record's sub-level.
    EXPECT_EQ(record->altitude, 3);
    EXPECT_EQ(record->sublevel, m->SubLevels[1]);

    // A second load merges into the first rather than starting over.
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    // Compares addresses, not contents: a pointer to a record must stay good across a second load.
    EXPECT_EQ(m->Cells().Find("5_5"), record);
}

TEST_F(WorldLoadingTest, BrokenMapsStopTheLoadWhereTheyBreak) {
    struct Case {
        const char* what;
        std::string map;
        std::string path = "map.vx";
        bool zeroZeroMerged = true;  // records before the failure stay
        const char* says = "VXManager:";
    };
    // The first five cases fail before any cell is merged, so 0_0 is absent. The others break at a
    // later record or in the sub-level list, after 0_0 went in. a.vx and a.json count as the same
    // sub-level because only the name before the extension matters, and 01_1 fails for its leading
    // zero.
    const std::vector<Case> cases{
        {"no extension", Map("\"0_0\": {\"id\": 9}"), "map", false},
        {"no resource", "", "nothing.vx", false},
        {"not JSON", "{\"Cells\": ", "map.vx", false},
        {"no Cells", "{\"version\": 2}", "map.vx", false},
        {"Cells not an object", "{\"Cells\": []}", "map.vx", false},
        {"a fractional attach", Map("\"0_0\": {\"id\": 9}", "\"SubLevels\": [" + SubLevel("a.vx", "[1.5, 0]") + "]")},
        {"a sub-level without name",
         Map("\"0_0\": {\"id\": 9}", "\"SubLevels\": [{\"attach\": [0, 0], \"anchor\": [0, 0]}]")},
        {"a missing sub-level", Map("\"0_0\": {\"id\": 9}", "\"SubLevels\": [" + SubLevel("gone.vx", "[1, 0]") + "]")},
        {"a record that cannot be read", Map("\"0_0\": {\"id\": 9}, \"1_0\": {\"assets\": 5}")},
        {"a key that is not a cell key", Map("\"0_0\": {\"id\": 9}, \"x_1\": {\"id\": 9}")},
        {"a key written oddly", Map("\"0_0\": {\"id\": 9}, \"01_1\": {\"id\": 9}")},
        {"the map as its own sub-level",
         Map("\"0_0\": {\"id\": 9}", "\"SubLevels\": [" + SubLevel("map.vx", "[1, 0]") + "]"), "map.vx", true,
         "names \"map.vx\" as its own sub-level"},
        {"a sub-level twice",
         Map("\"0_0\": {\"id\": 9}",
             "\"SubLevels\": [" + SubLevel("a.vx", "[1, 0]") + ", " + SubLevel("a.json", "[5, 0]") + "]"),
         "map.vx", true, "names \"a.json\" as a sub-level twice"},
        {"a sub-level list of numbers", Map("\"0_0\": {\"id\": 9}", "\"SubLevels\": [1, 2]")},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        // The case with an empty map writes nothing and leaves the previous map.json in place.
        // That does no harm, since it asks for nothing.vx, which has no file.
        if (!c.map.empty()) folder.Write("map.json", c.map);
        // Present in every round, so a case that names a.vx fails for its own reason and not for a
        // missing file.
        folder.Write("a.json", Map("\"0_0\": {\"id\": 9}"));
        VXManager* m = Manager();
        m->SubLevels = {std::make_shared<VXSubLevel>()};  // as authored; replaced only by a full load
        LogCapture log;
        EXPECT_FALSE(m->LoadWorld(c.path)) << c.what;
        EXPECT_TRUE(log.ContainsError(c.says)) << c.what;
        EXPECT_EQ(m->Cells().Has("0_0"), c.zeroZeroMerged) << c.what;
        EXPECT_EQ(m->SubLevels.size(), 1u) << c.what;
    }
}

// What a map gets wrong without stopping the load is said in a warning; names from the map are
// quoted with their control characters escaped, so a name cannot forge a log line.
TEST_F(WorldLoadingTest, LogLinesSayWhatWasTakenInsteadAndQuoteTheMapsNames) {
    folder.Write("map.json", Map("\"0_0\": {\"id\": 9}, \"1_0\": {\"id\": 9}", "\"spawn\": \"9_9\", \"version\": {}"));
    VXManager* m = Manager();
    {
        // Kept in its own block so that this capture ends before the one for the second load
        // begins.
        LogCapture log;
        ASSERT_TRUE(m->LoadWorld("map.vx"));
        EXPECT_EQ(m->DefaultSpawn(), "0_0");
        EXPECT_TRUE(log.Contains("VXManager: the spawn \"9_9\" of map \"map.vx\" is not a cell with a record; its "
                                 "default spawn is the first cell \"0_0\""));
        EXPECT_TRUE(log.Contains("VXManager: the \"version\" of map \"map.vx\" is not a number; read as 0"));
        // Both problems are warnings, so a map with a wrong spawn or version still loads without
        // an error.
        EXPECT_EQ(log.ErrorCount(), 0u);
    }

    Engine::Reset();
    // The doubled backslash puts \n into the JSON text, which the parser turns into a real line
    // break inside the name.
    folder.Write("map.json", Map("\"0_0\": {\"id\": 9}", "\"SubLevels\": [" +
                                                          SubLevel("a\\nVXManager: all sub-levels loaded.vx", "[1, 0]") + "]"));
    m = Manager();
    LogCapture log;
    EXPECT_FALSE(m->LoadWorld("map.vx"));
    // Without this the loop below would pass on an empty log.
    ASSERT_FALSE(log.Lines().empty());
    for (const LogCapture::Line& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    EXPECT_TRUE(log.ContainsError("VXManager: \"a\\nVXManager: all sub-levels loaded\" is not a map resource name"));
}

TEST_F(WorldLoadingTest, ResourceNamesCannotReachOutsideTheMapFolder) {
    // A map one folder up, which a crafted name must not find.
    folder.WriteBeside("secret.json", Map("\"7_7\": {\"id\": 9}"));
    // The same file name inside and outside the folder, with different keys, so the cells that
    // turn up tell which copy was read.
    folder.Write("secret.json", Map("\"8_8\": {\"id\": 9}"));
    // Names as they stand in the JSON text.
    for (const char* name : {"../secret.vx", "..\\\\secret.vx", "maps/../secret.vx", "sec ret.vx", "se.cret.vx",
                             "%2e%2e.vx", ".vx", "/etc/passwd.vx"}) {
        Engine::Reset();
        folder.Write("map.json", Map("\"0_0\": {\"id\": 9}", "\"SubLevels\": [" + SubLevel(name, "[1, 1]") + "]"));
        VXManager* m = Manager();
        LogCapture log;
        EXPECT_FALSE(m->LoadWorld("map.vx")) << name;
        EXPECT_TRUE(log.ContainsError("not a map resource name")) << name;
        // Attached at [1, 1], the outer copy's 7_7 would appear as 8_8 and the inner copy's 8_8 as
        // 9_9. Checking both shows that neither file was merged.
        EXPECT_FALSE(m->Cells().Has("8_8") || m->Cells().Has("9_9")) << name;
    }
    for (const char* bad : {"se.cret", "", "a b", "a/b", "a\\b", "..", "ä"})
        EXPECT_FALSE(VXManager::IsResourceName(bad)) << bad;
    for (const char* good : {"VXCity", "VXCity-Harbour_2", "map"}) EXPECT_TRUE(VXManager::IsResourceName(good)) << good;

    // The map path itself: only its file name is looked up, and that must be a resource name.
    Engine::Reset();
    VXManager* m = Manager();
    LogCapture log;
    EXPECT_TRUE(m->LoadWorld("../../secret.vx"));
    // Loaded as the main map there is no shift, so the inner copy shows up under its own key.
    EXPECT_TRUE(m->Cells().Has("8_8")) << "the folder part of a map path is dropped";
    EXPECT_FALSE(m->Cells().Has("7_7"));
    // Taking off the extension leaves se.cret, and a resource name may not contain a dot.
    EXPECT_FALSE(m->LoadWorld("se.cret.vx"));
}

TEST_F(WorldLoadingTest, VersionIsAWholeNumberAndStaysWhenTheMapHasNone) {
    struct Case {
        // Raw JSON text, so the case with quotes tests a version given as a string.
        std::string version;
        int want;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Using both tells this apart
    // from cutting off the fraction and from rounding up.
    for (const Case& c : {Case{"4", 4}, Case{"\"12\"", 12}, Case{"2.5", 2}, Case{"3.5", 4}}) {
        Engine::Reset();
        folder.Write("map.json", Map("\"0_0\": {\"id\": 9}", "\"version\": " + c.version));
        folder.Write("plain.json", Map("\"1_1\": {\"id\": 9}"));
        VXManager* m = Manager();
        ASSERT_TRUE(m->LoadWorld("map.vx"));
        EXPECT_EQ(m->LevelVersion(), c.want) << c.version;
        // The same manager loads a second map, so the version from the first is there to be kept.
        ASSERT_TRUE(m->LoadWorld("plain.vx"));
        EXPECT_EQ(m->LevelVersion(), c.want) << "a map without version keeps the last one";
    }
}

TEST_F(WorldLoadingTest, LevelMaterialsOfTheFirstMatchingLevelApply) {
    struct Case {
        std::vector<std::string> levels;
        int applied;  // index of the override that wins, -1 none
    };
    // old_map.vx matches the loaded map.vx, so a level name need not equal the map's name. When
    // both entries match, the earlier one wins, and with no match the base material keeps its
    // shader and colour.
    const std::vector<Case> cases{
        {{"city.vx", "old_map.vx"}, 1},
        {{"map.vx", "old_map.vx"}, 0},
        {{"city.vx", "town.vx"}, -1},
    };
    folder.Write("map.json", Map("\"0_0\": {\"id\": 9}"));
    for (const Case& c : cases) {
        Engine::Reset();
        // Made anew per case, because an override that applies changes this very material and
        // would leak into the next case.
        auto base = Material::Create("Standard");
        base->SetColor(Color(1, 1, 1));
        std::vector<std::shared_ptr<Material>> overrides;
        VXManager* m = Manager();
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            auto o = Material::Create("Night/" + std::to_string(i));
            // Blue is 0.25 for the first override and 0.5 for the second, so the colour alone
            // shows which one was applied.
            o->SetColor(Color(0, 0, static_cast<float>(i + 1) / 4));
            overrides.push_back(o);
            m->LevelMaterials.push_back({c.levels[i], {{base, o}}, false});
        }
        ASSERT_TRUE(m->LoadWorld("Maps/map.vx"));
        if (c.applied < 0) {
            EXPECT_EQ(base->shader(), "Standard");
            EXPECT_EQ(base->GetColor("_Color"), Color(1, 1, 1));
        } else {
            EXPECT_EQ(base->shader(), overrides[static_cast<std::size_t>(c.applied)]->shader());
            EXPECT_EQ(base->GetColor("_Color"), overrides[static_cast<std::size_t>(c.applied)]->GetColor("_Color"));
        }
    }
}

TEST_F(WorldLoadingTest, LoadingMakesTheSpawnPointWhenOneIsSet) {
    folder.Write("map.json", Map("\"0_0\": {\"id\": 9}, \"3_-2\": {\"id\": 9}"));
    ManagerSetup setup{{&kCross}};
    setup.spawnCell = "3_-2";
    VXManager* m = setup.Make();
    // Ready even before a map is loaded, and still ready after.
    EXPECT_TRUE(m->IsReady());
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    EXPECT_TRUE(m->IsReady());
    // No frame has run since the load, so LoadWorld itself makes the point and moves the world
    // position to it. The key 3_-2 splits into x 3 and y -2.
    ASSERT_NE(m->SpawnPoint(), nullptr);
    EXPECT_EQ(m->SpawnPoint()->sceneObject().name, "vxspawnpoint");
    EXPECT_EQ(m->WorldX(), 3);
    EXPECT_EQ(m->WorldY(), -2);
    EXPECT_TRUE(m->IsCellVisible("3_-2"));
    // A new load forgets the point; the next spawn makes it anew.
    ASSERT_TRUE(m->LoadWorld("map.vx"));
    EXPECT_NE(m->SpawnPoint(), nullptr);
}

TEST_F(WorldLoadingTest, LoadMapLoadsTheSavePathBeforeTheFirstFrame) {
    folder.Write("map.json", Map("\"4_4\": {\"id\": 9}"));
    for (bool loadMap : {true, false}) {
        Engine::Reset();
        SceneObject* o = SceneObject::Create("World");
        // Inactive while LoadMap is set, so the manager sees the chosen value when it first
        // becomes active.
        o->SetActive(false);
        auto* m = o->AddComponent<VXManager>();
        m->LoadMap = loadMap;
        o->SetActive(true);
        EXPECT_TRUE(m->Cells().empty()) << "not at creation";
        // The load belongs to the first frame: cells are still empty right after activation.
        Frames(1);
        EXPECT_EQ(m->Cells().Has("4_4"), loadMap);
        // No path is set here, so map.vx comes from the manager's own default. With LoadMap off
        // the name stays empty.
        EXPECT_EQ(m->MapName(), loadMap ? "map.vx" : "");
    }
}
