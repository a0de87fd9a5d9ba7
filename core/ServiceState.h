#pragma once
#include <cstdint>
#include <vector>

#include "core/LocalVehicle.h"
#include "platform/json/JsonValue.h"

// What the emulated game service keeps for the player: funds, the total of fires, a fuel value
// that is only carried through the save, the owned item ids in the order acquired, and the
// owned-vehicle records. Saved as the save document's "LS".
//
// Every sum saturates at the 32-bit range: a long run of rewards or a forged top-up must not
// wrap funds or counts around to a negative value.
class ServiceState {
public:
    // A fresh service: 500 funds and the record of vehicle 0.
    ServiceState();

    int Funds() const { return _funds; }
    void SetFunds(int funds) { _funds = funds; }
    // Funds += delta, saturated.
    void AddFunds(std::int64_t delta) { _funds = Saturate(static_cast<std::int64_t>(_funds) + delta); }
    int Fires() const { return _fires; }
    void SetFires(int fires) { _fires = fires; }
    void AddFires(std::int64_t delta) { _fires = Saturate(static_cast<std::int64_t>(_fires) + delta); }
    int Fuel() const { return _fuel; }
    void SetFuel(int fuel) { _fuel = fuel; }

    std::vector<int>& Items() { return _items; }
    const std::vector<int>& Items() const { return _items; }
    std::vector<LocalVehicle>& Vehicles() { return _vehicles; }
    const std::vector<LocalVehicle>& Vehicles() const { return _vehicles; }

    bool IsItem(int id) const;
    void AddItem(int id) { _items.push_back(id); }
    // Removes the first occurrence; false when there is none.
    bool RemoveItem(int id);

    // The first record of that vehicle, or none. Valid until the record list changes.
    LocalVehicle* GetLocalVehicle(int id);
    const LocalVehicle* GetLocalVehicle(int id) const;
    // Appends {id, 0, 0} unless a record of that vehicle exists.
    void AddLocalVehicle(int id);
    // Removes the first record of that vehicle.
    void RemoveLocalVehicle(int id);
    // Every record as [id, fires, distance], in list order.
    JsonList SerializeVehicles() const;

    // {"funds", "fuel", "fires", "items", "vehicles"}.
    JsonDict Serialize() const;
    // Funds, fuel and fires are always assigned (0 when missing). "vehicles" and "items", when
    // they are lists, replace the records and the item ids; elements of the wrong kind are
    // skipped. Without "vehicles" the records held so far remain. A null dictionary changes
    // nothing.
    void Deserialize(const JsonDict& d);

    static int Saturate(std::int64_t value);

private:
    int _funds = 500;
    int _fires = 0;
    int _fuel = 0;
    std::vector<int> _items;
    std::vector<LocalVehicle> _vehicles;
};
