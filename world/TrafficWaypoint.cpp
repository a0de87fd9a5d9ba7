#include "world/TrafficWaypoint.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"

namespace {

template <class T>
void RemoveOne(std::vector<Ref<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

Transform& TrafficWaypoint::Transf() {
    if (!_transf) _transf = &transform();
    return *_transf;
}

TrafficWaypoint* TrafficWaypoint::GetNextWaypoint() const {
    if (!Destinations || Destinations->empty()) return nullptr;
    const int i = Random::Range(0, static_cast<int>(Destinations->size()));
    return (*Destinations)[static_cast<std::size_t>(i)].get();
}

void TrafficWaypoint::AddPriorityVehicle(Ref<TrafficLogic> vehicle) { _priorityVehicles.push_back(std::move(vehicle)); }
void TrafficWaypoint::RemovePriorityVehicle(const TrafficLogic* vehicle) { RemoveOne(_priorityVehicles, vehicle); }
void TrafficWaypoint::AddSimpleVehicle(Ref<SimpleTraffic> vehicle) { _simpleVehicles.push_back(std::move(vehicle)); }
void TrafficWaypoint::RemoveSimpleVehicle(const SimpleTraffic* vehicle) { RemoveOne(_simpleVehicles, vehicle); }

void TrafficWaypoint::AddCharacter(Ref<NPCAgent> character) {
    const NPCAgent* p = character.get();
    if (!p) return;
    for (const Ref<NPCAgent>& c : _characters)
        if (c.get() == p) return;
    _characters.push_back(std::move(character));
}
void TrafficWaypoint::RemoveCharacter(const NPCAgent* character) { RemoveOne(_characters, character); }

std::optional<TrafficWaypoint::Array> TrafficWaypoint::FindPath(TrafficWaypoint* start, TrafficWaypoint* end) {
    if (!start || !end || start == end) return std::nullopt;
    // The queue is walked front to back and never shrinks; parent is an index into it.
    struct PathFinderData {
        std::ptrdiff_t parent;
        TrafficWaypoint* wp;
    };
    std::vector<PathFinderData> queue;
    // Marked when queued rather than when taken: the first record of each waypoint is the one
    // that can lead to the answer (later ones only repeat the same links later), so the path
    // found is the same, and a graph full of forks and loops costs one record per waypoint
    // instead of one per way of reaching it.
    std::unordered_set<const TrafficWaypoint*> seen;
    queue.push_back({-1, start});
    seen.insert(start);
    for (std::size_t i = 0; i < queue.size(); ++i) {
        TrafficWaypoint* wp = queue[i].wp;
        if (wp == end) {
            Array path;
            for (std::ptrdiff_t r = static_cast<std::ptrdiff_t>(i); r >= 0;
                 r = queue[static_cast<std::size_t>(r)].parent)
                path.emplace_back(queue[static_cast<std::size_t>(r)].wp);
            std::reverse(path.begin(), path.end());
            return path;
        }
        if (!wp->Destinations) continue;
        for (const Ref<TrafficWaypoint>& d : *wp->Destinations) {
            TrafficWaypoint* next = d.get();
            if (!next || !seen.insert(next).second) continue;
            queue.push_back({static_cast<std::ptrdiff_t>(i), next});
        }
    }
    return std::nullopt;
}
