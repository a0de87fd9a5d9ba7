#include "app/WalkCheck.h"

#include <cstdio>

#include "app/Options.h"
#include "app/StopSignal.h"
#include "content/anim/Figure.h"
#include "content/anim/Skeleton.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Locomotion.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

namespace {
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
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform().SetRotation(Quaternion::Euler(40, -120, 0));  // from behind the camera
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    SceneObject* floor = SceneObject::Create("Floor");
    floor->AddComponent<MeshFilter>()->sharedMesh = Mesh::CreatePlane(200, 200);
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(Lit(Color(0.45f, 0.5f, 0.45f, 1)));

    SceneObject* person = SceneObject::Create("Pedestrian");
    Animator* animator =
        BuildFigure(*person, controller, {Lit(Color(0.85f, 0.65f, 0.5f, 1)), Lit(Color(0.2f, 0.35f, 0.7f, 1))});
    Locomotion loco(animator);

    // A camera to the figure's right, following it at chest height.
    SceneObject* eye = SceneObject::Create("Camera");
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.6f, 0.75f, 0.9f, 1);
    camera->fieldOfView = 40;

    const int frames = options.walk;
    const float dt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
    int frame = 0;
    for (; frame < frames && !StopSignal::Received(); ++frame) {
        if (frame + 1 == frames && !options.screenshot.empty()) RenderSystem::captureScreen = true;
        loco.Do(2.0f, 0.0f);
        const Vector3 at = person->transform().position();
        eye->transform().SetPosition(at + Vector3(4.5f, 1.1f, 0.8f));
        eye->transform().LookAt(at + Vector3(0, 0.9f, 0.8f));
        Engine::Frame(dt);
    }
    const Vector3 at = person->transform().position();
    const auto left = person->transform().Find(skeleton::PathOf("LeftUpLeg"));
    const auto right = person->transform().Find(skeleton::PathOf("RightUpLeg"));
    std::printf("walk: %d frames, %.2f s; root motion carried the pedestrian %.2f m (%.2f m/s); speed %.2f\n", frame,
                static_cast<double>(Time::time), static_cast<double>(at.z),
                Time::time > 0 ? static_cast<double>(at.z / Time::time) : 0.0,
                static_cast<double>(animator->GetFloat("Speed")));
    std::printf("walk: state %s at %.2f; left thigh %.1f deg, right thigh %.1f deg about X\n",
                std::string(animator->GetCurrentAnimatorStateInfo(0).name).c_str(),
                static_cast<double>(animator->GetCurrentAnimatorStateInfo(0).normalizedTime),
                static_cast<double>(left ? left->localEulerAngles().x : 0),
                static_cast<double>(right ? right->localEulerAngles().x : 0));
    int status = 0;
    if (!options.screenshot.empty()) {
        if (frame == frames && RenderSystem::WriteScreenshot(options.screenshot)) {
            std::printf("walk: side view written to %s\n", options.screenshot.string().c_str());
        } else {
            std::fprintf(stderr, "walk: no screenshot written to %s\n", options.screenshot.string().c_str());
            status = 1;
        }
    }
    const int signal = StopSignal::Received();
    Engine::Reset();
    return signal ? StopSignal::ExitStatus(signal) : status;
}
