/*
 * Defines the looks of the pedestrians and turns each into two templates, a node walker and a
 * navigation mesh wanderer. Both builders go through BuildBody for the figure and its ragdoll and
 * through AddMovement for the look's settings, then add what their way of walking needs. Looks,
 * skins, the controller and the template sets are function-local statics, made on first use and
 * shared from then on. ReadAnimation can fetch the controller ahead of the first figure.
 */
#include "content/anim/Pedestrians.h"

#include <memory>
#include <string>

#include "content/anim/Figure.h"
#include "content/anim/Skeleton.h"
#include "core/GameDataProperties.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/nav/NavMeshAgent.h"
#include "world/NPCAgent.h"
#include "world/NPCHelper.h"
#include "world/RagdollHelper.h"
#include "world/VXLayers.h"
#include "world/VXNPCMovement.h"
#include "world/VXNPCTarget.h"

namespace {
std::shared_ptr<Material> Lit(const char* name, Color c) {
    auto m = Material::Create("Standard");
    m->name = name;
    m->SetColor(c);
    return m;
}

// The vector is returned by copy but its pointers are shared, so all figures use the same four
// materials and a change to one shows on everyone wearing it.
std::vector<std::shared_ptr<Material>> Skins() {
    static const std::vector<std::shared_ptr<Material>> skins = {
        Lit("SkinLight", Color(0.93f, 0.78f, 0.66f, 1)), Lit("SkinFair", Color(0.85f, 0.65f, 0.5f, 1)),
        Lit("SkinTan", Color(0.68f, 0.48f, 0.33f, 1)), Lit("SkinDark", Color(0.42f, 0.29f, 0.2f, 1))};
    return skins;
}

// One look: the clothes it may wear and how it walks.
struct Look {
    // Also the base of the template's name, to which TemplateSet adds its suffix.
    const char* name;
    // Must hold at least one entry, because BuildBody dresses the figure in the first.
    std::vector<std::shared_ptr<Material>> clothes;
    // Reaches only the movement component; a navigation mesh wanderer moves at the speed set in
    // BuildAgent.
    float speed;
    bool wave;
};

// The template builders keep references to these elements, so the list has to live as long as the
// process and must not be changed after it is made.
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {"PedestrianCommuter",
         {Lit("SuitNavy", Color(0.15f, 0.2f, 0.35f, 1)), Lit("SuitGrey", Color(0.4f, 0.4f, 0.42f, 1)),
          Lit("CoatBeige", Color(0.7f, 0.62f, 0.48f, 1))},
         2.0f,
         false},
        {"PedestrianStroller",
         {Lit("ShirtRed", Color(0.75f, 0.18f, 0.15f, 1)), Lit("ShirtGreen", Color(0.2f, 0.55f, 0.3f, 1)),
          Lit("ShirtYellow", Color(0.9f, 0.75f, 0.2f, 1)), Lit("ShirtWhite", Color(0.9f, 0.9f, 0.88f, 1))},
         1.2f,
         true},
        {"PedestrianJogger",
         {Lit("TrackBlue", Color(0.1f, 0.4f, 0.8f, 1)), Lit("TrackOrange", Color(0.95f, 0.45f, 0.1f, 1))},
         2.0f,
         true},
    };
    return looks;
}

// Read once found; looked for again while it is missing (the content folder may be set later).
std::shared_ptr<AnimatorController> PedestrianController() {
    // Only a controller that was found is kept; null is returned while it is missing, and the next
    // call tries again. `told` limits the error to one message, however many figures are built in
    // the meantime.
    static std::shared_ptr<AnimatorController> controller;
    static bool told = false;
    if (controller) return controller;
    const auto folder = GameDataProperties::ContentFolder();
    if (!folder.empty()) controller = AnimationLibrary::Content(folder).Controller("Pedestrian");
    if (!controller && !told) {
        told = true;
        Log::Error("Pedestrians: no Pedestrian controller in the content folder; pedestrians stand");
    }
    return controller;
}

// The ragdoll's parts: one body on the hips carrying a box per part below it, so the figure
// falls as one piece.
struct Part {
    // Looked up through the skeleton's path, so it has to be a name from the bone table.
    const char* bone;
    Vector3 size;
    // In the bone's own space, so the box follows the bone as it is posed.
    Vector3 centre;
};
constexpr Part kParts[] = {
    {"Hips", {0.32f, 0.2f, 0.2f}, {0, 0, 0}},
    {"Chest", {0.36f, 0.4f, 0.22f}, {0, 0.12f, 0}},
    {"Head", {0.2f, 0.24f, 0.22f}, {0, 0.12f, 0}},
    {"LeftUpLeg", {0.14f, 0.44f, 0.15f}, {0, -0.22f, 0}},
    {"RightUpLeg", {0.14f, 0.44f, 0.15f}, {0, -0.22f, 0}},
    {"LeftLeg", {0.12f, 0.46f, 0.14f}, {0, -0.23f, 0}},
    {"RightLeg", {0.12f, 0.46f, 0.14f}, {0, -0.23f, 0}},
    {"LeftArm", {0.1f, 0.5f, 0.1f}, {0, -0.25f, 0}},
    {"RightArm", {0.1f, 0.5f, 0.1f}, {0, -0.25f, 0}},
};

// The figure with its ragdoll, common to both kinds of pedestrian.
void BuildBody(SceneObject& root, const Look& look) {
    // Comes first, because the loop below looks up the bones it creates. The materials go in
    // sub-mesh order, skin and then clothes; these are starting values, and the full choices are
    // handed over in AddMovement.
    BuildFigure(root, PedestrianController(), {Skins()[0], look.clothes[0]});
    for (const Part& p : kParts) {
        Transform* bone = root.transform().Find(skeleton::PathOf(p.bone));
        if (!bone) continue;
        SceneObject& o = bone->sceneObject();
        o.tag = "Skeleton";
        auto* box = o.AddComponent<BoxCollider>();
        box->SetSize(p.size);
        box->SetCenter(p.centre);
        // Only the hips get a rigid body; the boxes on the bones below belong to it as one
        // compound shape. Being kinematic, it follows the animated bones instead of falling.
        if (std::string(p.bone) == "Hips") {
            auto* body = o.AddComponent<Rigidbody>();
            body->SetMass(70);
            body->SetKinematic(true);
        }
    }
    // Done after the loop and from the hips down, so it covers the bones but leaves the root and
    // the "Body" object on their own layers.
    if (Transform* hips = root.transform().Find(skeleton::PathOf("Hips")))
        RagdollHelper::SetLayerRecursively(hips->sceneObject(), VXLayers::NPC);
    root.AddComponent<RagdollHelper>();
}

// A template because the two movement types are set up through the same four fields. The component
// is returned so that the caller can go on with it: one links it to the hit volume, the other
// switches it off.
template <class Movement>
Movement* AddMovement(SceneObject& root, const Look& look) {
    auto* npc = root.AddComponent<Movement>();
    npc->Speed = look.speed;
    npc->Wave = look.wave;
    npc->Skins = Skins();
    npc->Clothes = look.clothes;
    return npc;
}

// A node walker of the streamed city, walked through its character controller.
void BuildPedestrian(SceneObject& root, const Look& look) {
    // The centre at half the height puts the capsule's bottom at the root's origin, so the root
    // stands on the ground.
    auto* controller = root.AddComponent<CharacterController>();
    controller->SetRadius(0.3f);
    controller->SetHeight(1.8f);
    controller->SetCenter({0, 0.9f, 0});
    controller->stepOffset = 0.25f;  // up the kerb
    BuildBody(root, look);
    auto* npc = AddMovement<VXNPCMovement>(root, look);

    // The body: seen or not, and the volume a vehicle runs into (wider than the capsule).
    Transform* bodyTf = root.transform().Find("Body");
    // Without a body the pedestrian still has its movement component, but no helper and no hit
    // trigger.
    if (!bodyTf) return;
    SceneObject& body = bodyTf->sceneObject();
    // The helper sits on the body object and not on the root, so it needs this link to reach the
    // movement component.
    body.AddComponent<NPCHelper>()->NPC = npc;
    auto* hit = body.AddComponent<BoxCollider>();
    // A trigger reports overlaps without pushing anything. At 0.9 wide it reaches 0.15 beyond the
    // capsule, whose diameter is 0.6, on each side.
    hit->SetTrigger(true);
    hit->SetSize({0.9f, 1.8f, 0.9f});
    hit->SetCenter({0, 0.9f, 0});
    npc->HitTrigger = hit;
}

// A wanderer of the navigation mesh; its walking component only lends it its looks.
void BuildAgent(SceneObject& root, const Look& look) {
    BuildBody(root, look);
    // Disabled so that two components do not both try to walk the figure; its fields can still be
    // read.
    AddMovement<NPCMovement>(root, look)->SetEnabled(false);
    auto* nav = root.AddComponent<NavMeshAgent>();
    // Close to the walk clip's own 1.5 / 1.1, about 1.36. The root motion and this speed should
    // stay near each other, or the feet slide.
    nav->speed = 1.4f;  // the walk clip's full blend
    nav->stoppingDistance = 0.5f;
    nav->acceleration = 20;
    nav->updateRotation = false;  // the walk turns the body
    root.AddComponent<NPCAgent>();
}

using Builder = void (*)(SceneObject&, const Look&);

// One template per look, kept for the process like every template.
struct TemplateSet {
    // Held by pointer so that a template keeps its address while this vector grows; `list` stores
    // those addresses and is what callers see.
    std::vector<std::unique_ptr<Template>> owned;
    std::vector<const Template*> list;
    TemplateSet(const char* suffix, Builder build) {
        for (const Look& look : Looks()) {
            // The look is captured by reference, which works because Looks() is static. The suffix
            // keeps the names of the two sets apart: "PedestrianJogger" and
            // "PedestrianJoggerAgent".
            owned.push_back(std::make_unique<Template>(std::string(look.name) + suffix,
                                                       [&look, build](SceneObject& root) { build(root, look); }));
            list.push_back(owned.back().get());
        }
    }
};
}  // namespace

namespace pedestrians {
// The set is made on the first call, and later calls return the same list, so the pointers in it
// can be kept.
const std::vector<const Template*>& Templates() {
    static const TemplateSet templates("", BuildPedestrian);
    return templates.list;
}

const std::vector<const Template*>& AgentTemplates() {
    static const TemplateSet templates("Agent", BuildAgent);
    return templates.list;
}

void ReadAnimation() {
    // The folder is checked first so that a call made too early does not use up the one error
    // message in PedestrianController.
    if (!GameDataProperties::ContentFolder().empty()) PedestrianController();
}

// One shared template with no collider, so a node marks a place without blocking it.
const Template& Waypoint() {
    static const Template node("PedestrianNode", [](SceneObject& root) {
        root.AddComponent<VXNPCTarget>();
        // A flat marker, shown only while authoring.
        root.AddComponent<MeshFilter>()->sharedMesh = Mesh::CreateCylinder(0.3f, 0.05f, 8);
        root.AddComponent<MeshRenderer>()->SetSharedMaterial(Lit("NodeMarker", Color(1, 0.4f, 0.8f, 1)));
    });
    return node;
}
}  // namespace pedestrians
