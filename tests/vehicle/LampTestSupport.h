#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

// Lamps run on an empty engine at a 0.02 s frame (one physics step per frame).
class LampTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    static std::shared_ptr<Material> Lamp(const char* name) {
        auto m = Material::Create("Standard");
        m->name = name;
        m->SetFloat("_Intensity", 0.5f);  // the authored level, overwritten by the lamp
        return m;
    }
    static Light* MakeLight(const char* name) {
        auto* l = SceneObject::Create(name)->AddComponent<Light>();
        l->intensity = 0.5f;
        return l;
    }
    static void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) Engine::Frame(kStep);
    }
    // An inactive object whose components wake when it is activated, after their fields are set.
    static SceneObject* Dormant(const char* name) {
        SceneObject* o = SceneObject::Create(name);
        o->SetActive(false);
        return o;
    }
};
