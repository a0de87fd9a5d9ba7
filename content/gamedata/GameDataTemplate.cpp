/*
 * Turns the JSON data file into scene objects: the catalogue of vehicles, their parts and the
 * depot items, and the trucks themselves. Register is the entry point; it reads the file to learn
 * the truck names and registers one callback per truck plus one for the catalogue. The callbacks
 * read the file again when they run. The catalogue goes through Build, which fills the engine and
 * gearbox tables before the vehicles that look them up, and a truck record goes to TruckBuilder.
 * Bad data is logged and clears a flag, but building carries on, so one run reports as many
 * problems as it can.
 */
#include "content/gamedata/GameDataTemplate.h"

#include <map>
#include <memory>
#include <string>

#include "core/APIManager.h"
#include "core/DepotProperties.h"
#include "core/EngineData.h"
#include "core/EngineProperties.h"
#include "core/GameDataProperties.h"
#include "core/GearboxData.h"
#include "core/Globals.h"
#include "core/PaintProperties.h"
#include "core/PumpProperties.h"
#include "core/QVTools.h"
#include "core/UpgradeProperties.h"
#include "core/VehicleProperties.h"
#include "core/WheelProperties.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonValue.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "content/gamedata/TruckBuilder.h"

namespace {

// Collects what went wrong while one tree is built; every problem is one error line.
class Builder {
public:
    // Starts true and is only ever cleared, by Fail. It says nothing about how much was built: the
    // tree is finished even after an error.
    bool ok = true;

    void Fail(const std::string& what) {
        ok = false;
        Log::Error("GameDataTemplate: " + what);
    }

    // A missing key and an empty text look the same to the callers, which treat both as not given.
    static std::string Text(const JsonDict& d, std::string_view key) {
        return QVTools::GetDictString(key, d).value_or(std::string());
    }

    // Makes a new material on every call, so no two items share one. A missing colour silently
    // means white; a text that cannot be read as a colour is an error.
    std::shared_ptr<Material> ColourMaterial(const JsonDict& d, std::string_view key, const std::string& who) {
        auto mat = Material::Create("Standard");
        mat->name = who;
        const std::string hex = Text(d, key);
        Color c = Color::white;
        if (!hex.empty() && !Color::FromHex(hex, c)) Fail(who + ": colour " + Log::Quote(hex) + " is not RRGGBB");
        mat->SetColor(c);
        return mat;
    }

    // Must run before Vehicle, since EngineOf and GearboxOf search the maps filled here.
    void ReadEngines(const JsonDict& data) {
        for (const JsonDictEntry& e : data.Get("engines").AsDict()) {
            const JsonDict d = e.Value().AsDict();
            auto engine = std::make_shared<EngineData>();
            engine->Name = Text(d, "name");
            engine->FuelConsumption = QVTools::GetDictFloat("fuelConsumption", d);
            // Starting below zero lets the first point lie at 0 rpm.
            int last = -1;
            for (const JsonValue& point : d.Get("torqueCurve").AsList()) {
                const JsonList p = point.AsList();
                // A malformed point is dropped and leaves last alone, so the next point is
                // compared with the last good one.
                if (p.size() != 2 || !p[0].IsNumber() || !p[1].IsNumber()) {
                    Fail("engine " + Log::Quote(e.Key()) + ": torque point " + point.ToString() + " is not [rpm, torque]");
                    continue;
                }
                TorqueCurveData t{QVTools::GetInt(p[0]), QVTools::GetInt(p[1])};
                // A point out of order is reported but still stored, and becomes the new mark.
                // With 2000, 1500, 1800 only 1500 is reported, because 1800 is compared with 1500.
                if (t.rpm <= last)
                    Fail("engine " + Log::Quote(e.Key()) + ": torque curve does not rise in rpm at " + point.ToString());
                last = t.rpm;
                engine->TorqueCurve.push_back(t);
            }
            // The engine is stored even without a curve, so vehicles naming it do not also report
            // an unknown engine.
            if (engine->TorqueCurve.empty()) Fail("engine " + Log::Quote(e.Key()) + " has no torque curve");
            engines[e.Key()] = engine;
        }
        for (const JsonDictEntry& e : data.Get("gearboxes").AsDict()) {
            const JsonDict d = e.Value().AsDict();
            auto gearbox = std::make_shared<GearboxData>();
            gearbox->Name = Text(d, "name");
            for (const JsonValue& g : d.Get("gears").AsList()) gearbox->Gears.push_back(QVTools::ToFloat(g));
            gearbox->FinalDrive = QVTools::GetDictFloat("finalDrive", d);
            // Read only when present, so that GearboxData's own default survives otherwise.
            if (d.Has("shiftTime")) gearbox->ShiftTime = QVTools::GetDictFloat("shiftTime", d);
            gearboxes[e.Key()] = gearbox;
        }
    }

    std::shared_ptr<EngineData> EngineOf(const JsonDict& d, const std::string& who) {
        // Null has two causes: no "engine" key, which is not an error here, and an unknown name,
        // which is. An upgrade may leave the key out, while Vehicle itself insists on an engine.
        // Everything that names the same engine shares one EngineData object.
        if (!d.Has("engine")) return nullptr;
        auto it = engines.find(Text(d, "engine"));
        if (it == engines.end()) Fail(who + ": unknown engine " + Log::Quote(Text(d, "engine")));
        return it == engines.end() ? nullptr : it->second;
    }
    std::shared_ptr<GearboxData> GearboxOf(const JsonDict& d, const std::string& who) {
        if (!d.Has("gearbox")) return nullptr;
        auto it = gearboxes.find(Text(d, "gearbox"));
        if (it == gearboxes.end()) Fail(who + ": unknown gearbox " + Log::Quote(Text(d, "gearbox")));
        return it == gearboxes.end() ? nullptr : it->second;
    }

    // One child object per record of the list, under a group object of that name.
    template <class T, class Fill>
    void Items(SceneObject& vehicle, const JsonDict& v, std::string_view key, Fill fill) {
        // The group is created even when the list is missing or empty.
        SceneObject* group = SceneObject::Create(std::string(key), &vehicle.transform());
        for (const JsonValue& element : v.Get(key).AsList()) {
            const JsonDict d = element.AsDict();
            SceneObject* o =
                SceneObject::Create(Text(d, "name").empty() ? std::string(key) : Text(d, "name"), &group->transform());
            T* item = o->AddComponent<T>();
            // An item without an id gets -1.
            item->ID = d.Has("id") ? QVTools::GetDictInt("id", d) : -1;
            item->Price = QVTools::GetDictInt("price", d);
            // Runs after the common fields are set, so a fill may override them, as the custom
            // paint does with its ID.
            fill(*item, d);
        }
    }

    // Resolves "dependsOn" ids among the items of one list.
    template <class T>
    void Dependencies(SceneObject& vehicle, const JsonDict& v, std::string_view key, const std::string& who) {
        // Pairs items with records by position. This holds because Items adds one component per
        // record in list order, and true includes inactive objects. Another T elsewhere under the
        // vehicle, or a record skipped in Items, would shift the pairs.
        const auto items = vehicle.GetComponentsInChildren<T>(true);
        const JsonList records = v.Get(key).AsList();
        for (std::size_t i = 0; i < records.size() && i < items.size(); ++i) {
            const JsonDict d = records[i].AsDict();
            if (!d.Has("dependsOn")) continue;
            const int id = QVTools::GetDictInt("dependsOn", d);
            T* found = nullptr;
            // The search does not stop at the first hit, so with duplicate ids the last item wins.
            for (T* other : items)
                if (other->ID == id) found = other;
            if (!found)
                Fail(who + ": " + std::string(key) + " item " + std::to_string(items[i]->ID) +
                     " depends on unknown id " + std::to_string(id));
            items[i]->DependsOn = found;
        }
    }

    void Vehicle(SceneObject& root, const JsonDict& v) {
        // Without an "object" entry the name is built from the id, and this name also prefixes
        // every error about the vehicle.
        const std::string object = Text(v, "object").empty() ? "Vehicle" + Text(v, "id") : Text(v, "object");
        const std::string who = "vehicle " + Log::Quote(object);
        SceneObject* o = SceneObject::Create(object, &root.transform());
        auto* vp = o->AddComponent<VehicleProperties>();
        vp->ID = QVTools::GetDictInt("id", v);
        vp->Name = Text(v, "name");
        vp->Price = QVTools::GetDictInt("price", v);
        // Finds only templates registered earlier, which is why Register handles the trucks before
        // the catalogue. A vehicle whose template is not found stays in the tree without a prefab
        // and is reported.
        vp->Prefab = Template::Find(Text(v, "template"));
        if (!vp->Prefab) Fail(who + ": template " + Log::Quote(Text(v, "template")) + " is not registered");
        if (v.Has("lps")) vp->LPS = QVTools::GetDictFloat("lps", v);
        vp->Engine = EngineOf(v, who);
        vp->Gearbox = GearboxOf(v, who);
        // Catches a missing key, on which EngineOf and GearboxOf stay silent. An unknown name is
        // therefore reported twice, there and here.
        if (!vp->Engine || !vp->Gearbox) Fail(who + " needs an engine and a gearbox");
        vp->Tank = QVTools::GetDictFloat("tank", v);
        if (v.Has("waterCapacity")) vp->WaterCapacity = QVTools::GetDictFloat("waterCapacity", v);

        // These items carry nothing beyond the id and price that Items sets, hence the empty fill.
        Items<EngineProperties>(*o, v, "engineItems", [](EngineProperties&, const JsonDict&) {});
        Items<PaintProperties>(*o, v, "paints", [&](PaintProperties& p, const JsonDict& d) {
            p.Name = Text(d, "name");
            p.Mat = ColourMaterial(d, "color", who + " paint " + Log::Quote(p.Name));
            if (QVTools::GetDictBool("custom", d)) {
                // A second custom paint is reported and then takes the place of the first in
                // CustomPaint, though both now carry the custom id.
                if (vp->CustomPaint) Fail(who + " has two custom paints");
                p.ID = Globals::CustomPaintId;  // the paints sheet's colour sliders act on this id
                vp->CustomPaint = &p;
            }
        });
        if (!vp->CustomPaint) Fail(who + " has no custom paint");
        // The wheel sets' meshes at the radius of the truck's wheels.
        const float radius = QVTools::GetDictFloat("wheelRadius", v);
        // One mesh serves every wheel set of the vehicle, front and rear; the sets differ in rim
        // colour. With no positive radius the meshes stay null.
        const std::shared_ptr<Mesh> wheelMesh =
            radius > 0.0f ? TruckBuilder::WheelMesh(radius, TruckBuilder::kWheelWidth) : std::shared_ptr<Mesh>();
        Items<WheelProperties>(*o, v, "wheels", [&](WheelProperties& w, const JsonDict& d) {
            w.Name = Text(d, "name");
            w.FrontMesh = wheelMesh;
            w.RearMesh = wheelMesh;
            w.SecondMaterial = ColourMaterial(d, "rimColor", who + " wheel " + Log::Quote(w.Name));
        });
        Items<PumpProperties>(*o, v, "pumps", [&](PumpProperties& p, const JsonDict& d) {
            p.Name = Text(d, "name");
            p.SpriteName = Text(d, "sprite");
            p.LPS = QVTools::GetDictFloat("lps", d);
            p.Capacity = QVTools::GetDictInt("capacity", d);
        });
        Items<UpgradeProperties>(*o, v, "upgrades", [&](UpgradeProperties& u, const JsonDict& d) {
            u.Name = Text(d, "name");
            u.SpriteName = Text(d, "sprite");
            // Null when the upgrade names no engine, and likewise for the gearbox below.
            u.Engine = EngineOf(d, who + " upgrade " + Log::Quote(u.Name));
            u.Gearbox = GearboxOf(d, who + " upgrade " + Log::Quote(u.Name));
            u.FuelTank = QVTools::GetDictFloat("fuelTank", d);
        });
        // Runs once the whole list exists, so an item may depend on one that comes later in the
        // file.
        Dependencies<PumpProperties>(*o, v, "pumps", who);
        Dependencies<UpgradeProperties>(*o, v, "upgrades", who);
    }

    void Depot(SceneObject& root, const JsonDict& data) {
        const JsonList records = data.Get("depot").AsList();
        std::vector<DepotProperties*> mods;
        for (const JsonValue& element : records) {
            const JsonDict d = element.AsDict();
            SceneObject* o = SceneObject::Create("Depot_" + Text(d, "name"), &root.transform());
            auto* m = o->AddComponent<DepotProperties>();
            m->ID = QVTools::GetDictInt("id", d);
            m->Name = Text(d, "name");
            for (const JsonValue& name : d.Get("objects").AsList()) m->ObjectName.push_back(name.AsString());
            m->BurnModifier = QVTools::GetDictFloat("burnModifier", d);
            m->CapacityModifier = QVTools::GetDictFloat("capacityModifier", d);
            m->Price = QVTools::GetDictInt("price", d);
            m->SetUnlockValue(QVTools::GetDictInt("unlockValue", d));
            m->SpriteName = Text(d, "sprite");
            // Exactly one entry per record, so mods[i] and records[i] belong together in the
            // second pass.
            mods.push_back(m);
        }
        // Linking waits for this second pass because an item may depend on one created after it.
        // As in Dependencies, the last of several equal ids wins.
        for (std::size_t i = 0; i < mods.size(); ++i) {
            const JsonDict d = records[i].AsDict();
            if (!d.Has("dependsOn")) continue;
            const int id = QVTools::GetDictInt("dependsOn", d);
            for (DepotProperties* other : mods)
                if (other->ID == id) mods[i]->DependsOn = other;
            if (!mods[i]->DependsOn) Fail("depot " + Log::Quote(mods[i]->Name) + " depends on unknown id " + std::to_string(id));
        }
    }

    // Keyed by the names used in the JSON, not by the display names. The shared pointers let the
    // data outlive the Builder, which exists only during one Build call.
    std::map<std::string, std::shared_ptr<EngineData>> engines;
    std::map<std::string, std::shared_ptr<GearboxData>> gearboxes;
};

// Returns a copy of the first record with this template name. A record without a "template" entry
// never matches, not even an empty name.
std::optional<JsonDict> VehicleRecord(const JsonDict& data, std::string_view templateName) {
    for (const JsonValue& v : data.Get("vehicles").AsList())
        if (QVTools::GetDictString("template", v.AsDict()) == templateName) return v.AsDict();
    return std::nullopt;
}

}  // namespace

// Reads and parses the file anew on every call; nothing is cached. Both kinds of failure are
// logged here, so callers need only check for an empty result.
std::optional<JsonDict> GameDataTemplate::LoadData() {
    const std::optional<std::string> text = GameDataProperties::LoadTextResource(dataResource);
    if (!text) {
        Log::Error("GameDataTemplate: cannot read " + Log::Quote(GameDataProperties::TextResourcePath(dataResource).string()));
        return std::nullopt;
    }
    std::string error;
    std::optional<JsonDict> data = JsonReader::ParseDict(*text, &error);
    if (!data) Log::Error("GameDataTemplate: " + Log::Quote(dataResource) + " is not a JSON object (" + error + ")");
    return data;
}

bool GameDataTemplate::Build(SceneObject& root, const JsonDict& data) {
    Builder b;
    // Engines and gearboxes come first because the vehicles resolve them by name while they are
    // built.
    b.ReadEngines(data);
    for (const JsonValue& v : data.Get("vehicles").AsList()) b.Vehicle(root, v.AsDict());
    b.Depot(root, data);
    // Added last, when the vehicles and depot items already exist under root.
    root.AddComponent<GameDataProperties>();
    root.AddComponent<APIManager>();
    return b.ok;
}

bool GameDataTemplate::BuildTruck(SceneObject& root, const JsonDict& vehicle) {
    // Serves only for its error flag and log prefix here; its engine and gearbox tables stay
    // empty.
    Builder b;
    const std::string who = "truck " + Log::Quote(root.name);
    // TruckBuilder reports problems through this callback, which puts the truck's name in front
    // and makes the result false.
    TruckBuilder::Build(root, vehicle, [&](const std::string& what) { b.Fail(who + " " + what); });
    return b.ok;
}

void GameDataTemplate::Register() {
    // The truck templates first: the catalogue's vehicles refer to them by name.
    if (std::optional<JsonDict> data = LoadData())
        for (const JsonValue& v : data->Get("vehicles").AsList()) {
            const std::string name = QVTools::GetDictString("template", v.AsDict()).value_or(std::string());
            // A vehicle without a template name gets no truck template; Build reports it when the
            // catalogue is made.
            if (name.empty()) continue;
            // The name is captured by value because the callback outlives this loop. The data is
            // loaded afresh for the same reason, so the record reflects the file as it is when the
            // truck is built.
            Template::Register(name, [name](SceneObject& root) {
                const std::optional<JsonDict> fresh = LoadData();
                const std::optional<JsonDict> record = fresh ? VehicleRecord(*fresh, name) : std::nullopt;
                // Reached when the file can no longer be read or the vehicle has gone from it
                // since registration. The root is then left as it came.
                if (!record) {
                    Log::Error("GameDataTemplate: the data file has no vehicle with template " + Log::Quote(name));
                    return;
                }
                BuildTruck(root, *record);
            });
        }
    // Registered even when the file could not be read above, so the catalogue template exists in
    // any case.
    Template::Register(std::string(templateName), [](SceneObject& root) {
        const std::optional<JsonDict> data = LoadData();
        if (data) {
            // The result is not needed: each problem has been logged, and the tree is used with
            // whatever could be built.
            Build(root, *data);
            return;
        }
        // An empty catalogue rather than none: the menu still runs and says what is missing.
        root.AddComponent<GameDataProperties>();
        root.AddComponent<APIManager>();
    });
}
