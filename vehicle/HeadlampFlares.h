#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/render/Flare.h"
#include "platform/render/Light.h"

// The headlamps' lens flare while the top camera looks down on the truck: choosing the top
// camera takes the flare off every shown headlamp (keeping the first one found), and every later
// camera choice gives the kept flare back to the shown headlamps.
class HeadlampFlares {
public:
    void TakeAway(const std::vector<Ref<Light>>& headlamps);
    void GiveBack(const std::vector<Ref<Light>>& headlamps) const;
    const std::shared_ptr<Flare>& held() const { return _flare; }

private:
    std::shared_ptr<Flare> _flare;
};
