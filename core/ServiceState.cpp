/*
 * Holds the emulated service's books and turns them into a dictionary and back. Item and vehicle
 * lookups are linear searches that take the first match. The two lists differ on duplicates:
 * AddLocalVehicle looks for a record before it appends one, while item ids are appended unchecked.
 * Serialize and Deserialize share the same five keys, so a renamed key must change in both.
 */
#include "core/ServiceState.h"

#include <algorithm>
#include <limits>

#include "core/QVTools.h"

ServiceState::ServiceState() { _vehicles.emplace_back(0, 0, 0); }

// The sum arrives already formed in 64 bits, and clamping comes before the narrowing cast:
// 2147483000 + 1000 gives 2147484000 and is cut to 2147483647.
int ServiceState::Saturate(std::int64_t value) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lo, hi));
}

bool ServiceState::IsItem(int id) const { return std::find(_items.begin(), _items.end(), id) != _items.end(); }

// With ids 5, 7, 5, removing 5 leaves 7, 5, and IsItem(5) is still true.
bool ServiceState::RemoveItem(int id) {
    auto it = std::find(_items.begin(), _items.end(), id);
    if (it == _items.end()) return false;
    _items.erase(it);
    return true;
}

LocalVehicle* ServiceState::GetLocalVehicle(int id) {
    for (LocalVehicle& v : _vehicles)
        if (v.ID() == id) return &v;
    return nullptr;
}

const LocalVehicle* ServiceState::GetLocalVehicle(int id) const {
    return const_cast<ServiceState*>(this)->GetLocalVehicle(id);
}

void ServiceState::AddLocalVehicle(int id) {
    if (!GetLocalVehicle(id)) _vehicles.emplace_back(id, 0, 0);
}

void ServiceState::RemoveLocalVehicle(int id) {
    auto it = std::find_if(_vehicles.begin(), _vehicles.end(), [id](const LocalVehicle& v) { return v.ID() == id; });
    if (it != _vehicles.end()) _vehicles.erase(it);
}

JsonList ServiceState::SerializeVehicles() const {
    JsonList list;
    for (const LocalVehicle& v : _vehicles) list.Add(v.Serialize());
    return list;
}

JsonDict ServiceState::Serialize() const {
    JsonList items;
    for (int id : _items) items.Add(id);
    JsonDict d;
    d.Set("funds", _funds);
    d.Set("fuel", _fuel);
    d.Set("fires", _fires);
    d.Set("items", items);
    d.Set("vehicles", SerializeVehicles());
    return d;
}

void ServiceState::Deserialize(const JsonDict& d) {
    // Leaving here keeps a fresh state's 500 funds; an empty but non-null dictionary goes on and
    // sets them to 0.
    if (d.IsNull()) return;
    _funds = QVTools::GetDictInt("funds", d);
    _fuel = QVTools::GetDictInt("fuel", d);
    _fires = QVTools::GetDictInt("fires", d);
    if (const JsonValue* vehicles = d.Find("vehicles"); vehicles && vehicles->IsList()) {
        // Cleared first, so the constructor's record of vehicle 0 does not stay beside the loaded
        // ones.
        _vehicles.clear();
        for (const JsonValue& element : vehicles->AsList())
            if (element.IsList()) _vehicles.emplace_back(element.AsList());
    }
    if (const JsonValue* items = d.Find("items"); items && items->IsList()) {
        _items.clear();
        for (const JsonValue& element : items->AsList())
            if (element.IsInt() || element.IsLong()) _items.push_back(QVTools::GetInt(element));
    }
}
