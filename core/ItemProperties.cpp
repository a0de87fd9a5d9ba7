#include "core/ItemProperties.h"

#include "core/LocalPlayer.h"

// The player is looked up on every use rather than kept: tests (and nothing else) replace the
// process-wide instance, and a kept one would then dangle.
bool ItemProperties::Owned() const { return ID == 0 || LocalPlayer::Instance().IsItem(ID); }

void ItemProperties::SetOwned(bool owned) {
    if (ID <= 0) return;
    if (owned)
        LocalPlayer::Instance().AddItem(ID);
    else
        LocalPlayer::Instance().RemoveItem(ID);
}
