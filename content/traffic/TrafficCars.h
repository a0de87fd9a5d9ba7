#pragma once
#include <memory>
#include <string>
#include <vector>

class Material;
class Template;

// The traffic cars of the city: a few looks, each a box-bodied car on the wheeled-vehicle
// controller (a rigid body on four ray-cast wheels) driven by TrafficLogic. The body renderer
// has two materials, glass and trim in slot 0 and the paint in slot 1 (BodyColorSlot), which the
// traffic system repaints from BodyColors whenever it puts a car on the road.
class TrafficCars {
public:
    struct Look {
        std::string name;
        float width, height, length;  // m
        float cabinFrom, cabinTo;     // the cabin's span along the car, as fractions of its length
        float mass;                   // kg
    };

    static const std::vector<Look>& Looks();
    // One template per look, in the same order; their addresses never change.
    static const std::vector<Template>& Templates();
    // The body paints the traffic system picks from.
    static std::vector<std::shared_ptr<Material>> BodyColors();
};
