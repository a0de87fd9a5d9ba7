#pragma once
#include "platform/engine/Ref.h"
#include "world/NPCMovement.h"
#include "world/VXNPCTarget.h"


// The pedestrian of the streamed world: the gates the pools and cells use (suspended, visible,
// dead) and the node it came from, which sends it back from a dead end.
class VXNPCMovement : public NPCMovement {
public:
    VXNPCTarget* PrevTarget() const { return _prevTarget.get(); }
    void SetPrevTarget(VXNPCTarget* t) { _prevTarget = t; }

    bool IsSuspended() const { return _suspended; }
    bool IsVisible() const { return _visible; }
    // Not suspended and seen by a camera.
    bool IsEnabled() const { return !_suspended && _visible; }

    // A dead pedestrian ignores all three.
    void Suspend();
    void Resume();
    void SetVisible(bool visible);

    void SetDead(bool dead) override;

protected:
    // Only while not suspended, seen and alive: an unseen pedestrian costs its frame nothing.
    void Step() override;

private:
    Ref<VXNPCTarget> _prevTarget;
    bool _suspended = false;
    bool _visible = false;
};
