/*
 * Follows the player vehicle's waypoint to the cell that owns it and reports cell changes to
 * VXManager. Update has two states, held in _updated: true follows waypoints, false waits for the
 * stored cell to finish loading and then reports it. Instance is shared by all trackers, and the
 * last one to wake or be enabled holds it.
 */
#include "world/VXPlayer.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "world/GameManager.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"
#include "world/VXManager.h"

Transform& VXPlayer::Transf() {
    if (!_transf) _transf = &transform();
    return *_transf;
}

void VXPlayer::Reset() {
    _cell = nullptr;
    _waypoint = nullptr;
}

void VXPlayer::Awake() { _instance = this; }

void VXPlayer::OnEnable() { _instance = this; }

void VXPlayer::OnDisable() {
    // Another tracker may have taken over already; disabling this one must not clear that one.
    if (_instance.get() == this) _instance = nullptr;
}

void VXPlayer::Start() {
    GameManager* gm = GameManager::Instance();
    _cgm = gm && gm->IsCarGameManager() ? gm : nullptr;
}

void VXPlayer::Report() {
    if (VXManager* manager = VXManager::Instance()) manager->UpdatePlayerCell(_cell.get(), _waypoint.get());
}

void VXPlayer::Update() {
    GameManager* cgm = _cgm.get();
    if (!cgm) return;
    if (_updated) {
        TrafficWaypoint* w = cgm->GetPlayerVehicleWaypoint();
        if (w == _waypoint.get()) return;
        // Stored before the null test, so a lost waypoint leaves _cell as it was, and coming back
        // to the same cell reports nothing.
        _waypoint = w;
        if (!w) return;
        VXCell* c = w->sceneObject().GetComponentInParent<VXCell>();
        if (c == _cell.get()) return;  // still the same cell
        _cell = c;
        if (!c) return;  // a waypoint outside the cells: nothing to report
        if (c->IsLoading()) {
            _updated = false;  // the report waits for the cell's neighbours
            return;
        }
        Report();
        return;
    }
    VXCell* c = _cell.get();
    if (!c || c->IsLoading()) return;
    _updated = true;
    Report();
}

void VXPlayer::Initialize(VXCell* cell, TrafficWaypoint* spawnWaypoint) {
    if (!_cell) _cell = cell;
    if (!_waypoint) _waypoint = spawnWaypoint;
    Report();
}
