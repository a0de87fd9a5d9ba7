/*
 * Checks the state a vehicle carries: how Data() writes it to a JSON record, how SetData() reads
 * it back, and how fitted items and upgrade switches behave. Data() leaves out values that equal
 * the constructed ones, and SetData() mostly leaves alone whatever the record does not mention, so
 * the round trip reads into a newly made vehicle. Malformed entries are skipped and reported in
 * the log, which LogCapture collects. The later tests hang paints, wheels and upgrades below the
 * vehicle and look them up through it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "core/PaintProperties.h"
#include "core/UpgradeProperties.h"
#include "core/VehicleProperties.h"
#include "core/WheelProperties.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonReader.h"
#include "tests/core/CatalogueTestSupport.h"

namespace {

// Bad JSON fails the test but yields an empty dictionary, so the caller carries on without
// touching an empty optional.
JsonDict Parse(std::string_view text) {
    std::optional<JsonDict> d = JsonReader::ParseDict(text);
    EXPECT_TRUE(d) << text;
    return d ? *d : JsonDict();
}

}  // namespace

class VehiclePropertiesTest : public CatalogueFixture {
protected:
    VehicleProperties* Fresh(int id = 3) { return AddVehicle(Root(), id); }
};

TEST_F(VehiclePropertiesTest, ConstructedStateWritesOnlyTheId) {
    VehicleProperties* v = Fresh(3);
    // Nothing but the id is written, so the values checked below are exactly those a record may
    // leave out.
    EXPECT_EQ(v->Data().ToString(), R"({"id":3})");
    EXPECT_FLOAT_EQ(v->Fuel(), 100.0f);
    EXPECT_FLOAT_EQ(v->Water(), 1000.0f);
    EXPECT_FLOAT_EQ(v->Dirt(), 1.0f);
    EXPECT_TRUE(v->InDepot());
    EXPECT_TRUE(v->CustomColor() == Color::white);
    EXPECT_FLOAT_EQ(v->LPS, 10.0f);
    EXPECT_FLOAT_EQ(v->WaterCapacity, 1000.0f);
    EXPECT_EQ(v->SeatPos(), (std::array<float, 3>{0.5f, 0.5f, 0.5f}));
}

// Each row changes one value, names the record entry it must give (empty: no entry) and checks
// what a freshly constructed vehicle reads back from the record.
TEST_F(VehiclePropertiesTest, WriteConditionsAndRoundTrip) {
    struct Case {
        const char* name;
        std::function<void(VehicleProperties&)> change;
        const char* key;
        const char* written;  // the entry's JSON text; nullptr: the key must be absent
        std::function<void(const VehicleProperties&)> check;
    };
    // The row for State captures this by reference, so it has to be declared before the table and
    // outlive it.
    const JsonDict state = Parse(R"({"pos": [1, 2, 3]})");
    // Rows with nullptr cover values that are left out of the record. For fuel 100, dirt 1 and
    // water 1000 this loses nothing, as a new vehicle already holds them; water 0 is left out too
    // and therefore reads back as 1000.
    const Case cases[] = {
        {"fuel", [](auto& v) { v.SetFuel(42.5f); }, "Fuel", "42.5",
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Fuel(), 42.5f); }},
        {"full fuel", [](auto& v) { v.SetFuel(100.0f); }, "Fuel", nullptr,
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Fuel(), 100.0f); }},
        {"dirt rounds half to even", [](auto& v) { v.SetDirt(0.125f); }, "Dirt", "0.12",
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Dirt(), 0.12f); }},
        {"clean", [](auto& v) { v.SetDirt(1.0f); }, "Dirt", nullptr,
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Dirt(), 1.0f); }},
        {"custom colour", [](auto& v) { v.SetCustomColor(Color(1.0f, 0.5f, 0.0f, 1.0f)); }, "CustomColor",
         R"("FF8000")",
         [](const auto& v) {
             EXPECT_FLOAT_EQ(v.CustomColor().r, 1.0f);
             // Green 0.5 is written as hex 80, which is 128, and comes back as 128 / 255, about
             // 0.502, so an exact comparison with 0.5 would fail.
             EXPECT_NEAR(v.CustomColor().g, 0.502f, 5e-4f);
             EXPECT_FLOAT_EQ(v.CustomColor().b, 0.0f);
             // The record has six digits and no alpha, so the colour always reads back opaque.
             EXPECT_FLOAT_EQ(v.CustomColor().a, 1.0f);
         }},
        {"white with another alpha is written", [](auto& v) { v.SetCustomColor(Color(1, 1, 1, 0.5f)); }, "CustomColor",
         R"("FFFFFF")", [](const auto& v) { EXPECT_FLOAT_EQ(v.CustomColor().a, 1.0f); }},
        {"seat",
         [](auto& v) {
             v.SetSeatPos({0.25f, 0.5f, 0.75f});
         },
         "Seat", "[0.25,0.5,0.75]",
         [](const auto& v) {
             // Quarters are exact in binary floating point, so the arrays can be compared with ==.
             EXPECT_EQ(v.SeatPos(), (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
         }},
        {"water", [](auto& v) { v.SetWater(250.0f); }, "Water", "250.0",
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Water(), 250.0f); }},
        {"constructed water", [](auto& v) { v.SetWater(1000.0f); }, "Water", nullptr,
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Water(), 1000.0f); }},
        {"empty water tank comes back full", [](auto& v) { v.SetWater(0.0f); }, "Water", nullptr,
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Water(), 1000.0f); }},
        {"suppressant", [](auto& v) { v.SetSuppressant(0.25f); }, "Suppressant", "0.25",
         [](const auto& v) { EXPECT_FLOAT_EQ(v.Suppressant(), 0.25f); }},
        {"wheel", [](auto& v) { v.SetActiveWheel(120); }, "Wheel", "120",
         [](const auto& v) { EXPECT_EQ(v.ActiveWheel(), 120); }},
        {"paint", [](auto& v) { v.SetActivePaint(1); }, "Paint", "1",
         [](const auto& v) { EXPECT_EQ(v.ActivePaint(), 1); }},
        {"pump", [](auto& v) { v.SetActivePump(131); }, "Pump", "131",
         [](const auto& v) { EXPECT_EQ(v.ActivePump(), 131); }},
        {"spawn", [](auto& v) { v.SetSpawnCell("-172_-138 VXNorth"); }, "Spawn", R"("-172_-138 VXNorth")",
         [](const auto& v) { EXPECT_EQ(v.SpawnCell(), "-172_-138 VXNorth"); }},
        {"empty spawn", [](auto& v) { v.SetSpawnCell(""); }, "Spawn", nullptr,
         [](const auto& v) { EXPECT_FALSE(v.SpawnCell()); }},
        {"map", [](auto& v) { v.SetWorldMap("city"); }, "Map", R"("city")",
         [](const auto& v) { EXPECT_EQ(v.WorldMap(), "city"); }},
        {"ticket", [](auto& v) { v.SetTicket(true); }, "ticket", "1", [](const auto& v) { EXPECT_TRUE(v.Ticket()); }},
        {"climate", [](auto& v) { v.SetClimate(true, false); }, "Climate", "3",
         [](const auto& v) { EXPECT_TRUE(v.Snow() && !v.Outside()); }},
        {"left the depot", [](auto& v) { v.SetInDepot(false); }, "InDepot", "false",
         [](const auto& v) { EXPECT_FALSE(v.InDepot()); }},
        {"accessories", [](auto& v) { v.SetAccessory(AccessoryType::eBeacons, 154); }, "Accessories", "[0,0,0,154,0]",
         [](const auto& v) { EXPECT_EQ(v.GetAccessory(AccessoryType::eBeacons), 154); }},
        {"switched-off upgrades",
         [](auto& v) {
             // This upgrade is gone before Data() runs; the vehicle keeps just its ID in the list.
             UpgradeProperties u;
             u.ID = 713;
             v.DisableUpgrade(u);
         },
         "DUpgrades", "[713]", [](const auto& v) { EXPECT_EQ(v.DisabledUpgrades(), std::vector<int>{713}); }},
        {"state", [&](auto& v) { v.SetState(state); }, "State", R"({"pos":[1,2,3]})",
         [&](const auto& v) { EXPECT_TRUE(v.State().SameAs(state)); }},
    };
    // Each row gets its own id, from 10 up and never 99, so the ID check after SetData shows that
    // the id came from the record and not from the copy's construction.
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleProperties* source = Fresh(id);
        c.change(*source);
        const JsonDict record = source->Data();
        const JsonValue* entry = record.Find(c.key);
        if (c.written) {
            // Fatal, because the next line dereferences the entry; a failure here also ends the
            // remaining rows.
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->ToString(), c.written);
            // Two entries are the id and the changed value, which shows that the change spilled
            // into no other key.
            EXPECT_EQ(record.size(), 2u) << record.ToString();
        } else {
            EXPECT_EQ(entry, nullptr) << record.ToString();
        }
        // The copy must be new: a key missing from the record would leave an already used vehicle
        // with its old value.
        VehicleProperties* copy = Fresh(99);
        copy->SetData(record);
        EXPECT_EQ(copy->ID, id);
        c.check(*copy);
        ++id;
    }
}

TEST_F(VehiclePropertiesTest, MissingKeysKeepWhatTheVehicleHolds) {
    VehicleProperties* v = Fresh();
    v->SetFuel(12.0f);
    v->SetDirt(0.3f);
    v->SetActivePaint(140);
    v->SetAccessory(AccessoryType::eExhaust, 150);
    // Neither Fuel, Dirt, Paint nor Accessories is in this record. The first two and the accessory
    // stay as set, but a missing Paint reads as 0, in keeping with Data(), which writes no entry
    // for paint 0.
    v->SetData(Parse(R"({"id": 3, "Water": 40})"));
    EXPECT_FLOAT_EQ(v->Fuel(), 12.0f);
    EXPECT_FLOAT_EQ(v->Dirt(), 0.3f);
    EXPECT_FLOAT_EQ(v->Water(), 40.0f);
    EXPECT_EQ(v->ActivePaint(), 0);  // the fitted items are always read
    EXPECT_EQ(v->GetAccessory(AccessoryType::eExhaust), 150);
}

TEST_F(VehiclePropertiesTest, AccessoryAndSeatListsOfOtherLengths) {
    VehicleProperties* v = Fresh();
    // There are five slots, so the sixth value is dropped.
    v->SetData(Parse(R"({"Accessories": [3, 0, 0, 0, 0, 9]})"));
    EXPECT_EQ(v->Accessories(), (std::array<int, 5>{3, 0, 0, 0, 0}));
    v->SetData(Parse(R"({"Accessories": [1, 2, 3, 4, 5]})"));
    // A short list overwrites only the slots it reaches: 7 replaces 1, and 2 to 5 stay from the
    // load before.
    v->SetData(Parse(R"({"Accessories": [7]})"));
    EXPECT_EQ(v->Accessories(), (std::array<int, 5>{7, 2, 3, 4, 5}));
    // Unlike accessories, a seat is taken whole or not at all: with two numbers even the first is
    // ignored.
    v->SetData(Parse(R"({"Seat": [0.1, 0.2]})"));
    EXPECT_EQ(v->SeatPos(), (std::array<float, 3>{0.5f, 0.5f, 0.5f}));
    // A number given as text is accepted here, and a fourth value is ignored.
    v->SetData(Parse(R"({"Seat": [1, "0.25", 0.5, 9]})"));
    EXPECT_EQ(v->SeatPos(), (std::array<float, 3>{1.0f, 0.25f, 0.5f}));
}

TEST_F(VehiclePropertiesTest, MalformedValuesKeepTheDefaults) {
    VehicleProperties* v = Fresh();
    // Fills slot 1, the one that gets "x" below, with something other than 0, so that keeping the
    // old value can be told from resetting it.
    v->SetAccessory(AccessoryType::eBullbar, 151);
    LogCapture cap;
    v->SetData(Parse(R"({"CustomColor": "FF80", "Accessories": [5, "x", 2.5, null, 4],
                         "DUpgrades": [712, "713", 1.5, 801]})"));
    EXPECT_TRUE(v->CustomColor() == Color::white);
    // The vehicle was made with id 3, but the record has no id and the warning names vehicle 0.
    EXPECT_TRUE(cap.Contains("VehicleProperties: vehicle 0: \"CustomColor\""));
    // Slots 1 to 3 get text, a fraction and null and keep what they held, 151, 0 and 0, while the
    // good values around them are still stored.
    EXPECT_EQ(v->Accessories(), (std::array<int, 5>{5, 151, 0, 0, 4}));
    EXPECT_TRUE(cap.Contains("accessory slot 1 is not a whole number"));
    // Bad entries are dropped and the list closes up; text is not converted here, unlike in the
    // seat list.
    EXPECT_EQ(v->DisabledUpgrades(), (std::vector<int>{712, 801}));
    EXPECT_TRUE(cap.Contains("switched-off upgrade 1 is not a whole number"));
    // The warning gives the position of the bad entry, not its content.
    EXPECT_FALSE(cap.Contains("713"));

    // Clears the earlier colour warning, which would otherwise satisfy the check below.
    cap.Clear();
    // A colour has to be text and State a dictionary; a number and a list leave them white and
    // null.
    v->SetData(Parse(R"({"CustomColor": 16744448, "State": [1, 2]})"));
    EXPECT_TRUE(v->CustomColor() == Color::white);
    EXPECT_TRUE(cap.Contains("\"CustomColor\""));
    EXPECT_TRUE(v->State().IsNull());

    // Characters that are not hexadecimal digits count as 15.
    v->SetData(Parse(R"({"CustomColor": "zz00Ffxyz"})"));
    EXPECT_FLOAT_EQ(v->CustomColor().r, 1.0f);
    EXPECT_FLOAT_EQ(v->CustomColor().g, 0.0f);
    EXPECT_FLOAT_EQ(v->CustomColor().b, 1.0f);
}

TEST_F(VehiclePropertiesTest, FuelThatIsNotANumberStoresZero) {
    VehicleProperties* v = Fresh();
    // NaN fails every ordered comparison, so a plain range check can let it through; the setter
    // has to turn it into 0.
    v->SetFuel(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(v->Fuel(), 0.0f);
}

TEST_F(VehiclePropertiesTest, ClimateCodes) {
    VehicleProperties* v = Fresh();
    const struct {
        bool snow, outside;
        int code;
    } cases[] = {{false, true, 0}, {false, false, 1}, {true, true, 2}, {true, false, 3}};
    for (const auto& c : cases) {
        v->SetClimate(c.snow, c.outside);
        EXPECT_EQ(v->ClimateCode(), c.code);
        EXPECT_EQ(v->Snow(), c.snow);
        EXPECT_EQ(v->Outside(), c.outside);
    }
}

TEST_F(VehiclePropertiesTest, UnknownPaintOrWheelTakesOffTheFittedOne) {
    VehicleProperties* v = Fresh();
    auto* standard = AddItem<PaintProperties>(v, 0);
    AddItem<PaintProperties>(v, 140);
    v->SetActivePaint(140);
    // The lookup is not read-only: an unknown id returns item 0 and also sets the fitted paint to
    // 0.
    EXPECT_EQ(v->GetPaint(77), standard);
    EXPECT_EQ(v->ActivePaint(), 0);
    EXPECT_EQ(v->GetPaint(140)->ID, 140);

    // Without a standard wheel the fallback is none; asking for 0 changes nothing.
    AddItem<WheelProperties>(v, 120);
    v->SetActiveWheel(120);
    EXPECT_EQ(v->GetWheel(0), nullptr);
    EXPECT_EQ(v->ActiveWheel(), 120);
    // Without an argument the fitted wheel is looked up. This has to come before the next lookup,
    // which takes that wheel off.
    EXPECT_EQ(v->GetWheel(), v->GetWheel(120));
    EXPECT_EQ(v->GetWheel(5), nullptr);
    EXPECT_EQ(v->ActiveWheel(), 0);
}

TEST_F(VehiclePropertiesTest, UpgradeSwitches) {
    VehicleProperties* v = Fresh();
    auto* u = AddItem<UpgradeProperties>(v, 712);
    auto* standard = AddItem<UpgradeProperties>(v, 0);
    EXPECT_FALSE(v->IsUpgradeEnabled(*u));  // not owned
    // Item 0 counts as enabled without being owned; other upgrades must be owned and not be
    // switched off.
    EXPECT_TRUE(v->IsUpgradeEnabled(*standard));
    LocalPlayer::Instance().AddItem(712);
    EXPECT_TRUE(v->IsUpgradeEnabled(*u));
    v->DisableUpgrade(*u);
    // Switching off twice must leave one entry, and switching on again when nothing is listed must
    // do no harm.
    v->DisableUpgrade(*u);
    EXPECT_EQ(v->DisabledUpgrades(), std::vector<int>{712});
    EXPECT_FALSE(v->IsUpgradeEnabled(*u));
    v->EnableUpgrade(*u);
    v->EnableUpgrade(*u);
    EXPECT_TRUE(v->DisabledUpgrades().empty());
    EXPECT_EQ(v->GetUpgrade(712), u);
    EXPECT_EQ(v->GetUpgrade(9), nullptr);
}

TEST_F(VehiclePropertiesTest, ItemListsFollowTheHierarchyAndSkipInactiveObjects) {
    VehicleProperties* v = Fresh();
    auto* a = AddItem<PaintProperties>(v, 11);
    // Puts two paints one level deeper, to show that the search goes below the vehicle's direct
    // children.
    SceneObject* group = SceneObject::Create("Group", &v->transform());
    auto* b = AddItem<PaintProperties>(group, 12);
    auto* hidden = AddItem<PaintProperties>(group, 13);
    hidden->sceneObject().SetActive(false);
    auto* c = AddItem<PaintProperties>(v, 14);
    std::vector<int> ids;
    for (const auto& p : v->Paints()) ids.push_back(p->ID);
    // Paint 12 comes before 14, so a nested group is walked in full before the next sibling. Paint
    // 13 is missing because its own object is inactive, which does not affect 12 beside it.
    EXPECT_EQ(ids, (std::vector<int>{11, 12, 14}));
    (void)a, (void)b, (void)c;
}

TEST_F(VehiclePropertiesTest, FillingTheTankKeepsTheSuppressantShare) {
    VehicleProperties* v = Fresh();
    v->WaterCapacity = 2000.0f;
    v->SetWater(500.0f);
    v->SetSuppressant(0.8f);
    v->FillWaterTank();
    EXPECT_FLOAT_EQ(v->Water(), 2000.0f);
    // The amount of suppressant stays the same while its fraction thins out: 0.8 * 500 is 400, and
    // 400 in 2000 is 0.2.
    EXPECT_FLOAT_EQ(v->Suppressant(), 0.2f);
}
