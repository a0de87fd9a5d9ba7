#pragma once
#include "platform/engine/Component.h"

// What every garage item and depot modification has: an id of the catalogue's one item-id space,
// a price, and ownership. Ownership is not kept here but in the player's owned-item set
// (LocalPlayer), so the save game and the service's login answer decide it. Id 0 is the
// standard item of its kind, which every player owns.
class ItemProperties : public Behaviour {
public:
    int ID = -1;  // the authored value replaces it
    int Price = 0;

    // True for id 0; otherwise whether the owned-item set holds the id (so a negative id is
    // owned only when the set holds it).
    bool Owned() const;
    // Only for ids above 0: true adds the id to the owned-item set, false removes it. The
    // garage writes it after the service confirmed a purchase or a sale.
    void SetOwned(bool owned);

    // Fires the vehicle must have put out before the item is offered.
    virtual int UnlockValue() const { return 0; }

protected:
    ItemProperties() = default;
};
