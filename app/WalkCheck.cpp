/*
 * Stands one animated figure on a plane and lets its animation carry it forward, with a camera
 * moving alongside. The controller is looked up first, so a missing one ends the check before any
 * scene is built. The frame callback feeds the locomotion driver and then places the camera from
 * the figure's position; after the run the figure's position, animator state and thigh angles are
 * printed.
 */
#include "app/WalkCheck.h"

#include <cstdio>

#include "app/CheckRun.h"
#include "app/Options.h"
#include "content/anim/Figure.h"
#include "content/anim/Skeleton.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Locomotion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace {
// Makes a new material on each call, so colouring one part leaves the others as they are.
std::shared_ptr<Material> Lit(Color c) {
    auto m = Material::Create("Standard");
    m->SetColor(c);
    return m;
}
}  // namespace

int WalkCheck::Run(const Options& options) {
    AnimationLibrary& library = AnimationLibrary::Content(options.contentFolder);
    auto controller = library.Controller("Pedestrian");
    if (!controller) {
        std::fprintf(stderr, "walk: no Pedestrian controller in %s\n",
                     (options.contentFolder / "anim").string().c_str());
        return 1;
    }
    RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f, 1);
    CheckRun::Sun({40, -120, 0});  // from behind the camera
    SceneObject* floor = SceneObject::Create("Floor");
    floor->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreatePlane(200, 200);
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(Lit(Color(0.45f, 0.5f, 0.45f, 1)));

    SceneObject* person = SceneObject::Create("Pedestrian");
    Animator* animator =
        BuildFigure(*person, controller, {Lit(Color(0.85f, 0.65f, 0.5f, 1)), Lit(Color(0.2f, 0.35f, 0.7f, 1))});
    Locomotion loco(animator);

    // A camera to the figure's right, following it at chest height.
    Camera* camera = CheckRun::MainCamera("Camera", Color(0.6f, 0.75f, 0.9f, 1));
    camera->fieldOfView = 40;
    Transform& eye = camera->transform();

    CheckRun run(options, "walk", options.walk);
    run.Run({}, [&](int) {
        // The same two values go in on every call, so the figure is asked for a steady pace
        // throughout.
        loco.Do(2.0f, 0.0f);
        const Vector3 at = person->transform().position();
        // The offsets are along world axes, which puts the camera on the figure's right only while
        // it faces +z. The eye and its aim share the 0.8 in z, so the view is square to the path.
        eye.SetPosition(at + Vector3(4.5f, 1.1f, 0.8f));
        eye.LookAt(at + Vector3(0, 0.9f, 0.8f));
    });
    const Vector3 at = person->transform().position();
    const auto left = person->transform().Find(skeleton::PathOf("LeftUpLeg"));
    const auto right = person->transform().Find(skeleton::PathOf("RightUpLeg"));
    // Distance is read from z alone, which relies on a start at z = 0 and a walk along +z. For
    // example, 3 m in 2 s prints 1.50 m/s; with no time passed the speed prints as 0.
    std::printf("walk: %d frames, %.2f s; root motion carried the pedestrian %.2f m (%.2f m/s); speed %.2f\n", run.frames(),
                static_cast<double>(Time::time), static_cast<double>(at.z),
                Time::time > 0 ? static_cast<double>(at.z / Time::time) : 0.0,
                static_cast<double>(animator->GetFloat("Speed")));
    std::printf("walk: state %s at %.2f; left thigh %.1f deg, right thigh %.1f deg about X\n",
                std::string(animator->GetCurrentAnimatorStateInfo(0).name).c_str(),
                static_cast<double>(animator->GetCurrentAnimatorStateInfo(0).normalizedTime),
                static_cast<double>(left ? left->localEulerAngles().x : 0),
                static_cast<double>(right ? right->localEulerAngles().x : 0));
    return CheckRun::Finish(run.WriteScreenshot("side view written to") ? 0 : 1);
}
