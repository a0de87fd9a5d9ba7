#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonValue.h"

class GameDataProperties;
class LocalPlayer;
class ServiceState;

// The game service, played inside the process: the rule of each request path applied to the
// service state, with the answer as JSON text. The gateway (APIManager::ProcessLocal) calls it
// once per request, at the end of the frame in which the request was sent.
//
// Paths are tried in a fixed order and the first one found anywhere in the request path
// decides, so a full address ending in a path matches too. Answers begin with "status" ("ok",
// or "fail" with a short code under "error"). Funds and counts saturate at the 32-bit range.
//
// Beyond the service's own rules: "/buyvehicle/" with an id that names no catalogue vehicle,
// and "/fire/" with a number that names no fire site, answer "fail" ("errVehicle", "errFire")
// and change nothing.
class ServiceEmulation {
public:
    // The answer text, or none for a path no rule handles. `catalogue` may be none (then no
    // vehicle, item or fire site is known).
    static std::optional<std::string> Answer(std::string_view url, const JsonDict& d, ServiceState& state,
                                             LocalPlayer& player, GameDataProperties* catalogue);

    // The advertising reward R(x): (1 + bonus) x x in single precision, rounded to the nearest
    // whole number, a half to the even neighbour.
    static int Reward(float x, float bonus);
    // A fire's reward: (78.75 x category + max(0, 60 x category - seconds)) x (1 + bonus), in
    // single precision, rounded like Reward.
    static int FireReward(int category, int seconds, float bonus);
    // The cost of fuel or suppressant: price x amount in single precision, divided by 1000 in
    // double precision, cut toward zero.
    static int ResourceCost(float pricePer1000, int amount);
};
