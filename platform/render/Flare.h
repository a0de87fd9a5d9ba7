#pragma once
#include <memory>
#include <string>

#include "platform/engine/Object.h"

// A lens-flare effect that a light may carry (Light::flare); the software renderer does not
// draw it, the game only sets it and takes it away.
class Flare : public Object {
public:
    static std::shared_ptr<Flare> Create(std::string name = "Flare") {
        auto f = std::make_shared<Flare>();
        f->name = std::move(name);
        return f;
    }
    std::string name;
};
