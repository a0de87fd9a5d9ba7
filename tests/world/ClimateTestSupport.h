#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "world/VXClimate.h"

// A climate with a sun, a camera and a sky, made inactive so the test sets it up before it
// wakes. Key frames carry their own time as the sun's intensity, so the expected lighting of
// any moment is easy to write down.
class ClimateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        sky = Material::Create("Skybox");
        RenderSettings::skybox = sky;
        SceneObject* sunObject = SceneObject::Create("Sun");
        sun = sunObject->AddComponent<Light>();
        sun->type = LightType::Directional;
        cam = SceneObject::Create("Camera")->AddComponent<Camera>();
        holder = SceneObject::Create("Climate");
        holder->SetActive(false);
        climate = holder->AddComponent<VXClimate>();
        climate->SunLight = sun;
        climate->MainCam = cam;
    }
    void TearDown() override { Engine::Reset(); }

    // A frame whose values all follow from one number v.
    static std::shared_ptr<VXClimateData> Frame(std::string name, float time, float v) {
        auto f = std::make_shared<VXClimateData>();
        f->name = std::move(name);
        f->time = time;
        f->SunIntensity = v;
        f->SunColor = Color(v, v, v, 1);
        f->AmbientColor = Color(v, 0, 1 - v, 1);
        f->FogColor = Color(0, v, 0, 1);
        f->SkyColor = Color(v, v, 0, 1);
        f->FogStart = 100 * v;
        f->FogEnd = 1000 * v;
        f->CameraFarClip = 2000 * v;
        return f;
    }
    // Dawn, day, dusk and night, their times as their values.
    void DayFrames() {
        climate->DayClimate = {Frame("dawn", 0.25f, 0.25f), Frame("day", 0.5f, 0.5f), Frame("dusk", 0.75f, 0.75f),
                               Frame("night", 0.875f, 0.875f)};
    }
    void Wake(float startTime) {
        climate->StartTime = startTime;
        holder->SetActive(true);
    }
    // Frames of a quarter second, which add up exactly.
    static void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 4 + 0.5f); i < n; ++i) Engine::Frame(0.25f);
    }

    std::shared_ptr<Material> sky;
    Light* sun = nullptr;
    Camera* cam = nullptr;
    SceneObject* holder = nullptr;
    VXClimate* climate = nullptr;
};
