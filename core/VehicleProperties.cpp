/*
 * Works out what a vehicle can do by combining its base values with the garage items found under
 * its scene object, and converts its changeable part to and from a save record. Item lists are
 * gathered once and searched by ID. The drivetrain getters start anew on each call from the
 * upgrades that are owned and not switched off, so a switch shows at the next call. Data leaves
 * out values at their defaults, so SetData needs an object that still has those defaults.
 */
#include "core/VehicleProperties.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "core/VehicleAccessories.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"
#include "platform/math/Mathf.h"

namespace {

constexpr float kConstructedWater = 1000.0f;

// A whole number as the JSON reader gives it (or as game code writes it), within 32 bits.
bool WholeElement(const JsonValue& v, int& out) {
    if (!v.IsInt() && !v.IsLong()) return false;
    const auto n = v.AsLong();
    // Checked before the cast, which would otherwise wrap: 4294967301 would turn into id 5. On
    // failure `out` is left alone.
    if (n < INT_MIN || n > INT_MAX) return false;
    out = static_cast<int>(n);
    return true;
}

// The engine's colour equality: the squared distance of the four channels below 1e-10.
bool SameColour(Color a, Color b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // One step of an 8-bit channel, 1/255, squares to about 0.000015, far above the limit, so
    // neighbouring hex colours still count as different.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// One hexadecimal digit; any other character counts as 15.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 15;
}

// Entries whose object is gone read as null and are passed over; with a repeated ID the first in
// list order wins.
template <class T>
T* FirstWithId(const std::vector<Ref<T>>& list, int id) {
    for (const Ref<T>& item : list)
        if (T* t = item.get(); t && t->ID == id) return t;
    return nullptr;
}

}  // namespace

// NaN becomes an empty tank, since it would spread through later sums. Other values, negative or
// above the tank, are stored as given.
void VehicleProperties::SetFuel(float litres) { _fuellevel = std::isnan(litres) ? 0.0f : litres; }

// A slot outside 0 to 4 reads as 0, the same value as an unused slot.
int VehicleProperties::GetAccessory(AccessoryType slot) const {
    const int i = static_cast<int>(slot);
    return i >= 0 && i < 5 ? _accessories[static_cast<std::size_t>(i)] : 0;
}

void VehicleProperties::SetAccessory(AccessoryType slot, int id) {
    const int i = static_cast<int>(slot);
    if (i >= 0 && i < 5) _accessories[static_cast<std::size_t>(i)] = id;
}

// --- Garage items ------------------------------------------------------------------------------

template <class T>
const std::vector<Ref<T>>& VehicleProperties::Gather(std::vector<Ref<T>>& cache) const {
    // The result is kept once it is non-empty: an item added later is not seen, while a vehicle
    // without items is searched again on each call.
    if (cache.empty())
        for (T* item : sceneObject().GetComponentsInChildren<T>(false)) cache.emplace_back(item);
    return cache;
}

std::vector<AccessoryProperties*> VehicleProperties::TemplateAccessories() const {
    std::vector<AccessoryProperties*> out;
    if (!Prefab || !Prefab->Valid()) return out;
    // The prototype is never active, so its truck component is searched with inactive objects.
    SceneObject& prototype = Prefab->Prototype();
    VehicleAccessories* truck = prototype.GetComponent<VehicleAccessories>();
    if (!truck) truck = prototype.GetComponentInChildren<VehicleAccessories>(true);
    if (!truck) return out;
    for (const Ref<AccessoryProperties>& item : truck->Accessories())
        if (AccessoryProperties* a = item.get()) out.push_back(a);
    return out;
}

UpgradeProperties* VehicleProperties::GetUpgrade(int id) const { return FirstWithId(Upgrades(), id); }
PumpProperties* VehicleProperties::GetPump(int id) const { return FirstWithId(Pumps(), id); }
EngineProperties* VehicleProperties::GetEngine(int id) const { return FirstWithId(Engines(), id); }

// An unknown wheel id falls back to wheel 0 and also resets the active choice, so Data then writes
// no "Wheel". For id 0 there is nothing to fall back to, and the choice is left alone.
WheelProperties* VehicleProperties::GetWheel(int id) {
    if (WheelProperties* w = FirstWithId(Wheels(), id)) return w;
    if (id == 0) return nullptr;
    _activewheel = 0;
    return FirstWithId(Wheels(), 0);
}

// Same fallback as GetWheel: asking for paint 7 where only 0 and 3 exist gives paint 0 and sets
// the active paint to 0.
PaintProperties* VehicleProperties::GetPaint(int id) {
    if (PaintProperties* p = FirstWithId(Paints(), id)) return p;
    if (id == 0) return nullptr;
    _activepaint = 0;
    return FirstWithId(Paints(), 0);
}

// The list names what is switched off, so a newly owned upgrade works without any entry.
bool VehicleProperties::IsUpgradeEnabled(const UpgradeProperties& upgrade) const {
    return upgrade.Owned() &&
           std::find(_disabledUpgrades.begin(), _disabledUpgrades.end(), upgrade.ID) == _disabledUpgrades.end();
}

void VehicleProperties::DisableUpgrade(const UpgradeProperties& upgrade) {
    // Added only when absent, because EnableUpgrade erases a single entry.
    if (std::find(_disabledUpgrades.begin(), _disabledUpgrades.end(), upgrade.ID) == _disabledUpgrades.end())
        _disabledUpgrades.push_back(upgrade.ID);
}

void VehicleProperties::EnableUpgrade(const UpgradeProperties& upgrade) {
    auto it = std::find(_disabledUpgrades.begin(), _disabledUpgrades.end(), upgrade.ID);
    if (it != _disabledUpgrades.end()) _disabledUpgrades.erase(it);
}

// The suppressant is a share of the water, so topping up thins it: a share of 0.4 with 500 of 1000
// in the tank becomes 0.2. It has to be worked out before _water is overwritten.
void VehicleProperties::FillWaterTank() {
    // Without a base capacity there is no share to keep.
    _suppressant = WaterCapacity > 0.0f ? _suppressant * _water / WaterCapacity : 0.0f;
    _water = WaterCapacity;
}

// --- Save record -------------------------------------------------------------------------------

JsonDict VehicleProperties::Data() const {
    // Wheel, paint and pump can be left out at 0 because SetData reads a missing one as 0; the
    // other fields keep their present value when their key is missing.
    JsonDict d;
    d.Set("id", ID);
    if (_activewheel > 0) d.Set("Wheel", _activewheel);
    if (_activepaint > 0) d.Set("Paint", _activepaint);
    if (_activepump > 0) d.Set("Pump", _activepump);
    if (_fuellevel != 100.0f) d.Set("Fuel", _fuellevel);
    if (_spawncell && !_spawncell->empty()) d.Set("Spawn", *_spawncell);
    if (_map && !_map->empty()) d.Set("Map", *_map);
    if (_ticket) d.Set("ticket", 1);
    if (_climate > 0) d.Set("Climate", _climate);
    // Two decimals are kept: 0.256 becomes 25.6, then 26, and is saved as 0.26.
    if (_dirt < 1.0f)
        d.Set("Dirt", static_cast<float>(Mathf::RoundHalfEven(static_cast<double>(_dirt) * 100.0) / 100.0));
    if (!SameColour(_customColor, Color::white)) d.Set("CustomColor", Color::ToHex(_customColor));
    if (!_indepot) d.Set("InDepot", false);
    // Above 0 and not the constructed 1000: an emptied tank comes back full in a new run.
    if (_water > 0.0f && _water != kConstructedWater) d.Set("Water", _water);
    if (_suppressant > 0.0f) d.Set("Suppressant", _suppressant);
    if (!_state.IsNull()) d.Set("State", _state);
    // Once one slot is used all are written, zeros too, because the place in the list is the slot:
    // 0, 7, 0, 0, 0 puts item 7 in slot 1.
    if (std::any_of(_accessories.begin(), _accessories.end(), [](int id) { return id != 0; })) {
        JsonList slots;
        for (int id : _accessories) slots.Add(id);
        d.Set("Accessories", slots);
    }
    if (!_disabledUpgrades.empty()) {
        JsonList off;
        for (int id : _disabledUpgrades) off.Add(id);
        d.Set("DUpgrades", off);
    }
    if (std::any_of(_seatpos.begin(), _seatpos.end(), [](float v) { return v != 0.5f; })) {
        JsonList seat;
        for (float v : _seatpos) seat.Add(v);
        d.Set("Seat", seat);
    }
    return d;
}

void VehicleProperties::SetData(const JsonDict& d) {
    ID = QVTools::GetDictInt("id", d);
    _activewheel = QVTools::GetDictInt("Wheel", d);
    _activepaint = QVTools::GetDictInt("Paint", d);
    _activepump = QVTools::GetDictInt("Pump", d);
    // Built after ID is read, so that the warnings name the loaded vehicle.
    const std::string who = "VehicleProperties: vehicle " + std::to_string(ID) + ": ";

    if (d.Has("Fuel")) SetFuel(QVTools::GetDictFloat("Fuel", d));
    if (d.Has("Climate")) _climate = QVTools::GetDictInt("Climate", d);
    // A state of another kind becomes the null dictionary, which Data then leaves out.
    if (const JsonValue* state = d.Find("State")) _state = state->IsDict() ? state->AsDict() : JsonDict::Null();
    if (d.Has("Spawn")) _spawncell = QVTools::GetDictString("Spawn", d);
    if (d.Has("Map")) _map = QVTools::GetDictString("Map", d);
    if (d.Has("ticket")) _ticket = QVTools::GetDictInt("ticket", d) == 1;
    if (d.Has("Dirt")) _dirt = QVTools::GetDictFloat("Dirt", d);
    if (d.Has("InDepot")) _indepot = QVTools::GetDictBool("InDepot", d);
    if (d.Has("Water")) _water = QVTools::GetDictFloat("Water", d);
    if (d.Has("Suppressant")) _suppressant = QVTools::GetDictFloat("Suppressant", d);

    if (d.Has("CustomColor")) {
        const std::optional<std::string> hex = QVTools::GetDictString("CustomColor", d);
        if (hex && hex->size() >= 6) {
            const auto channel = [&](std::size_t at) {
                // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
                // 0.502. Characters past the sixth are ignored.
                return static_cast<float>(HexValue((*hex)[at]) * 16 + HexValue((*hex)[at + 1])) / 255.0f;
            };
            _customColor = Color(channel(0), channel(2), channel(4), 1.0f);
        } else {
            Log::Warning(who + "\"CustomColor\" is not a 6-digit colour; the colour is kept");
        }
    }

    if (const JsonValue* v = d.Find("Accessories")) {
        const JsonList slots = v->AsList();
        if (!v->IsList()) Log::Warning(who + "\"Accessories\" is not a list; the slots are kept");
        // A shorter list leaves the remaining slots as they were, and elements past the fifth are
        // ignored.
        for (std::size_t i = 0; i < 5 && i < slots.size(); ++i) {
            int id = 0;
            if (WholeElement(slots[i], id))
                _accessories[i] = id;
            else
                Log::Warning(who + "accessory slot " + std::to_string(i) + " is not a whole number; the slot is kept");
        }
    }

    if (const JsonValue* v = d.Find("DUpgrades")) {
        // Once the key is present the old ids go, even if its value turns out not to be a list.
        _disabledUpgrades.clear();
        if (!v->IsList()) Log::Warning(who + "\"DUpgrades\" is not a list");
        const JsonList upgrades = v->AsList();
        for (std::size_t i = 0; i < upgrades.size(); ++i) {
            int id = 0;
            // Named by its place: the save's text stays out of the log.
            if (WholeElement(upgrades[i], id))
                _disabledUpgrades.push_back(id);
            else
                Log::Warning(who + "switched-off upgrade " + std::to_string(i) + " is not a whole number; skipped");
        }
    }

    if (const JsonValue* v = d.Find("Seat"); v && v->IsList()) {
        const JsonList seat = v->AsList();
        // A list of fewer than three changes nothing, so the position is never half loaded;
        // further elements are ignored.
        if (seat.size() >= 3)
            for (std::size_t i = 0; i < 3; ++i) _seatpos[i] = QVTools::ToFloat(seat[i]);
    }
}

// --- Upgrade maths -----------------------------------------------------------------------------

std::vector<UpgradeProperties*> VehicleProperties::EnabledUpgrades() const {
    std::vector<UpgradeProperties*> out;
    for (const Ref<UpgradeProperties>& item : Upgrades())
        if (UpgradeProperties* u = item.get(); u && IsUpgradeEnabled(*u)) out.push_back(u);
    return out;
}

std::vector<TorqueCurveData> VehicleProperties::GetTorqueCurve() const {
    std::vector<TorqueCurveData> curve;
    // A copy, so the additions do not build up in the base engine's data. Its points fix the rpm
    // values, and each upgrade is asked for its torque there: 900 at 2000 rpm plus 150 gives 1050.
    // Without a base engine the curve stays empty.
    if (Engine) curve = Engine->TorqueCurve;
    for (const UpgradeProperties* u : EnabledUpgrades())
        if (u->Engine)
            for (TorqueCurveData& p : curve) p.torque += u->Engine->GetTorqueAtRpm(p.rpm);
    return curve;
}

// The last enabled upgrade in list order with more than two gear entries wins outright; nothing is
// added up. The result refers to that gearbox's own list or to the static empty one, so it must
// not outlive the gearbox.
const std::vector<float>& VehicleProperties::GetGears() const {
    static const std::vector<float> none;
    const std::vector<float>* gears = Gearbox ? &Gearbox->Gears : &none;
    for (const UpgradeProperties* u : EnabledUpgrades())
        if (u->Gearbox && u->Gearbox->Gears.size() > 2) gears = &u->Gearbox->Gears;
    return *gears;
}

// Unlike GetGears this asks for no minimum of gears: an upgrade gearbox with two entries still
// sets the final drive.
float VehicleProperties::GetFinalDrive() const {
    float value = Gearbox ? Gearbox->FinalDrive : 0.0f;
    for (const UpgradeProperties* u : EnabledUpgrades())
        if (u->Gearbox) value = u->Gearbox->FinalDrive;
    return value;
}

// Chosen as in GetFinalDrive: a base of 0.5 with enabled gearboxes of 0.4 and then 0.3 gives 0.3.
float VehicleProperties::GetShiftTime() const {
    float value = Gearbox ? Gearbox->ShiftTime : 0.0f;
    for (const UpgradeProperties* u : EnabledUpgrades())
        if (u->Gearbox) value = u->Gearbox->ShiftTime;
    return value;
}

// Consumption adds up instead of being replaced, and an upgrade's engine counts even without a
// base engine.
float VehicleProperties::GetFuelConsumption() const {
    float value = Engine ? Engine->FuelConsumption : 0.0f;
    for (const UpgradeProperties* u : EnabledUpgrades())
        if (u->Engine) value += u->Engine->FuelConsumption;
    return value;
}

// A tank of 300 with enabled upgrades of 50 and 0 gives 350.
float VehicleProperties::GetTankCapacity() const {
    float value = Tank;
    for (const UpgradeProperties* u : EnabledUpgrades()) value += u->FuelTank;
    return value;
}

// Each pump the player has adds to the base, not just the active one: 1000 with pumps of 500 and
// 250 gives 1750.
float VehicleProperties::GetWaterCapacity() const {
    float value = WaterCapacity;
    const LocalPlayer& player = LocalPlayer::Instance();
    for (const Ref<PumpProperties>& item : Pumps())
        if (const PumpProperties* p = item.get(); p && player.IsItem(p->ID)) value += static_cast<float>(p->Capacity);
    return value;
}

// Owned pumps add their rate to the vehicle's own, whichever pump is active.
float VehicleProperties::GetPumpPower() const {
    float value = LPS;
    for (const Ref<PumpProperties>& item : Pumps())
        if (const PumpProperties* p = item.get(); p && p->Owned()) value += p->LPS;
    return value;
}
