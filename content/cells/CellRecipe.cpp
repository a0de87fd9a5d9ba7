/*
 * Records a cell as tables plus a list of steps, and replays that list into a root object. Each
 * Add method appends a record to its table and a step that points at it by index; Build first
 * walks the steps to create objects and components, then connects them through tables of pointers
 * with the same indices. Records may be completed after their step is written, because Build reads
 * them only when it runs. The pointer tables are scratch memory, one set per thread, borrowed
 * through a lease.
 */
#include "content/cells/CellRecipe.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/TrafficLight.h"
#include "world/TrafficManager.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"
#include "world/VXDestination.h"
#include "world/VXIntersection.h"
#include "world/VXRoundabout.h"
#include "world/VXSides.h"

namespace {

// A negative index would become a huge one, so fields that use -1 for "none" must be tested before
// they come here.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

template <class T, class Made>
RefList<T> Refs(const std::vector<int>& indices, const std::vector<Made*>& made) {
    // Keeps order and duplicates, and expects each index to name something already made.
    RefList<T> out;
    out.reserve(indices.size());
    for (int i : indices) out.emplace_back(made[At(i)]);
    return out;
}

// What one build has made so far, by index. Kept between builds so that building allocates
// nothing of its own beyond the objects; a build started from inside another gets its own.
struct Made {
    std::vector<SceneObject*> objects;
    std::vector<TrafficWaypoint*> waypoints;
    std::vector<TrafficManager*> managers;
    std::vector<TrafficLight*> lights;
    std::vector<VXDestination*> destinations;
    // True while a lease holds this set.
    bool busy = false;
};

// Lends a build its scratch tables: the thread's shared set when free, or the lease's own when an
// outer build on the same thread is using it. Without this, a nested build would overwrite the
// pointers the outer one still has to link. The destructor frees the set even when a build ends by
// an exception.
class MadeLease {
public:
    MadeLease() : _made(Shared().busy ? _own : Shared()) { _made.busy = true; }
    ~MadeLease() { _made.busy = false; }
    // Not copyable: a copy would clear the busy flag a second time, perhaps while another build
    // holds the set.
    MadeLease(const MadeLease&) = delete;
    MadeLease& operator=(const MadeLease&) = delete;
    Made& operator*() { return _made; }

private:
    static Made& Shared() {
        thread_local Made made;
        return made;
    }
    // Declared before _made, because _made may be bound to it and members are constructed in
    // declaration order.
    Made _own;
    Made& _made;
};

}  // namespace

int CellRecipe::AddObject(Node object) {
    const int i = static_cast<int>(_objects.size());
    _objects.push_back(std::move(object));
    // Object 0 is the root that Build is given, so it gets no step. The next object gets index 1
    // and the step {MakeObject, 1, 1}.
    if (i > 0) _steps.push_back({StepKind::MakeObject, i, i});
    return i;
}

void CellRecipe::AddCell(Cell cell) {
    _cell = std::move(cell);
    // The component goes on the root. Entries, arrows and destinations can still be filled in
    // through cell() afterwards.
    _steps.push_back({StepKind::AddCell, 0, 0});
}

void CellRecipe::AddBox(int object, Box box) {
    // The table's size before the push is the index the new record will have.
    _steps.push_back({StepKind::AddBox, object, static_cast<int>(_boxes.size())});
    _boxes.push_back(box);
}

void CellRecipe::AddMesh(int object, MeshPair mesh) {
    _steps.push_back({StepKind::AddMesh, object, static_cast<int>(_meshes.size())});
    _meshes.push_back(std::move(mesh));
}

int CellRecipe::AddWaypoint(Waypoint waypoint) {
    const int i = static_cast<int>(_waypoints.size());
    // Written before the record is moved into the table, while its object index can still be read.
    _steps.push_back({StepKind::AddWaypoint, waypoint.object, i});
    _waypoints.push_back(std::move(waypoint));
    return i;
}

int CellRecipe::AddTrafficManager(int object) {
    const int i = static_cast<int>(_managers.size());
    _steps.push_back({StepKind::AddTrafficManager, object, i});
    // Starts with no sets; the writer adds them through sets().
    _managers.emplace_back();
    return i;
}

int CellRecipe::AddLight(int object, Light light) {
    const int i = static_cast<int>(_lights.size());
    // The lamp indices may still be -1 here, but all three must be filled in before Build, which
    // uses them unchecked.
    _steps.push_back({StepKind::AddLight, object, i});
    _lights.push_back(light);
    return i;
}

int CellRecipe::AddDestination(int object, Destination destination) {
    const int i = static_cast<int>(_destinations.size());
    _steps.push_back({StepKind::AddDestination, object, i});
    _destinations.push_back(destination);
    return i;
}

// Changes nothing in the recipe, so one recipe can be built into many roots.
void CellRecipe::Build(SceneObject& root) const {
    MadeLease lease;
    Made& made = *lease;
    auto& objects = made.objects;
    auto& waypoints = made.waypoints;
    auto& managers = made.managers;
    auto& lights = made.lights;
    auto& destinations = made.destinations;
    // Clears the pointers of the previous build while keeping the vectors' capacity.
    objects.assign(_objects.size(), nullptr);
    waypoints.assign(_waypoints.size(), nullptr);
    managers.assign(_managers.size(), nullptr);
    lights.assign(_lights.size(), nullptr);
    destinations.assign(_destinations.size(), nullptr);
    VXCell* cell = nullptr;
    VXIntersection* crossing = nullptr;  // the cell, when it is of one of these kinds
    VXRoundabout* ring = nullptr;
    objects[0] = &root;
    if (!_objects.empty()) root.name = _objects[0].name;

    // Everything is made first, in the order it was written; the links follow once all exist.
    for (const Step& step : _steps) {
        // Null for a MakeObject step, whose object is created just below; for the other kinds it
        // must already exist.
        SceneObject* o = objects[At(step.object)];
        switch (step.kind) {
            case StepKind::MakeObject: {
                const Node& d = _objects[At(step.item)];
                // The parent's index has to be lower than the child's, or its pointer would still
                // be null here.
                o = SceneObject::Create(d.name, &objects[At(d.parent)]->transform());
                objects[At(step.item)] = o;
                o->layer = d.layer;
                if (d.tag) o->tag = d.tag;
                // An unset position or rotation leaves the new object's own value alone.
                if (d.position) o->transform().SetLocalPosition(*d.position);
                if (d.rotation) o->transform().SetLocalRotation(*d.rotation);
                if (!d.active) o->SetActive(false);
                break;
            }
            case StepKind::AddCell:
                if (_cell.kind == CellKind::Roundabout)
                    cell = ring = o->AddComponent<VXRoundabout>();
                else if (_cell.kind == CellKind::Crossing)
                    cell = crossing = o->AddComponent<VXIntersection>();
                else
                    cell = o->AddComponent<VXCell>();
                cell->PrefabId = _cell.prefabId;
                cell->SetExits(_cell.exits);
                break;
            case StepKind::AddBox: {
                const Box& b = _boxes[At(step.item)];
                auto* box = o->AddComponent<BoxCollider>();
                if (b.trigger) box->SetTrigger(true);
                box->SetSize(b.size);
                box->SetCenter(b.center);
                break;
            }
            case StepKind::AddMesh: {
                const MeshPair& m = _meshes[At(step.item)];
                o->AddComponent<MeshFilter>()->sharedMesh = m.mesh;
                o->AddComponent<MeshRenderer>()->SetSharedMaterial(m.material);
                break;
            }
            case StepKind::AddWaypoint: {
                const Waypoint& w = _waypoints[At(step.item)];
                TrafficWaypoint* waypoint = o->AddComponent<TrafficWaypoint>();
                waypoint->SpeedLimit = w.speed;
                waypoint->Turn = w.turn;
                waypoints[At(step.item)] = waypoint;
                break;
            }
            case StepKind::AddTrafficManager:
                managers[At(step.item)] = o->AddComponent<TrafficManager>();
                break;
            case StepKind::AddLight:
                lights[At(step.item)] = o->AddComponent<TrafficLight>();
                break;
            case StepKind::AddDestination: {
                const Destination& d = _destinations[At(step.item)];
                VXDestination* destination = o->AddComponent<VXDestination>();
                destination->SetAccessFrom(d.accessFrom);
                destination->Type = d.type;
                destinations[At(step.item)] = destination;
                break;
            }
        }
    }

    // Links wait until here because they can point forwards or in a circle: ring node 0 leads to
    // node 1, and node 11 back to node 0.
    for (std::size_t i = 0; i < _waypoints.size(); ++i) {
        const Waypoint& w = _waypoints[i];
        TrafficWaypoint* waypoint = waypoints[i];
        // An unset list leaves the component's own value in place, unlike an empty list, which
        // would replace it.
        if (w.destinations) waypoint->Destinations = Refs<TrafficWaypoint>(*w.destinations, waypoints);
        if (!w.priorities.empty()) waypoint->AdditionalPriorities = Refs<TrafficWaypoint>(w.priorities, waypoints);
        if (w.opposite >= 0) waypoint->Opposite = waypoints[At(w.opposite)];
    }
    for (std::size_t i = 0; i < _managers.size(); ++i)
        for (const Set& s : _managers[i])
            managers[i]->Sets.push_back(
                {Refs<TrafficLight>(s.lights, lights), Refs<TrafficWaypoint>(s.waypoints, waypoints)});
    for (std::size_t i = 0; i < _lights.size(); ++i) {
        const Light& l = _lights[i];
        // These are the lamp objects themselves, not components on them.
        lights[i]->RedLight = objects[At(l.red)];
        lights[i]->YellowLight = objects[At(l.yellow)];
        lights[i]->GreenLight = objects[At(l.green)];
    }
    // A recipe without a cell step is complete once its waypoints, managers and lights are linked.
    if (!cell) return;
    for (std::size_t s = 0; s < 4; ++s) {
        if (!_cell.hasLanes[s]) continue;
        cell->SetTrafficEntries(VXSides::kOrder[s], Refs<TrafficWaypoint>(_cell.entries[s], waypoints));
        cell->SetTrafficExits(VXSides::kOrder[s], Refs<TrafficWaypoint>(_cell.exitLanes[s], waypoints));
    }
    cell->Destinations = Refs<VXDestination>(_cell.destinations, destinations);
    auto arrow = [&](std::size_t k) { return _cell.arrows[k] < 0 ? nullptr : objects[At(_cell.arrows[k])]; };
    // Arrow k goes into field k, so this order must match the one in which the writer filled the
    // list. An entry of -1 becomes null.
    if (crossing && _cell.arrows.size() == 12) {
        Ref<SceneObject>* fields[12] = {&crossing->N2S, &crossing->S2N, &crossing->E2W, &crossing->W2E,
                                        &crossing->N2E, &crossing->N2W, &crossing->S2W, &crossing->S2E,
                                        &crossing->E2N, &crossing->E2S, &crossing->W2N, &crossing->W2S};
        for (std::size_t k = 0; k < 12; ++k) *fields[k] = arrow(k);
    }
    // The ring's four arrows are also matched by position alone.
    if (ring && _cell.arrows.size() == 4)
        for (std::size_t k = 0; k < 4; ++k) ring->Arrows[k] = arrow(k);
}
