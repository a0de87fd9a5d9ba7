/*
 * Loads the catalogue through its registered template and questions the resulting
 * GameDataProperties, so parsing and wiring are tested along with the figures. The fixture does
 * the loading and turns every captured log line into a failure. The tests then cover the trucks,
 * the items each one offers, the uniqueness of item ids, the fire sites and what a new player has
 * available. Many figures are held to ranges or orderings, which leaves room to tune the content
 * without touching the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "content/gamedata/GameDataTemplate.h"
#include "core/APIManager.h"
#include "core/AccessoryProperties.h"
#include "core/DepotProperties.h"
#include "core/EngineData.h"
#include "core/FireObjectData.h"
#include "core/GameDataProperties.h"
#include "core/Globals.h"
#include "core/LocalPlayer.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/VehicleInputManager.h"

// Loads the authored catalogue and fire-site table as the game does, so broken content fails.
class GameDataContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
        // The empty path withdraws any folder set earlier; the next line insists that one is still
        // found, as everything below loads from it.
        GameDataProperties::SetContentFolder({});
        ASSERT_FALSE(GameDataProperties::ContentFolder().empty()) << "HYDRANT_CONTENT names the content folder";
        // Opened before registration so that messages from every loading step below are caught.
        LogCapture cap;
        GameDataTemplate::Register();
        const Template* t = Template::Find(GameDataTemplate::templateName);
        ASSERT_NE(t, nullptr);
        root = Instantiate(*t);
        data = root->GetComponent<GameDataProperties>();
        ASSERT_NE(data, nullptr);
        // Both singletons must be the components on this new root, not survivors of an earlier
        // test.
        EXPECT_EQ(APIManager::Instance(), root->GetComponent<APIManager>());
        EXPECT_EQ(GameDataProperties::Instance(), data);
        // Fatal on a mismatch, because the tests address trucks by the ids 0 to 4.
        ASSERT_EQ(data->Vehicles().size(), 5u);
        // Called for its side effect while the capture is still open, so trouble in building a
        // truck fails here.
        for (const auto& v : data->Vehicles()) v->TemplateAccessories();  // builds the truck templates
        for (const auto& line : cap.Lines()) ADD_FAILURE() << "content logged: " << line.text;
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }
    // Set by SetUp and never deleted here; not to be used once TearDown has reset the engine.
    SceneObject* root = nullptr;
    GameDataProperties* data = nullptr;
};

TEST_F(GameDataContentTest, FiveTrucksFromLightToHeavy) {
    // Price and mass must rise strictly with the id. Starting at -1 allows the first truck to be
    // free, since 0 > -1.
    int previousPrice = -1;
    float previousMass = 0.0f;
    for (int id = 0; id < 5; ++id) {
        VehicleProperties* v = data->GetVehicle(id);
        ASSERT_NE(v, nullptr);
        SCOPED_TRACE(v->Name);
        EXPECT_EQ(v->ID, id);
        // Id and list position must agree, so either can be used to reach a truck.
        EXPECT_EQ(v->DataIdx(), id);
        EXPECT_FALSE(v->Name.empty());
        EXPECT_GT(v->Price, previousPrice);
        previousPrice = v->Price;

        ASSERT_NE(v->Prefab, nullptr);
        // Figures are read from the template's prototype; no truck is instantiated for this.
        SceneObject& truck = v->Prefab->Prototype();
        ASSERT_NE(truck.GetComponent<VehicleInputManager>(), nullptr);
        const float mass = truck.GetComponent<Rigidbody>()->mass();
        EXPECT_GT(mass, previousMass);
        EXPECT_GE(mass, 3000.0f);
        EXPECT_LE(mass, 40000.0f);
        previousMass = mass;

        ASSERT_TRUE(v->Engine);
        const auto& curve = v->Engine->TorqueCurve;
        ASSERT_GE(curve.size(), 4u);
        EXPECT_EQ(curve.front().rpm, 600);
        EXPECT_EQ(curve.back().rpm, 2600);
        // Strictly rising, so a repeated rpm fails as well as a step back.
        for (std::size_t i = 1; i < curve.size(); ++i) EXPECT_GT(curve[i].rpm, curve[i - 1].rpm);
        const int hp = EngineData::GetMaxPower(curve).max;
        EXPECT_GE(hp, 100);
        EXPECT_LE(hp, 800);
        EXPECT_GT(v->GetFuelConsumption(), 0.0f);

        ASSERT_TRUE(v->Gearbox);
        const auto& gears = v->GetGears();
        ASSERT_GE(gears.size(), 6u);  // reverse, neutral, at least four forward gears
        EXPECT_LT(gears[0], 0.0f);
        EXPECT_EQ(gears[1], 0.0f);
        // Starts at 3 because gears[2] is the first forward gear. Starting at 2 would compare it
        // with neutral's 0 and fail. Ratios of 5, 4, 3 pass; two equal ones do not.
        for (std::size_t i = 3; i < gears.size(); ++i) EXPECT_LT(gears[i], gears[i - 1]);
        EXPECT_GT(v->GetFinalDrive(), 2.0f);
        EXPECT_GT(v->Tank, 50.0f);
        // A new truck carries the constructed 1000 litres, so no tank may be smaller.
        EXPECT_GE(v->WaterCapacity, v->Water());
    }
}

TEST_F(GameDataContentTest, EveryTruckHasItsGarageItems) {
    for (const auto& ref : data->Vehicles()) {
        VehicleProperties* v = ref.get();
        SCOPED_TRACE(v->Name);
        ASSERT_TRUE(v->CustomPaint);
        // All trucks share this one id for their custom paint, which is why the uniqueness test
        // below skips it.
        EXPECT_EQ(v->CustomPaint->ID, Globals::CustomPaintId);
        EXPECT_EQ(v->GetPaint(0)->ID, 0);
        EXPECT_GE(v->Paints().size(), 3u);
        for (const auto& p : v->Paints()) EXPECT_TRUE(p->Mat);
        EXPECT_GE(v->Wheels().size(), 2u);
        EXPECT_NE(v->GetWheel(0), nullptr);
        EXPECT_NE(v->GetEngine(0), nullptr);

        // Hoses, turbine, pressure, capacity: the order in which the achievements read them.
        const auto& pumps = v->Pumps();
        // Fatal on a mismatch, as the next lines index all four. The first three are ranked by
        // LPS, the last is judged by its Capacity.
        ASSERT_EQ(pumps.size(), 4u);
        EXPECT_EQ(pumps[0]->SpriteName, "pump_hoses");
        EXPECT_EQ(pumps[1]->SpriteName, "pump_turbine");
        EXPECT_EQ(pumps[2]->SpriteName, "pump_pressure");
        EXPECT_EQ(pumps[3]->SpriteName, "pump_capacity");
        EXPECT_GT(pumps[3]->Capacity, 0);
        EXPECT_LT(pumps[0]->LPS, pumps[1]->LPS);
        EXPECT_LT(pumps[1]->LPS, pumps[2]->LPS);

        // One upgrade may bring an engine, a gearbox or both. A gearbox with two ratios does not
        // count: reverse and neutral would fill it, leaving no forward gear.
        bool engineUpgrade = false, gearboxUpgrade = false;
        for (const auto& u : v->Upgrades()) {
            engineUpgrade |= static_cast<bool>(u->Engine);
            gearboxUpgrade |= u->Gearbox && u->Gearbox->Gears.size() > 2;
        }
        EXPECT_TRUE(engineUpgrade);
        EXPECT_TRUE(gearboxUpgrade);

        // The set folds duplicates, so two light bars are one kind; five different types must be
        // present.
        std::set<AccessoryType> kinds;
        for (const AccessoryProperties* a : v->TemplateAccessories()) kinds.insert(a->Type);
        EXPECT_EQ(kinds.size(), 5u);
        // Kept in a local so that begin and end belong to the same list.
        const auto accessories = v->TemplateAccessories();
        EXPECT_TRUE(std::any_of(accessories.begin(), accessories.end(), [](const AccessoryProperties* a) {
            return a->Type == AccessoryType::eBeacons && a->ID > 0 && a->Price > 0;
        })) << "a light bar to buy";
    }
}

TEST_F(GameDataContentTest, ItemIdsAreUniqueAndFoundByTheCatalogue) {
    std::map<int, std::string> owners;
    // Records the first owner of each id. emplace leaves an existing entry alone, so if two trucks
    // both had an item 40, the second claim gets fresh == false and `it` still names the first
    // truck for the message.
    const auto claim = [&](const ItemProperties& item, const std::string& who) {
        if (item.ID == 0 || item.ID == Globals::CustomPaintId) return;  // standard items and the custom paint
        EXPECT_GT(item.ID, 0) << who;
        auto [it, fresh] = owners.emplace(item.ID, who);
        EXPECT_TRUE(fresh) << "item " << item.ID << " of " << who << " also belongs to " << it->second;
        // Compared by address: the lookup must return this very object, not an equal one.
        EXPECT_EQ(data->GetItem(item.ID), &item) << who;
        EXPECT_GT(item.Price, 0) << who;
    };
    for (const auto& d : data->DepotMods()) claim(*d, "depot " + d->Name);
    for (const auto& ref : data->Vehicles()) {
        VehicleProperties* v = ref.get();
        for (const auto& i : v->Paints()) claim(*i, v->Name + " paint " + i->Name);
        for (const auto& i : v->Wheels()) claim(*i, v->Name + " wheel " + i->Name);
        for (const auto& i : v->Upgrades()) claim(*i, v->Name + " upgrade " + i->Name);
        for (const auto& i : v->Pumps()) claim(*i, v->Name + " pump " + i->Name);
        for (AccessoryProperties* i : v->TemplateAccessories()) claim(*i, v->Name + " accessory " + i->Name);
    }
    // Must come after all the claims, since it reads the owners they collected.
    for (int bundle : {712, 713, 801}) EXPECT_TRUE(owners.count(bundle)) << "item " << bundle;
    // claim skips the custom paint, so its price is checked separately.
    EXPECT_GT(data->GetItemPrice(Globals::CustomPaintId), 0);
    EXPECT_GE(data->DepotMods().size(), 3u);
    ASSERT_NE(data->GetDepotMod(0), nullptr);
    EXPECT_EQ(data->GetDepotMod(0)->Price, 0);
}

TEST_F(GameDataContentTest, FireSitesAroundTheSpawn) {
    for (FireCategory cat : {FireCategory::eSimple, FireCategory::eNormal, FireCategory::eDifficult})
        EXPECT_GE(data->FireSites(cat).size(), 3u) << static_cast<int>(cat);
    std::shared_ptr<FireObjectData> first = data->GetFireObjectDataNum(356);
    ASSERT_TRUE(first) << "the first mission's site";
    for (const auto& [nr, site] : data->FireSitesByNumber()) {
        SCOPED_TRACE(nr);
        EXPECT_FALSE(site->Name.empty());
        EXPECT_GE(site->MaxLod(), 1);
        // Exactly one category per site; a sum such as 3 is rejected.
        EXPECT_TRUE(site->Category == 1 || site->Category == 2 || site->Category == 4);
        // X may run from -178 to -166 and Y from -144 to -132, both ends included.
        EXPECT_LE(std::abs(site->X() - -172), 6);
        EXPECT_LE(std::abs(site->Y() - -138), 6);
    }
}

TEST_F(GameDataContentTest, AStartingPlayerCanAffordTheStandardItems) {
    data->GetVehicle(0)->SetOwned(true);
    // With both arguments at 0 something must already be available. Raising only the first to
    // 1000000 must add more, so the count has to depend on it.
    const int none = data->AvailableItemCount(0, 0);
    EXPECT_GT(none, 0);
    EXPECT_GT(data->AvailableItemCount(1000000, 0), none);
    EXPECT_TRUE(data->UpdateActiveItems());  // empty slots are reported, nothing is fitted
}
