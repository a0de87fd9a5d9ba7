/*
 * Checks the vehicle and item catalogue and its item records against small scenes built in code.
 * Most catalogue tests hang vehicles and items under Root(), then call Open(), which adds
 * GameDataProperties to that root, and read back order, id lookups, saved text and counts. The
 * player's owned items live in the LocalPlayer singleton, so tests of ownership change that set
 * and watch the catalogue or the records react. Tests that expect log lines start a LogCapture
 * before the step that writes them. The item-record tests at the end need no catalogue and never
 * call Open().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AccessoryProperties.h"
#include "core/DepotProperties.h"
#include "core/EngineProperties.h"
#include "core/GameDataProperties.h"
#include "core/PaintProperties.h"
#include "core/PumpProperties.h"
#include "core/UpgradeProperties.h"
#include "core/VehicleAccessoriesComponent.h"
#include "core/WheelProperties.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonReader.h"
#include "tests/core/CatalogueTestSupport.h"

namespace {

// Malformed text is recorded as a test failure, but an empty dictionary is returned so that the
// rest of the test still runs.
JsonDict Parse(std::string_view text) {
    std::optional<JsonDict> d = JsonReader::ParseDict(text);
    EXPECT_TRUE(d) << text;
    return d ? *d : JsonDict();
}

// A truck template whose accessory root holds the given accessory ids, the last one inactive.
const Template* TruckTemplate(const std::string& name, std::vector<int> ids) {
    // The ids are captured by copy, so the builder does not depend on the lifetime of this
    // function's argument.
    Template::Register(name, [ids](SceneObject& root) {
        auto* truck = root.AddComponent<VehicleAccessoriesComponent>();
        SceneObject* parts = SceneObject::Create("Accessories", &root.transform());
        truck->AccessoryRoot = parts;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            SceneObject* o = SceneObject::Create("Accessory" + std::to_string(ids[i]), &parts->transform());
            auto* a = o->AddComponent<AccessoryProperties>();
            a->ID = ids[i];
            // Types go round by position rather than by id: the ids 60, 61 and 62 get the types 0,
            // 1 and 2, and a sixth entry would start at 0 again.
            a->Type = static_cast<AccessoryType>(i % 5);
            // The price follows from the id, so a looked-up price shows which accessory was found:
            // 62 costs 620, 70 costs 700 and 0 is free.
            a->Price = 10 * ids[i];
            // For {60, 61, 62} this switches off 62. A list with a single id would have its only
            // accessory inactive.
            if (i + 1 == ids.size()) o->SetActive(false);
        }
    });
    return Template::Find(name);
}

}  // namespace

using GameDataTest = CatalogueFixture;

// The ids 2, 0 and 1 differ on purpose from the list positions 0, 1 and 2, so a mix-up of id and
// index would show.
TEST_F(GameDataTest, VehiclesInDepthFirstOrderWithAnIdMap) {
    VehicleProperties* a = AddVehicle(Root(), 2, "A");
    // B sits one level deeper than C but is reached first, which tells a depth-first walk from one
    // that goes level by level.
    SceneObject* group = SceneObject::Create("Group", &Root()->transform());
    VehicleProperties* b = AddVehicle(group, 0, "B");
    VehicleProperties* hidden = AddVehicle(group, 3, "Hidden");
    // An inactive vehicle is left out of the list, so C directly follows B and gets index 2.
    hidden->sceneObject().SetActive(false);
    VehicleProperties* c = AddVehicle(Root(), 1, "C");
    GameDataProperties* data = Open();

    std::vector<std::string> order;
    for (const auto& v : data->Vehicles()) order.push_back(v->Name);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    // DataIdx() is the position in the list, not the id: A has id 2 and index 0.
    EXPECT_EQ(a->DataIdx(), 0);
    EXPECT_EQ(b->DataIdx(), 1);
    EXPECT_EQ(c->DataIdx(), 2);
    EXPECT_EQ(data->GetVehicle(0), b);
    EXPECT_EQ(data->GetVehicle(1), c);
    EXPECT_EQ(data->GetVehicle(2), a);
    EXPECT_EQ(GameDataProperties::Instance(), data);
}

// With two vehicles the id map covers 0 to 2. Id 1 is in range but unclaimed and yields the first
// vehicle, while 3 is the first id past the end and yields null.
TEST_F(GameDataTest, GetVehicleOutsideTheIdMap) {
    VehicleProperties* first = AddVehicle(Root(), 2);
    AddVehicle(Root(), 0);
    GameDataProperties* data = Open();
    const struct {
        int id;
        VehicleProperties* expected;
    } cases[] = {
        {-1, nullptr}, {1, first},  // inside the map, no vehicle: the vehicle at index 0
        {3, nullptr},  {4, nullptr}, {1000000, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(data->GetVehicle(c.id), c.expected) << "id " << c.id;

    Engine::Reset();
    // The cached root belonged to the engine state that was just reset. Clearing the pointer makes
    // Root() create a new object when Open() asks for it.
    _root = nullptr;
    GameDataProperties* empty = Open();
    // With no vehicles there is no index 0 to fall back on, so id 0 gives null as well.
    EXPECT_EQ(empty->GetVehicle(0), nullptr);
}

// Ids are used twice on purpose, so that each pair settles one step of the search: depot
// modifications come before vehicle items, an earlier vehicle before a later one, and within a
// vehicle one kind before another.
TEST_F(GameDataTest, ItemLookupOrder) {
    auto* depot = AddItem<DepotProperties>(Root(), 50, 5000);
    VehicleProperties* v0 = AddVehicle(Root(), 0);
    VehicleProperties* v1 = AddVehicle(Root(), 1);
    v0->Prefab = TruckTemplate("LookupTruck0", {60, 61, 62});
    v1->Prefab = TruckTemplate("LookupTruck1", {60, 70});
    AddItem<PaintProperties>(v0, 50);  // loses to the depot modification
    auto* paint = AddItem<PaintProperties>(v0, 51, 300);
    AddItem<PaintProperties>(v1, 51);  // loses to the earlier vehicle
    auto* wheel = AddItem<WheelProperties>(v1, 52);
    AddItem<UpgradeProperties>(v1, 52);  // paints, wheels, upgrades, pumps, accessories
    auto* upgrade = AddItem<UpgradeProperties>(v1, 53);
    AddItem<PumpProperties>(v1, 53);
    auto* pump = AddItem<PumpProperties>(v1, 54);
    AddItem<EngineProperties>(v1, 55);  // engines are not looked up
    GameDataProperties* data = Open();

    const struct {
        int id;
        ItemProperties* expected;
    } cases[] = {{50, depot}, {51, paint}, {52, wheel}, {53, upgrade}, {54, pump}, {55, nullptr}, {999, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(data->GetItem(c.id), c.expected) << "id " << c.id;

    // Accessories come from the template, the inactive one too, the earlier vehicle first.
    auto* accessory = dynamic_cast<AccessoryProperties*>(data->GetItem(62));
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->Price, 620);
    // Both trucks carry an accessory 60; the one gathered from the first vehicle's template is
    // returned.
    EXPECT_EQ(data->GetItem(60), v0->TemplateAccessories().front());
    EXPECT_EQ(data->GetItemPrice(70), 700);
    EXPECT_EQ(data->GetItemPrice(51), 300);
    // An unknown id has the price 0, which a caller cannot tell from a free item by the price
    // alone.
    EXPECT_EQ(data->GetItemPrice(999), 0);
    EXPECT_EQ(data->GetDepotMod(50), depot);
    // Item 51 exists, but as a paint, and GetDepotMod() looks only among the depot modifications.
    EXPECT_EQ(data->GetDepotMod(51), nullptr);
}

TEST_F(GameDataTest, SaveSubDocument) {
    VehicleProperties* v0 = AddVehicle(Root(), 0);
    VehicleProperties* v1 = AddVehicle(Root(), 1);
    GameDataProperties* data = Open();
    // Vehicles still at their defaults get no record, and without fire data the "FOD" key is
    // missing altogether.
    EXPECT_EQ(data->Data().ToString(), R"({"Vehicles":[]})");

    // Only the changed vehicle is written, and only with its id and the value that differs from
    // the default.
    v1->SetFuel(50.0f);
    const JsonDict fod = Parse(R"({"fires": [[1, 0, 500, 1]], "exfires": []})");
    data->SetFodData(fod);
    const JsonDict saved = data->Data();
    // Comparing the whole text also fixes the key order and the number format, such as 50.0 for a
    // whole-number fuel value.
    EXPECT_EQ(saved.ToString(), R"({"Vehicles":[{"id":1,"Fuel":50.0}],"FOD":{"fires":[[1,0,500,1]],"exfires":[]}})");

    // Writing without "FOD" keeps the pools; a "FOD" that is not a dictionary clears them.
    data->SetData(Parse(R"({"Vehicles": [{"id": 0, "Dirt": 0.5}]})"));
    EXPECT_FLOAT_EQ(v0->Dirt(), 0.5f);
    EXPECT_TRUE(data->FodData().SameAs(fod));
    data->SetData(Parse(R"({"FOD": [1]})"));
    // The key is present here but holds a list, which clears the pools; in the step before, the
    // key was absent and they stayed.
    EXPECT_TRUE(data->FodData().IsNull());
    data->SetFodData(JsonDict());
    EXPECT_FALSE(data->Data().Has("FOD"));  // an empty pool document is not written
}

TEST_F(GameDataTest, SavedRecordOfAnUnknownVehicleIsSkipped) {
    VehicleProperties* v0 = AddVehicle(Root(), 0);
    VehicleProperties* v2 = AddVehicle(Root(), 2);
    GameDataProperties* data = Open();
    LogCapture cap;
    // 1 lies inside the id map and would fall on vehicle 0; 9 lies beyond it.
    data->SetData(Parse(R"({"Vehicles": [{"id": 1, "Fuel": 7}, {"id": 9, "Fuel": 8}, 5, {"id": 2, "Fuel": 9}]})"));
    EXPECT_EQ(v0->ID, 0);
    // Vehicle 0 keeps its full 100. Had the record for id 1 been resolved through GetVehicle(1),
    // the fallback to index 0 would have set it to 7.
    EXPECT_FLOAT_EQ(v0->Fuel(), 100.0f);
    // This record is the last of the four, so its value shows that the three rejected ones before
    // it do not stop the reading.
    EXPECT_FLOAT_EQ(v2->Fuel(), 9.0f);
    EXPECT_TRUE(cap.Contains("GameDataProperties: saved vehicle 1 is not in the catalogue"));
    EXPECT_TRUE(cap.Contains("GameDataProperties: saved vehicle 9 is not in the catalogue"));
    EXPECT_TRUE(cap.Contains("GameDataProperties: a saved vehicle record is not a dictionary"));
}

TEST_F(GameDataTest, VehicleIdBeyondTheCatalogueIsLoggedAndNotMapped) {
    VehicleProperties* v0 = AddVehicle(Root(), 0);
    AddVehicle(Root(), 7, "Stray");
    LogCapture cap;
    GameDataProperties* data = Open();
    // The upper bound is the number of vehicles, so with two of them id 2 would still be accepted
    // and 7 is not.
    EXPECT_TRUE(cap.ContainsError("GameDataProperties: vehicle 'Stray' has id 7, outside 0 to 2"));
    EXPECT_EQ(data->GetVehicle(7), nullptr);
    // Stray stays in the catalogue without a map entry. Id 1 is unclaimed but in range, so it
    // falls back to the first vehicle.
    EXPECT_EQ(data->GetVehicle(1), v0);
}

TEST_F(GameDataTest, UpdateActiveItemsTakesOffWhatIsNotOwned) {
    VehicleProperties* v = AddVehicle(Root(), 0);
    GameDataProperties* data = Open();
    // Empty slots hold 0, which the owned-item set normally lacks: reported although nothing moves.
    EXPECT_TRUE(data->UpdateActiveItems());

    LocalPlayer& player = LocalPlayer::Instance();
    // Id 0 is added as well, so that the empty accessory slots count as owned. Without it the call
    // below would return true even though every fitted item is owned.
    for (int id : {0, 11, 12, 13, 14}) player.AddItem(id);
    v->SetActivePaint(11);
    v->SetActiveWheel(12);
    v->SetActivePump(13);
    v->SetAccessory(AccessoryType::eMisc, 14);
    EXPECT_FALSE(data->UpdateActiveItems());

    player.RemoveItem(12);
    player.RemoveItem(14);
    // The wheel 12 and the accessory 14 are no longer owned and their slots go back to 0, while
    // the paint 11 and the pump 13 stay fitted.
    EXPECT_TRUE(data->UpdateActiveItems());
    EXPECT_EQ(v->ActivePaint(), 11);
    EXPECT_EQ(v->ActiveWheel(), 0);
    EXPECT_EQ(v->ActivePump(), 13);
    EXPECT_EQ(v->Accessories(), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

// Counts what the given funds could buy, with prices spread so that each step in funds brings in
// known entries.
TEST_F(GameDataTest, AvailableItemCount) {
    VehicleProperties* owned = AddVehicle(Root(), 0);
    owned->SetOwned(true);
    owned->Prefab = TruckTemplate("CountTruck", {0, 30});
    AddItem<PaintProperties>(owned, 0);
    AddItem<PaintProperties>(owned, 11, 200);
    AddItem<WheelProperties>(owned, 12, 0);
    AddItem<PumpProperties>(owned, 13, 900);
    AddItem<UpgradeProperties>(owned, 14, 100);
    VehicleProperties* offered = AddVehicle(Root(), 1);
    offered->Price = 800;
    AddItem<PaintProperties>(offered, 0);     // items of a vehicle that is not owned do not count
    AddItem<DepotProperties>(Root(), 40, 0);  // nor do depot modifications
    GameDataProperties* data = Open();
    LocalPlayer::Instance().AddItem(11);  // ownership is not tested

    // The upgrade at 100 joins at 150 funds, the paint at 200 and the accessory 30 at 300, the
    // offered vehicle at 800 and the pump at 1000. A price equal to the funds counts: accessory 30
    // costs exactly 300 and the vehicle exactly 800.
    const struct { int funds, count; } cases[] = {{0, 4}, {150, 5}, {300, 7}, {800, 8}, {1000, 9}};
    for (const auto& c : cases) EXPECT_EQ(data->AvailableItemCount(c.funds, 0), c.count) << "funds " << c.funds;
}

// Running Initialize() again must update the existing site records in place, because holders of
// the shared pointer and the progress stored in the record depend on the same object.
TEST_F(GameDataTest, ReinitialisingKeepsTheFireRecords) {
    WriteFireTable(R"({"356": ["-172_-138", 1, "Bakery", 2], "20": ["-170_-136", 4, "Tank farm", 3]})");
    AddVehicle(Root(), 0);
    GameDataProperties* data = Open();
    std::shared_ptr<FireObjectData> bakery = data->GetFireObjectDataNum(356);
    ASSERT_TRUE(bakery);
    bakery->SetExtinguishTime(42);
    bakery->SetFireLod(1);

    // The new table renames site 356, changes its category value from 1 to 2 and drops site 20.
    WriteFireTable(R"({"356": ["-172_-138", 2, "Old bakery", 2]})");
    data->Initialize();
    // The pointer itself is compared, so a new record with copied values would fail here.
    EXPECT_EQ(data->GetFireObjectDataNum(356), bakery);
    EXPECT_EQ(bakery->ExtinguishTime(), 42);
    EXPECT_EQ(bakery->FireLod(), 1);
    EXPECT_EQ(bakery->Name, "Old bakery");
    // The site has moved to the list of its new category. It is the only site left, so the lookup
    // by category has one possible result.
    EXPECT_EQ(data->GetFireObjectData(FireCategory::eNormal), bakery);
    EXPECT_EQ(data->GetFireObjectData(FireCategory::eSimple), nullptr);
    EXPECT_EQ(data->GetFireObjectDataNum(20), nullptr);
}

TEST_F(GameDataTest, MissingFireTableLeavesNoSites) {
    // SetUp() has already written a table, so it has to go before Open() for the catalogue to find
    // none.
    RemoveFireTable();
    AddVehicle(Root(), 0);
    LogCapture cap;
    GameDataProperties* data = Open();
    EXPECT_TRUE(cap.ContainsError("GameDataProperties: the fire-site table ZORData cannot be read"));
    for (FireCategory cat : {FireCategory::eSimple, FireCategory::eNormal, FireCategory::eDifficult}) {
        EXPECT_TRUE(data->FireSites(cat).empty());
        EXPECT_EQ(data->GetFireObjectData(cat), nullptr);
    }
    // Number 1 is the site in the table from SetUp(), so null here also shows that nothing of that
    // table was read.
    EXPECT_EQ(data->GetFireObjectDataNum(1), nullptr);
}

TEST_F(GameDataTest, EmptyListsRebuildOnDemand) {
    GameDataProperties* data = Open();  // woken before any vehicle exists
    EXPECT_EQ(data->GetVehicle(0), nullptr);
    VehicleProperties* v = AddVehicle(Root(), 0);
    auto* depot = AddItem<DepotProperties>(Root(), 5);
    // No Initialize() is called after the additions: the queries find the late vehicle and the
    // depot modification by themselves.
    EXPECT_EQ(data->Vehicles().size(), 1u);
    EXPECT_EQ(data->GetVehicle(0), v);
    EXPECT_EQ(data->GetDepotMod(5), depot);
}

TEST_F(GameDataTest, CatalogueOutlivesSceneLoadsAndClearsItsInstance) {
    GameDataProperties* data = Open();
    EXPECT_EQ(GameDataProperties::Instance(), data);
    SceneObject::Destroy(Root());
    // One frame is run so that the destruction has been carried out before the instance is
    // checked.
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(GameDataProperties::Instance(), nullptr);
}

// --- Item records --------------------------------------------------------------------------

using ItemRecordsTest = CatalogueFixture;

TEST_F(ItemRecordsTest, OwnershipComesFromTheOwnedItemSet) {
    LocalPlayer& player = LocalPlayer::Instance();
    // Id 0 counts as owned without being in the set, so SetOwned(false) has no effect on it and
    // the set stays empty.
    auto* standard = AddItem<PaintProperties>(Root(), 0);
    EXPECT_TRUE(standard->Owned());
    standard->SetOwned(false);
    EXPECT_TRUE(standard->Owned());
    EXPECT_TRUE(player.Items().empty());

    auto* paint = AddItem<WheelProperties>(Root(), 120);
    EXPECT_FALSE(paint->Owned());
    paint->SetOwned(true);
    // Marking an item as owned twice leaves one entry, so the single removal below is enough to
    // take it away.
    paint->SetOwned(true);
    EXPECT_EQ(player.Items(), std::set<int>{120});
    EXPECT_TRUE(paint->Owned());
    paint->SetOwned(false);
    EXPECT_FALSE(paint->Owned());

    // A fresh record (id -1) is not owned, and writing it changes nothing.
    auto* fresh = Root()->AddComponent<PumpProperties>();
    EXPECT_EQ(fresh->ID, -1);
    EXPECT_FALSE(fresh->Owned());
    fresh->SetOwned(true);
    EXPECT_FALSE(fresh->Owned());
    EXPECT_EQ(player.Items(), std::set<int>{});
    // The setter ignores id -1, but reading still consults the set: once -1 is put there directly,
    // the fresh record counts as owned.
    player.AddItem(-1);
    EXPECT_TRUE(fresh->Owned());

    auto* depot = AddItem<DepotProperties>(Root(), 901);
    depot->SetOwned(true);
    EXPECT_TRUE(player.IsItem(901));
    EXPECT_EQ(depot->UnlockValue(), 0);
    depot->SetUnlockValue(5);
    // The depot modification keeps the unlock value it is given, while the wheel record still
    // reports 0.
    EXPECT_EQ(depot->UnlockValue(), 5);
    EXPECT_EQ(paint->UnlockValue(), 0);
}

TEST_F(ItemRecordsTest, TruckAccessoriesAreGatheredOnceWithInactiveOnes) {
    SceneObject* truck = SceneObject::Create("Truck");
    auto* vim = truck->AddComponent<VehicleAccessoriesComponent>();
    // This empty answer is not kept as the gathered list: once a root is set, the next call
    // collects its accessories.
    EXPECT_TRUE(vim->Accessories().empty());  // no root: none

    SceneObject* parts = SceneObject::Create("Parts", &truck->transform());
    auto* beacons = AddItem<AccessoryProperties>(parts, 154);
    beacons->Type = AccessoryType::eBeacons;
    auto* exhaust = AddItem<AccessoryProperties>(parts, 150);
    // Hidden before the first gathering, so the size of 2 below proves that inactive accessories
    // are collected too.
    exhaust->Show(false);
    EXPECT_FALSE(exhaust->sceneObject().activeSelf());
    vim->AccessoryRoot = parts;
    ASSERT_EQ(vim->Accessories().size(), 2u);

    AddItem<AccessoryProperties>(parts, 151);  // the list is kept once gathered
    EXPECT_EQ(vim->Accessories().size(), 2u);
    exhaust->Show(true);
    EXPECT_TRUE(exhaust->sceneObject().activeSelf());
}
