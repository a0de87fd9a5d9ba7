#pragma once
#include "core/ItemProperties.h"

// An engine item of one vehicle. Only its id and price matter: the service's login refunds
// every owned engine item with an id above 0.
class EngineProperties : public ItemProperties {};
