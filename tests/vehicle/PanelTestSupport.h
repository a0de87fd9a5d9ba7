#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocalPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UIScript.h"
#include "platform/ui/WidgetCollider.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/PlayerInput.h"

// Every panel test starts from an empty engine and a fresh player state, and steps frames of
// 1/64 s so that ramps land on exact frame counts.
class PanelTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64.0f;

    void SetUp() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }
    void TearDown() override {
        Engine::Reset();
        LocalPlayer::ResetInstance();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Frame(kDt);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }
    // Frames until game time has reached t.
    static void RunUntil(float t) {
        while (Time::time < t) Engine::Frame(kDt);
    }

    // A button of w x h at (x, y) under parent: a sprite, a button, a touch area, a Tag and a
    // label child, as the gear and pedal buttons are built.
    static SceneObject* MakeButton(const std::string& name, float x, float y, Transform* parent, int w = 40,
                                   int h = 40) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().SetLocalPosition({x, y, 0});
        auto* sprite = o->AddComponent<Sprite>();
        sprite->spriteName = "Empty";
        sprite->width = w;
        sprite->height = h;
        o->AddComponent<Button>();
        WidgetCollider::Ensure(*o);
        o->AddComponent<Tag>();
        SceneObject* label = SceneObject::Create("Label", &o->transform());
        label->AddComponent<Label>();
        return o;
    }

    // The panel's three gear panels, six manual buttons (the reverse one tagged -1), the
    // semi-automatic pair, turn signals and horn.
    static void LayOut(PlayerInput& panel) {
        Transform* root = &panel.transform();
        for (const char* name : {"Automatic", "SemiAuto", "Manual"})
            panel.Gearboxes.push_back(SceneObject::Create(name, root));
        Transform* manual = &panel.Gearboxes[2]->transform();
        for (int i = 0; i < 6; ++i) {
            SceneObject* b = MakeButton("Gear" + std::to_string(i), 40.0f + 45.0f * i, 40, manual);
            b->GetComponent<Button>()->onClick.Add([&panel] { panel.OnGear(); });
            panel.Gears.push_back(b);
        }
        panel.Gears[5]->GetComponent<Tag>()->IntValue = -1;
        Transform* semi = &panel.Gearboxes[1]->transform();
        panel.SemiautoDrive = MakeButton("Drive", 40, 100, semi);
        panel.SemiautoReverse = MakeButton("Reverse", 90, 100, semi);
        panel.DirLeft = MakeButton("DirLeft", 40, 300, root);
        panel.DirRight = MakeButton("DirRight", 600, 300, root);
        panel.Horn = MakeButton("Horn", 320, 300, root);
    }

    // A drivetrain with n forward gears: [reverse, neutral, first ... n-th].
    static void SetForwardGears(Drivetrain& d, int n) {
        d.gearRatios = {-5.0f, 0.0f};
        for (int i = 0; i < n; ++i) d.gearRatios.push_back(5.0f - 0.5f * static_cast<float>(i));
    }

    static std::string LabelText(const Ref<SceneObject>& button) {
        return button->GetComponentInChildren<Label>(true)->text();
    }
    static Color LabelColor(const Ref<SceneObject>& button) {
        return button->GetComponentInChildren<Label>(true)->color;
    }
    static bool Engaged(const Ref<SceneObject>& button) {
        return button->GetComponent<Button>()->normalSprite() == "Gear_Knob";
    }
};
