#include "core/GameDataProperties.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/LocalPlayer.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"

namespace {

Ref<GameDataProperties>& InstanceSlot() {
    static Ref<GameDataProperties> instance;
    return instance;
}

std::filesystem::path& ContentFolderSlot() {
    static std::filesystem::path folder;
    return folder;
}

// The fire-site table's resource: the file name cut before its last ".".
constexpr std::string_view kFireTableFile = "ZORData.json";
std::string_view FireTableResource() { return kFireTableFile.substr(0, kFireTableFile.rfind('.')); }

bool SiteNumber(std::string_view key, int& out) {
    if (key.empty()) return false;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), out);
    return ec == std::errc() && end == key.data() + key.size();
}

template <class T>
void CountAffordable(const std::vector<Ref<T>>& items, int funds, int fires, int& count) {
    for (const Ref<T>& item : items)
        if (const T* t = item.get(); t && t->UnlockValue() <= fires && t->Price <= funds) ++count;
}

template <class T>
ItemProperties* FindItem(const std::vector<Ref<T>>& items, int id) {
    for (const Ref<T>& item : items)
        if (T* t = item.get(); t && t->ID == id) return t;
    return nullptr;
}

}  // namespace

GameDataProperties* GameDataProperties::Instance() { return InstanceSlot().get(); }

void GameDataProperties::Awake() {
    InstanceSlot() = Ref<GameDataProperties>(this);
    sceneObject().KeepAcrossScenes();
    Initialize();
}

void GameDataProperties::OnDestroy() {
    if (InstanceSlot().get() == this) InstanceSlot().Reset();
}

void GameDataProperties::Initialize() {
    _vehicles.clear();
    for (VehicleProperties* v : sceneObject().GetComponentsInChildren<VehicleProperties>(false))
        _vehicles.emplace_back(v);

    const int count = static_cast<int>(_vehicles.size());
    _vehicleidmap.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int i = 0; i < count; ++i) {
        VehicleProperties& v = *_vehicles[static_cast<std::size_t>(i)];
        v.SetDataIdx(i);
        // An id outside the map has no entry to take; the authored catalogue must not have one.
        if (v.ID < 0 || v.ID > count) {
            Log::Error("GameDataProperties: vehicle '" + v.Name + "' has id " + std::to_string(v.ID) +
                       ", outside 0 to " + std::to_string(count) + "; it cannot be found by id");
            continue;
        }
        _vehicleidmap[static_cast<std::size_t>(v.ID)] = i;
    }

    _depotmods.clear();
    for (DepotProperties* d : sceneObject().GetComponentsInChildren<DepotProperties>(false)) _depotmods.emplace_back(d);

    LoadFireSites();
}

void GameDataProperties::LoadFireSites() {
    const std::string_view name = FireTableResource();
    std::optional<std::string> text = LoadTextResource(name);
    if (!text) {
        Log::Error("GameDataProperties: the fire-site table " + std::string(name) + " cannot be read (" +
                   TextResourcePath(name).string() + "); there are no fire sites");
        _fodmap.clear();
        _cat1fod.clear();
        _cat2fod.clear();
        _cat3fod.clear();
        return;
    }
    LoadFireTable(*text);
}

bool GameDataProperties::LoadFireTable(std::string_view text) {
    // Records already handed out stay the live ones: the pools and the fire fight hold them.
    std::map<int, std::shared_ptr<FireObjectData>> previous = std::move(_fodmap);
    _fodmap.clear();
    _cat1fod.clear();
    _cat2fod.clear();
    _cat3fod.clear();

    std::string error;
    std::optional<JsonDict> table = JsonReader::ParseDict(text, &error);
    if (!table) {
        Log::Error("GameDataProperties: the fire-site table is not a JSON object (" + error +
                   "); there are no fire sites");
        return false;
    }
    for (const JsonDictEntry& entry : *table) {
        const std::string& key = entry.Key();
        if (key.starts_with('_')) continue;  // a note for authors
        int nr = 0;
        if (!SiteNumber(key, nr)) {
            Log::Warning("GameDataProperties: fire site key '" + key + "' is not a whole number; skipped");
            continue;
        }
        if (!entry.Value().IsList()) {
            Log::Warning("GameDataProperties: fire site " + key + " is not a list; skipped");
            continue;
        }
        const JsonList row = entry.Value().AsList();
        std::string why;
        if (!FireObjectData::IsValidRow(row, &why)) {
            Log::Warning("GameDataProperties: fire site " + key + ": " + why + "; skipped");
            continue;
        }
        if (_fodmap.count(nr)) {
            Log::Warning("GameDataProperties: fire site " + key + " repeats number " + std::to_string(nr) +
                         "; skipped");
            continue;
        }
        std::shared_ptr<FireObjectData> record;
        if (auto it = previous.find(nr); it != previous.end()) {
            record = it->second;
            record->ApplyRow(nr, row);
        } else {
            record = std::make_shared<FireObjectData>(nr, row);
        }
        _fodmap[nr] = record;
        if (record->Category == static_cast<int>(FireCategory::eSimple))
            _cat1fod.push_back(record);
        else if (record->Category == static_cast<int>(FireCategory::eNormal))
            _cat2fod.push_back(record);
        else if (record->Category == static_cast<int>(FireCategory::eDifficult))
            _cat3fod.push_back(record);
    }
    return true;
}

const std::vector<Ref<VehicleProperties>>& GameDataProperties::Vehicles() {
    if (_vehicles.empty()) Initialize();
    return _vehicles;
}

VehicleProperties* GameDataProperties::GetVehicle(int id) const {
    // Ids come from saves and answers too, so one beyond the map gives none instead of a read
    // past its end.
    if (id < 0 || static_cast<std::size_t>(id) >= _vehicleidmap.size()) return nullptr;
    const auto index = static_cast<std::size_t>(_vehicleidmap[static_cast<std::size_t>(id)]);
    return index < _vehicles.size() ? _vehicles[index].get() : nullptr;
}

const std::vector<Ref<DepotProperties>>& GameDataProperties::DepotMods() {
    if (_depotmods.empty()) Initialize();
    return _depotmods;
}

DepotProperties* GameDataProperties::GetDepotMod(int id) {
    for (const Ref<DepotProperties>& d : DepotMods())
        if (DepotProperties* p = d.get(); p && p->ID == id) return p;
    return nullptr;
}

const std::vector<std::shared_ptr<FireObjectData>>& GameDataProperties::FireSites(FireCategory cat) const {
    if (cat == FireCategory::eDifficult) return _cat3fod;
    if (cat == FireCategory::eNormal) return _cat2fod;
    return _cat1fod;
}

std::shared_ptr<FireObjectData> GameDataProperties::GetFireObjectData(FireCategory cat) const {
    const auto& list = FireSites(cat);
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

std::shared_ptr<FireObjectData> GameDataProperties::GetFireObjectDataNum(int num) const {
    auto it = _fodmap.find(num);
    return it == _fodmap.end() ? nullptr : it->second;
}

JsonDict GameDataProperties::Data() {
    JsonDict d;
    JsonList records;
    for (const Ref<VehicleProperties>& item : Vehicles())
        if (const VehicleProperties* v = item.get()) {
            JsonDict record = v->Data();
            if (record.size() > 1) records.Add(record);
        }
    d.Set("Vehicles", records);
    if (!_foddata.IsNull() && !_foddata.empty()) d.Set("FOD", _foddata);
    return d;
}

void GameDataProperties::SetData(const JsonDict& v) {
    if (_vehicles.empty()) Initialize();
    for (const JsonValue& element : v.Get("Vehicles").AsList()) {
        if (!element.IsDict()) {
            Log::Warning("GameDataProperties: a saved vehicle record is not a dictionary; skipped");
            continue;
        }
        const JsonDict record = element.AsDict();
        const int id = QVTools::GetDictInt("id", record);
        // The id map sends an id that no vehicle has to vehicle 0; such a record is not its.
        VehicleProperties* vehicle = GetVehicle(id);
        if (!vehicle || vehicle->ID != id) {
            Log::Warning("GameDataProperties: saved vehicle " + std::to_string(id) +
                         " is not in the catalogue; its record is skipped");
            continue;
        }
        vehicle->SetData(record);
    }
    if (const JsonValue* fod = v.Find("FOD")) _foddata = fod->IsDict() ? fod->AsDict() : JsonDict::Null();
}

bool GameDataProperties::UpdateActiveItems() {
    const LocalPlayer& player = LocalPlayer::Instance();
    bool changed = false;
    for (const Ref<VehicleProperties>& item : Vehicles()) {
        VehicleProperties* v = item.get();
        if (!v) continue;
        if (!player.IsItem(v->ActivePaint())) {
            v->SetActivePaint(0);
            changed = true;
        }
        if (!player.IsItem(v->ActiveWheel())) {
            v->SetActiveWheel(0);
            changed = true;
        }
        if (!player.IsItem(v->ActivePump())) {
            v->SetActivePump(0);
            changed = true;
        }
        for (int slot = 0; slot < 5; ++slot) {
            const auto type = static_cast<AccessoryType>(slot);
            if (!player.IsItem(v->GetAccessory(type))) {
                v->SetAccessory(type, 0);
                changed = true;
            }
        }
    }
    return changed;
}

ItemProperties* GameDataProperties::GetItem(int id) {
    if (ItemProperties* depot = FindItem(DepotMods(), id)) return depot;
    for (const Ref<VehicleProperties>& item : Vehicles()) {
        const VehicleProperties* v = item.get();
        if (!v) continue;
        if (ItemProperties* p = FindItem(v->Paints(), id)) return p;
        if (ItemProperties* w = FindItem(v->Wheels(), id)) return w;
        if (ItemProperties* u = FindItem(v->Upgrades(), id)) return u;
        if (ItemProperties* p = FindItem(v->Pumps(), id)) return p;
        for (AccessoryProperties* a : v->TemplateAccessories())
            if (a->ID == id) return a;
    }
    return nullptr;
}

int GameDataProperties::GetItemPrice(int id) {
    const ItemProperties* item = GetItem(id);
    return item ? item->Price : 0;
}

int GameDataProperties::AvailableItemCount(int funds, int fires) {
    int count = 0;
    for (const Ref<VehicleProperties>& item : Vehicles()) {
        const VehicleProperties* v = item.get();
        if (!v) continue;
        if (v->UnlockValue() <= fires && v->Price <= funds) ++count;
        if (!v->Owned()) continue;
        CountAffordable(v->Paints(), funds, v->Fires(), count);
        CountAffordable(v->Wheels(), funds, v->Fires(), count);
        CountAffordable(v->Upgrades(), funds, v->Fires(), count);
        CountAffordable(v->Pumps(), funds, v->Fires(), count);
        for (const AccessoryProperties* a : v->TemplateAccessories())
            if (a->UnlockValue() <= v->Fires() && a->Price <= funds) ++count;
    }
    return count;
}

// --- Text resources ----------------------------------------------------------------------------

void GameDataProperties::SetContentFolder(std::filesystem::path folder) { ContentFolderSlot() = std::move(folder); }

std::filesystem::path GameDataProperties::ContentFolder() {
    if (!ContentFolderSlot().empty()) return ContentFolderSlot();
    const char* env = std::getenv("HYDRANT_CONTENT");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path();
}

std::filesystem::path GameDataProperties::TextResourcePath(std::string_view name) {
    const std::filesystem::path folder = ContentFolder();
    if (folder.empty()) return {};
    return folder / "gamedata" / (std::string(name) + ".json");
}

std::optional<std::string> GameDataProperties::LoadTextResource(std::string_view name) {
    const std::filesystem::path path = TextResourcePath(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}
