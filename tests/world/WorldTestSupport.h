#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"
#include "world/VXManager.h"
#include "world/VXPlayer.h"
#include "world/VXSides.h"

// Hand-made road cells for the world's own tests (the city's real templates are content's):
// per side n entry and n exit waypoints one unit inside the edge, each entry lane i leading to
// exit lane i of every other road side.
template <class Cell = VXCell>
Template MakeTestCell(std::string name, int id, std::array<int, 4> lanes) {
    return Template(name, [id, lanes](SceneObject& root) {
        auto* cell = root.AddComponent<Cell>();
        cell->PrefabId = id;
        VXDirection exits = VXNone;
        std::array<std::vector<TrafficWaypoint*>, 4> in, out;
        for (std::size_t s = 0; s < 4; ++s) {
            if (lanes[s] == 0) continue;
            const VXDirection side = VXSides::kOrder[s];
            exits |= side;
            for (int i = 0; i < lanes[s]; ++i) {
                const std::string lane = std::string(VXSides::Name(side)) + std::to_string(i);
                in[s].push_back(SceneObject::Create("In " + lane, &root.transform())->AddComponent<TrafficWaypoint>());
                out[s].push_back(
                    SceneObject::Create("Out " + lane, &root.transform())->AddComponent<TrafficWaypoint>());
            }
        }
        cell->SetExits(exits);
        for (std::size_t s = 0; s < 4; ++s) {
            for (std::size_t i = 0; i < in[s].size(); ++i) {
                for (std::size_t t = 0; t < 4; ++t) {
                    if (t == s || out[t].empty()) continue;
                    auto& d = in[s][i]->Destinations;
                    if (!d) d.emplace();
                    d->emplace_back(out[t][std::min(i, out[t].size() - 1)]);
                }
            }
            if (lanes[s] == 0) continue;
            VXCell::WaypointArray a, b;
            for (auto* w : in[s]) a.emplace_back(w);
            for (auto* w : out[s]) b.emplace_back(w);
            cell->SetTrafficEntries(VXSides::kOrder[s], a);
            cell->SetTrafficExits(VXSides::kOrder[s], b);
        }
    });
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    // Frames until the game clock has passed t.
    static void RunUntil(float t) {
        while (Time::time <= t) Engine::Frame(1.0f / 60.0f);
    }

    // A manager woken with these templates (fields are read at creation).
    static VXManager* MakeManager(std::vector<const Template*> cells, std::vector<const Template*> arrows = {}) {
        SceneObject* o = SceneObject::Create("World");
        o->SetActive(false);
        auto* m = o->AddComponent<VXManager>();
        m->CellPrefabs = std::move(cells);
        m->DirectionPrefabs = std::move(arrows);
        m->NPCCap = 0;
        o->SetActive(true);
        return m;
    }
    static VXPlayer* MakePlayer(Vector3 at) {
        SceneObject* o = SceneObject::Create("Truck");
        o->transform().SetPosition(at);
        return o->AddComponent<VXPlayer>();
    }
    // A live cell made from a template by hand, placed at (x, y) with the origin at (0, 0).
    static VXCell* Place(const Template& t, int x, int y, int altitude = 0) {
        SceneObject* o = Instantiate(t);
        auto* c = o->GetComponent<VXCell>();
        c->Initialize(x, y, 0, 0, altitude, 0, nullptr);
        return c;
    }
};
