#include "world/VXPlayer.h"

#include "platform/engine/Transform.h"
#include "world/TrafficWaypoint.h"
#include "world/VXCell.h"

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
    if (_instance.get() == this) _instance = nullptr;
}
