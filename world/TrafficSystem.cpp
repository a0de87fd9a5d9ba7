/*
 * Moves pooled cars on and off the road around the truck. Start or Resume arms a timer, and
 * SpawnTick re-arms it, lets FindSpawns fill _spawns, then draws a spot and a car at random for
 * Place. Place sets the car down and has Activate move it from _available to _running. Between
 * ticks FixedUpdate works on _running: it marks the cars that should cast and sends cars back one
 * at a time through RemoveRunning, the way Clear and ReleaseCell take too. Awake fills the pool
 * that all of this draws on.
 */
#include "world/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "world/GameManager.h"
#include "world/SimpleTraffic.h"
#include "world/TrafficLogic.h"
#include "world/TrafficWaypoint.h"
#include "world/VXPlayer.h"

namespace {

// Keeps the order of the rest, so _running stays in placing order. The result tells RemoveRunning
// whether the car was really on the road.
bool Erase(std::vector<Ref<SceneObject>>& list, const SceneObject* go) {
    auto it = std::find_if(list.begin(), list.end(), [go](const Ref<SceneObject>& r) { return r.get() == go; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Such a waypoint ends a search branch in FindSpawns when it is the start or a fork's branch, and
// IsSafeSpawn refuses it as a spot.
bool Tagged(const TrafficWaypoint* w) { return w->CompareTag("NoTraffic") || w->CompareTag("NoTruckSpawn"); }

// Saves the square root; callers must compare with the square of their range.
float SqrDistance(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }

}  // namespace

void TrafficSystem::Awake() {
    _instance = this;
    for (const Ref<SceneObject>& car : Vehicles) {
        SceneObject* o = car.get();
        if (!o) continue;
        // A pooled car must be inactive for as long as it is in _available; Activate and
        // RemoveRunning keep that pairing.
        o->SetActive(false);
        _available.emplace_back(o);
        _drivers[o] = {o, o->GetComponent<TrafficLogic>(), o->GetComponent<SimpleTraffic>()};
    }
}

TrafficSystem::Drivers TrafficSystem::DriversOf(SceneObject* car) const {
    auto it = _drivers.find(car);
    // The stored reference is compared as well as the key, so an entry whose car is gone does not
    // answer for another object at the same address.
    if (it != _drivers.end() && it->second.car.get() == car)
        return {it->second.logic.get(), it->second.simple.get()};
    return {car->GetComponent<TrafficLogic>(), car->GetComponent<SimpleTraffic>()};
}

void TrafficSystem::Start() {
    if (!AutoStart) return;
    // A Resume before the first frame armed a tick already: one chain of ticks, not two.
    _spawnTimer.Cancel();
    _spawnTimer = Timer::Once(kFirstTickDelay, [this] { SpawnTick(); }, this);
}

void TrafficSystem::OnDestroy() {
    _spawnTimer.Cancel();
    // Another instance may have taken the place in its Awake; only our own entry is cleared.
    if (_instance.get() == this) _instance = nullptr;
}

// A failed lookup is not remembered, so each call tries again until the truck exists.
Transform* TrafficSystem::PlayerVehicle() {
    if (Transform* t = _vehicle.get()) return t;
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsCarGameManager()) return nullptr;
    SceneObject* truck = gm->LocalVehicle();
    if (!truck) return nullptr;
    _vehicle = &truck->transform();
    return _vehicle.get();
}

float TrafficSystem::CalcSimpleDistance(const TrafficWaypoint* a, const TrafficWaypoint* b) {
    const Vector3 pa = a->transform().position(), pb = b->transform().position();
    return std::fabs(pa.x - pb.x) + std::fabs(pa.z - pb.z);
}

// --- The spawn tick --------------------------------------------------------------------------

void TrafficSystem::SpawnTick() {
    ++_figures.ticks;
    _spawns.clear();
    // The next tick is armed before anything below can return early, so the chain goes on even
    // when this tick places nothing.
    _spawnTimer.Cancel();
    _spawnTimer = Timer::Once(TickInterval, [this] { SpawnTick(); }, this);
    // With a limit of 5 and 3 cars running, 2 are free; FindSpawns uses this to decide when it has
    // enough candidates.
    _freeVehicles = VehicleLimit - static_cast<int>(_running.size());

    Transform* player = _freeVehicles >= 1 ? PlayerVehicle() : nullptr;
    if (player) {
        GameManager* gm = GameManager::Instance();
        if (TrafficWaypoint* wp = gm ? gm->GetPlayerVehicleWaypoint() : nullptr) {
            ++_figures.searches;
            FindSpawns(wp, *player, 0);
            if (_spawns.empty()) ++_figures.noSpawn;
        }
    }
    if (_spawns.empty() || static_cast<int>(_running.size()) >= VehicleLimit) return;

    // Each candidate that fails costs one attempt; the first car placed ends the tick.
    for (int attempts = static_cast<int>(_running.size()); attempts < VehicleLimit; ++attempts) {
        // With 3 of 5 cars running the loop allows two attempts. It ends sooner when either list
        // runs dry, which also keeps the random ranges below from being empty.
        if (_available.empty() || _spawns.empty()) return;
        const auto pick = static_cast<std::size_t>(Random::Range(0, static_cast<int>(_spawns.size())));
        TrafficWaypoint* tw = _spawns[pick].get();
        if (!tw || !IsSafeSpawn(tw)) {
            _spawns.erase(_spawns.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        const auto which = static_cast<std::size_t>(Random::Range(0, static_cast<int>(_available.size())));
        SceneObject* car = _available[which].get();
        // The spot leaves the list before the car is looked at, so a failed attempt cannot draw
        // the same entry again.
        _spawns.erase(_spawns.begin() + static_cast<std::ptrdiff_t>(pick));
        if (!car) {  // destroyed behind the pool's back: forget it
            _available.erase(_available.begin() + static_cast<std::ptrdiff_t>(which));
            continue;
        }
        // On failure the car is still in _available and may be drawn again with another spot.
        if (Place(car, tw)) return;
    }
}

bool TrafficSystem::Place(SceneObject* car, TrafficWaypoint* tw) {
    Transform& tf = car->transform();
    const Transform& spot = tw->Transf();
    // The spot's pose comes first, because the ground ray below starts at the car's position and
    // runs along its own down direction.
    tf.SetPositionAndRotation(spot.position(), spot.rotation());
    TrafficLogic* logic = DriversOf(car).logic;
    // A car without TrafficLogic keeps the waypoint's exact pose: no ground test and no next
    // waypoint.
    if (!logic) {
        Activate(car);
        return true;
    }
    logic->steer = 0;
    logic->brake = 0;
    RaycastHit hit;
    if (!Physics::Raycast(tf.position(), -tf.up(), hit, kGroundRay, Ground)) {
        ++_figures.groundMisses;
        return false;  // stays in the pool, inactive, where it was put
    }
    // The offset uses the up direction from before the tilt; the next line then turns the car so
    // that its up meets the ground normal.
    tf.SetPosition(hit.point + tf.up() * logic->GroundOffset);
    tf.SetRotation(Quaternion::FromToRotation(tf.up(), hit.normal) * tf.rotation());
    // The car gets its target while still inactive, before Activate enables and resumes it.
    logic->SetNext(tw);
    Activate(car);
    return true;
}

void TrafficSystem::Activate(SceneObject* car) {
    Erase(_available, car);
    car->SetActive(true);
    // The body comes back into the world at rest; the car rolls on along its new heading with
    // half of whatever speed it still has, and without spin.
    if (auto* body = car->GetComponent<Rigidbody>()) {
        // Needs the final rotation from Place: a body still holding speed 10 leaves with 5 along
        // the new forward.
        body->SetVelocity(car->transform().forward() * (body->velocity().magnitude() * 0.5f));
        body->SetAngularVelocity(Vector3::zero);
    }
    const Drivers d = DriversOf(car);
    SimpleTraffic* simple = d.simple;
    TrafficLogic* logic = d.logic;
    if (simple) simple->Resume();
    if (logic) logic->Resume();

    if (!BodyColors.empty()) {
        // With both drivers present, TrafficLogic decides the body and the slot.
        Renderer* body = logic ? logic->Body.get() : simple ? simple->Body.get() : nullptr;
        const int slot = logic ? logic->BodyColorSlot : simple ? simple->BodyColorSlot : 0;
        if (body) {
            // Works on a copy of the list, so the change takes effect only when the whole list is
            // handed back; the other slots keep their materials.
            std::vector<std::shared_ptr<Material>> materials = body->sharedMaterials();
            if (slot >= 0 && static_cast<std::size_t>(slot) < materials.size()) {
                materials[static_cast<std::size_t>(slot)] =
                    BodyColors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(BodyColors.size())))];
                body->SetSharedMaterials(std::move(materials));
            } else {
                Log::Warning("TrafficSystem: " + car->name + " paints slot " + std::to_string(slot) + " of " +
                             std::to_string(materials.size()) + " materials; its paint is kept");
            }
        }
    }
    _running.emplace_back(car);
    ++_figures.placed;
}

// --- The spawn search ------------------------------------------------------------------------

void TrafficSystem::Offer(TrafficWaypoint* tw) {
    // Duplicates are not filtered: a waypoint reached over two branches can be listed twice and is
    // then likelier to be drawn.
    if (tw && IsSafeSpawn(tw)) _spawns.emplace_back(tw);
}

void TrafficSystem::OfferHiddenOpposite(TrafficWaypoint* wp, Transform& player) {
    TrafficWaypoint* o = wp->Opposite.get();
    if (o && IsSafeSpawn(o) && !IsPlayerVisible(player, o)) _spawns.emplace_back(o);
}

// Follows single links in the loop and recurses at forks, each branch with its own distance.
// Visited waypoints are not remembered, so on a ring road the walk ends only through the growing
// distance or enough candidates.
void TrafficSystem::FindSpawns(TrafficWaypoint* wp, Transform& player, float distance) {
    if (!wp || Tagged(wp) || wp->SpeedLimit < 0) return;
    // Candidates tend to come in pairs, a waypoint and its opposite, hence the half: with 2 free
    // cars the search stops at 4. The list is shared by all branches, so an early branch can use
    // up the quota of later ones.
    while (static_cast<int>(_spawns.size() / 2) < _freeVehicles) {
        if (distance > SpawnDistance) {
            // Without the sight test the first waypoint beyond SpawnDistance ends the branch, seen
            // or not.
            if (!CheckSpawnRay) {
                Offer(wp);
                Offer(wp->Opposite.get());
                return;
            }
            // With SpawnDistance 50, a walk past 100 has met no hidden point. A visible pair is
            // then accepted, but only if no branch has found anything yet.
            if (distance > 2 * SpawnDistance) {
                if (!_spawns.empty()) return;
                Offer(wp);
                Offer(wp->Opposite.get());
                return;
            }
            if (!IsPlayerVisible(player, wp)) {
                Offer(wp);
                OfferHiddenOpposite(wp, player);
                return;
            }
            // Visible: walk on.
        }
        // A lane that ends here, or whose first link is none, closes the branch without a
        // candidate.
        if (!wp->Destinations || wp->Destinations->empty() || !wp->Destinations->front()) return;
        const TrafficWaypoint::Array& next = *wp->Destinations;
        if (next.size() >= 2) {
            for (const Ref<TrafficWaypoint>& d : next)
                if (TrafficWaypoint* branch = d.get())  // a none link past the first is skipped
                    FindSpawns(branch, player, distance + CalcSimpleDistance(branch, wp));
            return;
        }
        TrafficWaypoint* t = next.front().get();
        distance += CalcSimpleDistance(t, wp);
        wp = t;
        // Hidden points count well before SpawnDistance: a link leading from road distance 10 to
        // 30 offers its end at once if the truck cannot see it. Without CheckSpawnRay the walk
        // goes on to SpawnDistance.
        if (distance > kRayCheckDistance && CheckSpawnRay && !IsPlayerVisible(player, t)) {
            Offer(t);
            OfferHiddenOpposite(t, player);
            return;
        }
    }
}

bool TrafficSystem::IsSafeSpawn(TrafficWaypoint* tw) {
    if (!tw || Tagged(tw)) return false;
    // A fast car heading here may still be far outside the radius tested below, so its speed alone
    // rules the spot out.
    for (const Ref<TrafficLogic>& v : tw->Vehicles())
        if (const TrafficLogic* car = v.get(); car && car->Speed() > kSafeSpeed) return false;
    const Vector3 at = tw->Transf().position();
    for (const Ref<SceneObject>& r : _running)
        if (const SceneObject* car = r.get();
            car && SqrDistance(car->transform().position(), at) < kSafeCarDistance * kSafeCarDistance)
            return false;
    if (_customSafeCheck && !_customSafeCheck(QVObject(Ref<TrafficWaypoint>(tw)))) return false;
    // Without a truck this test is passed. Exactly 10 units away still counts as too near, while a
    // running car at exactly 8 does not.
    if (Transform* truck = PlayerVehicle();
        truck && SqrDistance(truck->position(), at) <= kSafeTruckDistance * kSafeTruckDistance)
        return false;
    return true;
}

// Casts from the spawn point towards the truck and stops one unit short of its position: at 25
// units the ray is 24 long. A hit on an occlusion layer means hidden.
bool TrafficSystem::IsPlayerVisible(Transform& player, TrafficWaypoint* spwn) const {
    const Vector3 from = spwn->Transf().position();
    const Vector3 to = player.position() - from;
    const float distance = to.magnitude();
    // Within a unit of the truck nothing can stand between the two (and a ray needs a length).
    if (distance <= 1.0f) return true;
    return !Physics::Raycast(from, to / distance, distance - 1.0f, SpawnOcclusionMask);
}

// --- Every physics step ----------------------------------------------------------------------

void TrafficSystem::FixedUpdate() {
    VXPlayer* tracker = VXPlayer::Instance();
    // Without the tracker nothing is removed either, though removal measures from the truck.
    if (!tracker) return;
    MarkCasts();
    if (Time::time >= _nextRemove) {
        _nextRemove = Time::time + kRemoveInterval;
        RemoveOne();
    }
}

// Relies on FixedUpdate having checked that the tracker exists.
void TrafficSystem::MarkCasts() {
    const Vector3 p = VXPlayer::Instance()->Transf().position();
    constexpr float range = kCastRange * kCastRange;
    // Each car's place and driver once, then the pairs over plain numbers.
    _stepCars.clear();
    // Cars without a physics driver are kept in the list, since they still count as neighbours of
    // those that have one.
    for (const Ref<SceneObject>& r : _running)
        if (SceneObject* car = r.get()) _stepCars.push_back({car->transform().position(), DriversOf(car).logic});
    // First pass: every physics car is set anew by its distance to the tracker, which clears last
    // step's marks.
    for (StepCar& c : _stepCars)
        if (c.logic) c.logic->SetDoRaycast(SqrDistance(c.position, p) < range);
    // Second pass: only cars the first one left unmarked look for a neighbour, and the first
    // within range is enough.
    for (std::size_t i = 0; i < _stepCars.size(); ++i) {
        TrafficLogic* logic = _stepCars[i].logic;
        if (!logic || logic->DoRaycast()) continue;
        for (std::size_t k = 0; k < _stepCars.size(); ++k)
            if (k != i && SqrDistance(_stepCars[k].position, _stepCars[i].position) < range) {
                logic->SetDoRaycast(true);
                break;
            }
    }
}

void TrafficSystem::RemoveOne() {
    Transform* truck = PlayerVehicle();
    if (!truck) return;
    const Vector3 p = truck->position();
    for (const Ref<SceneObject>& r : _running) {
        SceneObject* car = r.get();
        if (!car) continue;
        // Points from car to truck. If the truck is 100 units straight behind the car, the product
        // with its forward is -100, below the default -90, so the car goes although RemoveDistance
        // is not reached.
        const Vector3 d = p - car->transform().position();
        if (d.magnitude() > RemoveDistance || Vector3::Dot(d, car->transform().forward()) < RemoveOtherDirection) {
            RemoveRunning(car);
            // RemoveRunning has erased from the list being walked, so the loop must not continue.
            return;
        }
    }
}

// --- Returning cars and pausing --------------------------------------------------------------

void TrafficSystem::RemoveRunning(SceneObject* go) {
    if (!go) return;
    // Only a car that was running joins the pool, so a second call cannot list it twice; the reset
    // and switching off below happen either way.
    if (Erase(_running, go)) {
        _available.emplace_back(go);
        ++_figures.removed;
    }
    const Drivers d = DriversOf(go);
    if (d.simple) d.simple->Reset();
    if (d.logic) d.logic->Reset();
    go->SetActive(false);
}

void TrafficSystem::Clear() {
    // RemoveRunning erases from _running, so the loop needs a copy.
    _tempList = _running;
    for (const Ref<SceneObject>& car : _tempList) RemoveRunning(car.get());
    _tempList.clear();
}

void TrafficSystem::ReleaseCell(const Transform* transf) {
    // Collects first and removes afterwards, for the same reason as in Clear.
    _tempList.clear();
    for (const Ref<SceneObject>& r : _running) {
        SceneObject* car = r.get();
        if (!car) continue;
        const Drivers d = DriversOf(car);
        if ((d.logic && d.logic->IsDepending(transf)) || (d.simple && d.simple->IsDepending(transf)))
            _tempList.emplace_back(car);
    }
    for (const Ref<SceneObject>& car : _tempList) RemoveRunning(car.get());
    _tempList.clear();
}

void TrafficSystem::Suspend() {
    _spawnTimer.Cancel();
    _spawnTimer = TimerHandle{};
    for (const Ref<SceneObject>& r : _running) {
        SceneObject* car = r.get();
        if (!car) continue;
        const Drivers d = DriversOf(car);
        if (d.logic)
            d.logic->Suspend();
        else if (d.simple)
            d.simple->Suspend();
    }
}

// Does not look at AutoStart, so this call also starts spawning in a scene that leaves it off.
void TrafficSystem::Resume() {
    _spawnTimer.Cancel();
    _spawnTimer = Timer::Once(TickInterval, [this] { SpawnTick(); }, this);
    for (const Ref<SceneObject>& r : _running) {
        SceneObject* car = r.get();
        if (!car) continue;
        const Drivers d = DriversOf(car);
        if (d.logic)
            d.logic->Resume();
        else if (d.simple)
            d.simple->Resume();
    }
}

void TrafficSystem::SetClearRoadCallback(const QVTools::IsCallbackArg& clearRoad) {
    // Goes through the whole pool rather than _running, so parked cars have the test before they
    // are placed.
    for (const Ref<SceneObject>& r : Vehicles)
        if (SceneObject* car = r.get())
            if (TrafficLogic* logic = DriversOf(car).logic) logic->SetClearRoadCallback(clearRoad);
}
