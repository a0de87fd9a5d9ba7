/*
 * Checks the cell templates of CityCells both as exact data and as working roads. CellDescription
 * turns an object tree into text, which is compared with another copy or, as a digest, with a
 * stored table. The remaining tests look at lane positions, the waypoint graph, collision layers,
 * junction classes, lights, stations and arrows. Many of them read a template's prototype
 * directly; those that need placed or linked cells call Instantiate first. The fixture resets the
 * engine around each test, and its helpers measure waypoints in the frame of their cell, so
 * results do not depend on where a cell stands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <typeinfo>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/cells/CellTemplateBuilder.h"
#include "content/cells/CityCells.h"
#include "core/QVTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/TrafficLight.h"
#include "world/TrafficManager.h"
#include "world/TrafficWaypoint.h"
#include "world/VXAsset.h"
#include "world/VXCell.h"
#include "world/VXDestination.h"
#include "world/VXIntersection.h"
#include "world/VXLayers.h"
#include "world/VXManager.h"
#include "world/VXRoundabout.h"
#include "world/VXSides.h"

namespace {

class CellTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    // gtest runs TearDown even after a failed ASSERT has returned early from the test body, so a
    // test may leave its instances undestroyed, as several below do.
    void TearDown() override { Engine::Reset(); }

    // Precondition: the template's root carries a VXCell, because the result of GetComponent is
    // dereferenced unchecked. Roundabouts and intersections qualify too, since their classes
    // derive from VXCell.
    static const VXCell& Cell(const Template& t) { return *t.Prototype().GetComponent<VXCell>(); }
    static std::vector<TrafficWaypoint*> Waypoints(const Template& t) {
        return t.Prototype().GetComponentsInChildren<TrafficWaypoint>(true);
    }
    // Gives the waypoint's position with the cell as origin, so a lane has the same coordinates in
    // a prototype and in an instance placed at, say, (216, 3, -108). The const_cast serves to read
    // the pose; nothing is written through it.
    static Vector3 Local(const VXCell& c, const TrafficWaypoint* w) {
        return c.transform().InverseTransformPoint(const_cast<TrafficWaypoint*>(w)->transform().position());
    }
    static Vector3 Forward(const TrafficWaypoint* w) { return const_cast<TrafficWaypoint*>(w)->transform().forward(); }
    // A waypoint counts as reaching itself without any search; for two different ones the answer
    // is whether FindPath returns a path. The result is directional: that A reaches B says nothing
    // about the way back.
    static bool Reaches(const TrafficWaypoint* from, const TrafficWaypoint* to) {
        return from == to ||
               TrafficWaypoint::FindPath(const_cast<TrafficWaypoint*>(from), const_cast<TrafficWaypoint*>(to))
                   .has_value();
    }
    // One connected pair of lanes is enough, so on a two-lane side this does not show that each
    // lane gets there. Empty references are skipped, and a side without lanes gives false.
    static bool SideReaches(const VXCell& c, VXDirection in, VXDirection out) {
        for (const auto& e : c.TrafficEntries(in))
            for (const auto& x : c.TrafficExits(out))
                if (e && x && Reaches(e.get(), x.get())) return true;
        return false;
    }
    // Compares squared lengths, which is why eps is squared as well; eps itself is a distance in
    // world units.
    static bool Close(Vector3 a, Vector3 b, float eps = 1e-3f) { return (a - b).sqrMagnitude() < eps * eps; }
};

// Whether (x, z) lies in some triangle of the mesh (ground plane).
bool OnMesh(const Mesh& mesh, float x, float z) {
    const auto& v = mesh.vertices();
    const std::vector<int> t = mesh.triangles();
    // Writing the bound as i + 2 < size keeps an empty index list out of the loop. With the
    // unsigned size, a bound of size - 2 would wrap round to a huge number.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[static_cast<std::size_t>(t[i])], b = v[static_cast<std::size_t>(t[i + 1])],
                      c = v[static_cast<std::size_t>(t[i + 2])];
        // Twice the signed area of the triangle p, q, point: its sign tells on which side of the
        // line from p to q the point lies, and zero means it is on the line.
        auto side = [](Vector3 p, Vector3 q, float px, float pz) {
            return (q.x - p.x) * (pz - p.z) - (q.z - p.z) * (px - p.x);
        };
        // For the triangle (0,0), (4,0), (0,4) and the point (1,1) the three values are 4, 8 and
        // 4, all of one sign, so it is inside. The point (5,1) gives 4 and -8 for the first two,
        // so it is outside.
        const float d1 = side(a, b, x, z), d2 = side(b, c, x, z), d3 = side(c, a, x, z);
        // A point is rejected when it has clear values of both signs, so the winding of the
        // triangle does not matter. Values within 1e-4 of zero count for neither sign, which keeps
        // points on an edge or corner inside.
        const bool neg = d1 < -1e-4f || d2 < -1e-4f || d3<-1e-4f, pos = d1> 1e-4f || d2 > 1e-4f || d3 > 1e-4f;
        if (!(neg && pos)) return true;
    }
    return false;
}

// Writes down everything an instantiated cell is made of, one line per object and component,
// floats as their bits: names, hierarchy, local poses, layers, tags, active flags, component
// settings, meshes and materials, and every link between objects as the linked object's path.
class CellDescription {
public:
    explicit CellDescription(SceneObject& root) {
        // The whole tree is indexed before a word is written, because a link may point to an
        // object that comes later in the walk. Done in one pass, such a link would come out as
        // "?".
        Index(root, "");
        Write(root);
    }
    const std::string& text() const { return _text; }
    int objects() const { return _objects; }
    std::uint64_t Digest() const {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a
        // Unsigned multiplication wraps modulo 2^64, as the hash intends. The start value and the
        // multiplier enter each digest, so changing either invalidates the whole table in
        // EveryTemplateInstantiatesToItsKnownCell.
        for (unsigned char c : _text) h = (h ^ c) * 1099511628211ull;
        return h;
    }

private:
    void Index(SceneObject& o, const std::string& path) {
        // A path is made of child positions, not names, so siblings with equal names stay
        // distinct: "/2/0" is the first child of the root's third child. The root's own path is
        // the empty string.
        _paths[&o] = path;
        // Components share the path of their object, so a link to a waypoint and a link to the
        // object that carries it read the same.
        for (const auto& c : o.components()) _paths[c.get()] = path;
        for (int i = 0; i < o.transform().childCount(); ++i)
            Index(o.transform().GetChild(i)->sceneObject(), path + "/" + std::to_string(i));
    }
    // Each token ends in a space, which End() later turns into the line break.
    void Put(const std::string& s) { _text.append(s).push_back(' '); }
    void Put(float f) {
        char buf[16];
        // The bits of the float are written, so no rounding hides a difference: 1.0f becomes
        // 3f800000, and 0.0f and -0.0f differ. Eight digits and the terminator fit easily into the
        // buffer.
        std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(f));
        Put(buf);
    }
    void Put(int i) { Put(std::to_string(i)); }
    void Put(Vector3 v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
    void Put(Quaternion q) {
        Put(q.x);
        Put(q.y);
        Put(q.z);
        Put(q.w);
    }
    // A link: the path of the linked object, "-" for none, "?" for an object outside the cell.
    void Link(const Object* o) {
        if (!o) return Put("-");
        // find() is used rather than operator[], which would add an entry for the foreign object
        // and make "?" impossible. A link to the root reads "@" with nothing behind it.
        auto it = _paths.find(o);
        Put(it == _paths.end() ? "?" : "@" + it->second);
    }
    template <class T>
    void Links(const RefList<T>& refs) {
        // The count comes first and empty references still write "-", so a list with a missing
        // link differs from a shorter list.
        Put("[" + std::to_string(refs.size()));
        for (const auto& r : refs) Link(r.get());
        Put("]");
    }
    // Needs at least one earlier Put, since back() on an empty string is undefined. That holds
    // because the object line is written before any component line.
    void End() { _text.back() = '\n'; }

    void Write(SceneObject& o) {
        // Counts the root as well as each descendant, active or not; this is the "objects" column
        // of the digest table.
        ++_objects;
        Put("object");
        Put(_paths[&o]);
        Put(o.name);
        Put(o.tag);
        Put(o.layer);
        Put(o.activeSelf() ? "on" : "off");
        const Transform& t = o.transform();
        Put(t.localPosition());
        Put(t.localRotation());
        Put(t.localScale());
        End();
        for (const auto& c : o.components()) Write(*c);
        for (Transform* child : t.children()) Write(child->sceneObject());
    }

    void Write(Component& c) {
        // Transforms are left out here because the object line already holds the local pose, and
        // the walk itself gives the hierarchy.
        if (dynamic_cast<Transform*>(&c)) return;
        // This comes before the chain of casts because it applies to whichever component is a
        // Behaviour; components that are not Behaviours get no such word.
        if (auto* b = dynamic_cast<Behaviour*>(&c)) Put(b->enabled() ? "enabled" : "disabled");
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
            Put("box");
            Put(box->isTrigger() ? "trigger" : "solid");
            Put(box->center());
            Put(box->size());
            Put(box->friction());
            Put(box->bounciness());
        } else if (auto* f = dynamic_cast<MeshFilter*>(&c)) {
            Put("filter");
            const Mesh* mesh = f->sharedMesh.get();
            if (!mesh) {
                Put("-");
                // Ends the line early, as the mesh data below cannot be read without a mesh.
                return End();
            }
            const Mesh& m = *mesh;
            Put(m.name);
            Put(m.subMeshCount());
            for (Vector3 v : m.vertices()) Put(v);
            Put("normals");
            for (Vector3 n : m.normals()) Put(n);
            Put("uv");
            // The pair is widened to a Vector3 to reuse its overload, so each uv adds a third
            // token that is zero. Dropping it would change the digest of each cell that has uvs.
            for (Vector2 uv : m.uv()) Put(Vector3(uv.x, uv.y, 0));
            // Just the number of vertex colours is recorded; a change in their values alone does
            // not show in the digest.
            Put("colors " + std::to_string(m.colors().size()));
            for (int s = 0; s < m.subMeshCount(); ++s) {
                Put("triangles");
                for (int i : m.GetTriangles(s)) Put(i);
            }
        } else if (auto* r = dynamic_cast<MeshRenderer*>(&c)) {
            Put("renderer");
            Put(static_cast<int>(r->shadowCastingMode));
            Put(r->receiveShadows ? "receives" : "no-shadows");
            for (const auto& mat : r->sharedMaterials()) {
                if (!mat) {
                    Put("-");
                    continue;
                }
                Put(mat->name);
                Put(mat->shader());
                Put(mat->cullBackFaces ? "culled" : "two-sided");
                const Color col = mat->color();
                // The quaternion is merely a carrier for four floats, written in the order r, g,
                // b, a.
                Put(Quaternion(col.r, col.g, col.b, col.a));
            }
        } else if (auto* w = dynamic_cast<TrafficWaypoint*>(&c)) {
            Put("waypoint");
            Put(w->SpeedLimit);
            Put(static_cast<int>(w->Turn));
            Put(w->Stop() ? "stop" : "go");
            Link(w->Opposite.get());
            // Destinations can be absent or present but empty, and the two stay distinguishable:
            // "none" against "[0 ]". TwoGeneratedCellsJoinAndReset shows that the difference
            // matters at run time.
            if (w->Destinations)
                Links(*w->Destinations);
            else
                Put("none");
            Links(w->AdditionalPriorities);
        } else if (auto* cell = dynamic_cast<VXCell*>(&c)) {
            // The derived classes are asked for first, because a roundabout or an intersection is
            // also a VXCell and would otherwise be written as a plain "cell".
            Put(dynamic_cast<VXRoundabout*>(cell)     ? "roundabout"
                : dynamic_cast<VXIntersection*>(cell) ? "crossing"
                                                      : "cell");
            Put(cell->PrefabId);
            Put(cell->AltitudeOffset);
            Put(static_cast<int>(cell->AltitudeExits));
            Put(static_cast<int>(cell->Exits()));
            Put(cell->EnableDestinations() ? "destinations" : "-");
            Put(cell->Pedestrians() ? "pedestrians" : "-");
            Put(cell->MinPedestrians());
            Put(cell->MaxPedestrians());
            for (VXDirection s : VXSides::kOrder) {
                Links(cell->TrafficEntries(s));
                Links(cell->TrafficExits(s));
            }
            Links(cell->Destinations);
            if (auto* x = dynamic_cast<VXIntersection*>(cell)) {
                for (const Ref<SceneObject>* a : {&x->N2S, &x->S2N, &x->E2W, &x->W2E, &x->N2E, &x->N2W, &x->S2W,
                                                  &x->S2E, &x->E2N, &x->E2S, &x->W2N, &x->W2S})
                    Link(a->get());
                Put(x->ArrowsFoldout ? "foldout" : "-");
            }
            if (auto* ring = dynamic_cast<VXRoundabout*>(cell))
                for (const auto& a : ring->Arrows) Link(a.get());
        } else if (auto* d = dynamic_cast<VXDestination*>(&c)) {
            Put("destination");
            Put(static_cast<int>(d->Type));
            Put(static_cast<int>(d->AccessFrom()));
            Link(d->Waypoint.get());
            Link(d->Asset.get());
        } else if (auto* light = dynamic_cast<TrafficLight*>(&c)) {
            Put("light");
            Link(light->RedLight.get());
            Link(light->YellowLight.get());
            Link(light->GreenLight.get());
        } else if (auto* manager = dynamic_cast<TrafficManager*>(&c)) {
            Put("lights");
            Put(manager->CycleTime);
            for (const TrafficSet& set : manager->Sets) {
                Links(set.Lights);
                Links(set.Waypoints);
            }
        } else {
            // Without this, a new kind of component could enter a template and the digest would
            // not notice its settings. When it fires, add a branch above that writes down each
            // setting and link of the new class.
            ADD_FAILURE() << "a component this description does not know: " << typeid(c).name();
        }
        End();
    }

    // Keyed by address, so the map is valid just for the tree handed to the constructor and while
    // that tree lives. The finished text holds no addresses and can be kept longer.
    std::map<const Object*, std::string> _paths;
    std::string _text;
    int _objects = 0;
};

}  // namespace

// What every template instantiates to, down to the last bit: a digest of its whole description.
// A change to the generator that is meant to change a cell updates its row here.
TEST_F(CellTemplatesTest, EveryTemplateInstantiatesToItsKnownCell) {
    struct Row {
        const char* name;
        int objects;
        std::uint64_t digest;
    };
    const Row rows[] = {
        {"StraightNS", 24, 0xafd25b3511f33b6aull},       {"StraightWE", 24, 0xfac5cef85fb0d406ull},
        {"CurveNE", 20, 0x393336db88cfc8f9ull},          {"CurveNW", 20, 0x61a58b48b0ca2413ull},
        {"CurveSE", 20, 0x9c23f30f433b163cull},          {"CurveSW", 20, 0x77787af1d150ef8full},
        {"TeeNoNorth", 38, 0x7621e1068bc3e234ull},       {"TeeNoSouth", 38, 0x288649e2877974fcull},
        {"TeeNoWest", 38, 0x2545acb02c658f2bull},        {"TeeNoEast", 38, 0xa5c5921d8efd48e7ull},
        {"CrossroadsLights", 90, 0xbbe021671bc89bd6ull}, {"Roundabout", 54, 0xafda3ea7ae0c0367ull},
        {"DeadEndNorth", 24, 0xa460345fc58ad158ull},     {"DeadEndSouth", 24, 0x8552947c6dd85fbaull},
        {"DeadEndWest", 24, 0x7147706c93f63685ull},      {"DeadEndEast", 24, 0x2102af6aaec1bc99ull},
        {"Crossroads", 69, 0x4a0f0a608e4fc65full},       {"StraightNS2", 44, 0x06938f4908117d90ull},
        {"StraightWE2", 44, 0x91a2ce51c4937888ull},      {"CurveNE2", 36, 0x2c7b23c264f0904full},
        {"CurveNW2", 36, 0xf7a78642c67cdb30ull},         {"CurveSE2", 36, 0xd53026f8ff930dc2ull},
        {"CurveSW2", 36, 0xb622211c1c75847full},         {"TeeNoNorth2", 72, 0xb242e8422f9cbb77ull},
        {"TeeNoSouth2", 72, 0xa2fd2dbed6fd6e63ull},      {"TeeNoWest2", 72, 0xaa0d906d1aac3f77ull},
        {"TeeNoEast2", 72, 0xf5cab20342a69a54ull},       {"CrossroadsLights2", 142, 0x4235463918c33c38ull},
        {"Roundabout2", 86, 0xc09aa643a1111344ull},      {"DeadEndNorth2", 32, 0x34d3be971badcf42ull},
        {"DeadEndSouth2", 32, 0x55da68c7a1c1b53aull},    {"DeadEndWest2", 32, 0x89386874f3810c12ull},
        {"DeadEndEast2", 32, 0xf41c70980bd32609ull},     {"Crossroads2", 121, 0x195718e22c825056ull},
        {"StraightNS2to1", 42, 0xc85ae0cbe4591886ull},   {"StraightNS1to2", 42, 0x9482bf6b072f49ecull},
        {"StraightWE2to1", 42, 0x9ddd925a4b507c17ull},   {"StraightWE1to2", 42, 0xacf8b096c93ce07aull},
        {"FireStationNS", 34, 0xf0e359c5347cb61aull},    {"FireStationWE", 34, 0x4e0e71705742435dull},
        {"FuelStationNS", 31, 0xfbccbbfe430b6ed5ull},    {"FuelStationWE", 31, 0x256dcce51baddc2aull},
        {"CarWashNS", 27, 0xb84306e50050e87aull},        {"CarWashWE", 27, 0xd84442e6fdcd7f6dull},
        {"TollGateNS", 25, 0x979b25ab5aca63a0ull},       {"TollGateWE", 25, 0xe13f4429ef9d6b86ull},
    };
    std::map<std::string, const Row*> byName;
    for (const Row& r : rows) byName[r.name] = &r;
    // Since the map is keyed by name, a name listed twice makes it smaller than the table. Equal
    // sizes, together with the lookup of each template below, also reveal a row whose template is
    // gone.
    EXPECT_EQ(byName.size(), CityCells::Templates().size());
    for (const Template& t : CityCells::Templates()) {
        SceneObject* made = Instantiate(t);
        const CellDescription d(*made);
        char row[96];
        // Prints the result in the exact form of a table row, with the digest padded to 16 digits,
        // so that after an intended change the line can be pasted over the old one.
        std::snprintf(row, sizeof row, "{\"%s\", %d, 0x%016llxull},", t.name().c_str(), d.objects(),
                      static_cast<unsigned long long>(d.Digest()));
        auto it = byName.find(t.name());
        // ADD_FAILURE does not end the test, so a single run lists each row that differs. The
        // start of the description follows the row to help find what changed.
        if (it == byName.end() || it->second->objects != d.objects() || it->second->digest != d.Digest())
            ADD_FAILURE() << "made " << row << "\n" << d.text().substr(0, 3000);
        SceneObject::DestroyImmediate(made);
    }
}

// Instances of one template are alike wherever they are made, and alike again after the engine
// was reset (the tests reset it between cases); so are the prototypes, which never wake.
TEST_F(CellTemplatesTest, InstancesOfATemplateAreAlikeAcrossEngineResets) {
    std::vector<std::string> instances, prototypes;
    for (const Template& t : CityCells::Templates()) {
        const CellDescription a(*Instantiate(t));
        SceneObject* b = Instantiate(t, Vector3(108, 0, 216));
        // The root's local position is part of the description. Left at x = 108 the line would
        // hold 42d80000 where the first instance has 00000000, so the instance goes back to the
        // origin before the comparison.
        b->transform().SetLocalPosition(Vector3::zero);
        EXPECT_EQ(CellDescription(*b).text(), a.text()) << t.name();
        // The texts are kept as strings, so nothing after the reset touches an object made before
        // it.
        instances.push_back(a.text());
        prototypes.push_back(CellDescription(t.Prototype()).text());
    }
    Engine::Reset();
    // Matches old and new texts by position, so it relies on Templates() giving the same order
    // both times.
    std::size_t i = 0;
    for (const Template& t : CityCells::Templates()) {
        EXPECT_EQ(CellDescription(t.Prototype()).text(), prototypes[i]) << t.name();
        EXPECT_EQ(CellDescription(*Instantiate(t)).text(), instances[i]) << t.name();
        ++i;
    }
}

// Maps and saves name templates by id: the set, its ids and its road sides must not drift.
TEST_F(CellTemplatesTest, TheTemplateSetAndItsIdsAreStable) {
    struct Row {
        int id;
        const char* name;
        std::array<int, 4> lanes;
    };
    // The four numbers are lanes per side in the order of VXSides::kOrder; the DeadEnd rows show
    // it as north, south, west, east. Each number stands for the entries and also for the exits of
    // that side, so {2, 1, 0, 0} means two in and two out at the north, one in and one out at the
    // south. Ids 1 to 17 have their two-lane counterparts 20 higher, for example Crossroads 17 and
    // Crossroads2 37.
    const Row rows[] = {
        {1, "StraightNS", {1, 1, 0, 0}},        {2, "StraightWE", {0, 0, 1, 1}},
        {3, "CurveNE", {1, 0, 0, 1}},           {4, "CurveNW", {1, 0, 1, 0}},
        {5, "CurveSE", {0, 1, 0, 1}},           {6, "CurveSW", {0, 1, 1, 0}},
        {7, "TeeNoNorth", {0, 1, 1, 1}},        {8, "TeeNoSouth", {1, 0, 1, 1}},
        {9, "TeeNoWest", {1, 1, 0, 1}},         {10, "TeeNoEast", {1, 1, 1, 0}},
        {11, "CrossroadsLights", {1, 1, 1, 1}}, {12, "Roundabout", {1, 1, 1, 1}},
        {13, "DeadEndNorth", {1, 0, 0, 0}},     {14, "DeadEndSouth", {0, 1, 0, 0}},
        {15, "DeadEndWest", {0, 0, 1, 0}},      {16, "DeadEndEast", {0, 0, 0, 1}},
        {17, "Crossroads", {1, 1, 1, 1}},       {21, "StraightNS2", {2, 2, 0, 0}},
        {22, "StraightWE2", {0, 0, 2, 2}},      {23, "CurveNE2", {2, 0, 0, 2}},
        {24, "CurveNW2", {2, 0, 2, 0}},         {25, "CurveSE2", {0, 2, 0, 2}},
        {26, "CurveSW2", {0, 2, 2, 0}},         {27, "TeeNoNorth2", {0, 2, 2, 2}},
        {28, "TeeNoSouth2", {2, 0, 2, 2}},      {29, "TeeNoWest2", {2, 2, 0, 2}},
        {30, "TeeNoEast2", {2, 2, 2, 0}},       {31, "CrossroadsLights2", {2, 2, 2, 2}},
        {32, "Roundabout2", {2, 2, 2, 2}},      {33, "DeadEndNorth2", {2, 0, 0, 0}},
        {34, "DeadEndSouth2", {0, 2, 0, 0}},    {35, "DeadEndWest2", {0, 0, 2, 0}},
        {36, "DeadEndEast2", {0, 0, 0, 2}},     {37, "Crossroads2", {2, 2, 2, 2}},
        {41, "StraightNS2to1", {2, 1, 0, 0}},   {42, "StraightNS1to2", {1, 2, 0, 0}},
        {43, "StraightWE2to1", {0, 0, 2, 1}},   {44, "StraightWE1to2", {0, 0, 1, 2}},
        {101, "FireStationNS", {1, 1, 0, 0}},   {102, "FireStationWE", {0, 0, 1, 1}},
        {103, "FuelStationNS", {1, 1, 0, 0}},   {104, "FuelStationWE", {0, 0, 1, 1}},
        {105, "CarWashNS", {1, 1, 0, 0}},       {106, "CarWashWE", {0, 0, 1, 1}},
        {107, "TollGateNS", {1, 1, 0, 0}},      {108, "TollGateWE", {0, 0, 1, 1}},
    };
    // Equal counts plus a successful Find for each listed id mean that a new plan cannot be added
    // without a row here.
    ASSERT_EQ(CityCells::Plans().size(), std::size(rows));
    for (const Row& r : rows) {
        const Template* t = CityCells::Find(r.id);
        ASSERT_NE(t, nullptr) << r.id;
        EXPECT_EQ(t->name(), r.name);
        const VXCell& c = Cell(*t);
        EXPECT_EQ(c.PrefabId, r.id);
        for (std::size_t s = 0; s < 4; ++s) {
            const VXDirection side = VXSides::kOrder[s];
            EXPECT_EQ(c.IsExit(side), r.lanes[s] > 0) << r.name << " " << VXSides::Name(side);
            if (r.lanes[s] == 0) continue;
            EXPECT_EQ(static_cast<int>(c.TrafficEntries(side).size()), r.lanes[s]) << r.name;
            EXPECT_EQ(static_cast<int>(c.TrafficExits(side).size()), r.lanes[s]) << r.name;
        }
    }
    // No plan has id 0, and asking for it gives a null result instead of some default template.
    EXPECT_EQ(CityCells::Find(0), nullptr);
    EXPECT_EQ(CityCells::CellPrefabs().size(), std::size(rows));
}

TEST_F(CellTemplatesTest, JunctionKindsGetTheirArrowClasses) {
    for (const CellPlan& s : CityCells::Plans()) {
        SceneObject& p = CityCells::Find(s.id)->Prototype();
        // Has to come before the test for four road sides, because the roundabouts have four sides
        // too and would otherwise be expected to be intersections.
        if (s.roundabout) {
            auto* r = p.GetComponent<VXRoundabout>();
            ASSERT_NE(r, nullptr) << s.name;
            for (const auto& a : r->Arrows) {
                ASSERT_TRUE(a) << s.name;
                EXPECT_FALSE(a->activeSelf());
            }
        } else if (s.RoadSides() == 4) {
            auto* x = p.GetComponent<VXIntersection>();
            ASSERT_NE(x, nullptr) << s.name;
            for (const Ref<SceneObject>* a : {&x->N2S, &x->S2N, &x->E2W, &x->W2E, &x->N2E, &x->N2W, &x->S2W, &x->S2E,
                                              &x->E2N, &x->E2S, &x->W2N, &x->W2S}) {
                ASSERT_TRUE(*a) << s.name;
                EXPECT_FALSE((*a)->activeSelf());
                EXPECT_NEAR((*a)->transform().localPosition().y, VXCell::kArrowHeight, 1e-4f);
            }
        } else {
            // A null check would not do, since GetComponent<VXCell> also returns the derived
            // classes. Comparing typeid demands exactly the base class, without the arrows of a
            // junction.
            EXPECT_EQ(typeid(*p.GetComponent<VXCell>()), typeid(VXCell)) << s.name;
        }
    }
}

// Lane ends: inside the edge, entries heading in and exits heading out, on the right-hand side
// of the road; every waypoint a trigger on the waypoint layer with a speed limit.
TEST_F(CellTemplatesTest, LaneEndsSitAtTheEdgeOnTheRightHandSide) {
    const float edge = CellTemplateBuilder::kHalf - CellTemplateBuilder::kEdgeInset;
    for (const Template& t : CityCells::Templates()) {
        const VXCell& c = Cell(t);
        for (VXDirection s : VXSides::kOrder) {
            if (!c.IsExit(s)) continue;
            const Vector3 o = CellTemplateBuilder::Outward(s);
            for (bool entry : {true, false}) {
                const auto& lanes = entry ? c.TrafficEntries(s) : c.TrafficExits(s);
                for (std::size_t i = 0; i < lanes.size(); ++i) {
                    ASSERT_TRUE(lanes[i]) << t.name();
                    const Vector3 p = Local(c, lanes[i].get());
                    // An entry drives against the outward direction and an exit along it.
                    // Reversing travel also reverses "right" below, which puts the entries and
                    // exits of one side on opposite halves of the road.
                    const Vector3 travel = entry ? -o : o;
                    EXPECT_NEAR(Vector3::Dot(p, o), edge, 1e-3f) << t.name();
                    EXPECT_NEAR(Vector3::Dot(Forward(lanes[i].get()), travel), 1, 1e-3f) << t.name();
                    // Right of the direction of travel, lane i counted out from the centre line.
                    const Vector3 right(travel.z, 0, -travel.x);
                    EXPECT_NEAR(Vector3::Dot(p, right),
                                (static_cast<float>(i) + 0.5f) * CellTemplateBuilder::kLaneWidth, 1e-3f)
                        << t.name();
                }
            }
        }
        for (TrafficWaypoint* w : Waypoints(t)) {
            EXPECT_EQ(w->sceneObject().layer, VXLayers::Waypoint) << t.name();
            auto* box = w->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr) << t.name();
            EXPECT_TRUE(box->isTrigger());
            EXPECT_GT(w->SpeedLimit, 0) << t.name();
            EXPECT_LE(w->SpeedLimit, CellTemplateBuilder::kRoadSpeed) << t.name();
        }
    }
}

// Inside a template no lane gets stuck: every waypoint but an exit leads on, every entry
// reaches an exit, every exit is reached, and every pair of road sides a driver may want to
// join is joined (a turn back only where the road ends or goes round).
TEST_F(CellTemplatesTest, LanesJoinEveryRoadSideToEveryOther) {
    for (const CellPlan& plan : CityCells::Plans()) {
        const Template& t = *CityCells::Find(plan.id);
        const VXCell& c = Cell(t);
        // Collected first because the loop over all waypoints must know which of them are exits:
        // these are held to the opposite rule about Destinations.
        std::set<const TrafficWaypoint*> exits, entries;
        for (VXDirection s : VXSides::kOrder) {
            for (const auto& x : c.TrafficExits(s))
                if (x) exits.insert(x.get());
            for (const auto& e : c.TrafficEntries(s))
                if (e) entries.insert(e.get());
        }
        for (TrafficWaypoint* w : Waypoints(t)) {
            if (exits.count(w)) {
                EXPECT_TRUE(!w->Destinations || w->Destinations->empty())
                    << plan.name << ": exits are joined at run time";
                continue;
            }
            // Must be an ASSERT, as the next line dereferences the list; a waypoint without one
            // ends the whole test, not just this plan.
            ASSERT_TRUE(w->Destinations && !w->Destinations->empty()) << plan.name << " " << w->sceneObject().name;
            for (const auto& d : *w->Destinations) EXPECT_TRUE(d) << plan.name;
            bool leads = false;
            for (const TrafficWaypoint* x : exits) leads = leads || Reaches(w, x);
            EXPECT_TRUE(leads) << plan.name << " " << w->sceneObject().name << " leads to no exit";
        }
        for (const TrafficWaypoint* x : exits) {
            bool reached = false;
            for (const TrafficWaypoint* e : entries) reached = reached || Reaches(e, x);
            EXPECT_TRUE(reached) << plan.name << " " << x->sceneObject().name;
        }
        // With a single road side, the pair of that side with itself is the one way through the
        // cell, so a dead end has to turn traffic round.
        const bool goesRound = plan.roundabout || plan.RoadSides() == 1;
        for (VXDirection in : VXSides::kOrder) {
            if (!c.IsExit(in)) continue;
            for (VXDirection out : VXSides::kOrder) {
                if (!c.IsExit(out)) continue;
                const bool want = in != out || goesRound;
                // Equality also checks for connections that must not exist. An ordinary crossroads
                // has 16 pairs of sides, of which 12 must be joined and the 4 turns back must not;
                // a roundabout must join all 16.
                EXPECT_EQ(SideReaches(c, in, out), want)
                    << plan.name << " " << VXSides::Name(in) << " -> " << VXSides::Name(out);
            }
        }
    }
}

TEST_F(CellTemplatesTest, EveryLaneLiesOnTheRoadSurface) {
    for (const Template& t : CityCells::Templates()) {
        SceneObject& p = t.Prototype();
        std::vector<const Mesh*> surfaces;
        // Either surface may be missing from a template, but one of them has to be there. The
        // forecourt counts as road because station lanes may leave the main strip.
        for (const char* name : {"Road", "Forecourt"}) {
            if (SceneObject* o = p.Find(name)) {
                EXPECT_EQ(o->layer, VXLayers::RoadSurface) << t.name();
                surfaces.push_back(o->GetComponent<MeshFilter>()->sharedMesh.get());
            }
        }
        ASSERT_FALSE(surfaces.empty()) << t.name();
        SceneObject* ground = p.Find("Ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->layer, VXLayers::RoadSurface);
        ASSERT_NE(ground->GetComponent<BoxCollider>(), nullptr);
        const VXCell& c = Cell(t);
        for (TrafficWaypoint* w : Waypoints(t)) {
            // These cell coordinates are compared directly with mesh vertices, which is valid as
            // long as the surface objects have no offset, rotation or scale of their own in the x
            // and z plane. Height is ignored.
            const Vector3 q = Local(c, w);
            bool on = false;
            for (const Mesh* m : surfaces) on = on || OnMesh(*m, q.x, q.z);
            EXPECT_TRUE(on) << t.name() << " " << w->sceneObject().name << " at " << q.x << "," << q.z;
        }
    }
}

// The truck's spawn and pose rays look straight down at the road-surface layer only.
TEST_F(CellTemplatesTest, RaysDownFindTheRoadSurfaceOnlyOnItsLayer) {
    SceneObject* cell = Instantiate(*CityCells::Find(CityCells::CrossroadsLights), Vector3(216, 3, -108));
    // Comes before the first ray so that the queries see the colliders where the new cell has just
    // been placed.
    Physics::SyncTransforms();
    const VXCell& c = *cell->GetComponent<VXCell>();
    for (const auto& e : c.TrafficNorthEntries()) {
        RaycastHit hit;
        // Starting 5 above the waypoint with a length of 10, the ray ends 5 below it. The cell
        // stands at height 3, hence the expected hit height.
        const Vector3 above = e->Transf().position() + Vector3(0, 5, 0);
        ASSERT_TRUE(Physics::Raycast(above, Vector3::down, hit, 10, VXLayers::RoadSurfaceMask)) << "lane";
        EXPECT_NEAR(hit.point.y, 3, 1e-3f);
    }
    RaycastHit hit;
    // Starts 40 units from the cell's origin along both x and z, at height 10. A length of 20
    // takes it down to -10, well past the surface at 3, so a miss cannot be blamed on a short ray.
    EXPECT_TRUE(Physics::Raycast({216 + 40, 10, -108 + 40}, Vector3::down, hit, 20, VXLayers::RoadSurfaceMask))
        << "off the road the cell's ground answers";
    // The same ray with another layer must find nothing, which shows that the mask decides the
    // result above. Props is a layer number and has to be shifted into a mask.
    EXPECT_FALSE(Physics::Raycast({216 + 40, 10, -108 + 40}, Vector3::down, hit, 20, 1 << VXLayers::Props));
}

// Exit lane i of a side meets entry lane i of the facing side of some template with the same
// lane count: same lateral place, two units apart across the border.
TEST_F(CellTemplatesTest, EveryRoadSideMeetsAFacingTemplate) {
    for (const Template& t : CityCells::Templates()) {
        const VXCell& a = Cell(t);
        for (VXDirection s : VXSides::kOrder) {
            if (!a.IsExit(s)) continue;
            const VXDirection f = VXSides::Facing(s);
            const Vector3 o = CellTemplateBuilder::Outward(s);
            int partners = 0;
            for (const Template& u : CityCells::Templates()) {
                const VXCell& b = Cell(u);
                // Besides pairing equal roads, the equal counts keep index i within the
                // neighbour's entry list below. A template may be its own partner, as a straight
                // road continues into another of its kind.
                if (!b.IsExit(f) || b.TrafficEntries(f).size() != a.TrafficExits(s).size()) continue;
                ++partners;
                for (std::size_t i = 0; i < a.TrafficExits(s).size(); ++i) {
                    const Vector3 out = Local(a, a.TrafficExits(s)[i].get());
                    // The neighbour's coordinates are moved one cell size outwards to bring them
                    // into this cell's frame. Along that axis the exit is at kHalf - kEdgeInset
                    // and the entry at kSize - (kHalf - kEdgeInset), which are 2 * kEdgeInset
                    // apart when kSize is twice kHalf.
                    const Vector3 in = Local(b, b.TrafficEntries(f)[i].get()) + o * VXCell::kSize;
                    EXPECT_TRUE(Close(in - out, o * (2 * CellTemplateBuilder::kEdgeInset)))
                        << t.name() << " " << VXSides::Name(s) << " lane " << i << " into " << u.name();
                    EXPECT_NEAR(
                        Vector3::Dot(Forward(a.TrafficExits(s)[i].get()), Forward(b.TrafficEntries(f)[i].get())), 1,
                        1e-3f);
                    // and back the other way
                    const Vector3 back = Local(b, b.TrafficExits(f)[i].get()) + o * VXCell::kSize;
                    const Vector3 home = Local(a, a.TrafficEntries(s)[i].get());
                    EXPECT_TRUE(Close(back - home, o * (2 * CellTemplateBuilder::kEdgeInset))) << t.name();
                }
            }
            EXPECT_GT(partners, 0) << t.name() << " has nothing to meet on its " << VXSides::Name(s) << " side";
        }
    }
}

TEST_F(CellTemplatesTest, TwoGeneratedCellsJoinAndReset) {
    SceneObject* world = SceneObject::Create("World");
    // The world stays inactive until the manager has its prefabs and the log capture exists, so
    // that whatever the manager reports on activation is based on full lists and gets caught.
    world->SetActive(false);
    auto* m = world->AddComponent<VXManager>();
    m->CellPrefabs = CityCells::CellPrefabs();
    m->DirectionPrefabs = CityCells::DirectionPrefabs();
    m->NPCCap = 0;
    LogCapture log;
    world->SetActive(true);
    EXPECT_EQ(log.ErrorCount(), 0u) << "no duplicate ids";

    VXCell* road = Instantiate(*CityCells::Find(CityCells::StraightNS))->GetComponent<VXCell>();
    VXCell* cross = Instantiate(*CityCells::Find(CityCells::CrossroadsLights))->GetComponent<VXCell>();
    road->Initialize(0, 0, 0, 0, 0, 0, nullptr);
    cross->Initialize(0, 1, 0, 0, 0, 0, nullptr);
    // The link is set from both cells: road learns its northern neighbour and cross its southern
    // one. The paths below need the border to be passable in both directions.
    road->SetNorth(cross);
    cross->SetSouth(road);
    // From the road's South entry, over the border, through the junction and out West.
    auto path = TrafficWaypoint::FindPath(road->TrafficSouthEntries()[0].get(), cross->TrafficWestExits()[0].get());
    ASSERT_TRUE(path);
    // Finding the exit on the path shows that the route really crosses the shared border and does
    // not reach the junction some other way.
    const TrafficWaypoint* border = road->TrafficNorthExits()[0].get();
    EXPECT_NE(std::find_if(path->begin(), path->end(), [&](const auto& r) { return r.get() == border; }), path->end());
    // And back: the junction's South exit leads into the road.
    auto back = TrafficWaypoint::FindPath(cross->TrafficEastEntries()[0].get(), road->TrafficSouthExits()[0].get());
    EXPECT_TRUE(back);

    // Resetting one cell must also undo the neighbour's side of the link. The two sides end
    // differently: the road's exit loses its Destinations altogether, while the reset cell's own
    // exit keeps a list of one empty reference. Code that follows Destinations therefore has to
    // check the entries as well as the list.
    cross->Reset();
    EXPECT_EQ(road->North(), nullptr);
    EXPECT_FALSE(road->TrafficNorthExits()[0]->Destinations);
    EXPECT_FALSE(TrafficWaypoint::FindPath(road->TrafficSouthEntries()[0].get(), cross->TrafficWestExits()[0].get()));
    const auto& d = cross->TrafficSouthExits()[0]->Destinations;
    ASSERT_TRUE(d && d->size() == 1);
    EXPECT_FALSE((*d)[0]);

    // Every lane count and side has a template for places the map lacks.
    for (int lanes : {1, 2})
        for (VXDirection s : VXSides::kOrder) {
            // The coordinates differ for each of the eight combinations and lie away from the two
            // cells above, so each call asks for a place not used before.
            VXCell* made = m->GetCell(10 + lanes, 10 + VXSides::Index(s), 0, lanes, s, nullptr);
            ASSERT_NE(made, nullptr) << lanes << " " << VXSides::Name(s);
            EXPECT_EQ(static_cast<int>(QVTools::GetArrayLength(made->TrafficEntries(s))), lanes);
        }
}

TEST_F(CellTemplatesTest, JunctionsForkAndGiveWay) {
    const VXCell& c = Cell(*CityCells::Find(CityCells::Crossroads));
    // The stop line of a one-lane approach forks three ways.
    const TrafficWaypoint* entry = c.TrafficNorthEntries()[0].get();
    // Follows the lane while there is no choice and stops at the first fork, at a dead end or at a
    // waypoint without Destinations; the assertion after the loop rules out the last case.
    const TrafficWaypoint* w = entry;
    while (w->Destinations && w->Destinations->size() == 1) w = (*w->Destinations)[0].get();
    ASSERT_TRUE(w->Destinations);
    EXPECT_EQ(w->Destinations->size(), 3u);
    int lefts = 0;
    for (const auto& d : *w->Destinations) {
        // No branch may be faster than the stop line it starts from.
        EXPECT_LE(d->SpeedLimit, w->SpeedLimit);
        if (d->Turn == TurnDirection::Left) {
            ++lefts;
            EXPECT_FALSE(d->AdditionalPriorities.empty()) << "a left turn gives way to oncoming traffic";
        }
    }
    EXPECT_EQ(lefts, 1);

    // Two lanes: the outer lane turns right, the inner one left, both go straight on.
    const VXCell& c2 = Cell(*CityCells::Find(CityCells::TwoLane + CityCells::Crossroads));
    // The same walk to the first fork, but the list is dereferenced afterwards without a check, so
    // the entry must lead to a fork. The result is a set: it tells which turns are on offer, not
    // how many branches there are for each.
    auto turns = [](const TrafficWaypoint* e) {
        std::set<TurnDirection> out;
        while (e->Destinations && e->Destinations->size() == 1) e = (*e->Destinations)[0].get();
        for (const auto& d : *e->Destinations) out.insert(d->Turn);
        return out;
    };
    // Lane 0 is the one next to the centre line, so it gets the left turn, and lane 1, further
    // out, gets the right turn.
    EXPECT_EQ(turns(c2.TrafficSouthEntries()[0].get()),
              (std::set<TurnDirection>{TurnDirection::None, TurnDirection::Left}));
    EXPECT_EQ(turns(c2.TrafficSouthEntries()[1].get()),
              (std::set<TurnDirection>{TurnDirection::None, TurnDirection::Right}));
}

TEST_F(CellTemplatesTest, CrossroadsWithLightsHaveTwoSetsOfStopLines) {
    // The unary plus yields an int, the type of the sum beside it; the elements of the braced list
    // must share one type.
    for (int id : {+CityCells::CrossroadsLights, CityCells::TwoLane + CityCells::CrossroadsLights}) {
        SceneObject& p = CityCells::Find(id)->Prototype();
        auto* tm = p.GetComponentInChildren<TrafficManager>(true);
        ASSERT_NE(tm, nullptr);
        ASSERT_EQ(tm->Sets.size(), 2u);
        const int lanes = CityCells::FindPlan(id)->MaxLanes();
        std::set<const TrafficWaypoint*> all;
        for (const TrafficSet& s : tm->Sets) {
            // Each set serves two approaches with one stop line per lane: 2 waypoints with single
            // lanes, 4 with two lanes.
            EXPECT_EQ(s.Waypoints.size(), static_cast<std::size_t>(2 * lanes));
            EXPECT_EQ(s.Lights.size(), 2u);
            for (const auto& w : s.Waypoints) {
                all.insert(w.get());
                EXPECT_GE(w->Destinations->size(), 2u) << "a stop line sits before the fork";
            }
            for (const auto& l : s.Lights) {
                EXPECT_TRUE(l->RedLight && l->YellowLight && l->GreenLight);
                l->SetGreen();
                EXPECT_TRUE(l->GreenLight->activeSelf());
                EXPECT_FALSE(l->RedLight->activeSelf());
            }
        }
        // Duplicates vanish in the std::set, so reaching the full number, 4 or 8, proves that no
        // stop line belongs to both light sets.
        EXPECT_EQ(all.size(), static_cast<std::size_t>(4 * lanes));
    }
    EXPECT_EQ(CityCells::Find(CityCells::Crossroads)->Prototype().GetComponentInChildren<TrafficManager>(true),
              nullptr);
}

TEST_F(CellTemplatesTest, StationCellsCarryTheirDestinationsAndArrows) {
    struct Row {
        int id;
        VXDestinationType type;
        std::vector<const char*> arrows;
    };
    const std::vector<Row> rows = {
        {CityCells::FireStationNS,
         VXDestination3,
         {"EnterTurnRight", "EnterTurnLeft", "EnterStraight", "ExitTurnRight", "ExitTurnLeft", "ExitStraight"}},
        {CityCells::FireStationWE,
         VXDestination3,
         {"EnterTurnRight", "EnterTurnLeft", "EnterStraight", "ExitTurnRight", "ExitTurnLeft", "ExitStraight"}},
        {CityCells::FuelStationNS,
         VXDestination4,
         {"EnterRightArrow", "EnterLeftArrow", "ExitRightArrow", "ExitLeftArrow"}},
        {CityCells::FuelStationWE,
         VXDestination4,
         {"EnterRightArrow", "EnterLeftArrow", "ExitRightArrow", "ExitLeftArrow"}},
        {CityCells::CarWashNS, VXDestination2, {}},
        {CityCells::CarWashWE, VXDestination2, {}},
        {CityCells::TollGateNS, VXDestination5, {}},
        {CityCells::TollGateWE, VXDestination5, {}},
    };
    for (const Row& r : rows) {
        const Template& t = *CityCells::Find(r.id);
        const VXCell& c = Cell(t);
        ASSERT_EQ(c.Destinations.size(), 1u) << t.name();
        EXPECT_EQ(c.Destinations[0]->Type, r.type);
        // Compares the combined directions, so the destination must be open from exactly the sides
        // that have a road, no more and no fewer.
        EXPECT_EQ(c.Destinations[0]->AccessFrom(), c.Exits()) << t.name() << ": reached from both ways";
        for (const char* a : r.arrows) {
            SceneObject* o = t.Prototype().Find(std::string("StationArrows/") + a);
            ASSERT_NE(o, nullptr) << t.name() << " " << a;
            EXPECT_FALSE(o->activeSelf());
        }
        const CellPlan& plan = *CityCells::FindPlan(r.id);
        // The other two kinds of station are left out here, as they are not expected to have a
        // right-turn entry.
        if (plan.station == CellStation::FireStation || plan.station == CellStation::FuelStation) {
            // The forecourt is a right turn for traffic from the entry side.
            const VXDirection entry = CityCells::StationRightTurnEntry(plan);
            ASSERT_TRUE(c.IsExit(entry));
            const Vector3 travel = -CellTemplateBuilder::Outward(entry);
            const Vector3 right(travel.z, 0, -travel.x);
            // If the entry's outward direction is (0, 0, 1), travel is (0, 0, -1) and right is
            // (-1, 0, 0), so the destination must have x below -10. A destination on the left of
            // the road gives a negative product and fails.
            EXPECT_GT(Vector3::Dot(c.Destinations[0]->transform().localPosition(), right), 10) << t.name();
            EXPECT_EQ(CityCells::StationRightTurnExit(plan), VXSides::Facing(entry));
        }
    }
    EXPECT_NE(CityCells::Find(CityCells::FireStationNS)->Prototype().Find("Spawn"), nullptr);
    // A plan without a station has no such side and answers VXNone, so callers can ask about any
    // plan.
    EXPECT_EQ(CityCells::StationRightTurnEntry(*CityCells::FindPlan(CityCells::StraightNS)), VXNone);
}

TEST_F(CellTemplatesTest, PlainArrowTemplatesPointAlongTheirTurn) {
    // The order of this list is part of what is tested: index 0 is left, 1 right and 2 straight,
    // matching wantX below.
    const std::vector<const Template*> arrows = CityCells::DirectionPrefabs();
    ASSERT_EQ(arrows.size(), 3u);
    // The tip of each arrow: left ends at -x, right at +x, straight straight ahead.
    const float wantX[3] = {-1, 1, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        const Mesh* mesh = arrows[k]->Prototype().GetComponent<MeshFilter>()->sharedMesh.get();
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->triangleCount(), 0);
        // The bounds are in the mesh's own coordinates. The sign of wantX picks the check: a bent
        // arrow must have its middle more than 1 unit to its side, a straight one must be centred.
        const Bounds b = mesh->bounds();
        if (wantX[k] < 0) {
            EXPECT_LT(b.center.x, -1);
        } else if (wantX[k] > 0) {
            EXPECT_GT(b.center.x, 1);
        } else {
            EXPECT_NEAR(b.center.x, 0, 1e-3f);
        }
        // Holds for the three arrows alike: the bent ones also run forward before or while they
        // turn, so none may lie flat across the origin.
        EXPECT_GT(b.max().z, 1);
    }
}
