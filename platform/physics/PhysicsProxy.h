#pragma once
#include <cstdint>

class Collider;
class Rigidbody;

// What a Bullet collision object stands for: its user pointer (internal to the physics module).
struct PhysicsProxy {
    enum class Kind : std::uint8_t {
        Static,     // a collider of its own, not on a body
        Rider,      // a collider of its own that follows a body (a trigger, or a mesh)
        Body,       // a Rigidbody: the compound of its colliders
        Character,  // a CharacterController's capsule
    };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;  // the collider, for every kind but Body
    Rigidbody* body = nullptr;     // the body itself, or the body a rider follows
    std::uint32_t layerBits = 0;   // layers of the colliders it holds
    bool trigger = false;
    bool dynamic = false;  // a body that contacts push (not kinematic)

    bool movable() const { return kind != Kind::Static; }
};
