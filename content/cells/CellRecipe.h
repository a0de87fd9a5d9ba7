#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "world/TurnDirection.h"
#include "world/VXDestinationType.h"
#include "world/VXDirection.h"

class Material;
class Mesh;
class SceneObject;

// A road cell written down once as plain data: its objects (names, parents, local poses,
// layers, tags), their components with their settings, and the links between them by index.
// Building it into a root only creates what it lists, in the order it was written, so every
// instance of a template is made the same way without running the layout again. It holds no
// engine objects other than the meshes the instances share (meshes are only ever read through
// a filter's shared mesh), so it outlives engine resets.
class CellRecipe {
public:
    enum class CellKind { Plain, Crossing, Roundabout };

    struct Node {
        std::string name{};
        int parent = -1;  // index of an earlier object; object 0 is the root
        int layer = 0;
        const char* tag = nullptr;  // none: the default tag
        bool active = true;
        std::optional<Vector3> position{};  // set only when the layout sets it
        std::optional<Quaternion> rotation{};
    };
    struct Box {
        Vector3 center{}, size{};
        bool trigger = false;
    };
    struct MeshPair {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    // Links to other waypoints are indices into the waypoint table.
    struct Waypoint {
        int object = 0;
        float speed = 50;
        TurnDirection turn = TurnDirection::None;
        std::optional<std::vector<int>> destinations{};
        std::vector<int> priorities{};
        int opposite = -1;
    };
    struct Cell {
        CellKind kind = CellKind::Plain;
        int prefabId = 0;
        VXDirection exits = VXNone;
        std::array<std::vector<int>, 4> entries, exitLanes;  // waypoints, sides in VXSides::kOrder
        std::array<bool, 4> hasLanes{};                      // sides whose arrays are set
        std::vector<int> destinations;                       // indices into the destination table
        std::vector<int> arrows;  // objects: a crossing's 12 arrow fields, a roundabout's 4 (-1: none)
    };
    struct Set {
        std::vector<int> lights;     // indices into the light table
        std::vector<int> waypoints;  // indices into the waypoint table
    };
    struct Light {
        int red = -1, yellow = -1, green = -1;  // objects
    };
    struct Destination {
        VXDestinationType type = VXDestination1;
        VXDirection accessFrom = VXNone;
    };

    // What building does, in order: make an object, or add a component to one made earlier.
    enum class StepKind {
        MakeObject,
        AddCell,
        AddBox,
        AddMesh,
        AddWaypoint,
        AddTrafficManager,
        AddLight,
        AddDestination
    };
    struct Step {
        StepKind kind;
        int object;  // the object made or given the component
        int item;    // index into the table of that kind of component
    };

    // Building. The root (object 0) is given; its name is set to the root object's.
    void Build(SceneObject& root) const;

    // Writing.
    int AddObject(Node object);
    void AddCell(Cell cell);
    void AddBox(int object, Box box);
    void AddMesh(int object, MeshPair mesh);
    int AddWaypoint(Waypoint waypoint);  // the waypoint's object is given in the record
    int AddTrafficManager(int object);
    int AddLight(int object, Light light);
    int AddDestination(int object, Destination destination);

    Node& object(int i) { return _objects[static_cast<std::size_t>(i)]; }
    Waypoint& waypoint(int i) { return _waypoints[static_cast<std::size_t>(i)]; }
    std::vector<Set>& sets(int manager) { return _managers[static_cast<std::size_t>(manager)]; }
    Light& light(int i) { return _lights[static_cast<std::size_t>(i)]; }
    Cell& cell() { return _cell; }
    const std::vector<Node>& objects() const { return _objects; }

private:
    std::vector<Node> _objects;
    std::vector<Step> _steps;
    Cell _cell;
    std::vector<Box> _boxes;
    std::vector<MeshPair> _meshes;
    std::vector<Waypoint> _waypoints;
    std::vector<std::vector<Set>> _managers;
    std::vector<Light> _lights;
    std::vector<Destination> _destinations;
};
