/*
 * Checks the light, weather looks, shared materials and effects that CityClimate supplies. The
 * first two tests work on data alone: the frames of the day compared with one another, and
 * material sets switched on and off again. The last one builds a small scene with a truck, a sun
 * and a camera, runs it through engine frames and reads the outcome from the particle system, the
 * windscreen and the render settings. Materials and render settings are shared state, so what a
 * test changes there has to be put back or reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/cells/CellMaterials.h"
#include "content/climate/CityClimate.h"
#include "content/props/PropTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "world/Rain.h"
#include "world/VXClimate.h"
#include "world/VXEffectManager.h"

namespace {

// The weights sum to 1, so white gives 1 and black 0, while pure green gives 0.59. The brightness
// limits in the tests are on that scale.
float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class CityClimateTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override {
        Engine::Reset();
        // The skybox is a static pointer that outlives the fixture, so it is released here and not
        // left for the next test.
        RenderSettings::skybox.reset();
    }
};

// The hours a player knows by their light: dark nights with the sun off, a blue noon, an
// orange dusk and a rosy dawn.
TEST_F(CityClimateTest, TheDayFramesLookLikeTheirHours) {
    const auto frames = CityClimate::DayFrames();
    ASSERT_GE(frames.size(), 4u);
    std::shared_ptr<VXClimateData> noon;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(frames[i]->time, frames[i - 1]->time) << frames[i]->name;
        }
        if (frames[i]->name == "noon") noon = frames[i];
    }
    ASSERT_TRUE(noon);
    EXPECT_GT(noon->SkyColor.b, noon->SkyColor.r + 0.3f);
    for (const auto& f : frames) {
        SCOPED_TRACE(f->name);
        EXPECT_LE(f->FogStart, f->FogEnd);
        // Night frames are picked by their time, dusk and dawn by name. A frame that is neither,
        // noon included, has only its fog order checked in this loop.
        if (VXClimate::IsNight(f->time)) {
            EXPECT_LE(f->SunIntensity, 0.05f);
            EXPECT_LT(Luma(f->AmbientColor), Luma(noon->AmbientColor) / 3);
            EXPECT_LT(Luma(f->SkyColor), 0.1f);
        } else if (f->name == "dusk" || f->name == "dawn") {
            EXPECT_GT(f->SkyColor.r, f->SkyColor.b + 0.3f);
            EXPECT_LT(f->SunIntensity, noon->SunIntensity);
        }
    }
    // Weather: darker and foggier than noon.
    for (const auto& w : {CityClimate::RainLook(), CityClimate::SnowLook()}) {
        EXPECT_LT(w->FogEnd, noon->FogEnd) << w->name;
        EXPECT_LT(w->SunIntensity, noon->SunIntensity) << w->name;
    }
}

TEST_F(CityClimateTest, TheNightAndSnowSetsSwitchTheSharedMaterialsAndBack) {
    const auto lamp = PropTemplates::SharedMaterial("Lamp");
    const auto glass = PropTemplates::SharedMaterial("Glass");
    ASSERT_TRUE(lamp && glass);
    EXPECT_EQ(PropTemplates::SharedMaterial("NoSuchPaint"), nullptr);
    // Taken by value before the switch: the pointer refers to the very material that Apply
    // changes, so it cannot serve as its own reference later.
    const std::string lampShader = lamp->shader();
    const Color lampDay = lamp->color(), grassDay = CellMaterials::Grass()->color();
    const auto night = CityClimate::NightMaps();
    ASSERT_EQ(night.size(), 2u);
    MaterialMap::Apply(night, true);
    EXPECT_TRUE(lamp->IsUnlit());
    EXPECT_TRUE(glass->IsUnlit());
    MaterialMap::Apply(night, false);
    EXPECT_EQ(lamp->shader(), lampShader);
    EXPECT_EQ(lamp->color(), lampDay);
    const auto snow = CityClimate::SnowMaps();
    MaterialMap::Apply(snow, true);
    EXPECT_GT(Luma(CellMaterials::Grass()->color()), 0.9f);
    MaterialMap::Apply(snow, false);
    EXPECT_EQ(CellMaterials::Grass()->color(), grassDay);
}

// The climate, its effects and a truck's windscreen, wired as the world scene wires them.
TEST_F(CityClimateTest, RainFallsOnTheCityAndTheWindscreen) {
    const char* content = std::getenv("HYDRANT_CONTENT");
    ASSERT_NE(content, nullptr);
    SceneObject* truck = SceneObject::Create("Truck");
    SceneObject* effects = CityClimate::CreateEffects(&truck->transform());
    auto* sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    auto* cam = SceneObject::Create("Camera")->AddComponent<Camera>();
    VXClimate* climate = CityClimate::Create(sun, cam, 0.5f);
    Rain* windscreen = CityClimate::CreateWindscreenRain(truck->transform(), content)->GetComponent<Rain>();
    ASSERT_NE(windscreen, nullptr);
    ASSERT_TRUE(windscreen->WipersAnim);
    EXPECT_TRUE(windscreen->WipersAnim->controller()) << "the Wipers controller of the content";
    climate->CanRain = false;
    // Has to be in place before SwitchRain, because this callback passes the rain on to the
    // windscreen. It holds a raw pointer, so the windscreen must live through the frames run
    // below.
    climate->SetRainCallback([windscreen](const QVObject& arg) { windscreen->SetRaining(arg.At(0).As<bool>(), false); });
    EXPECT_TRUE(RenderSettings::fog);
    ASSERT_TRUE(RenderSettings::skybox);
    Engine::Frame(0.25f);
    climate->SwitchRain();
    windscreen->SwitchWipers();
    // 32 frames of 0.25 s make 8 s of simulated time, enough for the emission rate to reach
    // kRainRate and for more than 100 drops to be in the air.
    for (int i = 0; i < 32; ++i) Engine::Frame(0.25f);
    const ParticleSystem* rain = effects->GetComponent<VXEffectManager>()->Effects[1]->GetComponent<ParticleSystem>();
    EXPECT_TRUE(rain->isPlaying());
    EXPECT_FLOAT_EQ(rain->rateOverTime.constant(), CityClimate::kRainRate);
    EXPECT_GT(rain->particleCount(), 100);
    EXPECT_EQ(windscreen->FillIndex(), 2);
    EXPECT_EQ(windscreen->CurrentSource(), windscreen->RainOutside.get());
    // Greyer than a dry noon, with the sun kept where the clock puts it.
    EXPECT_LT(RenderSettings::fogEndDistance, CityClimate::DayFrames()[2]->FogEnd);
    EXPECT_LT(sun->intensity, 1.0f);
}

}  // namespace
