#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "core/QVObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Template.h"
#include "world/GameManager.h"
#include "world/VXAsset.h"
#include "world/VXAssetType.h"
#include "world/VXCellData.h"
#include "world/VXCellKey.h"
#include "world/VXNPCTarget.h"
#include "tests/TempFolder.h"

// A map folder of its own in a temporary folder for one test: files are written into it, the
// world manager reads maps from it, and it is removed afterwards.
class TempMapFolder {
public:
    TempMapFolder() {
        std::filesystem::create_directories(_maps);
        VXManager::SetMapFolder(_maps);
    }
    ~TempMapFolder() { VXManager::SetMapFolder({}); }
    TempMapFolder(const TempMapFolder&) = delete;
    TempMapFolder& operator=(const TempMapFolder&) = delete;

    // A file in the map folder (or anywhere below the test's own folder with a relative path).
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_maps / name, std::ios::binary) << text;
    }
    void WriteBeside(const std::string& name, const std::string& text) const {
        std::ofstream(_root / name, std::ios::binary) << text;
    }
    const std::filesystem::path& Maps() const { return _maps; }

private:
    TempFolder _temp{"hydrant-maps"};
    const std::filesystem::path _root = _temp.path();
    const std::filesystem::path _maps = _root / "maps";
};

// A prop template of one kind with no body.
inline Template MakeTestProp(std::string name, int id, VXAssetType type = VXAssetType::Misc,
                             VXDrawDistance draw = VXDrawDistance::Always) {
    return Template(name, [id, type, draw](SceneObject& root) {
        auto* a = root.AddComponent<VXAsset>();
        a->PrefabId = id;
        a->Type = type;
        a->DrawDistance = draw;
    });
}

// The in-game controller as the tracker sees it: a driving game whose vehicle's waypoint the
// test sets.
class FakeGameManager : public GameManager {
public:
    bool carGame = true;
    Ref<TrafficWaypoint> waypoint;
    int asked = 0;

    bool IsCarGameManager() const override { return carGame; }
    TrafficWaypoint* GetPlayerVehicleWaypoint() override {
        ++asked;
        return waypoint.get();
    }
};

// What the navigation was told: the tracker's reports arrive as OnCellChanged [cell, waypoint].
struct CellReports {
    struct Report {
        VXCell* cell;
        TrafficWaypoint* waypoint;
    };
    std::vector<Report> seen;

    void Listen(VXManager& m) {
        m.OnCellChanged += [this](const QVObject& arg) {
            seen.push_back({arg.At(0).As<Ref<VXCell>>().get(), arg.At(1).As<Ref<TrafficWaypoint>>().get()});
        };
    }
};

// A manager with cell and prop templates, woken with its settings in place.
struct ManagerSetup {
    ManagerSetup(std::vector<const Template*> cellTemplates, std::vector<const Template*> propTemplates = {})
        : cells(std::move(cellTemplates)), props(std::move(propTemplates)) {}

    std::vector<const Template*> cells;
    std::vector<const Template*> props;
    std::vector<VXQualityData> quality;
    int seed = 0;
    int npcCap = 0;
    const Template* npcWaypoint = nullptr;
    std::string spawnCell;

    VXManager* Make() const {
        SceneObject* o = SceneObject::Create("World");
        o->SetActive(false);
        auto* m = o->AddComponent<VXManager>();
        m->CellPrefabs = cells;
        m->Assets = props;
        m->Quality = quality;
        m->RandomSeed = seed;
        m->NPCCap = npcCap;
        m->NPCWaypoint = npcWaypoint;
        m->SpawnCell = spawnCell;
        o->SetActive(true);
        return m;
    }
};
