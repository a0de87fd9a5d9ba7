/*
 * Turns a table of coloured boxes into the prop templates handed to the world manager. Designs()
 * lists the boxes, MakeTemplate makes meshes, materials and a builder function from them, and
 * AddPropClass puts the fitting component on the root. Designs marked lowTwin get a second,
 * one-box template under an id raised by kLowOffset. Templates() does this once and keeps the
 * list, into which Find, Assets and Quality hand out pointers. Kind, culling class and prop class
 * come from PropIds, so each design needs a row there.
 */
#include "content/props/PropTemplates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "content/maps/PropIds.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Light.h"
#include "world/VXAsset.h"
#include "world/VXEffectTrigger.h"
#include "world/VXStreetLight.h"
#include "world/VXText.h"
#include "world/VXVehicle.h"
#include "world/VXXmasTree.h"
#include "world/VXLayers.h"

namespace {

// Each paint is a key into the material cache. SharedMaterial counts from 0 up to Count, so Count
// has to stay last and no paint may be given a number of its own. Each paint also needs a row in
// the looks table, because at() throws without one.
enum class Paint {
    Glass,
    Concrete,
    Office,
    Brick,
    Plaster,
    Render,
    Roof,
    Metal,
    Rust,
    Container,
    Crane,
    Wood,
    Bark,
    Leaves,
    Needles,
    BirchLeaves,
    Pole,
    Lamp,
    HydrantRed,
    CarBlue,
    CarRed,
    CarSilver,
    CarGreen,
    VanWhite,
    BulbRed,
    BulbGold,
    BulbBlue,
    BulbGreen,
    SignFace,
    Water,
    FireRed,
    Flame,
    Forecourt,
    Canopy,
    WashBlue,
    Booth,
    Barrier,
    Count,  // not a paint: the number of them
};

std::shared_ptr<Material> MaterialOf(Paint p) {
    // A paint's material is made on first use and kept for good, so boxes of the same paint hold
    // the same object. The first entry in a parked car's material list is therefore the very
    // material its body was built with.
    static std::map<Paint, std::shared_ptr<Material>> made;
    auto found = made.find(p);
    if (found != made.end()) return found->second;
    struct Look {
        const char* name;
        Color color;
    };
    // These names are what SharedMaterial searches for, and some differ from the paint: WashBlue
    // is "CarWash", CarBlue is "CarPaint". They must stay distinct, since the first match wins.
    static const std::map<Paint, Look> looks{
        {Paint::Glass, {"Glass", Color(0.45f, 0.62f, 0.78f)}},
        {Paint::Concrete, {"Concrete", Color(0.62f, 0.62f, 0.60f)}},
        {Paint::Office, {"Office", Color(0.52f, 0.56f, 0.62f)}},
        {Paint::Brick, {"Brick", Color(0.62f, 0.32f, 0.24f)}},
        {Paint::Plaster, {"Plaster", Color(0.86f, 0.82f, 0.72f)}},
        {Paint::Render, {"Render", Color(0.92f, 0.90f, 0.86f)}},
        {Paint::Roof, {"Roof", Color(0.45f, 0.20f, 0.16f)}},
        {Paint::Metal, {"Metal", Color(0.55f, 0.58f, 0.60f)}},
        {Paint::Rust, {"Rust", Color(0.50f, 0.30f, 0.18f)}},
        {Paint::Container, {"Container", Color(0.15f, 0.40f, 0.62f)}},
        {Paint::Crane, {"Crane", Color(0.90f, 0.70f, 0.10f)}},
        {Paint::Wood, {"Wood", Color(0.55f, 0.42f, 0.28f)}},
        {Paint::Bark, {"Bark", Color(0.36f, 0.25f, 0.15f)}},
        {Paint::Leaves, {"Leaves", Color(0.22f, 0.48f, 0.18f)}},
        {Paint::Needles, {"Needles", Color(0.12f, 0.34f, 0.18f)}},
        {Paint::BirchLeaves, {"BirchLeaves", Color(0.48f, 0.66f, 0.26f)}},
        {Paint::Pole, {"Pole", Color(0.30f, 0.30f, 0.32f)}},
        {Paint::Lamp, {"Lamp", Color(1.00f, 0.95f, 0.70f)}},
        {Paint::HydrantRed, {"Hydrant", Color(0.85f, 0.10f, 0.08f)}},
        {Paint::CarBlue, {"CarPaint", Color(0.20f, 0.30f, 0.70f)}},
        {Paint::CarRed, {"CarPaintRed", Color(0.70f, 0.12f, 0.10f)}},
        {Paint::CarSilver, {"CarPaintSilver", Color(0.72f, 0.74f, 0.76f)}},
        {Paint::CarGreen, {"CarPaintGreen", Color(0.18f, 0.45f, 0.25f)}},
        {Paint::VanWhite, {"VanPaint", Color(0.90f, 0.90f, 0.88f)}},
        {Paint::BulbRed, {"BulbsRed", Color(1.00f, 0.20f, 0.15f)}},
        {Paint::BulbGold, {"BulbsGold", Color(1.00f, 0.80f, 0.20f)}},
        {Paint::BulbBlue, {"BulbsBlue", Color(0.30f, 0.50f, 1.00f)}},
        {Paint::BulbGreen, {"BulbsGreen", Color(0.30f, 0.95f, 0.35f)}},
        {Paint::SignFace, {"SignFace", Color(1, 1, 1)}},
        {Paint::Water, {"Water", Color(0.16f, 0.36f, 0.56f)}},
        {Paint::FireRed, {"FireStation", Color(0.72f, 0.12f, 0.10f)}},
        {Paint::Flame, {"FireSite", Color(0.95f, 0.45f, 0.05f)}},
        {Paint::Forecourt, {"Forecourt", Color(0.58f, 0.58f, 0.56f)}},
        {Paint::Canopy, {"Canopy", Color(0.92f, 0.92f, 0.94f)}},
        {Paint::WashBlue, {"CarWash", Color(0.20f, 0.55f, 0.85f)}},
        {Paint::Booth, {"Booth", Color(0.80f, 0.78f, 0.70f)}},
        {Paint::Barrier, {"Barrier", Color(0.95f, 0.85f, 0.10f)}},
    };
    const Look& look = looks.at(p);
    // Signs show their rendered face as it is; bulbs glow.
    const bool unlit = p == Paint::SignFace || p == Paint::BulbRed || p == Paint::BulbGold || p == Paint::BulbBlue ||
                       p == Paint::BulbGreen;
    auto m = Material::Create(p == Paint::SignFace ? "Unlit/Texture" : unlit ? "Unlit/Color" : "Standard");
    m->name = look.name;
    m->SetColor(look.color);
    return made.emplace(p, m).first->second;
}

struct Box {
    Vector3 size;
    Vector3 center;  // in the prop's space; y up from the ground
    Paint paint;
};

enum class Body { Solid, Trigger, None };

struct Design {
    int id;
    // Order matters beyond the first box: AddPropClass takes the first part as a vehicle's body or
    // a sign's face and the last as the lamp head or the string of bulbs, and a low twin is
    // painted like the last box, so a low oak has the colour of its leaves.
    std::vector<Box> boxes;  // the first is the main mass
    Body body = Body::Solid;
    bool lowTwin = false;
};

// Standing on the ground: the centre is raised by half the height.
Box Block(float w, float h, float d, Paint p, float x = 0, float z = 0, float y0 = 0) {
    // y0 is the height of the box's underside. The house roof, 2.5 high with y0 6, gets its centre
    // at 6 + 1.25 = 7.25 and spans 6 to 8.5.
    return {{w, h, d}, {x, y0 + h / 2, z}, p};
}

std::vector<Design> Designs() {
    using P = PropIds;
    // In Block the height offset comes last, after x and z: the concrete cap of GlassTower is
    // given 0, 0, 80 and so sits on top of the tower, from 80 to 86.
    std::vector<Design> d{
        {P::GlassTower, {Block(22, 80, 22, Paint::Glass), Block(14, 6, 14, Paint::Concrete, 0, 0, 80)}},
        {P::OfficeTower, {Block(24, 56, 24, Paint::Office)}},
        {P::OfficeBlock, {Block(26, 28, 20, Paint::Concrete)}},
        {P::ShopTerrace, {Block(26, 9, 14, Paint::Brick)}},
        {P::Apartments, {Block(22, 24, 16, Paint::Plaster)}},
        {P::CornerShop, {Block(14, 7, 14, Paint::Brick)}},
        {P::House, {Block(10, 6, 9, Paint::Render), Block(11, 2.5f, 10, Paint::Roof, 0, 0, 6)}, Body::Solid, true},
        {P::Bungalow, {Block(13, 4.5f, 11, Paint::Plaster)}},
        {P::Villa, {Block(16, 8, 13, Paint::Render), Block(17, 2, 14, Paint::Roof, 0, 0, 8)}, Body::Solid, true},
        {P::Warehouse, {Block(28, 11, 22, Paint::Metal)}},
        {P::Workshop, {Block(16, 7, 12, Paint::Brick)}},
        {P::Factory, {Block(28, 14, 24, Paint::Concrete), Block(3, 14, 3, Paint::Brick, 10, 8, 14)}, Body::Solid, true},
        {P::DockShed, {Block(28, 10, 18, Paint::Rust)}},
        {P::ContainerStack,
         {Block(12, 2.6f, 2.5f, Paint::Container, 0, -1.5f), Block(12, 2.6f, 2.5f, Paint::Rust, 0, 1.5f),
          Block(12, 2.6f, 2.5f, Paint::Container, 0, 0, 2.6f)},
         Body::Solid,
         true},
        {P::HarbourCrane,
         {Block(8, 4, 8, Paint::Crane), Block(2, 30, 2, Paint::Crane, 0, 0, 4),
          Block(2, 2, 32, Paint::Crane, 0, 8, 32)},
         Body::Solid,
         true},
        {P::Pavilion,
         {Block(10, 0.5f, 10, Paint::Wood, 0, 0, 3.5f), Block(0.4f, 3.5f, 0.4f, Paint::Wood, 4.5f, 4.5f),
          Block(0.4f, 3.5f, 0.4f, Paint::Wood, -4.5f, -4.5f)}},
        {P::Oak, {Block(0.8f, 3, 0.8f, Paint::Bark), Block(5, 4.5f, 5, Paint::Leaves, 0, 0, 3)}, Body::Solid, true},
        {P::Pine,
         {Block(0.6f, 2, 0.6f, Paint::Bark), Block(3.5f, 7, 3.5f, Paint::Needles, 0, 0, 2)},
         Body::Solid,
         true},
        {P::Birch, {Block(0.5f, 4, 0.5f, Paint::Bark), Block(3, 4, 3, Paint::BirchLeaves, 0, 0, 4)}, Body::Solid, true},
        {P::DecoratedTree,
         {Block(0.6f, 2, 0.6f, Paint::Bark), Block(4, 7, 4, Paint::Needles, 0, 0, 2),
          Block(4.3f, 0.4f, 4.3f, Paint::BulbRed, 0, 0, 4.5f)},
         Body::Solid,
         false},
        // The face first: it is the renderer the sign's text goes on.
        {P::StreetSign,
         {Block(2.4f, 0.6f, 0.08f, Paint::SignFace, 0, 0.06f, 2.6f), Block(0.1f, 3.2f, 0.1f, Paint::Pole)}},
        {P::DistrictSign,
         {Block(4, 1, 0.1f, Paint::SignFace, 0, 0.08f, 1.2f), Block(0.15f, 2.2f, 0.15f, Paint::Pole, -1.8f),
          Block(0.15f, 2.2f, 0.15f, Paint::Pole, 1.8f)}},
        {P::StationSign, {Block(8, 2, 0.12f, Paint::SignFace, 0, 0, 4), Block(0.3f, 6, 0.3f, Paint::Pole)}},
        {P::StreetLight,
         {Block(0.25f, 6, 0.25f, Paint::Pole), Block(0.5f, 0.3f, 1.2f, Paint::Lamp, 0, 0.5f, 6)},
         Body::Solid,
         true},
        {P::Hydrant, {Block(0.45f, 0.8f, 0.45f, Paint::HydrantRed)}},
        {P::ParkedCar,
         {Block(1.8f, 0.9f, 4.2f, Paint::CarBlue), Block(1.6f, 0.6f, 2.2f, Paint::Glass, 0, -0.2f, 0.9f)}},
        {P::ParkedVan, {Block(2.0f, 2.2f, 5.0f, Paint::VanWhite)}},
        // Open water beside the road: no collider, the cell's ground carries the truck.
        {P::Water, {Block(44, 0.1f, 108, Paint::Water)}, Body::None},
        {P::FireSite, {Block(6, 3, 6, Paint::Flame)}, Body::Trigger},
        {P::FireDepot, {Block(18, 8, 14, Paint::FireRed)}, Body::Trigger},
        {P::DepotGarage, {Block(14, 6, 10, Paint::FireRed), Block(6, 4.5f, 0.2f, Paint::Metal, 0, 5.1f)}},
        {P::FuelStation,
         {Block(12, 0.5f, 8, Paint::Canopy, 0, 0, 5), Block(1, 1.6f, 0.6f, Paint::Metal, -3),
          Block(1, 1.6f, 0.6f, Paint::Metal, 3)},
         Body::Trigger},
        {P::CarWash, {Block(6, 5, 10, Paint::WashBlue)}, Body::Trigger},
        {P::TollGate, {Block(3, 3, 3, Paint::Booth, -4), Block(6, 0.3f, 0.3f, Paint::Barrier, 0, 0, 1)}, Body::Trigger},
        {P::FerryGate,
         {Block(3, 3, 3, Paint::Booth, -4), Block(6, 0.3f, 0.3f, Paint::Barrier, 0, 0, 1)},
         Body::Trigger},
    };
    return d;
}

// One box spanning all of a design's boxes, in its main paint.
Box Envelope(const std::vector<Box>& boxes) {
    // Starts from the first box, so the list must not be empty. The corners then grow box by box:
    // for TollGate the booth spans x -5.5 to -2.5 and the barrier -3 to 3, which gives one box 8.5
    // wide, centred on x -1.25.
    Vector3 lo = boxes.front().center - boxes.front().size * 0.5f;
    Vector3 hi = boxes.front().center + boxes.front().size * 0.5f;
    for (const Box& b : boxes) {
        const Vector3 l = b.center - b.size * 0.5f, h = b.center + b.size * 0.5f;
        lo = Vector3(std::min(lo.x, l.x), std::min(lo.y, l.y), std::min(lo.z, l.z));
        hi = Vector3(std::max(hi.x, h.x), std::max(hi.y, h.y), std::max(hi.z, h.z));
    }
    return {hi - lo, (hi + lo) * 0.5f, boxes.back().paint};
}

// The prop's class as the map's records expect it, wired to its parts. A low-detail twin is one
// box: it keeps the class but has no lamp, paint slot or lights of its own.
VXAsset* AddPropClass(SceneObject& root, const PropIds::Info& info, const std::vector<MeshRenderer*>& parts, bool low) {
    if (info.propClass == "VXStreetLight") {
        auto* light = root.AddComponent<VXStreetLight>();
        if (!low) {
            // A warm lamp under the head (the last part), lit at night.
            SceneObject* lampObject = SceneObject::Create("Lamp", &parts.back()->transform());
            // The parts have no offset of their own, their meshes being built in the prop's space,
            // so this position is in that space too: 0.2 below the lamp head, whose underside is
            // at 6, and level with its middle at z 0.5.
            lampObject->transform().SetLocalPosition({0, 5.8f, 0.5f});
            auto* lamp = lampObject->AddComponent<Light>();
            lamp->type = LightType::Point;
            lamp->color = Color(1.0f, 0.85f, 0.6f);
            lamp->range = 14;
        }
        return light;
    }
    if (info.propClass == "VXVehicle") {
        auto* vehicle = root.AddComponent<VXVehicle>();
        // The map chooses among four paints; the body is the first part.
        const Paint own = info.id == PropIds::ParkedVan ? Paint::VanWhite : Paint::CarBlue;
        // The material index in a map record counts along this list, so its order must not change:
        // 0 is the prop's own paint, 3 is green.
        for (Paint p : {own, Paint::CarRed, Paint::CarSilver, Paint::CarGreen}) vehicle->Mats.push_back(MaterialOf(p));
        vehicle->MaterialSlot = 0;
        vehicle->VehicleMesh = parts.front();
        return vehicle;
    }
    if (info.propClass == "VXXmasTree") {
        auto* tree = root.AddComponent<VXXmasTree>();
        for (Paint p : {Paint::BulbRed, Paint::BulbGold, Paint::BulbBlue, Paint::BulbGreen})
            tree->Mats.push_back(MaterialOf(p));
        tree->LightsRenderer = parts.back();  // the string of bulbs
        tree->CycleTime = 1;
        return tree;
    }
    if (info.propClass == "VXText") {
        auto* sign = root.AddComponent<VXText>();
        sign->BaseMaterial = MaterialOf(Paint::SignFace);
        // A box's texture reads left to right from its -z side: turned round, the face reads
        // from the front, where the sign's heading points.
        parts.front()->transform().SetLocalEulerAngles({0, 180, 0});
        return sign;
    }
    return root.AddComponent<VXAsset>();
}

Template MakeTemplate(const PropIds::Info& info, int id, std::vector<Box> boxes, Body body, bool low) {
    struct Part {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    // Meshes and materials are shared by every copy of the prop.
    std::vector<Part> parts;
    // The box's centre goes into the mesh itself, so the part objects below can all stay at the
    // root's origin.
    for (const Box& b : boxes) parts.push_back({Mesh::CreateBox(b.size, b.center), MaterialOf(b.paint)});
    const Box bounds = Envelope(boxes);
    const std::string name = std::string(info.name) + (low ? "Low" : "");
    // The builder holds copies of everything it needs, so it may run after this function has
    // returned. The parts are copied as shared pointers, which leaves the meshes and materials
    // themselves single.
    return Template(name, [info, id, parts, bounds, body, name, low](SceneObject& root) {
        // The layer follows the collider, which sits on the root; the visible parts below go on
        // Props in either case.
        root.layer = body == Body::Trigger ? VXLayers::ServiceTrigger : VXLayers::Props;
        std::vector<MeshRenderer*> renderers;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            SceneObject* o = SceneObject::Create(name + "Part" + std::to_string(i), &root.transform());
            o->layer = VXLayers::Props;
            o->AddComponent<MeshFilter>()->sharedMesh = parts[i].mesh;
            renderers.push_back(o->AddComponent<MeshRenderer>());
            renderers.back()->SetSharedMaterial(parts[i].material);
        }
        VXAsset* asset = AddPropClass(root, info, renderers, low);
        // The parameter and not info.id: for a low twin, info is still the full prop's row, and
        // only id carries the offset. The twin of House must answer to 121 plus kLowOffset, or
        // Quality would not find it.
        asset->PrefabId = id;
        asset->Type = info.type;
        asset->DrawDistance = info.drawDistance;
        asset->SetPrefab(name);
        if (body == Body::None) return;
        auto* box = root.AddComponent<BoxCollider>();
        // One box covers the whole prop, gaps included: HarbourCrane gets 8 by 34 by 32 around z
        // 8, so the space under the jib is solid too. In the same way the fuel station's trigger
        // reaches from the canopy top at 5.5 down to the ground, because its pumps stand there.
        box->SetSize(bounds.size);
        box->SetCenter(bounds.center);
        box->SetTrigger(body == Body::Trigger);
    });
}

// An effect zone: a trigger box and nothing to see.
Template MakeZone(const PropIds::Info& info, Vector3 size) {
    return Template(std::string(info.name), [info, size](SceneObject& root) {
        root.layer = VXLayers::ServiceTrigger;
        auto* zone = root.AddComponent<VXEffectTrigger>();
        zone->PrefabId = info.id;
        zone->Type = info.type;
        zone->DrawDistance = info.drawDistance;
        zone->SetPrefab(std::string(info.name));
        auto* box = root.AddComponent<BoxCollider>();
        box->SetSize(size);
        // Half the height up, so the box stands on the ground: a zone 12 high is centred at 6 and
        // spans 0 to 12.
        box->SetCenter({0, size.y / 2, 0});
        box->SetTrigger(true);
    });
}

}  // namespace

const std::vector<Template>& PropTemplates::Templates() {
    // Built once and never changed, so pointers to its elements stay good; Find, Assets and
    // Quality rely on that. None of them may be called from inside this initialiser, as they would
    // enter Templates() again before the list is ready.
    static const std::vector<Template> all = [] {
        std::vector<Template> out;
        const std::vector<Design> designs = Designs();
        for (const Design& d : designs) out.push_back(MakeTemplate(*PropIds::Find(d.id), d.id, d.boxes, d.body, false));
        // A second pass puts the twins after all the full props. The envelope, a single box, goes
        // through MakeTemplate like any design: House becomes 11 by 8.5 by 10, centred at height
        // 4.25.
        for (const Design& d : designs)
            if (d.lowTwin)
                out.push_back(MakeTemplate(*PropIds::Find(d.id), d.id + kLowOffset, {Envelope(d.boxes)}, d.body, true));
        // Along +z at heading 0: a whole cell, the road through a station cell, a canopy.
        out.push_back(MakeZone(*PropIds::Find(PropIds::WeatherZone), {104, 12, 104}));
        out.push_back(MakeZone(*PropIds::Find(PropIds::RoadZone), {16, 10, 100}));
        out.push_back(MakeZone(*PropIds::Find(PropIds::CoverZone), {12, 8, 14}));
        return out;
    }();
    return all;
}

const Template* PropTemplates::Find(int id) {
    // Ids are read off the prototypes and not from an index, so each search walks the list from
    // the front. Low twins are found too, by their raised id; an unknown id gives null.
    for (const Template& t : Templates())
        if (const VXAsset* a = t.Prototype().GetComponent<VXAsset>(); a && a->PrefabId == id) return &t;
    return nullptr;
}

std::vector<const Template*> PropTemplates::Assets() {
    std::vector<const Template*> out;
    for (const Template& t : Templates()) out.push_back(&t);
    return out;
}

std::vector<VXQualityData> PropTemplates::Quality() {
    std::vector<VXQualityData> out;
    for (const Template& t : Templates()) {
        const VXAsset* a = t.Prototype().GetComponent<VXAsset>();
        // Ids above the offset belong to low twins, which have no twin in turn. For this test to
        // work, the ids in PropIds, at present 703 at most, must not exceed kLowOffset.
        if (!a || a->PrefabId > kLowOffset) continue;
        if (const Template* low = Find(a->PrefabId + kLowOffset)) out.push_back({&t, low});
    }
    return out;
}

std::shared_ptr<Material> PropTemplates::SharedMaterial(std::string_view name) {
    // Runs through the paints in order and makes those not used yet, so an unknown name creates
    // them all before null is returned. A hit is the material the props themselves are built with,
    // not a copy, so changing it affects the props that share it.
    for (int p = 0; p < static_cast<int>(Paint::Count); ++p)
        if (std::shared_ptr<Material> m = MaterialOf(static_cast<Paint>(p)); m->name == name) return m;
    return nullptr;
}
