#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/render/Screen.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIScript.h"

// Every interface test starts from an empty engine on a 640 x 360 screen.
class UITest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Engine::Frame(dt);
    }
    static int Play() { return UIScript::RunUntilIdle(); }

    // A sprite of w x h centred at (x, y) of its parent (the screen without one).
    static Sprite* MakeSprite(const std::string& name, float x, float y, int w, int h, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().SetLocalPosition({x, y, 0});
        auto* s = o->AddComponent<Sprite>();
        s->spriteName = name;
        s->width = w;
        s->height = h;
        return s;
    }
};
