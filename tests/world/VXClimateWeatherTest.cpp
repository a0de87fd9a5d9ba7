#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonReader.h"
#include "platform/engine/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/world/ClimateTestSupport.h"
#include "world/VXEffectManager.h"
#include "world/VXEffectTrigger.h"

namespace {

// The climate with the effect manager's snow and rain systems (base rates 40 and 100), rain
// and snow key frames, and a subscriber that keeps every rain-state message.
class WeatherTest : public ClimateFixture {
protected:
    void SetUp() override {
        ClimateFixture::SetUp();
        Random::InitState(11);
        SceneObject* effects = SceneObject::Create("Effects");
        manager = effects->AddComponent<VXEffectManager>();
        for (auto [name, rate] : {std::pair{"Snow", 40.0f}, std::pair{"Rain", 100.0f}}) {
            SceneObject* o = SceneObject::Create(name, &effects->transform());
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->playOnAwake = false;
            ps->rateOverTime = rate;
            ps->Stop(true, true);  // it began playing as it woke
            manager->Effects.emplace_back(o);
        }
        DayFrames();
        climate->DayLength = 100001;  // the clock stands: only the weather changes the light
        climate->RainData = Frame("rain", 0, 0.0f);
        climate->SnowData = Frame("snow", 0, 1.0f);
        climate->SetRainCallback([this](const QVObject& arg) {
            messages.push_back({arg.At(0).As<bool>(), arg.At(1).As<bool>()});
        });
    }
    ParticleSystem& Snow() { return *manager->Effects[0]->GetComponent<ParticleSystem>(); }
    ParticleSystem& Rain() { return *manager->Effects[1]->GetComponent<ParticleSystem>(); }
    // Wakes at noon and runs the first frame (the weather layer starts).
    void Begin() {
        Wake(0.5f);
        Run(0.25f);
    }
    // The first random float the stream will give, without taking it.
    static float PeekValue() {
        const Random::State s = Random::GetState();
        const float x = Random::value();
        Random::SetState(s);
        return x;
    }

    struct Message {
        bool rain, outside;
        bool operator==(const Message&) const = default;
    };
    VXEffectManager* manager = nullptr;
    std::vector<Message> messages;
};

TEST_F(WeatherTest, ARollStartsBelowTheChanceAndStopsBelowTwiceIt) {
    Begin();
    for (int i = 0; i < 20; ++i) {
        // Start: x < p changes, x == p does not.
        const bool raining = climate->Precipitation();
        const float x = PeekValue();
        const float p = raining ? x / 2 : x;
        climate->RainProbability = p;
        climate->PrepareWeather();
        ASSERT_EQ(climate->Precipitation(), raining) << i;
        climate->RainProbability = std::nextafter(p, 1.0f);
        const float y = PeekValue();
        climate->RainProbability = raining ? std::nextafter(y / 2, 1.0f) : std::nextafter(y, 1.0f);
        climate->PrepareWeather();
        ASSERT_NE(climate->Precipitation(), raining) << i;
    }
}

TEST_F(WeatherTest, RollsComeEveryFortyFiveToNinetySeconds) {
    climate->RainProbability = 0;
    Begin();
    ASSERT_TRUE(climate->RollPending());
    EXPECT_GE(climate->RollDelay(), 45);
    EXPECT_LE(climate->RollDelay(), 75);
    for (int i = 0; i < 30; ++i) {
        climate->RainProbability = (i % 2) ? 1.0f : 0.0f;  // 1: always a change
        climate->PrepareWeather();
        const float lo = (i % 2) ? 60 : 45;
        EXPECT_GE(climate->RollDelay(), lo) << i;
        EXPECT_LE(climate->RollDelay(), lo + 30) << i;
    }
    // The roll runs from the timer, one chain only.
    climate->RainProbability = 1;
    const bool before = climate->Precipitation();
    Run(91);
    EXPECT_NE(climate->Precipitation(), before);
    EXPECT_TRUE(climate->RollPending());
}

TEST_F(WeatherTest, ARollFindingCanRainOffEndsTheChainButSwitchRainStillWorks) {
    climate->RainProbability = 0;
    Begin();
    ASSERT_TRUE(climate->RollPending());
    climate->CanRain = false;
    Run(80);
    EXPECT_FALSE(climate->RollPending());
    EXPECT_FALSE(climate->Precipitation());
    climate->SwitchRain();
    EXPECT_TRUE(climate->Precipitation());
    EXPECT_EQ(messages, (std::vector<Message>{{true, true}}));
}

// Rain fades in over 5 seconds: at each tick the strength is the elapsed share, the particles
// start at the first tick above 0.1, and the look moves to halfway to the rain frame.
TEST_F(WeatherTest, AFadeInRampsTheStrengthAndTheLookOverTheTransition) {
    climate->CanRain = false;
    Begin();
    EXPECT_FALSE(climate->RollPending());  // rain off: no roll from the first frame on
    Run(0.5f);  // ticks at 1.25, 2.25, ...
    climate->SwitchRain();
    EXPECT_FLOAT_EQ(Rain().rateOverTime.constant(), 0);  // the last strength: nothing yet
    EXPECT_FALSE(Rain().isPlaying());
    const float noon = 0.5f, rain = 0.0f;
    for (int tick = 1; tick <= 7; ++tick) {
        Run(1);
        const float elapsed = tick - 0.5f;  // the ticks come at 1.25, 2.25, ...; the switch at 0.75
        const float k = std::min(elapsed / 5, 1.0f);
        EXPECT_NEAR(climate->RateMultiplier(), k, 1e-5f) << tick;
        EXPECT_NEAR(Rain().rateOverTime.constant(), 100 * k, 1e-3f) << tick;
        EXPECT_EQ(Rain().isPlaying(), k > 0.1f) << tick;
        // From the look at the switch towards a look that itself moves towards the rain frame:
        // halfway between the clock's look and the rain frame at full strength.
        EXPECT_NEAR(climate->Current().SunIntensity, noon + (rain - noon) * (k / 2) * k, 1e-4f) << tick;
    }
    EXPECT_FALSE(Snow().isPlaying());
    EXPECT_FLOAT_EQ(climate->Current().SunAngle.x, climate->From()->SunAngle.x);
    EXPECT_EQ(messages, (std::vector<Message>{{true, true}}));
}

// A blend that begins at engine time 0 (before the first frame) is a blend like any other:
// the strength starts from nothing rather than at full.
TEST_F(WeatherTest, ABlendBegunAtTimeZeroStillFadesIn) {
    climate->CanRain = false;
    Wake(0.5f);
    ASSERT_FLOAT_EQ(Time::time, 0);
    climate->SwitchRain();
    climate->OnTime();
    EXPECT_FLOAT_EQ(climate->RateMultiplier(), 0);
    EXPECT_NEAR(climate->Current().SunIntensity, 0.5f, 1e-6f);
    Run(2.5f);
    EXPECT_GT(climate->RateMultiplier(), 0);
    EXPECT_LT(climate->RateMultiplier(), 1);
}

TEST_F(WeatherTest, SnowFadingOutScalesTheSnowSystemFromItsBaseRate) {
    climate->CanRain = false;
    Begin();
    climate->SetState(true, true);
    climate->SwitchRain();
    Run(7);
    ASSERT_TRUE(Snow().isPlaying());
    EXPECT_FLOAT_EQ(Snow().rateOverTime.constant(), 40);
    climate->SwitchRain();
    EXPECT_FLOAT_EQ(Snow().rateOverTime.constant(), 40);  // the last strength: full
    EXPECT_FLOAT_EQ(Rain().rateOverTime.constant(), 100);
    std::vector<float> rates;
    for (int tick = 0; tick < 7; ++tick) {
        Run(1);
        rates.push_back(Snow().rateOverTime.constant());
    }
    for (std::size_t i = 1; i < rates.size(); ++i) EXPECT_LE(rates[i], rates[i - 1]);
    EXPECT_FLOAT_EQ(rates.back(), 0);
    EXPECT_FALSE(Snow().isPlaying());
    EXPECT_FALSE(Rain().isPlaying());
    // Faded out: the clock's own look again, and later ticks leave the systems alone.
    EXPECT_NEAR(climate->Current().SunIntensity, 0.5f, 1e-5f);
    Snow().rateOverTime = 7;
    Run(2);
    EXPECT_FLOAT_EQ(Snow().rateOverTime.constant(), 7);
    EXPECT_EQ(messages, (std::vector<Message>{{false, true}, {false, true}}));
}

TEST_F(WeatherTest, ZoneMessagesSetOutdoorsSnowAndTheEffectObjects) {
    auto roof = Material::Create("Standard"), roofSnow = Material::Create("Standard"),
         roofDay = Material::Create("Standard");
    roofSnow->SetColor(Color::white);
    roofDay->SetColor(Color::red);
    climate->SnowMatMaps = {{roof, roofSnow, roofDay}};
    climate->CanRain = false;
    Begin();
    struct Case {
        int effect;
        bool outdoors;
        bool raining;  // precipitation before the message
        bool snowAfter;
        Message said;
    };
    const std::vector<Case> cases{
        {2, true, false, true, {false, true}},    // a snow zone, dry
        {1, true, false, false, {false, true}},   // a rain zone, dry
        {1, true, true, false, {true, true}},     // a rain zone in rain
        {0, false, true, false, {true, false}},   // the depot: under cover, rain still falls
        {0, false, false, false, {false, false}},  //
        {2, true, true, true, {false, true}},     // snow zone while it rains: snow now, no rain said
        {5, true, true, false, {true, true}},     // any other number is a rain area
    };
    for (const Case& c : cases) {
        if (climate->Precipitation() != c.raining) climate->SwitchRain();
        messages.clear();
        manager->ActivateEffect(c.effect, c.outdoors);
        EXPECT_EQ(climate->Snow(), c.snowAfter) << c.effect;
        EXPECT_EQ(climate->Outside(), c.outdoors) << c.effect;
        EXPECT_EQ(roof->color(), c.snowAfter ? Color::white : Color::red) << c.effect;
        for (const Ref<SceneObject>& o : manager->Effects) EXPECT_EQ(o->activeSelf(), c.outdoors) << c.effect;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.said) << c.effect;
    }
}

TEST_F(WeatherTest, SnowZoneInRainLeavesTheRainSystemAsItWasAndBlendsAgain) {
    climate->CanRain = false;
    Begin();
    climate->SwitchRain();
    Run(7);
    ASSERT_TRUE(Rain().isPlaying());
    ASSERT_FLOAT_EQ(climate->RateMultiplier(), 1);
    manager->ActivateEffect(2, true);
    Run(1);
    EXPECT_TRUE(Rain().isPlaying());
    EXPECT_FLOAT_EQ(Rain().rateOverTime.constant(), 100);
    EXPECT_LT(climate->RateMultiplier(), 0.5f);  // a new blend, into snow
    Run(6);
    EXPECT_TRUE(Snow().isPlaying());
    EXPECT_FLOAT_EQ(Snow().rateOverTime.constant(), 40);
    // Halfway to the snow frame.
    EXPECT_NEAR(climate->Current().SunIntensity, 0.75f, 1e-4f);
}

TEST_F(WeatherTest, WithoutACallbackTheManagerShowsTheNamedEffect) {
    manager->ActivateEffect(1, false);
    EXPECT_FALSE(manager->Effects[1]->activeSelf());
    EXPECT_TRUE(manager->Effects[0]->activeSelf());
    manager->ActivateEffect(0, false);
    EXPECT_FALSE(manager->Effects[0]->activeSelf());
    manager->ActivateEffect(2, false);  // out of the list: ignored
    manager->ActivateEffect(-1, false);
    manager->ActivateEffect(1, true);
    EXPECT_TRUE(manager->Effects[1]->activeSelf());
}

// The truck's collider tagged "VXTrigger" drives into zones; other colliders do not count, and
// leaving a zone says nothing.
TEST_F(WeatherTest, EnteringAZoneWithTheTaggedColliderReportsIt) {
    climate->CanRain = false;
    Begin();
    auto zone = [](const char* name, float x, bool outdoors, bool snow) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition({x, 0, 0});
        auto* t = o->AddComponent<VXEffectTrigger>();
        JsonList custom;
        custom.Add(outdoors ? 1 : 0);
        custom.Add(snow ? 2 : 1);
        t->DeSerializeCustom(JsonValue(custom));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({4, 4, 4});
        box->SetTrigger(true);
        return t;
    };
    zone("Snowfield", 10, true, true);
    zone("Tunnel", 20, false, false);
    auto mover = [](const char* tag) {
        SceneObject* o = SceneObject::Create(std::string("Mover") + tag);
        o->tag = tag;
        o->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        auto* body = o->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        return o;
    };
    SceneObject* car = mover("Untagged");
    SceneObject* truck = mover("VXTrigger");
    truck->transform().SetPosition({0, 10, 0});
    for (float x = 0; x <= 24; x += 1) {
        car->transform().SetPosition({x, 0, 0});
        Engine::Frame(0.02f);
        Engine::Frame(0.02f);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(climate->Snow());
    std::vector<std::pair<float, Message>> heard;
    for (float x = 0; x <= 24; x += 1) {
        truck->transform().SetPosition({x, 0, 0});
        const std::size_t n = messages.size();
        Engine::Frame(0.02f);
        Engine::Frame(0.02f);
        if (messages.size() != n) heard.push_back({x, messages.back()});
        if (x == 14) {
            EXPECT_TRUE(climate->Snow());  // left the snow zone: still snow
        }
    }
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard[0].first, 8, 1);
    EXPECT_EQ(heard[0].second, (Message{false, true}));
    EXPECT_NEAR(heard[1].first, 18, 1);
    EXPECT_EQ(heard[1].second, (Message{false, false}));
    EXPECT_FALSE(climate->Snow());
    EXPECT_FALSE(climate->Outside());
}

TEST(VXEffectTriggerRecord, WritesAndReadsOutdoorsAndSnow) {
    struct Case {
        const char* json;
        bool outdoors, snow;
    };
    for (const Case& c : std::vector<Case>{{"[1,2]", true, true},
                                           {"[0,1]", false, false},
                                           {"[1,1]", true, false},
                                           {"[0,2]", false, true},
                                           {"[\"1\",2.0]", true, true},
                                           {"[0,3]", false, false},
                                           {"null", true, false}}) {
        VXEffectTrigger t;
        t.Outdoors = !c.outdoors;
        t.Snow = !c.snow;
        t.DeSerializeCustom(*JsonReader::Parse(c.json));
        EXPECT_EQ(t.Outdoors, c.outdoors) << c.json;
        EXPECT_EQ(t.Snow, c.snow) << c.json;
        VXEffectTrigger back;
        back.DeSerializeCustom(t.SerializeCustom());
        EXPECT_EQ(back.Outdoors, c.outdoors);
        EXPECT_EQ(back.Snow, c.snow);
    }
}

}  // namespace
