#include "world/VXNPCMovement.h"

#include "world/VXNPCTarget.h"

void VXNPCMovement::Suspend() {
    if (_dead) return;
    _suspended = true;
}

void VXNPCMovement::Resume() {
    if (_dead) return;
    _suspended = false;
}

void VXNPCMovement::SetVisible(bool visible) {
    if (_dead) return;
    _visible = visible;
}

void VXNPCMovement::SetDead(bool dead) {
    NPCMovement::SetDead(dead);
    if (!dead) Resume();
}
