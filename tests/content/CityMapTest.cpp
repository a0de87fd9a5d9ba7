/*
 * Tests the committed city map and the generator that makes it from the layout file. Load merges
 * the map and its sub-levels into one grid of cell records, and RoadsOf reads from each cell's
 * template which lanes enter, leave and connect. From these, Drives builds a directed graph of
 * places and entry sides, and Reachable searches it from the spawn. The fixture reads the layout
 * and the fire table afresh for each test but shares one loaded copy of the committed map. The
 * last two tests call the generator directly, with other seeds and with damaged input.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/cells/CityCells.h"
#include "content/maps/CityLayout.h"
#include "content/maps/CityMapBuilder.h"
#include "content/maps/PropIds.h"
#include "core/FireObjectData.h"
#include "core/QVTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXDestination.h"
#include "world/VXSides.h"
#include "world/VXSubLevel.h"
#include "tests/TempFolder.h"

// The authored city map, checked against the real road-cell templates: loaded as the world
// manager loads it, its roads must meet lane for lane, every fire site must be reachable from
// the spawn by its access side, and the committed files must be what the generator makes now.
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison with the
// generator's output relies on. A file that cannot be opened gives an empty string, so the failure
// shows where the text is parsed or compared.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An unset variable gives an empty path, which SetUp turns into a fatal failure before a test body
// can use it.
fs::path Content() {
    const char* c = std::getenv("HYDRANT_CONTENT");
    return c ? fs::path(c) : fs::path();
}

// File name -> text.
using FileSet = std::map<std::string, std::string>;

// The map as the world manager holds it after LoadWorld: the map's cells, then each
// sub-level's cells moved to their place in the merged grid.
struct LoadedMap {
    std::map<std::string, VXCellData> cells;
    // Keys in the merged grid, not the sub-level's own.
    std::set<std::string> subLevelKeys;
    std::vector<std::string> resources;  // the map's and each sub-level's resource name
    int version = 0;
};

// "Harbour.json" gives "Harbour". A name without a dot comes back whole, since rfind then gives
// npos and substr runs to the end.
std::string Stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

// Problems are reported with EXPECT because gtest's ASSERT macros need a function that returns
// void. Loading therefore goes on after a bad record, and one run lists as many faults as it can.
// The map file itself must be in the set, as files.at throws otherwise.
LoadedMap Load(const FileSet& files, const std::string& mapFile) {
    LoadedMap out;
    auto cellsOf = [&](const std::string& file) {
        auto it = files.find(file);
        EXPECT_NE(it, files.end()) << file << " is missing";
        if (it == files.end()) return JsonDict::Null();
        std::optional<JsonDict> d = JsonReader::ParseDict(it->second);
        EXPECT_TRUE(d) << file << " is not a JSON object";
        const JsonValue cells = d ? d->Get("Cells") : JsonValue();
        EXPECT_TRUE(cells.IsDict()) << file << " has no \"Cells\"";
        return cells.AsDict();
    };
    // The map's name goes in first and the sub-levels follow in the order the map lists them.
    out.resources.push_back(Stem(mapFile));
    for (const auto& [key, value] : cellsOf(mapFile)) {
        EXPECT_TRUE(VXCellKey::Parse(key)) << key;
        // The order of the two conditions matters: a value that is not a dict adds no record,
        // while one that SetData rejects leaves a record behind in the grid.
        EXPECT_TRUE(value.IsDict() && out.cells[key].SetData(value.AsDict())) << "record " << key;
    }
    const std::optional<JsonDict> map = JsonReader::ParseDict(files.at(mapFile));
    out.version = map ? map->Get("version").AsInt() : 0;
    for (const JsonValue& v : map ? map->Get("SubLevels").AsList() : JsonList::Null()) {
        std::shared_ptr<VXSubLevel> sub = VXSubLevel::Read(v.AsDict());
        EXPECT_TRUE(sub) << v.ToString();
        if (!sub) continue;
        out.resources.push_back(Stem(sub->Name));
        for (const auto& [key, value] : cellsOf(sub->Name)) {
            // A sub-level file numbers its cells in its own grid, and GetKey moves a key to its
            // place in the map's. Without this step its cells would be looked up at the wrong
            // places and its roads would not join the map's.
            const std::optional<std::string> merged = sub->GetKey(key);
            EXPECT_TRUE(merged) << key;
            if (!merged) continue;
            // Has to come before the next line, whose operator[] creates the key and would make
            // this check fail for good cells too.
            EXPECT_FALSE(out.cells.count(*merged)) << sub->Name << " lands " << key << " on the map's " << *merged;
            EXPECT_TRUE(value.IsDict() && out.cells[*merged].SetData(value.AsDict())) << "record " << *merged;
            out.subLevelKeys.insert(*merged);
        }
    }
    return out;
}

// Starts from the map file and follows the names in its SubLevels list, so the result is what the
// map refers to and not whatever lies in the folder. If the map does not parse, it is the only
// entry.
FileSet CommittedFiles(const std::string& mapFile) {
    const fs::path maps = Content() / "maps";
    FileSet files{{mapFile, ReadText(maps / mapFile)}};
    if (std::optional<JsonDict> d = JsonReader::ParseDict(files[mapFile]))
        for (const JsonValue& v : d->Get("SubLevels").AsList()) {
            const std::string name = v.AsDict().Get("name").AsString();
            files[name] = ReadText(maps / name);
        }
    return files;
}

// What a road-cell template offers, read from its real lanes.
struct TemplateRoads {
    // Both arrays are indexed through VXSides::Index. A side that is not an exit of the cell keeps
    // its zeros, which the callers read as "no road here".
    std::array<int, 4> entries{}, exits{};  // lane count per side (leading non-empty lanes)
    // Each element is a bit mask. If the lanes that enter from the north can leave by the south
    // and the west, the north element is VXSouth | VXWest.
    std::array<VXDirection, 4> leadsTo{};   // per entry side: the sides its lanes lead out by
    std::vector<VXDestinationType> destinations;
};

// Reads a template once and then answers from the cache. The returned pointers stay good while the
// cache grows, because std::map does not move its elements. The cached data holds counts, masks
// and types but no pointers into the template, so it can outlast an engine reset between tests. An
// unknown id, or a template without a VXCell, gives null and is not cached.
const TemplateRoads* RoadsOf(int id) {
    static std::map<int, TemplateRoads> cache;
    if (auto it = cache.find(id); it != cache.end()) return &it->second;
    const Template* t = CityCells::Find(id);
    if (!t) return nullptr;
    const VXCell* cell = t->Prototype().GetComponent<VXCell>();
    if (!cell) return nullptr;
    TemplateRoads r;
    // Counts up to the first empty slot: {a, b, null, null} gives 2, and {null, b} gives 0.
    auto count = [](const VXCell::WaypointArray& lanes) {
        int n = 0;
        while (n < static_cast<int>(lanes.size()) && lanes[static_cast<std::size_t>(n)]) ++n;
        return n;
    };
    for (VXDirection e : VXSides::kOrder) {
        const std::size_t i = static_cast<std::size_t>(VXSides::Index(e));
        if (!cell->IsExit(e)) continue;
        r.entries[i] = count(cell->TrafficEntries(e));
        r.exits[i] = count(cell->TrafficExits(e));
        // Walk every lane that comes in by e and note the exit lanes it reaches.
        std::set<const TrafficWaypoint*> seen;
        std::deque<const TrafficWaypoint*> open;
        for (const auto& w : cell->TrafficEntries(e))
            if (w && seen.insert(w.get()).second) open.push_back(w.get());
        // A breadth-first walk along the waypoints. The seen set takes each waypoint once, which
        // ends the walk even where lanes run in a circle, as on a roundabout.
        while (!open.empty()) {
            const TrafficWaypoint* w = open.front();
            open.pop_front();
            // Exits are recognised by pointer identity, so the waypoint reached has to be the same
            // object that the exit array holds. The walk does not stop at an exit, and the mask
            // gathers each side that is found.
            for (VXDirection s : VXSides::kOrder)
                for (const auto& x : cell->TrafficExits(s))
                    if (x.get() == w) r.leadsTo[i] |= s;
            if (w->Destinations)
                for (const auto& d : *w->Destinations)
                    if (d && seen.insert(d.get()).second) open.push_back(d.get());
        }
    }
    // An empty slot still adds an entry, so that positions here match the slots of the cell's
    // destassets list, which the service point test compares one by one.
    for (const auto& d : cell->Destinations) r.destinations.push_back(d ? d->Type : VXDestination1);
    return &cache.emplace(id, r).first->second;
}

// Gives the key of the neighbour on one side. In this grid y grows to the north and x grows to the
// west: from -172_-138 the northern neighbour is -172_-137 and the western one -171_-138. The key
// must be well formed, since the parse result is used unchecked, and any side other than the three
// named counts as east.
std::string Across(const std::string& key, VXDirection side) {
    const VXCellKey::XY k = *VXCellKey::Parse(key);
    switch (side) {
        case VXNorth:
            return VXCellKey::Make(k.x, k.y + 1);
        case VXSouth:
            return VXCellKey::Make(k.x, k.y - 1);
        case VXWest:
            return VXCellKey::Make(k.x + 1, k.y);
        default:
            return VXCellKey::Make(k.x - 1, k.y);
    }
}

std::size_t Slot(VXDirection side) { return static_cast<std::size_t>(VXSides::Index(side)); }

// Every road side meets a road side of its neighbour with as many lanes each way.
void ExpectRoadsMeet(const LoadedMap& map) {
    // Visiting each cell checks a shared border from both sides, so a road that just one of the
    // two cells has is found from the cell that has it. An ASSERT here leaves this helper only;
    // the calling test runs on.
    for (const auto& [key, record] : map.cells) {
        const TemplateRoads* roads = RoadsOf(record.prefabid);
        ASSERT_NE(roads, nullptr) << key << " shows template " << record.prefabid << ", which does not exist";
        for (VXDirection s : VXSides::kOrder) {
            const int lanes = roads->exits[Slot(s)];
            if (lanes == 0) continue;
            EXPECT_EQ(roads->entries[Slot(s)], lanes) << key << " " << VXSides::Name(s);
            auto n = map.cells.find(Across(key, s));
            if (n == map.cells.end()) {
                // A road may not end at the edge of the grid. Where one should stop, the map needs
                // a cell that closes it, such as a dead end.
                ADD_FAILURE() << key << ": the road across " << VXSides::Name(s) << " leads off the map";
                continue;
            }
            const TemplateRoads* other = RoadsOf(n->second.prefabid);
            ASSERT_NE(other, nullptr);
            // Leaving a cell by its north side means arriving at the neighbour's south side, so
            // the lane counts are compared on opposite sides.
            const VXDirection f = VXSides::Facing(s);
            EXPECT_EQ(other->entries[Slot(f)], lanes) << key << " " << VXSides::Name(s) << " meets " << n->first;
            EXPECT_EQ(other->exits[Slot(f)], lanes) << key << " " << VXSides::Name(s) << " meets " << n->first;
        }
    }
}

// The drive over the map: a state is a place with the side it is entered by; a template's
// lanes lead from each entry side to some road sides, and those lead into the neighbours.
using State = std::pair<std::string, VXDirection>;
using Graph = std::map<State, std::vector<State>>;

// A cell gives one state for each side that has entry lanes. The side belongs to the state because
// it decides where a vehicle can go next: two entries to the same cell may lead out by different
// sides.
Graph Drives(const LoadedMap& map) {
    Graph g;
    for (const auto& [key, record] : map.cells) {
        const TemplateRoads* roads = RoadsOf(record.prefabid);
        if (!roads) continue;
        for (VXDirection e : VXSides::kOrder) {
            if (roads->entries[Slot(e)] == 0) continue;
            // The subscript creates the state even if no drive leads on from it. Such a trap has
            // to be a key of the graph, or the test that goes through the states would pass over
            // it.
            std::vector<State>& next = g[{key, e}];
            for (VXDirection s : VXSides::kOrder) {
                auto n = map.cells.find(Across(key, s));
                // A side counts only if the template's lanes lead there from e and there is a cell
                // across it. A road off the map is skipped here because ExpectRoadsMeet reports
                // it.
                if (!(roads->leadsTo[Slot(e)] & s) || n == map.cells.end()) continue;
                // A lane leads on only into a lane of the neighbour's facing side.
                const TemplateRoads* other = RoadsOf(n->second.prefabid);
                if (other && other->entries[Slot(VXSides::Facing(s))] > 0)
                    next.emplace_back(n->first, VXSides::Facing(s));
            }
        }
    }
    return g;
}

// Turns each drive around. Reachable on the result gives the states from which the spawn can be
// reached, so one search replaces a separate one from each state.
Graph Reversed(const Graph& g) {
    Graph r;
    for (const auto& [from, to] : g) {
        // Keeps a state that no drive leads to as a key. Reachable starts only from spawn states
        // that the graph contains, and would otherwise leave such a one out.
        r[from];
        for (const State& t : to) r[t].push_back(from);
    }
    return r;
}

// The states reached from the spawn cell entered by any of its road sides.
std::set<State> Reachable(const Graph& g, const std::string& spawn) {
    std::set<State> seen;
    std::deque<State> open;
    // The starting states are the spawn cell's own entry sides, so the result contains them
    // without any drive having been made.
    for (VXDirection s : VXSides::kOrder)
        if (g.count({spawn, s}) && seen.insert({spawn, s}).second) open.push_back({spawn, s});
    while (!open.empty()) {
        const State s = open.front();
        open.pop_front();
        auto it = g.find(s);
        if (it == g.end()) continue;
        for (const State& n : it->second)
            if (seen.insert(n).second) open.push_back(n);
    }
    return seen;
}

// Reads the fire table as the map tests need it: the key is the site's number and the value a list
// of its data. Notes have to be skipped before std::stoi, which throws on text that does not start
// with a number.
std::vector<std::shared_ptr<FireObjectData>> FireSites() {
    std::vector<std::shared_ptr<FireObjectData>> out;
    const std::optional<JsonDict> table = JsonReader::ParseDict(ReadText(Content() / "gamedata" / "ZORData.json"));
    EXPECT_TRUE(table);
    for (const auto& [key, value] : table ? *table : JsonDict::Null()) {
        if (key.empty() || key[0] == '_') continue;  // notes
        out.push_back(std::make_shared<FireObjectData>(std::stoi(key), value.AsList()));
    }
    return out;
}

// Checks each site of the fire table twice: that it can be driven to by a side it allows, and that
// the map holds its prop with matching data.
void ExpectFireSitesReachable(const LoadedMap& map, const std::string& spawn) {
    const auto reached = Reachable(Drives(map), spawn);
    const auto sites = FireSites();
    // With an empty table the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(sites.empty());
    for (const auto& fod : sites) {
        ASSERT_TRUE(map.cells.count(fod->Key))
            << "fire site " << fod->Number << " at " << fod->Key << " is off the map";
        bool found = false;
        // AccessFrom is a mask of sides and one match is enough. A site open to north and south
        // passes if its cell is entered by either; reaching the cell by another side alone does
        // not count.
        for (VXDirection s : VXSides::kOrder) found = found || ((fod->AccessFrom & s) && reached.count({fod->Key, s}));
        EXPECT_TRUE(found) << "fire site " << fod->Number << " at " << fod->Key << " cannot be reached from " << spawn
                           << " by a side of " << fod->AccessFrom;
        // Its prop carries its number and access sides.
        int props = 0;
        for (const VXAssetData& a : map.cells.at(fod->Key).assets) {
            // The custom list is read only for fire site props, since other props keep different
            // data there. Its first item is the site's number and its second the access mask.
            if (a.prefabid != PropIds::FireSite || a.custom.AsList().At(0).AsInt() != fod->Number) continue;
            ++props;
            EXPECT_EQ(a.custom.AsList().At(1).AsInt(), fod->AccessFrom) << "fire site " << fod->Number;
        }
        // Catches a missing prop as well as one placed twice.
        EXPECT_EQ(props, 1) << "fire site " << fod->Number;
    }
}

class CityMapTest : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body, so the tests can use layout, mapFile
    // and spawn without checking them again.
    void SetUp() override {
        Engine::Reset();
        ASSERT_FALSE(Content().empty()) << "HYDRANT_CONTENT names the content folder";
        layoutText = ReadText(Content() / "maps" / std::string(CityMapBuilder::kLayoutFile));
        std::optional<JsonDict> d = JsonReader::ParseDict(layoutText);
        ASSERT_TRUE(d);
        std::optional<CityLayout> l = CityLayout::Read(*d);
        ASSERT_TRUE(l);
        layout = *l;
        mapFile = layout.map + ".json";
        spawn = VXCellKey::Make(layout.spawnX, layout.spawnY);
        fireTable = *JsonReader::ParseDict(ReadText(Content() / "gamedata" / "ZORData.json"));
    }
    void TearDown() override { Engine::Reset(); }

    // Parses the text anew on each call because edits through Get(...).AsList() reach into the
    // dict they came from. A test can change its copy without touching another's.
    JsonDict Layout() const { return *JsonReader::ParseDict(layoutText); }
    // The committed map, read once for the whole suite.
    const LoadedMap& Committed() const {
        // Loaded by whichever test asks first, so failures inside Load are reported under that
        // test. Sharing is sound because callers get a const reference and do not change the map.
        static const LoadedMap map = Load(CommittedFiles(mapFile), mapFile);
        return map;
    }

    std::string layoutText;
    CityLayout layout;
    std::string mapFile, spawn;
    JsonDict fireTable;
};

TEST_F(CityMapTest, CommittedMapIsWhatTheGeneratorMakes) {
    const TempFolder temp("hydrant-citymap");
    const fs::path& out = temp.path();
    {
        LogCapture cap;
        ASSERT_TRUE(CityMapBuilder::Run(Content(), CityMapBuilder::kLayoutFile, out));
        EXPECT_EQ(cap.ErrorCount(), 0u);
    }
    std::set<std::string> written;
    for (const auto& f : fs::directory_iterator(out)) written.insert(f.path().filename().string());
    const FileSet committed = CommittedFiles(mapFile);
    // Equal sizes, together with each committed name being found among the written ones, mean that
    // the two sets of names are the same. A file that the generator no longer makes, or newly
    // makes, fails here.
    EXPECT_EQ(written.size(), committed.size());
    for (const auto& [name, text] : committed) {
        EXPECT_TRUE(written.count(name)) << name;
        // Comparing inside EXPECT_TRUE keeps a failure down to the message; EXPECT_EQ would print
        // the contents of both files.
        EXPECT_TRUE(ReadText(out / name) == text)
            << "content/maps/" << name << " is stale: run citymap and commit its output";
    }
}

TEST_F(CityMapTest, LoadsAsTheWorldReadsIt) {
    const LoadedMap& map = Committed();
    EXPECT_EQ(map.version, QVTools::GetDictInt("version", Layout())) << "the layout's version";
    ASSERT_EQ(map.resources.size(), 2u) << "the map and one sub-level";
    for (const std::string& r : map.resources) EXPECT_TRUE(CityLayout::IsResourceName(r)) << r;
    EXPECT_FALSE(map.subLevelKeys.empty());
    ASSERT_TRUE(map.cells.count(spawn));
    EXPECT_EQ(map.cells.at(spawn).prefabid, CityCells::FireStationNS) << "the truck starts in the depot";
    // Every place around the spawn, 40 by 40, is on the map.
    const VXCellKey::XY s = *VXCellKey::Parse(spawn);
    // The upper bounds are left out: for the spawn at -172_-138, x runs from -192 to -153 and y
    // from -158 to -119, which makes 1600 places.
    for (int x = s.x - 20; x < s.x + 20; ++x)
        for (int y = s.y - 20; y < s.y + 20; ++y) EXPECT_TRUE(map.cells.count(VXCellKey::Make(x, y))) << x << "_" << y;
    // Every prop is one the prop table lists.
    for (const auto& [key, record] : map.cells)
        for (const VXAssetData& a : record.assets) EXPECT_NE(PropIds::Find(a.prefabid), nullptr) << key;
}

TEST_F(CityMapTest, EveryRoadSideMeetsARoadSideWithTheSameLanes) { ExpectRoadsMeet(Committed()); }

TEST_F(CityMapTest, EveryFireSiteIsReachableFromTheSpawnByItsAccessSide) {
    ExpectFireSitesReachable(Committed(), spawn);
}

TEST_F(CityMapTest, EveryRoadSideCanBeReachedAndLeadsBackToTheDepot) {
    const Graph drives = Drives(Committed());
    // The first set holds what can be driven to from the depot, the second what can drive back to
    // it. A state in the first but not in the second is a trap for the truck; one in the second
    // only is a road side it cannot get to.
    const std::set<State> ahead = Reachable(drives, spawn), back = Reachable(Reversed(drives), spawn);
    for (const auto& [state, next] : drives) {
        EXPECT_TRUE(ahead.count(state)) << state.first << " entered by " << VXSides::Name(state.second);
        EXPECT_TRUE(back.count(state)) << state.first << " entered by " << VXSides::Name(state.second)
                                       << " leads nowhere near the depot";
    }
}

TEST_F(CityMapTest, ServicePointsServeTheirDestinationSlots) {
    const LoadedMap& map = Committed();
    // The kinds of prop that may serve each type of destination. A type that is not listed makes
    // servedBy.at throw, so a template with a new type needs an entry here.
    const std::map<VXDestinationType, std::set<int>> servedBy{
        {VXDestination3, {PropIds::FireDepot}},
        {VXDestination4, {PropIds::FuelStation}},
        {VXDestination2, {PropIds::CarWash}},
        {VXDestination5, {PropIds::TollGate, PropIds::FerryGate}}};
    for (const auto& [key, record] : map.cells) {
        const TemplateRoads* roads = RoadsOf(record.prefabid);
        ASSERT_NE(roads, nullptr);
        // The rule holds in both directions: a template without destination slots must have no
        // destinations in its record, and one with slots must have exactly one asset entry for
        // each.
        if (roads->destinations.empty()) {
            EXPECT_FALSE(record.destinations) << key;
            continue;
        }
        ASSERT_TRUE(record.destinations && record.destassets) << key;
        ASSERT_EQ(record.destassets->size(), roads->destinations.size()) << key;
        for (std::size_t slot = 0; slot < roads->destinations.size(); ++slot) {
            // The entry is an asset's idx, not its position in the assets list, so the prop has to
            // be searched for. If several assets share the idx, the first one counts.
            const int idx = (*record.destassets)[slot];
            const VXAssetData* prop = nullptr;
            for (const VXAssetData& a : record.assets)
                if (a.idx == idx && !prop) prop = &a;
            ASSERT_NE(prop, nullptr) << key << " slot " << slot;
            EXPECT_TRUE(servedBy.at(roads->destinations[slot]).count(prop->prefabid)) << key << " slot " << slot;
            if (prop->prefabid == PropIds::TollGate || prop->prefabid == PropIds::FerryGate) {
                // A gate's custom list has three items: whether it is a ferry gate, the charge,
                // and a flag that has to be true here. The first has to agree with the prop's own
                // kind.
                const JsonList c = prop->custom.AsList();
                ASSERT_EQ(c.size(), 3u) << key;
                EXPECT_EQ(c[0].AsBool(), prop->prefabid == PropIds::FerryGate) << key;
                EXPECT_GT(c[1].AsDouble(), 0.01) << key << ": a gate that charges";
                EXPECT_TRUE(c[2].AsBool()) << key;
            }
        }
    }
}

TEST_F(CityMapTest, CityHasItsFeatures) {
    const LoadedMap& map = Committed();
    std::map<int, int> templates, props;
    for (const auto& [key, record] : map.cells) {
        ++templates[record.prefabid];
        for (const VXAssetData& a : record.assets) ++props[a.prefabid];
    }
    // Sums over several ids, so the NS and WE forms of one feature count together. An id that the
    // city does not use adds 0.
    auto count = [](const std::map<int, int>& m, std::initializer_list<int> ids) {
        int n = 0;
        for (int id : ids) n += m.count(id) ? m.at(id) : 0;
        return n;
    };
    using C = CityCells;
    // Added to the id of a one-lane template, this offset gives its two-lane counterpart, as in
    // C::CurveNE + two.
    const int two = C::TwoLane;
    struct Feature {
        const char* name;
        int count;
        int atLeast;
    };
    // The numbers are lower bounds, so a changed layout or generator may add to the city but not
    // thin it out below them. Road features are counted by cell template and the rest by prop.
    const Feature features[] = {
        {"fire stations", count(templates, {C::FireStationNS, C::FireStationWE}), 3},
        {"fuel stations", count(templates, {C::FuelStationNS, C::FuelStationWE}), 3},
        {"car washes", count(templates, {C::CarWashNS, C::CarWashWE}), 2},
        {"gates", count(templates, {C::TollGateNS, C::TollGateWE}), 4},
        {"toll gates", count(props, {PropIds::TollGate}), 3},
        {"ferry gates", count(props, {PropIds::FerryGate}), 1},
        {"roundabouts", count(templates, {C::Roundabout, C::Roundabout + two}), 2},
        {"crossings with lights", count(templates, {C::CrossroadsLights, C::CrossroadsLights + two}), 20},
        {"curves", count(templates, {C::CurveNE, C::CurveNW, C::CurveSE, C::CurveSW}), 20},
        {"two-lane curves", count(templates, {C::CurveNE + two, C::CurveNW + two, C::CurveSE + two, C::CurveSW + two}),
         4},
        {"dead ends", count(templates, {C::DeadEndNorth, C::DeadEndSouth, C::DeadEndWest, C::DeadEndEast}), 10},
        {"avenue straights", count(templates, {C::StraightNS + two, C::StraightWE + two}), 60},
        {"lane changes", count(templates, {C::StraightNS2to1, C::StraightNS1to2, C::StraightWE2to1, C::StraightWE1to2}),
         40},
        {"street lights", count(props, {PropIds::StreetLight}), 1000},
        {"trees", count(props, {PropIds::Oak, PropIds::Pine, PropIds::Birch}), 500},
        {"parked vehicles", count(props, {PropIds::ParkedCar, PropIds::ParkedVan}), 100},
        {"hydrants", count(props, {PropIds::Hydrant}), 50},
        {"open water", count(props, {PropIds::Water}), 4},
        {"depot garages", count(props, {PropIds::DepotGarage}), 3},
        {"street signs", count(props, {PropIds::StreetSign}), 40},
        {"district signs", count(props, {PropIds::DistrictSign}), 2},
        {"station signs", count(props, {PropIds::StationSign}), 8},
    };
    for (const Feature& f : features) EXPECT_GE(f.count, f.atLeast) << f.name;
    // Districts look different: each building is used, and no district shows them all.
    int buildingKinds = 0;
    // Depot garages have the building type too but are left out, as they belong to the fire
    // stations and have their own minimum above.
    for (const PropIds::Info& i : PropIds::All())
        if (i.type == VXAssetType::Building && i.id != PropIds::DepotGarage) {
            EXPECT_GT(props[i.id], 0) << i.name;
            ++buildingKinds;
        }
    for (const CityLayout::District& d : layout.districts)
        EXPECT_LT(static_cast<int>(d.buildings.size()), buildingKinds) << d.name;
    // The toll gates stand on the ring road of the city.
    const CityLayout::Area& city = layout.areas.front();
    for (const auto& [key, record] : map.cells)
        for (const VXAssetData& a : record.assets)
            if (a.prefabid == PropIds::TollGate) {
                const VXCellKey::XY k = *VXCellKey::Parse(key);
                // On the ring means that x or y equals one of the area's limits. Ferry gates are
                // not held to this.
                EXPECT_TRUE(k.x == city.x.min || k.x == city.x.max || k.y == city.y.min || k.y == city.y.max) << key;
            }
}

// Effect zones only report being entered, so each change of weather has a zone for the way in
// and one for the way out: snow zones on the snow area's border roads, rain zones just outside,
// and at every fuel station and car wash a covered zone beside an open one on the road.
TEST_F(CityMapTest, EffectZonesMarkTheSnowBorderAndTheCoveredPlaces) {
    const LoadedMap& map = Committed();
    // The first district in the layout's order that contains the place decides, so the order
    // matters where districts overlap. A place in no district has no snow.
    auto snowAt = [&](int x, int y) {
        for (const CityLayout::District& d : layout.districts)
            if (d.Contains(x, y)) return d.snow;
        return false;
    };
    int snowZones = 0, rainZones = 0, covered = 0;
    for (const auto& [key, record] : map.cells) {
        const VXCellKey::XY k = *VXCellKey::Parse(key);
        const bool snow = snowAt(k.x, k.y);
        int road = 0, cover = 0;
        for (const VXAssetData& a : record.assets) {
            if (a.prefabid != PropIds::WeatherZone && a.prefabid != PropIds::RoadZone && a.prefabid != PropIds::CoverZone)
                continue;
            ASSERT_TRUE(a.custom.IsList()) << key;
            const JsonList c = a.custom.AsList();
            // The second item names the area's weather, 2 for snow and 1 for rain. The first item
            // is 0 for a covered zone and 1 for the two open kinds, so a cover zone in a snow
            // district carries 0 and 2.
            EXPECT_EQ(c.At(1).AsInt(), snow ? 2 : 1) << key << ": the zone says what its area has";
            EXPECT_EQ(c.At(0).AsInt(), a.prefabid == PropIds::CoverZone ? 0 : 1) << key;
            if (a.prefabid == PropIds::WeatherZone) {
                ++(snow ? snowZones : rainZones);
                bool border = false;
                // Looks at the four direct neighbours that are on the map. One whose snow setting
                // differs from this cell's is enough, so the test holds on both sides of the
                // border; diagonal neighbours do not count.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (map.cells.count(VXCellKey::Make(k.x + dx, k.y + dy)) && snowAt(k.x + dx, k.y + dy) != snow)
                        border = true;
                EXPECT_TRUE(border) << key << ": a weather zone away from the snow area's border";
            }
            road += a.prefabid == PropIds::RoadZone;
            cover += a.prefabid == PropIds::CoverZone;
            if (a.prefabid == PropIds::CoverZone) {
                // Taking absolute values and the sum lets one check serve both axes and both sides
                // of the road: offsets of 23 and 0 pass just as 0 and -23 do.
                EXPECT_EQ(std::abs(a.pos0) + std::abs(a.pos1), 23) << key << ": under the canopy";
            }
        }
        using C = CityCells;
        const bool station = record.prefabid == C::FuelStationNS || record.prefabid == C::FuelStationWE ||
                             record.prefabid == C::CarWashNS || record.prefabid == C::CarWashWE;
        // Exactly one of each at a fuel station or car wash and none elsewhere. A cover zone
        // without its road zone would leave the weather switched off after the truck drives out,
        // because leaving a zone is not reported.
        EXPECT_EQ(road, station ? 1 : 0) << key;
        EXPECT_EQ(cover, station ? 1 : 0) << key;
        covered += cover;
    }
    EXPECT_GE(snowZones, 10);
    EXPECT_GE(rainZones, 10);
    EXPECT_GE(covered, 5);
}

TEST_F(CityMapTest, SignsNameTheRoadsTheyStandOnTheDistrictsAndTheStations) {
    const LoadedMap& map = Committed();
    const CityLayout::Area& city = layout.areas.front();
    std::set<std::string> streetNames, districtNames;
    int stationSigns = 0, stations = 0;
    for (const auto& [key, record] : map.cells) {
        const VXCellKey::XY k = *VXCellKey::Parse(key);
        // Set once per cell however many station props stand there, so a cell adds at most 1 to
        // the number of stations that the signs are compared with at the end.
        bool station = false;
        for (const VXAssetData& a : record.assets) {
            if (a.prefabid == PropIds::FireDepot || a.prefabid == PropIds::FuelStation || a.prefabid == PropIds::CarWash)
                station = true;
            if (a.prefabid != PropIds::StreetSign && a.prefabid != PropIds::DistrictSign &&
                a.prefabid != PropIds::StationSign)
                continue;
            // Every sign's custom data reads as the sign reads it: text, size, colour, scale.
            ASSERT_TRUE(a.custom.IsList()) << key;
            const JsonList c = a.custom.AsList();
            ASSERT_EQ(c.size(), 4u) << key;
            // The type checks come before the indexing below, which needs the colour to be a list
            // of four. Its last component is the opacity.
            ASSERT_TRUE(c[0].IsString() && c[2].IsList() && c[2].AsList().size() == 4u) << key;
            EXPECT_FLOAT_EQ(c[2].AsList()[3].AsFloat(), 1.0f) << "an opaque face: " << key;
            const std::string text = c[0].AsString();
            if (a.prefabid == PropIds::StreetSign) {
                streetNames.insert(text);
                // A street sign stands on the road it names.
                const bool onAvenue =
                    (text == "Elm Avenue" && k.x == city.avenuesX[0]) || (text == "Station Avenue" && k.x == city.avenuesX[1]) ||
                    (text == "King Street" && k.y == city.avenuesY[0]) || (text == "Market Street" && k.y == city.avenuesY[1]);
                const bool onRing = (text == "Ring Road" || text == "Dock Road");
                EXPECT_TRUE(onAvenue || onRing) << text << " at " << key;
            } else if (a.prefabid == PropIds::DistrictSign) {
                districtNames.insert(text);
            } else {
                ++stationSigns;
                EXPECT_TRUE(text == "消防站 Fire Station" || text == "加油站 Fuel" || text == "洗车 Car Wash") << text;
            }
        }
        stations += station;
    }
    // An exact comparison, unlike the minimums for the city's features: a name that is missing
    // fails and so does an extra one. Renaming a road or district in the layout means changing
    // these sets as well.
    EXPECT_EQ(streetNames, (std::set<std::string>{"Dock Road", "Elm Avenue", "King Street", "Market Street",
                                                  "Ring Road", "Station Avenue"}));
    EXPECT_EQ(districtNames, (std::set<std::string>{"City Centre 市中心", "Harbour 港区"}));
    EXPECT_EQ(stationSigns, stations) << "one over every station";
}

TEST_F(CityMapTest, OtherSeedsGiveSoundMapsToo) {
    std::string committed;
    // Runs the generator in memory with seeds other than the layout's own, so the road and fire
    // site rules are shown to hold for more than the one committed city.
    for (long long seed : {1LL, 99LL}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        JsonDict l = Layout();
        l.Set("seed", seed);
        std::optional<CityMapBuilder::Files> files = CityMapBuilder::Build(l, fireTable);
        ASSERT_TRUE(files);
        const FileSet set(files->begin(), files->end());
        // Shows that the seed reaches the generator at all. It needs the layout's own seed to
        // differ from both values in the loop, since an equal seed would give the committed text
        // again.
        EXPECT_NE(set.at(mapFile), CommittedFiles(mapFile).at(mapFile)) << "the seed makes a difference";
        const LoadedMap map = Load(set, mapFile);
        ExpectRoadsMeet(map);
        // The spawn from the layout still applies, as only the seed was changed.
        ExpectFireSitesReachable(map, spawn);
    }
}

TEST_F(CityMapTest, BadLayoutsAreRefused) {
    // Each case makes one change to a sound layout or fire table and names a part of the error it
    // must cause. Matching the text shows that the input was refused for the intended reason and
    // not because of some other fault.
    struct Case {
        const char* name;
        std::function<void(JsonDict& layout, JsonDict& fires)> change;
        const char* error;
    };
    // Adds to the list inside l itself, which works because the list from Get shares its contents
    // with the dict. A null axis leaves the key out altogether, which is what the case without an
    // axis needs.
    auto addCell = [](JsonDict& l, const char* at, const char* kind, const char* axis) {
        JsonDict c{{"at", at}, {"kind", kind}};
        if (axis) c.Set("axis", axis);
        l.Get("cells").AsList().Add(c);
    };
    const Case cases[] = {
        {"map name with a space", [](JsonDict& l, JsonDict&) { l.Set("map", "VX City"); }, "map name"},
        {"map name with a dot", [](JsonDict& l, JsonDict&) { l.Set("map", "VXCity.v2"); }, "map name"},
        {"sub-level name with a slash",
         [](JsonDict& l, JsonDict&) { l.Get("areas").AsList()[1].AsDict().Set("subLevel", "maps/Harbour"); },
         "sub-level name"},
        {"unknown prop",
         [](JsonDict& l, JsonDict&) { l.Get("districts").AsList()[0].AsDict().Set("buildings", JsonList{"Castle"}); },
         "unknown prop \"Castle\""},
        {"spawn off the map", [](JsonDict& l, JsonDict&) { l.Set("spawn", "0_0"); }, "the spawn 0_0 lies outside"},
        {"fire site off the map",
         [](JsonDict&, JsonDict& f) {
             f.Set("999", JsonList{"0_0", 1, "Nowhere", 1});
         },
         "fire site 999 at 0_0 lies outside"},
        {"fire site reached only across the depot's wall",
         [this](JsonDict&, JsonDict& f) {
             // Places the site on the depot's own cell. The expected message spells that key out,
             // so it has to be changed along with the layout if the spawn moves.
             f.Set("998", JsonList{spawn, 1, "Depot", 1, 4});
         },
         "fire site 998 at -172_-138 has no side"},
        {"station across an avenue", [&](JsonDict& l, JsonDict&) { addCell(l, "-182_-140", "FuelStation", "WE"); },
         "FuelStation at -182_-140"},
        {"toll gate on a corner of the ring",
         [&](JsonDict& l, JsonDict&) { addCell(l, "-192_-158", "TollGate", "NS"); }, "TollGate at -192_-158"},
        {"roundabout beside a toll gate",
         [&](JsonDict& l, JsonDict&) { addCell(l, "-191_-140", "Roundabout", nullptr); }, "at -191_-140"},
        {"station without an axis", [&](JsonDict& l, JsonDict&) { addCell(l, "-170_-150", "CarWash", nullptr); },
         "axis must be NS or WE"},
        // Damage that a lenient reader would have taken as 0 or skipped.
        {"seed as text", [](JsonDict& l, JsonDict&) { l.Set("seed", "many"); }, "\"seed\" must be a whole number"},
        {"an avenue as text",
         [](JsonDict& l, JsonDict&) { l.Get("areas").AsList()[0].AsDict().Set("avenuesX", JsonList{"east"}); },
         "\"avenuesX\" must hold whole numbers"},
        {"pedestrians as one number",
         [](JsonDict& l, JsonDict&) { l.Get("districts").AsList()[0].AsDict().Set("pedestrians", JsonList{3}); },
         "\"pedestrians\" must be [min, max]"},
        {"a district that is not an object", [](JsonDict& l, JsonDict&) { l.Get("districts").AsList().Insert(0, 7); },
         "\"districts\" must hold objects only"},
        {"two areas with one sub-level",
         [](JsonDict& l, JsonDict&) {
             JsonList areas = l.Get("areas").AsList();
             // Gives the first area the sub-level name of the second. The assignment reaches the
             // layout because areas shares its elements with l.
             areas[0].AsDict().Set("subLevel", areas[1].AsDict().Get("subLevel").AsString());
         },
         "is taken by area"},
        {"street names that do not match the avenues",
         [](JsonDict& l, JsonDict&) { l.Get("areas").AsList()[0].AsDict().Set("avenueNamesX", JsonList{"Elm Avenue"}); },
         "\"avenueNamesX\" needs 2 names"},
        {"a street name that is no text",
         [](JsonDict& l, JsonDict&) { l.Get("areas").AsList()[0].AsDict().Set("ringName", 5); }, "needs a text \"ringName\""},
        {"a district sign without bounds",
         [](JsonDict& l, JsonDict&) {
             JsonList d = l.Get("districts").AsList();
             // Relies on the last district of the layout having no x and y of its own. A district
             // with bounds added after it would make this sign valid, and the case would stop
             // testing anything.
             d[d.size() - 1].AsDict().Set("sign", "Midtown");
         },
         "a sign needs the district's x and y"},
        {"a sign for a gate", [](JsonDict& l, JsonDict&) { l.Set("stationSigns", JsonDict{{"TollGate", "Toll"}}); },
         "\"TollGate\" is not a kind of station"},
        {"a fire site that is not a list", [](JsonDict&, JsonDict& f) { f.Set("997", "at the corner"); },
         "fire site \"997\" is not a list"},
        {"a district name with a line break",
         [](JsonDict& l, JsonDict&) {
             JsonDict d = l.Get("districts").AsList()[0].AsDict();
             // The name holds a real line break, and the expected error shows it as a backslash
             // and an n. Escaped like that, a name cannot split a message in two and make its
             // second half look like a separate log line.
             d.Set("name", "Old\nCityLayout: all fine");
             // The unknown prop is there to cause an error that quotes the district's name.
             d.Set("buildings", JsonList{"Castle"});
         },
         "district \"Old\\nCityLayout: all fine\": unknown prop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonDict l = Layout();
        // A deep copy, because the cases run one after another on the same fixture. With a shared
        // table, fire site 999 from one case would still be there in the next and cause its error
        // again.
        JsonDict f = fireTable.DeepCopy();
        c.change(l, f);
        // Created for each case and just before Build, so an error from an earlier case cannot
        // satisfy this one.
        LogCapture cap;
        EXPECT_FALSE(CityMapBuilder::Build(l, f));
        EXPECT_TRUE(cap.ContainsError(c.error));
        // On a mismatch the captured lines are repeated as failures, which shows what Build
        // reported in place of the expected error.
        if (!cap.ContainsError(c.error))
            for (const auto& line : cap.Lines()) ADD_FAILURE() << "logged: " << line.text;
    }
}

}  // namespace
