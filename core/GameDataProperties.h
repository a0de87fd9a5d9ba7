#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DepotProperties.h"
#include "core/FireCategory.h"
#include "core/FireObjectData.h"
#include "core/ItemProperties.h"
#include "core/VehicleProperties.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/json/JsonDict.h"

// The catalogue of everything the player can own or meet: the vehicles with their garage items,
// the depot modifications and the fire sites of the city. It sits on the persistent object
// "_GameData_" (made by the menu from the "_GameData_" template, beside the request gateway)
// and survives scene loads. Vehicles are the active VehicleProperties of its subtree in depth-
// first order (the catalogue order), depot modifications its active DepotProperties; the fire
// sites come from the text resource "ZORData".
//
// Vehicle ids run from 0 to the number of vehicles and are looked up through an id map; every
// other purchasable thing shares one item-id space, searched in a fixed order (GetItem).
class GameDataProperties : public Behaviour {
public:
    // The catalogue of the live "_GameData_" object: the last one woken, none once destroyed.
    static GameDataProperties* Instance();

    // Keeps the object across scene loads, then builds the catalogue.
    void Awake() override;
    void OnDestroy() override;

    // (Re)builds the whole catalogue: vehicles, id map, depot modifications, fire sites.
    void Initialize();

    // Builds first when the list is empty.
    const std::vector<Ref<VehicleProperties>>& Vehicles();
    // None for a negative id and for an id beyond the id map; an id inside the map that no
    // vehicle has gives the vehicle at index 0. Does not build on demand.
    VehicleProperties* GetVehicle(int id) const;
    const std::vector<Ref<DepotProperties>>& DepotMods();
    // The first depot modification with that id, or none.
    DepotProperties* GetDepotMod(int id);

    // A uniformly random site of the category (4 difficult, 2 normal, anything else simple),
    // drawn with the engine's random numbers; none when that list is empty.
    std::shared_ptr<FireObjectData> GetFireObjectData(FireCategory cat) const;
    std::shared_ptr<FireObjectData> GetFireObjectDataNum(int num) const;
    // The three category lists in table order, and every site by number.
    const std::vector<std::shared_ptr<FireObjectData>>& FireSites(FireCategory cat) const;
    const std::map<int, std::shared_ptr<FireObjectData>>& FireSitesByNumber() const { return _fodmap; }

    // Reads a fire-site table (JSON text) into the sites and the category lists. A record whose
    // number was known before is updated in place, so holders of a record keep the live one.
    // Text that is not a JSON object logs an error and leaves no sites (false). Keys beginning
    // with "_" are author notes and are skipped; other keys that are not whole numbers, rows
    // that are not lists or that FireObjectData::IsValidRow refuses, and repeated numbers are
    // skipped with a log line each.
    bool LoadFireTable(std::string_view text);

    // The fire pools the in-game controller hands over between drives; kept, never read here.
    const JsonDict& FodData() const { return _foddata; }
    void SetFodData(JsonDict fod) { _foddata = std::move(fod); }

    // The save game's "GameData" sub-document: {"Vehicles": [records with more than their
    // "id"], "FOD": the fire pools when they hold anything}. Writing places each record on the
    // vehicle with its id (a record of an id that no vehicle has is skipped with a log line) and
    // takes "FOD" when present (none unless it is a dictionary).
    JsonDict Data();
    void SetData(const JsonDict& v);

    // Fitted paints, wheels, pumps and accessory slots that the owned-item set lacks go back to
    // 0, for every vehicle; true when any slot was reset (also one that already held 0).
    bool UpdateActiveItems();

    // The first item with that id: depot modifications, then per vehicle in catalogue order its
    // paints, wheels, upgrades, pumps and template accessories. None when nothing carries it.
    ItemProperties* GetItem(int id);
    // Its price; 0 when nothing carries the id.
    int GetItemPrice(int id);
    // Vehicles whose price and unlock value fit, owned or not, plus the items of owned vehicles
    // that fit (depot modifications are not counted, ownership is not tested).
    int AvailableItemCount(int funds, int fires);

    // --- Text resources ------------------------------------------------------------------------
    // The catalogue's text resources are the files <content>/gamedata/<name>.json. The content
    // folder is the one set here, else $HYDRANT_CONTENT (tests), else none.
    static void SetContentFolder(std::filesystem::path folder);
    static std::filesystem::path ContentFolder();
    static std::filesystem::path TextResourcePath(std::string_view name);
    // None (unlogged) when there is no content folder or the file cannot be read.
    static std::optional<std::string> LoadTextResource(std::string_view name);

private:
    void LoadFireSites();

    std::vector<Ref<VehicleProperties>> _vehicles;
    std::vector<int> _vehicleidmap;
    std::vector<Ref<DepotProperties>> _depotmods;
    JsonDict _foddata = JsonDict::Null();
    std::map<int, std::shared_ptr<FireObjectData>> _fodmap;
    std::vector<std::shared_ptr<FireObjectData>> _cat1fod, _cat2fod, _cat3fod;
};
