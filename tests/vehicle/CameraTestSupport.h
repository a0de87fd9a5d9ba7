#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputFeed.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

// The cameras follow a plain object standing in for the truck, on an empty engine at a 0.02 s
// frame, on a 1280 x 720 screen (a half turn is 768 pixels of drag).
class CameraTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    void SetUp() override {
        Engine::Reset();
        Screen::SetResolution(1280, 720);
        Input::EnsureSampling();
        truck = SceneObject::Create("truck");
        cameraObject = SceneObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->AddComponent<Camera>();
        camera->SetEnabled(false);  // nothing to draw
    }
    void TearDown() override { Engine::Reset(); }

    // Frames in which the truck moves by velocity each second and turns by yawRate.
    void Drive(float seconds, Vector3 velocity = Vector3::zero, float yawRate = 0) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) {
            Transform& t = truck->transform();
            t.SetPositionAndRotation(t.position() + velocity * kStep,
                                     Quaternion::Euler(0, t.eulerAngles().y + yawRate * kStep, 0) );
            Engine::Frame(kStep);
        }
    }
    static float Yaw(const Transform& t) { return t.eulerAngles().y; }
    static float AngleDiff(float a, float b) { return std::abs(Mathf::DeltaAngle(a, b)); }

    SceneObject *truck = nullptr, *cameraObject = nullptr;
    Camera* camera = nullptr;
};
