/*
 * Turns a cell plan into a recipe of ground, road surfaces, waypoints, signals, arrows and station
 * parts. The Generator writes the lane ends at the cell's edges first, then a road, junction or
 * ring that joins each entry to the exits it can reach, and last the station and the cell's lane
 * arrays. Lanes are chains of waypoints laid along cubic curves, and the same geometry helpers
 * place surfaces, lanes and signals so that they line up. In the cell's own frame North is +x and
 * West is +z, with traffic on the right. A template keeps one recipe and builds its instances from
 * it.
 */
#include "content/cells/CellTemplateBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "content/cells/CellMaterials.h"
#include "content/cells/CellMeshes.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/VXCell.h"
#include "world/VXLayers.h"
#include "world/VXSides.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kArrowWidth = 1.2f;

// Degrees about the vertical axis, with 0 along +z and 90 along +x.
float YawOf(Vector3 dir) { return std::atan2(dir.x, dir.z) * 180.0f / kPi; }

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v.normalized();
}

// A cubic curve between two lane points, leaving p0 along d0 and arriving at p3 along d3.
struct Curve {
    Vector3 p0, p1, p2, p3;

    Curve(Vector3 a, Vector3 d0, Vector3 b, Vector3 d3) : p0(a), p3(b) {
        const Vector3 delta = b - a;
        const float dot = Vector3::Dot(d0, d3);
        // Handles a third of the distance long make a straight path advance evenly with t, so its
        // waypoints come out equally spaced.
        float k0 = delta.magnitude() / 3.0f, k3 = k0;
        if (std::fabs(dot) < 0.01f) {
            // A right angle: meet at the corner of the two lane lines, a near-circular arc.
            const float t = Vector3::Dot(delta, d0);
            // t and s are the distances from the corner to the two ends. From (0, 0, 0) heading +z
            // to (10, 0, 10) heading +x both are 10, which puts the inner points at (0, 0, 5.523)
            // and (4.477, 0, 10). If the corner lies behind either end, the plain handles stay.
            const float s = Vector3::Dot(delta, d3);
            if (t > 0.01f && s > 0.01f) {
                k0 = 0.5523f * t;
                k3 = 0.5523f * s;
            }
        }
        p1 = a + d0 * k0;
        p2 = b - d3 * k3;
    }
    Vector3 At(float t) const {
        const float u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    // The curve's derivative, levelled and scaled to length 1, for use as a heading.
    Vector3 Tangent(float t) const {
        const float u = 1 - t;
        return Flat((p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t));
    }
    // Adds up 16 chords: exact on a straight line and slightly short on a bend, which is enough
    // for choosing a number of segments.
    float Length() const {
        float len = 0;
        Vector3 prev = p0;
        for (int i = 1; i <= 16; ++i) {
            const Vector3 p = At(static_cast<float>(i) / 16.0f);
            len += (p - prev).magnitude();
            prev = p;
        }
        return len;
    }
    // Includes both ends, so count pieces give count + 1 points.
    std::vector<Vector3> Points(int count) const {
        std::vector<Vector3> out;
        for (int i = 0; i <= count; ++i) out.push_back(At(static_cast<float>(i) / static_cast<float>(count)));
        return out;
    }
};

const char* SideLetter(VXDirection s) {
    switch (s) {
        case VXNorth:
            return "N";
        case VXSouth:
            return "S";
        case VXWest:
            return "W";
        default:
            return "E";
    }
}

// The path of a plain route arrow, travelling along +z: straight, or bending left (-x) or
// right (+x).
std::vector<Vector3> ArrowPath(VXSides::Turn turn) {
    if (turn == VXSides::Turn::Straight) return {{0, 0, -4}, {0, 0, 4}};
    const float side = turn == VXSides::Turn::Left ? -1.0f : 1.0f;
    std::vector<Vector3> path{{0, 0, -4}};
    for (int k = 0; k <= 8; ++k) {
        const float a = static_cast<float>(k) / 8.0f * kPi / 2;
        // A quarter circle of radius 3 from (0, 0, -1) to 3 units out at z = 2, where the last
        // point carries it on sideways.
        path.push_back({side * (3 - 3 * std::cos(a)), 0, -1 + 3 * std::sin(a)});
    }
    path.push_back({side * 5.5f, 0, 2});
    return path;
}

std::shared_ptr<Mesh> PlainArrowMesh(VXSides::Turn turn) {
    // One mesh for each shape, made when first needed and shared by crossings, stations and
    // direction arrows.
    static std::shared_ptr<Mesh> meshes[3];
    const int i = turn == VXSides::Turn::Left ? 0 : turn == VXSides::Turn::Right ? 1 : 2;
    if (!meshes[i]) meshes[i] = CellMeshes::Arrow(ArrowPath(turn), kArrowWidth);
    return meshes[i];
}

// Lays a cell out from its plan into a recipe. Objects and waypoints are indices into the
// recipe; everything is written in the order the instances make it.
class Generator {
public:
    // Keeps references only, so both arguments must outlive the run.
    Generator(CellRecipe& recipe, const CellPlan& plan) : _r(recipe), _plan(plan) {}

    void Run() {
        // The root has to be the first object: kRoot is index 0, and the recipe makes no step for
        // it.
        _r.AddObject({.name = _plan.name});
        MakeCellComponent();
        // Set before any waypoint is made, since each waypoint takes this group as its parent.
        _lanes = Group("Lanes", kRoot);
        MakeGround();
        MakeLaneEnds();
        // A dead end shares the ring layout as a turning circle. A plan with no road sides and no
        // roundabout matches none of the branches and keeps just its ground.
        if (_plan.roundabout || _plan.RoadSides() == 1)
            MakeRing();
        else if (_plan.RoadSides() == 2)
            MakeRoad();
        else if (_plan.RoadSides() >= 3)
            MakeJunction();
        if (_plan.station != CellStation::None) MakeStation();
        // Copies the lane lists into the cell, so it has to follow MakeLaneEnds.
        StoreLaneArrays();
    }

private:
    static constexpr int kRoot = 0;

    int Group(std::string name, int parent) { return _r.AddObject({.name = std::move(name), .parent = parent}); }

    int MeshObject(std::string name, int parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                   int layer, std::optional<Vector3> position = {}, std::optional<Quaternion> rotation = {},
                   bool active = true) {
        const int o = _r.AddObject({.name = std::move(name),
                                    .parent = parent,
                                    .layer = layer,
                                    .active = active,
                                    .position = position,
                                    .rotation = rotation});
        _r.AddMesh(o, {std::move(mesh), std::move(material)});
        return o;
    }

    // --- The cell component ---------------------------------------------------------------
    void MakeCellComponent() {
        CellRecipe::Cell cell;
        // A roundabout stays one however many sides it has. Of the other cells only a four-sided
        // junction is a Crossing; one with three sides is Plain and gets no route arrows.
        cell.kind = _plan.roundabout         ? CellRecipe::CellKind::Roundabout
                    : _plan.RoadSides() == 4 ? CellRecipe::CellKind::Crossing
                                             : CellRecipe::CellKind::Plain;
        cell.prefabId = _plan.id;
        cell.exits = _plan.Exits();
        _r.AddCell(std::move(cell));
    }

    // --- Surfaces -----------------------------------------------------------------------------
    void MakeGround() {
        const int ground = MeshObject("Ground", kRoot,
                                      Mesh::CreatePlane(2 * CellTemplateBuilder::kHalf, 2 * CellTemplateBuilder::kHalf),
                                      CellMaterials::Grass(), VXLayers::RoadSurface);
        // One unit thick and centred half a unit down, which puts the top of the collider at
        // height 0.
        _r.AddBox(ground, {.center = {0, -0.5f, 0},
                           .size = {2 * CellTemplateBuilder::kHalf, 1, 2 * CellTemplateBuilder::kHalf}});
    }

    float HalfWidth(VXDirection side) const {
        // Lanes are counted each way, so this is the lanes on one side of the centre line plus a
        // margin of 1.5.
        return static_cast<float>(_plan.Lanes(side)) * CellTemplateBuilder::kLaneWidth + 1.5f;
    }

    void Surface(const char* name, const CellMeshes::Builder& b, std::shared_ptr<Material> material, float y) {
        MeshObject(name, kRoot, b.Build(), std::move(material), VXLayers::RoadSurface, Vector3(0, y, 0));
    }

    // --- Waypoints -----------------------------------------------------------------------------
    int Waypoint(std::string name, Vector3 pos, Vector3 dir, float speed, const char* tag = nullptr,
                 TurnDirection turn = TurnDirection::None) {
        // The height of pos is ignored: waypoints sit at one fixed height, whatever curve or lane
        // point they come from. The direction must not be vertical or zero, since only its level
        // part is used.
        const int o = _r.AddObject({.name = std::move(name),
                                    .parent = _lanes,
                                    .layer = VXLayers::Waypoint,
                                    .tag = tag,
                                    .position = Vector3(pos.x, CellTemplateBuilder::kWaypointHeight, pos.z),
                                    .rotation = Quaternion::LookRotation(Flat(dir))});
        // The waypoint's own height cancels out, so the box is centred 1.5 above the ground and
        // spans 0 to 3.
        _r.AddBox(o, {.center = {0, 1.5f - CellTemplateBuilder::kWaypointHeight, 0},  // from the ground up
                      .size = {CellTemplateBuilder::kLaneWidth, 3.0f, 1.5f},
                      .trigger = true});
        return _r.AddWaypoint({.object = o, .speed = speed, .turn = turn});
    }

    void Link(int a, int b) {
        auto& d = _r.waypoint(a).destinations;
        // Created on the first link, so a waypoint that leads nowhere, such as an "Out" lane end,
        // keeps an unset list.
        if (!d) d.emplace();
        d->push_back(b);
    }

    // Refers into the recipe's object table; adding an object can move that table, so take what is
    // needed before making another waypoint.
    const CellRecipe::Node& Of(int w) { return _r.object(_r.waypoint(w).object); }
    // Valid for waypoints because Waypoint() always sets both position and rotation.
    Vector3 Pos(int w) { return *Of(w).position; }
    Vector3 Fwd(int w) { return Flat(*Of(w).rotation * Vector3::forward); }

    // Joins a to b through waypoints along a smooth curve, about `spacing` apart. Returns the
    // first waypoint after a (b itself when the two are close).
    int Connect(int a, int b, float speed, float spacing, int minSegments, TurnDirection turn = TurnDirection::None,
                const char* tag = nullptr) {
        const Curve c(Pos(a), Fwd(a), Pos(b), Fwd(b));
        // A path of length 40 at spacing 12 rounds to 3 segments, giving 2 new waypoints between a
        // and b. With a minimum of 1 a short path may get none, and a is linked straight to b.
        const int segments = std::max(minSegments, static_cast<int>(std::lround(c.Length() / spacing)));
        int prev = a;
        int first = -1;
        // "a>b k": the path's name once, the number changed in place.
        std::string name = Of(a).name;
        name.append(">").append(Of(b).name).append(" ");
        // Cutting back to this length removes the previous number before the next is added.
        const std::size_t stem = name.size();
        for (int k = 1; k < segments; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(segments);
            name.resize(stem);
            name.append(std::to_string(k));
            // Only the waypoints in between get this speed, turn and tag; a and b keep their own.
            const int w = Waypoint(name, c.At(t), c.Tangent(t), speed, tag, turn);
            Link(prev, w);
            if (first < 0) first = w;
            prev = w;
        }
        Link(prev, b);
        // Give-way rules are attached to the returned waypoint. Callers that need one belonging to
        // this path alone ask for at least 2 segments, as b may be shared with other paths.
        return first >= 0 ? first : b;
    }

    int Entry(VXDirection s, int i) const { return _entry[Index(s)][static_cast<std::size_t>(i)]; }
    int Exit(VXDirection s, int i) const { return _exit[Index(s)][static_cast<std::size_t>(i)]; }
    // Takes one of the four single sides; anything without an index would turn into a huge number
    // here.
    static std::size_t Index(VXDirection s) { return static_cast<std::size_t>(VXSides::Index(s)); }
    static std::string Lane(VXDirection s, int i) { return std::string(SideLetter(s)) + std::to_string(i); }

    void MakeLaneEnds() {
        // Measured from the cell's centre, a little inside its edge.
        const float d = CellTemplateBuilder::kHalf - CellTemplateBuilder::kEdgeInset;
        for (VXDirection s : VXSides::kOrder) {
            const Vector3 o = CellTemplateBuilder::Outward(s);
            for (int i = 0; i < _plan.Lanes(s); ++i) {
                const std::string lane = Lane(s, i);
                // Traffic enters against the outward direction and leaves along it. Lane 0 is the
                // one nearest the centre line.
                const int in = Waypoint("In " + lane, CellTemplateBuilder::LanePoint(s, i, true, d), -o,
                                        CellTemplateBuilder::kRoadSpeed);
                const int out = Waypoint("Out " + lane, CellTemplateBuilder::LanePoint(s, i, false, d), o,
                                         CellTemplateBuilder::kRoadSpeed);
                // The entry and exit of the same lane number name each other as opposites.
                _r.waypoint(in).opposite = out;
                _r.waypoint(out).opposite = in;
                // Pushed in lane order, which lets Entry and Exit use the lane number as the
                // index.
                _entry[Index(s)].push_back(in);
                _exit[Index(s)].push_back(out);
            }
        }
    }

    void StoreLaneArrays() {
        CellRecipe::Cell& cell = _r.cell();
        for (VXDirection s : VXSides::kOrder) {
            if (_plan.Lanes(s) == 0) continue;  // a side without road keeps its empty slots
            cell.hasLanes[Index(s)] = true;
            cell.entries[Index(s)] = _entry[Index(s)];
            cell.exitLanes[Index(s)] = _exit[Index(s)];
        }
    }

    // --- Roads: two road sides -----------------------------------------------------------------
    void MakeRoad() {
        // The first road side in kOrder becomes a, the second b.
        VXDirection a = VXNone, b = VXNone;
        for (VXDirection s : VXSides::kOrder)
            if (_plan.Lanes(s) > 0) (a == VXNone ? a : b) = s;
        const bool straight = VXSides::Facing(a) == b;
        const float speed = straight ? CellTemplateBuilder::kRoadSpeed : CellTemplateBuilder::kCurveSpeed;

        // Runs from the middle of one edge to the middle of the other. For North and West that is
        // a quarter circle around the cell's corner, with half the cell's width as radius.
        const Curve centre(
            CellTemplateBuilder::Outward(a) * CellTemplateBuilder::kHalf, -CellTemplateBuilder::Outward(a),
            CellTemplateBuilder::Outward(b) * CellTemplateBuilder::kHalf, CellTemplateBuilder::Outward(b));
        CellMeshes::Builder road;
        // A straight road needs a single segment, a curve gets 24. The half width changes evenly
        // along the way when the two sides have different lane counts.
        road.Ribbon(centre.Points(straight ? 1 : 24), HalfWidth(a), HalfWidth(b));
        Surface("Road", road, CellMaterials::Asphalt(), CellTemplateBuilder::kRoadHeight);

        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            const int nIn = _plan.Lanes(from), nOut = _plan.Lanes(to);
            for (int i = 0; i < nIn; ++i) {
                const int in = Entry(from, i);
                // The entry was made at road speed; on a curve it is lowered here so that traffic
                // slows down on arrival.
                _r.waypoint(in).speed = speed;
                // Surplus lanes merge into the outermost exit: with 3 in and 2 out, lanes 0, 1 and
                // 2 go to 0, 1 and 1. With 1 in and 3 out, lane 0 leads to all three.
                if (nIn >= nOut) {
                    Connect(in, Exit(to, std::min(i, nOut - 1)), speed, 12, 2);
                } else {
                    Connect(in, Exit(to, i), speed, 12, 2);
                    // The outer lane opens into the extra lanes of a wider road.
                    if (i == nIn - 1)
                        for (int j = nIn; j < nOut; ++j) Connect(in, Exit(to, j), speed, 12, 2);
                }
            }
        }
    }

    // --- Junctions: three or four road sides ------------------------------------------------------
    void MakeJunction() {
        const float m = CellTemplateBuilder::JunctionMouth(_plan);
        // Waypoint boxes are 1.5 long, so a stop box reaches from 0.75 to 2.25 outside the mouth
        // and stays clear of the junction's middle.
        const float stop = m + 1.5f;
        CellMeshes::Builder road;
        for (VXDirection s : VXSides::kOrder) {
            if (_plan.Lanes(s) == 0) continue;
            const Vector3 o = CellTemplateBuilder::Outward(s);
            const std::vector<Vector3> arm{o * CellTemplateBuilder::kHalf, o * 0.0f};
            road.Ribbon(arm, HalfWidth(s), HalfWidth(s));
        }
        // Fills the corners between the arms. The mouth lies at least 1.5 beyond the half width of
        // every arm, which leaves turning traffic some asphalt to cut across.
        road.Quad({m, 0, m}, {m, 0, -m}, {-m, 0, -m}, {-m, 0, m});
        Surface("Road", road, CellMaterials::Asphalt(), CellTemplateBuilder::kRoadHeight);

        // Arms: entry lanes run to their stop line, exit lanes start at the mouth.
        std::array<std::vector<int>, 4> stopLine, armStart;
        for (VXDirection s : VXSides::kOrder) {
            const Vector3 o = CellTemplateBuilder::Outward(s);
            for (int i = 0; i < _plan.Lanes(s); ++i) {
                const std::string lane = Lane(s, i);
                const int l = Waypoint("Stop " + lane, CellTemplateBuilder::LanePoint(s, i, true, stop), -o,
                                       CellTemplateBuilder::kStraightThroughSpeed);
                // The minimum of 1 allows a direct link when the arm is short.
                Connect(Entry(s, i), l, CellTemplateBuilder::kRoadSpeed, 15, 1);
                const int a = Waypoint("Mouth " + lane, CellTemplateBuilder::LanePoint(s, i, false, stop), o,
                                       CellTemplateBuilder::kRoadSpeed);
                Connect(a, Exit(s, i), CellTemplateBuilder::kRoadSpeed, 15, 1);
                // Kept by side and lane, because the turns below start at the stop lines and end
                // at the mouths.
                stopLine[Index(s)].push_back(l);
                armStart[Index(s)].push_back(a);
            }
        }

        // Turns. The first waypoint of each path is kept for the give-way rules.
        std::array<std::vector<int>, 4> straightStarts, leftStarts;
        for (VXDirection e : VXSides::kOrder) {
            const int n = _plan.Lanes(e);
            // Here e is the side traffic comes in from; the other three are the sides it can leave
            // by.
            const VXDirection straight = VXSides::StraightOf(e), left = VXSides::LeftOf(e), right = VXSides::RightOf(e);
            const bool hasStraight = _plan.Lanes(straight) > 0;
            for (int i = 0; i < n; ++i) {
                const int l = stopLine[Index(e)][static_cast<std::size_t>(i)];
                if (hasStraight) {
                    // Surplus lanes share the outermost lane ahead.
                    const int j = std::min(i, _plan.Lanes(straight) - 1);
                    straightStarts[Index(e)].push_back(
                        Connect(l, armStart[Index(straight)][static_cast<std::size_t>(j)],
                                CellTemplateBuilder::kStraightThroughSpeed, 6, 2, TurnDirection::None, "NoTraffic"));
                }
                const bool outer = i == n - 1, inner = i == 0;
                // With a road ahead, only the outermost lane turns right and only the innermost
                // turns left. Without one the lanes are split: of 3, lanes 0 and 1 go left and
                // lane 2 right. A single lane is both inner and outer and gets both turns.
                if (_plan.Lanes(right) > 0 && (outer || (!hasStraight && 2 * i >= n))) {
                    // Right turns end in the outermost exit lane, left turns in lane 0, so each
                    // keeps to its own side of the road.
                    const int j = _plan.Lanes(right) - 1;
                    Connect(l, armStart[Index(right)][static_cast<std::size_t>(j)],
                            CellTemplateBuilder::kRightTurnSpeed, 4, 2, TurnDirection::Right, "NoTraffic");
                }
                if (_plan.Lanes(left) > 0 && (inner || (!hasStraight && 2 * i < n))) {
                    leftStarts[Index(e)].push_back(Connect(l, armStart[Index(left)][0],
                                                           CellTemplateBuilder::kLeftTurnSpeed, 5, 2,
                                                           TurnDirection::Left, "NoTraffic"));
                }
            }
        }
        // A left turn gives way to the traffic coming straight on from the other side.
        for (VXDirection e : VXSides::kOrder)
            for (int w : leftStarts[Index(e)])
                for (int p : straightStarts[Index(VXSides::Facing(e))]) _r.waypoint(w).priorities.push_back(p);

        // Needs the stop-line waypoints made above, since these are what the signals control.
        if (_plan.trafficLights) MakeTrafficLights(stopLine, stop);
        if (_r.cell().kind == CellRecipe::CellKind::Crossing) MakeIntersectionArrows();
    }

    void MakeTrafficLights(const std::array<std::vector<int>, 4>& stopLine, float stop) {
        const int holder = Group("TrafficLights", kRoot);
        const int manager = _r.AddTrafficManager(holder);
        // Two sets: the North-South road, then the West-East road.
        for (auto pair : {std::pair{VXNorth, VXSouth}, std::pair{VXWest, VXEast}}) {
            CellRecipe::Set set;
            for (VXDirection s : {pair.first, pair.second}) {
                const int n = _plan.Lanes(s);
                // A three-sided junction leaves one of the sets with a single side.
                if (n == 0) continue;
                // Every lane's stop line joins the set, while each side has just one signal head.
                for (int w : stopLine[Index(s)]) set.waypoints.push_back(w);
                set.lights.push_back(MakeSignalHead(holder, s, n, stop));
            }
            _r.sets(manager).push_back(std::move(set));
        }
    }

    int MakeSignalHead(int parent, VXDirection s, int lanes, float stop) {
        // Lane number `lanes` is one past the last, so the head stands half a lane outside the
        // outermost lane. Its +z axis points outwards, towards the traffic coming in.
        const Vector3 o = CellTemplateBuilder::Outward(s);
        // At the kerb on the right of the approaching lanes, facing the drivers.
        const int head = _r.AddObject({.name = std::string("Signal ") + SideLetter(s),
                                       .parent = parent,
                                       .position = CellTemplateBuilder::LanePoint(s, lanes, true, stop + 1.0f),
                                       .rotation = Quaternion::LookRotation(o)});
        // Reaches from 2.7 to 4.3 above the ground; the mesh is shared by all signal heads.
        static const auto housing = Mesh::CreateBox({0.5f, 1.6f, 0.4f}, {0, 3.5f, 0});
        MeshObject("Housing", head, housing, CellMaterials::SignalHousing(), VXLayers::Props);
        // Added with empty lamp slots, which the loop below fills once the lamp objects exist.
        const int made = _r.AddLight(head, {});
        const char* names[3] = {"Red", "Yellow", "Green"};
        // Same order as the names, the lamp meshes and CellMaterials::Lamp, so k picks the
        // matching one of each.
        int CellRecipe::Light::*slots[3] = {&CellRecipe::Light::red, &CellRecipe::Light::yellow,
                                            &CellRecipe::Light::green};
        for (int k = 0; k < 3; ++k) {
            // Heights 4.0, 3.5 and 3.0 from red down to green. At depth 0.25 the back of each lamp
            // touches the housing's front face at 0.2.
            static const std::array<std::shared_ptr<Mesh>, 3> lamps = [] {
                std::array<std::shared_ptr<Mesh>, 3> out;
                for (int j = 0; j < 3; ++j)
                    out[static_cast<std::size_t>(j)] =
                        Mesh::CreateBox({0.3f, 0.3f, 0.1f}, {0, 4.0f - 0.5f * static_cast<float>(j), 0.25f});
                return out;
            }();
            // Made inactive, so a new signal shows no lamp until one is switched on.
            const int lamp = MeshObject(names[k], head, lamps[static_cast<std::size_t>(k)], CellMaterials::Lamp(k),
                                        VXLayers::Props, {}, {}, false);
            _r.light(made).*slots[k] = lamp;
        }
        return made;
    }

    // Arrows start hidden, so a new cell shows no route.
    int ArrowObject(std::string name, int parent, std::shared_ptr<Mesh> mesh, Vector3 pos, float yaw) {
        return MeshObject(std::move(name), parent, std::move(mesh), CellMaterials::Arrow(), VXLayers::Default, pos,
                          Quaternion::Euler({0, yaw, 0}), false);
    }

    void MakeIntersectionArrows() {
        const int arrows = Group("Arrows", kRoot);
        struct Pair {
            VXDirection from, to;
            const char* name;
        };
        // In the order of the crossing's arrow fields.
        const Pair pairs[] = {{VXNorth, VXSouth, "N2S"}, {VXSouth, VXNorth, "S2N"}, {VXEast, VXWest, "E2W"},
                              {VXWest, VXEast, "W2E"},   {VXNorth, VXEast, "N2E"},  {VXNorth, VXWest, "N2W"},
                              {VXSouth, VXWest, "S2W"},  {VXSouth, VXEast, "S2E"},  {VXEast, VXNorth, "E2N"},
                              {VXEast, VXSouth, "E2S"},  {VXWest, VXNorth, "W2N"},  {VXWest, VXSouth, "W2S"}};
        std::vector<int>& fields = _r.cell().arrows;
        // Entries left at -1 become null arrows when the recipe is built.
        fields.assign(std::size(pairs), -1);
        for (std::size_t k = 0; k < std::size(pairs); ++k) {
            const Pair& p = pairs[k];
            if (_plan.Lanes(p.from) == 0 || _plan.Lanes(p.to) == 0) continue;
            const VXSides::Turn turn = VXSides::TurnOf(p.from, p.to);
            // Plain arrows are drawn travelling along +z, so each is turned to the heading of
            // traffic leaving its `from` side. From the North that heading is -x, a yaw of -90.
            fields[k] = ArrowObject(p.name, arrows, PlainArrowMesh(turn), {0, VXCell::kArrowHeight, 0},
                                    YawOf(-CellTemplateBuilder::Outward(p.from)));
        }
    }

    // --- Rings: roundabouts and turning circles -----------------------------------------------------
    static float SideAngle(VXDirection s) {
        // These angles must agree with Outward under RingPoint's convention: 0 is +x, North, and
        // 90 is +z, West.
        switch (s) {
            case VXNorth:
                return 0;
            case VXWest:
                return 90;
            case VXSouth:
                return 180;
            default:
                return 270;
        }
    }
    static Vector3 RingPoint(float r, float degrees) {
        const float a = degrees * kPi / 180.0f;
        return {r * std::cos(a), 0, r * std::sin(a)};
    }
    // Travel round the ring keeps its centre on the driver's left.
    static Vector3 RingTangent(float degrees) {
        const float a = degrees * kPi / 180.0f;
        // The direction of growing angle, which is also the order in which the ring's nodes are
        // linked.
        return {-std::sin(a), 0, std::cos(a)};
    }

    void MakeRing() {
        const bool turningCircle = !_plan.roundabout;
        // 10 for a turning circle, otherwise 14 or 18 depending on the lanes.
        const float r = CellTemplateBuilder::RingRadius(_plan);
        const float speed = turningCircle ? CellTemplateBuilder::kTurningCircleSpeed : CellTemplateBuilder::kRingSpeed;
        constexpr int kNodes = 12;  // one every 30 degrees; side s has node 3k at its own angle

        CellMeshes::Builder road;
        for (VXDirection s : VXSides::kOrder) {
            if (_plan.Lanes(s) == 0) continue;
            const Vector3 o = CellTemplateBuilder::Outward(s);
            // On a roundabout the arm ends at the ring's centre line so that it does not run
            // across the island; a turning circle is solid and the arm can reach the middle.
            const std::vector<Vector3> arm{o * CellTemplateBuilder::kHalf, o * (turningCircle ? 0.0f : r)};
            road.Ribbon(arm, HalfWidth(s), HalfWidth(s));
        }
        // The band extends 4 to either side of the driving line: from 10 to 18 for a radius of 14.
        // A turning circle becomes a full disc.
        road.Ring(Vector3::zero, turningCircle ? 0.0f : r - 4.0f, r + 4.0f, 48);
        Surface("Road", road, CellMaterials::Asphalt(), CellTemplateBuilder::kRoadHeight);
        if (!turningCircle) {
            CellMeshes::Builder island;
            island.Ring(Vector3::zero, 0, r - 4.0f, 32);
            // Raised above the road surface, with its rim on the band's inner edge.
            Surface("Island", island, CellMaterials::Island(), CellTemplateBuilder::kRoadHeight * 2);
        }

        std::vector<int> ring;
        for (int k = 0; k < kNodes; ++k) {
            const float a = 30.0f * static_cast<float>(k);
            ring.push_back(Waypoint("Ring " + std::to_string(k), RingPoint(r, a), RingTangent(a), speed, "NoTraffic"));
        }
        // A second pass, since a link needs the next node to exist; the remainder closes the ring
        // from node 11 to node 0.
        for (int k = 0; k < kNodes; ++k)
            Link(ring[static_cast<std::size_t>(k)], ring[static_cast<std::size_t>((k + 1) % kNodes)]);

        // Give-way points and exit mouths lie 3 outside the ring's asphalt edge.
        const float armEnd = r + 7.0f;
        for (VXDirection s : VXSides::kOrder) {
            const int n = _plan.Lanes(s);
            if (n == 0) continue;
            const Vector3 o = CellTemplateBuilder::Outward(s);
            // North is node 0, West 3, South 6 and East 9.
            const int at = static_cast<int>(SideAngle(s) / 30.0f);
            // Traffic joins one node after its side and leaves one node before it. For West that
            // means joining at 4 and leaving at 2. In a dead end to the North it joins at 1 and
            // drives round to 11.
            const int onto = ring[static_cast<std::size_t>((at + 1) % kNodes)];
            // Adding kNodes first keeps the index from going negative for North, which gives 11.
            const int off = ring[static_cast<std::size_t>((at + kNodes - 1) % kNodes)];
            for (int i = 0; i < n; ++i) {
                const std::string lane = Lane(s, i);
                // In: up to the give-way line, then onto the ring, yielding to the ring.
                const int giveWay =
                    Waypoint("Yield " + lane, CellTemplateBuilder::LanePoint(s, i, true, armEnd), -o, speed);
                Connect(Entry(s, i), giveWay, CellTemplateBuilder::kRoadSpeed, 15, 1);
                // At least two segments, so that the give-way rule lands on a waypoint of this
                // path and not on the ring node itself.
                const int merge = Connect(giveWay, onto, speed, 5, 2, TurnDirection::Right, "NoTraffic");
                // Gives way to the node beside the arm and to the one being joined, the stretch
                // where circling traffic would meet it.
                _r.waypoint(merge).priorities.push_back(ring[static_cast<std::size_t>(at)]);
                _r.waypoint(merge).priorities.push_back(onto);
                // Out: off the ring into each exit lane.
                const int mouth = Waypoint("Leave " + lane, CellTemplateBuilder::LanePoint(s, i, false, armEnd), o,
                                           CellTemplateBuilder::kRoadSpeed);
                // Every exit lane branches off the same ring node.
                Connect(off, mouth, speed, 5, 2, TurnDirection::Right, "NoTraffic");
                Connect(mouth, Exit(s, i), CellTemplateBuilder::kRoadSpeed, 15, 1);
            }
        }

        // A turning circle has a Plain cell, which has no arrow fields to fill.
        if (_plan.roundabout) MakeRoundaboutArrows(r);
    }

    void MakeRoundaboutArrows(float r) {
        const int arrows = Group("Arrows", kRoot);
        // Drawn for an entry from the South; the roundabout turns them to the actual entry.
        const float h = VXCell::kArrowHeight;
        const char* names[4] = {"Right", "Straight", "Left", "Back"};
        std::vector<int>& fields = _r.cell().arrows;
        // Right, straight, left, back: the recipe assigns them to the roundabout by position.
        fields.assign(4, -1);
        for (int k = 0; k < 4; ++k) {
            // Starts outside the ring on the South arm, at negative z, which is the right-hand
            // side when heading +x.
            std::vector<Vector3> path{{-(r + 8.0f), h, -1.75f}};
            // Angles grow with the direction of travel and may pass 360. The arc ends at 240 for
            // East, 330 for North, 420 for West and 510 for South again, 30 degrees short of the
            // exit's own angle.
            const float from = 210.0f, to = 240.0f + 90.0f * static_cast<float>(k);
            // The extra 0.1 keeps rounding from dropping the last point. The height is part of the
            // path here, so the object itself stays at the origin.
            for (float a = from; a <= to + 0.1f; a += 10.0f) path.push_back(RingPoint(r, a) + Vector3(0, h, 0));
            path.push_back(RingPoint(r + 8.0f, to + 20.0f) + Vector3(0, h, 0));
            fields[static_cast<std::size_t>(k)] =
                ArrowObject(names[k], arrows, CellMeshes::Arrow(path, kArrowWidth), Vector3::zero, 0);
        }
    }

    // --- Stations ---------------------------------------------------------------------------------
    void MakeStation() {
        // Written for a road with two sides: a is the first in kOrder and b the second.
        VXDirection a = VXNone, b = VXNone;
        for (VXDirection s : VXSides::kOrder)
            if (_plan.Lanes(s) > 0) (a == VXNone ? a : b) = s;
        // The forecourt lies on the right of traffic coming in from side a.
        const Vector3 along = CellTemplateBuilder::Outward(b);
        const Vector3 pad = CellMeshes::RightOf(along);
        const float roadEdge = HalfWidth(a);
        // The pad reaches 17 to either side of this centre line, so it starts 1 beyond the road's
        // edge.
        const Vector3 centre = pad * (roadEdge + 18.0f);
        const bool tollGate = _plan.station == CellStation::TollGate;

        // A toll gate is on the road itself, so its marker stays at the cell's centre.
        const int marker =
            _r.AddObject({.name = "Destination", .parent = kRoot, .position = tollGate ? Vector3::zero : centre});
        CellRecipe::Destination dest{.accessFrom = a | b};
        switch (_plan.station) {
            case CellStation::FireStation:
                dest.type = VXDestination3;
                break;
            case CellStation::FuelStation:
                dest.type = VXDestination4;
                break;
            case CellStation::CarWash:
                dest.type = VXDestination2;
                break;
            // Only the toll gate is left here, as Run does not call this for None.
            default:
                dest.type = VXDestination5;
                break;
        }
        _r.cell().destinations.push_back(_r.AddDestination(marker, dest));
        // The marker is all a toll gate needs; the rest builds the forecourt beside the road.
        if (tollGate) return;

        CellMeshes::Builder forecourt;
        const Vector3 u = along * 24.0f, v = pad * 17.0f;
        forecourt.Quad(centre - u - v, centre + u - v, centre + u + v, centre - u + v);
        Surface("Forecourt", forecourt, CellMaterials::Pad(), CellTemplateBuilder::kRoadHeight);

        // The station cells' own arrows: into the forecourt and back onto the road.
        const int arrows = Group("StationArrows", kRoot);
        const float h = VXCell::kArrowHeight;
        // Distance 0 puts the arrow level with the cell's centre, in the innermost lane of traffic
        // from that side.
        const Vector3 fromA = CellTemplateBuilder::LanePoint(a, 0, true, 0) + Vector3(0, h, 0);
        const Vector3 fromB = CellTemplateBuilder::LanePoint(b, 0, true, 0) + Vector3(0, h, 0);
        // At the road's edge in front of the forecourt, pointing away from it.
        const Vector3 out = pad * roadEdge + Vector3(0, h, 0);
        const float yawA = YawOf(along), yawB = YawOf(-along), yawOut = YawOf(-pad);
        const auto right = PlainArrowMesh(VXSides::Turn::Right), left = PlainArrowMesh(VXSides::Turn::Left),
                   ahead = PlainArrowMesh(VXSides::Turn::Straight);
        // The pad is on the right for traffic from a and on the left for traffic from b, hence one
        // arrow of each. A car wash matches neither branch, so its arrow group stays empty.
        if (_plan.station == CellStation::FuelStation) {
            ArrowObject("EnterRightArrow", arrows, right, fromA, yawA);
            ArrowObject("EnterLeftArrow", arrows, left, fromB, yawB);
            ArrowObject("ExitRightArrow", arrows, right, out, yawOut);
            ArrowObject("ExitLeftArrow", arrows, left, out, yawOut);
        } else if (_plan.station == CellStation::FireStation) {
            ArrowObject("EnterTurnRight", arrows, right, fromA, yawA);
            ArrowObject("EnterTurnLeft", arrows, left, fromB, yawB);
            ArrowObject("EnterStraight", arrows, ahead, fromA, yawA);
            ArrowObject("ExitTurnRight", arrows, right, out, yawOut);
            ArrowObject("ExitTurnLeft", arrows, left, out, yawOut);
            ArrowObject("ExitStraight", arrows, ahead, out, yawOut);
            // Where a truck parked in the depot starts, facing the road.
            _r.AddObject(
                {.name = "Spawn", .parent = kRoot, .position = centre, .rotation = Quaternion::LookRotation(-pad)});
        }
    }

    CellRecipe& _r;
    const CellPlan& _plan;
    // Index of the group that holds the waypoints.
    int _lanes = 0;
    // Waypoint indices by side in kOrder, then by lane.
    std::array<std::vector<int>, 4> _entry, _exit;
};

}  // namespace

Vector3 CellTemplateBuilder::Outward(VXDirection side) {
    switch (side) {
        case VXNorth:
            return {1, 0, 0};
        case VXSouth:
            return {-1, 0, 0};
        case VXWest:
            return {0, 0, 1};
        case VXEast:
            return {0, 0, -1};
        default:
            // Anything but a single side gives zero, so points derived from it fall on the cell's
            // centre.
            return Vector3::zero;
    }
}

Vector3 CellTemplateBuilder::LanePoint(VXDirection side, int lane, bool entry, float distance) {
    const Vector3 o = Outward(side);
    // Entry and exit lanes travel in opposite directions, so taking the right of each puts them on
    // either side of the centre line. North's lane 0 enters at z = +half a lane and leaves at z =
    // -half a lane.
    const Vector3 travel = entry ? -o : o;
    return o * distance + CellMeshes::RightOf(travel) * ((static_cast<float>(lane) + 0.5f) * kLaneWidth);
}

float CellTemplateBuilder::RingRadius(const CellPlan& plan) {
    if (!plan.roundabout) return 10.0f;
    return plan.MaxLanes() > 1 ? 18.0f : 14.0f;
}

float CellTemplateBuilder::JunctionMouth(const CellPlan& plan) {
    // The widest arm sets the distance for every side, which keeps the middle square.
    return static_cast<float>(plan.MaxLanes()) * kLaneWidth + 3.0f;
}

CellRecipe CellTemplateBuilder::MakeRecipe(const CellPlan& plan) {
    CellRecipe recipe;
    Generator(recipe, plan).Run();
    return recipe;
}

// Lays the cell out afresh on each call; MakeTemplate is the way to reuse a layout.
void CellTemplateBuilder::Build(SceneObject& root, const CellPlan& plan) { MakeRecipe(plan).Build(root); }

Template CellTemplateBuilder::MakeTemplate(const CellPlan& plan) {
    // A template's layout depends on its plan alone: it is written on first use and every
    // instance after that is built from it.
    struct Cached {
        // Held through a shared pointer, since a once_flag cannot be copied and copies of the
        // template must share one recipe.
        std::once_flag once;
        CellRecipe recipe;
    };
    auto cached = std::make_shared<Cached>();
    // The plan is captured by value, because the template may be used long after the caller's plan
    // is gone.
    return Template(plan.name, [plan, cached](SceneObject& root) {
        // If several threads ask first at the same time, one writes the recipe and the others wait
        // for it. An exception leaves the flag unset, so the next use tries again.
        std::call_once(cached->once, [&] { cached->recipe = MakeRecipe(plan); });
        cached->recipe.Build(root);
    });
}

Template CellTemplateBuilder::MakeDirectionArrow(int kind) {
    static const char* names[3] = {"ArrowLeft", "ArrowRight", "ArrowStraight"};
    const VXSides::Turn turn = kind == 0   ? VXSides::Turn::Left
                               : kind == 1 ? VXSides::Turn::Right
                                           : VXSides::Turn::Straight;
    // A kind outside 0 to 2 gets both the name and the shape of the straight arrow. The mesh is
    // fetched when an instance is built, not here.
    return Template(names[kind < 0 || kind > 2 ? 2 : kind], [turn](SceneObject& root) {
        root.AddComponent<MeshFilter>()->sharedMesh = PlainArrowMesh(turn);
        root.AddComponent<MeshRenderer>()->SetSharedMaterial(CellMaterials::Arrow());
    });
}
