#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AccessoryProperties.h"
#include "core/AccessoryType.h"
#include "core/EngineData.h"
#include "core/EngineProperties.h"
#include "core/GearboxData.h"
#include "core/PaintProperties.h"
#include "core/PumpProperties.h"
#include "core/TorqueCurveData.h"
#include "core/UpgradeProperties.h"
#include "core/WheelProperties.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonDict.h"
#include "platform/math/Color.h"

class Template;

// One vehicle of the catalogue: a child of the "_GameData_" object with its garage items as
// components below it. It carries the vehicle's authored values, finds and keeps the items,
// holds the player's state of the vehicle (fitted items, tanks, dirt, colour, where it was left,
// seat) and turns that state into the vehicle's save record and back (Data). Ownership, fire
// count and mileage are not in the record: the service's login answer and fire rewards set them.
class VehicleProperties : public Behaviour {
public:
    // --- Authored values -----------------------------------------------------------------------
    int ID = 0;  // 0 to the number of vehicles; reading a record replaces it
    std::string Name;
    int Price = 0;
    const Template* Prefab = nullptr;  // the truck's template; its truck component lists accessories
    float LPS = 10.0f;                 // base pump power, litres per second
    std::shared_ptr<EngineData> Engine;
    std::shared_ptr<GearboxData> Gearbox;
    float Tank = 0.0f;                 // base fuel tank, litres
    Ref<PaintProperties> CustomPaint;  // the paint whose material takes the custom colour
    float WaterCapacity = 1000.0f;     // base water capacity, litres

    // --- Player state ---------------------------------------------------------------------------
    bool Owned() const { return _owned; }
    void SetOwned(bool owned) { _owned = owned; }
    // Item ids of the fitted wheel, paint and pump; 0 is the standard item.
    int ActiveWheel() const { return _activewheel; }
    void SetActiveWheel(int id) { _activewheel = id; }
    int ActivePaint() const { return _activepaint; }
    void SetActivePaint(int id) { _activepaint = id; }
    int ActivePump() const { return _activepump; }
    void SetActivePump(int id) { _activepump = id; }
    float Fuel() const { return _fuellevel; }
    void SetFuel(float litres);               // NaN stores 0
    int Mileage() const { return _mileage; }  // metres
    void SetMileage(int metres) { _mileage = metres; }
    int Fires() const { return _fires; }
    void SetFires(int fires) { _fires = fires; }

    // The accessory item id fitted in each slot, indexed by AccessoryType; 0: the slot is empty.
    const std::array<int, 5>& Accessories() const { return _accessories; }
    int GetAccessory(AccessoryType slot) const;     // 0 for a slot outside 0 to 4
    void SetAccessory(AccessoryType slot, int id);  // a slot outside 0 to 4 is ignored

    // The driver's seat adjustment (up-down, forward-back, left-right), each 0 to 1.
    const std::array<float, 3>& SeatPos() const { return _seatpos; }
    void SetSeatPos(const std::array<float, 3>& seat) { _seatpos = seat; }
    // Where the vehicle was left: a cell key, optionally a blank and the side it came in by.
    const std::optional<std::string>& SpawnCell() const { return _spawncell; }
    void SetSpawnCell(std::optional<std::string> cell) { _spawncell = std::move(cell); }
    const std::optional<std::string>& WorldMap() const { return _map; }
    void SetWorldMap(std::optional<std::string> map) { _map = std::move(map); }

    // Climate code: bit 0 set when the vehicle was not outside, bit 1 set when it snowed.
    void SetClimate(bool snow, bool outside) { _climate = (snow ? 2 : 0) | (outside ? 0 : 1); }
    bool Snow() const { return (_climate & 2) != 0; }
    bool Outside() const { return (_climate & 1) == 0; }
    int ClimateCode() const { return _climate; }
    void SetClimateCode(int code) { _climate = code; }

    bool Ticket() const { return _ticket; }  // holds a ferry ticket
    void SetTicket(bool ticket) { _ticket = ticket; }
    float Dirt() const { return _dirt; }  // cleanliness, 0 dirtiest to 1 clean
    void SetDirt(float dirt) { _dirt = dirt; }
    float Water() const { return _water; }  // litres in the tank
    void SetWater(float litres) { _water = litres; }
    float Suppressant() const { return _suppressant; }
    void SetSuppressant(float amount) { _suppressant = amount; }
    bool InDepot() const { return _indepot; }
    void SetInDepot(bool inDepot) { _indepot = inDepot; }
    Color CustomColor() const { return _customColor; }
    void SetCustomColor(Color color) { _customColor = color; }
    // The truck's own saved position state, kept without looking inside; none: nothing saved.
    const JsonDict& State() const { return _state; }
    void SetState(JsonDict state) { _state = std::move(state); }
    // Index in the catalogue's vehicle list; the catalogue sets it when it is built.
    int DataIdx() const { return _dataIdx; }
    void SetDataIdx(int index) { _dataIdx = index; }
    int UnlockValue() const { return 0; }

    // --- Garage items ----------------------------------------------------------------------------
    // The item records on this object and its active descendants, depth first; each list is
    // gathered on its first read and again whenever it is empty.
    const std::vector<Ref<EngineProperties>>& Engines() const { return Gather(_engines); }
    const std::vector<Ref<WheelProperties>>& Wheels() const { return Gather(_wheels); }
    const std::vector<Ref<PaintProperties>>& Paints() const { return Gather(_paints); }
    const std::vector<Ref<PumpProperties>>& Pumps() const { return Gather(_pumps); }
    const std::vector<Ref<UpgradeProperties>>& Upgrades() const { return Gather(_upgrades); }
    // The accessories of the template's truck component (none without a template).
    std::vector<AccessoryProperties*> TemplateAccessories() const;

    // The first item of the list with that id, or none.
    UpgradeProperties* GetUpgrade(int id) const;
    PumpProperties* GetPump(int id) const;
    EngineProperties* GetEngine(int id) const;
    // The first wheel (paint) with that id. When there is none and the id is not 0, the fitted
    // wheel (paint) goes back to 0, whatever id was asked for, and the result is the item with
    // id 0 or none.
    WheelProperties* GetWheel(int id);
    WheelProperties* GetWheel() { return GetWheel(_activewheel); }
    PaintProperties* GetPaint(int id);
    PaintProperties* GetPaint() { return GetPaint(_activepaint); }

    // An upgrade counts when it is owned and not switched off.
    bool IsUpgradeEnabled(const UpgradeProperties& upgrade) const;
    void DisableUpgrade(const UpgradeProperties& upgrade);  // no duplicates
    void EnableUpgrade(const UpgradeProperties& upgrade);
    const std::vector<int>& DisabledUpgrades() const { return _disabledUpgrades; }

    // Suppressant scaled to the old water over the base capacity, then the tank filled to the
    // base capacity (not the upgraded one).
    void FillWaterTank();
    void CopyUnlocks() {}

    // --- Save record ----------------------------------------------------------------------------
    // {"id": ID} plus every value that differs from its constructed default (see the .cpp);
    // reading takes "id", "Wheel", "Paint", "Pump" always and the rest only when present.
    JsonDict Data() const;
    void SetData(const JsonDict& d);

    // --- Upgrade maths: computed on every call from ownership and switches ---------------------
    // The base curve with every enabled upgrade engine's torque added, sampled at the base
    // curve's engine speeds.
    std::vector<TorqueCurveData> GetTorqueCurve() const;
    // The base gear ratios, replaced by those of the last enabled upgrade gearbox with more than
    // 2 ratios: the gearbox's own list, not a copy (empty without a gearbox).
    const std::vector<float>& GetGears() const;
    // The base value, replaced by that of the last enabled upgrade that carries a gearbox.
    float GetFinalDrive() const;
    float GetShiftTime() const;
    // Base fuel use plus every enabled upgrade engine's.
    float GetFuelConsumption() const;
    // Tank plus every enabled upgrade's FuelTank.
    float GetTankCapacity() const;
    // WaterCapacity plus the Capacity of every pump whose id the owned-item set holds (id 0
    // only when the set holds 0), whichever pump is fitted.
    float GetWaterCapacity() const;
    // LPS plus the LPS of every owned pump (id 0 always owned).
    float GetPumpPower() const;

private:
    template <class T>
    const std::vector<Ref<T>>& Gather(std::vector<Ref<T>>& cache) const;
    std::vector<UpgradeProperties*> EnabledUpgrades() const;

    bool _owned = false;
    int _activewheel = 0;
    int _activepaint = 0;
    int _activepump = 0;
    float _fuellevel = 100.0f;
    int _mileage = 0;
    int _fires = 0;
    std::array<int, 5> _accessories{};
    std::vector<int> _disabledUpgrades;
    std::array<float, 3> _seatpos{0.5f, 0.5f, 0.5f};
    std::optional<std::string> _spawncell;
    std::optional<std::string> _map;
    int _climate = 0;
    bool _ticket = false;
    float _dirt = 1.0f;
    float _water = 1000.0f;  // the record leaves this value out
    float _suppressant = 0.0f;
    bool _indepot = true;
    Color _customColor = Color::white;
    JsonDict _state = JsonDict::Null();
    int _dataIdx = 0;
    // Mutable: gathering is a cache fill, also from the const upgrade maths.
    mutable std::vector<Ref<EngineProperties>> _engines;
    mutable std::vector<Ref<WheelProperties>> _wheels;
    mutable std::vector<Ref<PaintProperties>> _paints;
    mutable std::vector<Ref<PumpProperties>> _pumps;
    mutable std::vector<Ref<UpgradeProperties>> _upgrades;
};
