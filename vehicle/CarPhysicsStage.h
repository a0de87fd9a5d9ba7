#pragma once
#include "platform/engine/Component.h"

// A component that takes part in the truck's physics step at a fixed place (the controller
// base first, the sound controller last; see CarPhysics). The engine's own FixedUpdate of such
// a component is left empty, so the work runs once, in the truck's order.
class CarPhysicsStage : public Behaviour {
public:
    virtual void PhysicsStep(float dt) = 0;
};
