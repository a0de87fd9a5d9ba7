#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector3.h"

class SceneObject;
class TrafficWaypoint;

// The scene's in-game controller as the world and the vehicles see it. The controller itself
// lives with the play code, which derives from this; the world reaches it through Instance.
//
// Instance is set when a controller wakes and kept until the next one replaces it (it reads
// none once its controller is gone with its scene).
class GameManager : public Behaviour {
public:
    static GameManager* Instance() { return _instance.get(); }

    // Whether this is a driving game's controller (one with a player vehicle); the player
    // tracker follows only those.
    virtual bool IsCarGameManager() const { return false; }
    // The player's vehicle once it has been spawned, else none.
    virtual SceneObject* LocalVehicle() const { return nullptr; }
    // The road-graph waypoint the player's vehicle last passed, or none. No side effect; the
    // player tracker asks every frame.
    virtual TrafficWaypoint* GetPlayerVehicleWaypoint() { return nullptr; }
    // Whether traffic at this world position must clear the road for the truck's beacons.
    virtual bool NeedFreeRoad(const Vector3& /*position*/) { return false; }
    // Whether the player drives with a gamepad.
    virtual bool IsGamepad() const { return false; }

    void Awake() override { _instance = this; }

private:
    static inline Ref<GameManager> _instance;
};
