/*
 * Keeps a pedestrian's steps and animator running only while it is both visible and not suspended,
 * and ignores such changes while it is dead.
 */
#include "world/VXNPCMovement.h"

#include "platform/anim/Animator.h"
#include "world/VXNPCTarget.h"

void VXNPCMovement::Step() {
    if (!IsEnabled() || _dead) return;
    NPCMovement::Step();
}

void VXNPCMovement::Suspend() {
    if (_dead) return;
    _suspended = true;
    if (Animator* a = GetAnimator()) a->SetEnabled(false);
}

void VXNPCMovement::Resume() {
    if (_dead) return;
    _suspended = false;
    if (Animator* a = GetAnimator()) a->SetEnabled(_visible);
}

void VXNPCMovement::SetVisible(bool visible) {
    if (_dead) return;
    _visible = visible;
    if (Animator* a = GetAnimator()) a->SetEnabled(!_suspended && visible);
}

void VXNPCMovement::SetDead(bool dead) {
    NPCMovement::SetDead(dead);
    // Comes after the base call, as Resume does nothing while _dead is set; revival also lifts a
    // suspension.
    if (!dead) Resume();
}
