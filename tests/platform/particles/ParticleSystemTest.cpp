/*
 * Runs particle systems in whole engine frames of a fixed length and compares counts, positions,
 * velocities and collision reports with values worked out by hand. The fixture resets the engine
 * around each test, and its helpers build silent systems and solid boxes, so a test turns on just
 * the behaviour it is about. Frames are the clock here: 50 of them make 1 s. Table tests reset the
 * engine again inside their loops and build new objects for each case. Particles are read back
 * with GetParticles, while hits are also recorded by a listener on the object that was struck.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {
// Counts the particle collisions its object hears, and with which system's object.
class HitCounter : public Behaviour {
public:
    std::vector<std::string> from;  // one name per call
    // Runs parallel to `from`: entry i is the frame in which call i arrived, so both vectors must
    // be filled together.
    std::vector<int> frames;
    void OnParticleCollision(SceneObject& other) override {
        from.push_back(other.name);
        frames.push_back(Time::frameCount);
    }
};

// Expected values depend on this length. At 10 m/s a particle covers 0.2 m per frame, and a rate
// of 50 per second gives one particle per frame.
constexpr float kDt = 0.02f;
}  // namespace

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // A fixed seed keeps the random draws the same from run to run, so checks on random sizes
        // and directions do not flicker.
        Random::InitState(7);
    }
    void TearDown() override { Engine::Reset(); }

    // Without the Engine::Frame calls made here no time passes, so a test that calls Emit and
    // reads the particles at once sees their start values.
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Frame(kDt);
    }
    // A system at `at` that emits nothing by itself: tests switch on what they need.
    static ParticleSystem* System(const std::string& name = "Particles", Vector3 at = Vector3::zero) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        // 100 s is far longer than these tests run, so particleCount equals the number emitted
        // unless a test shortens the life, clears the system or lets hits take life away.
        ps->startLifetime = 100;
        ps->startSpeed = 0;
        return ps;
    }
    static SceneObject* Wall(const std::string& name, Vector3 at, Vector3 size) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        // `size` is the full extent, centred on `at`: a depth of 1 at z 5 puts the near face at z
        // 4.5.
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
};

TEST_F(ParticleSystemTest, EmitsByTimeAndByDistance) {
    struct Case {
        const char* what;
        float rate, multiplier, perUnit, speed;  // speed: of the object along +X, m/s
        int frames, expected;
    };
    const Case cases[] = {
        {"10 per second for 1 s", 10, 1, 0, 0, 50, 10},
        {"10 per second for 0.5 s", 10, 1, 0, 0, 25, 5},
        {"fractions carry over: 7 per second for 1 s", 7, 1, 0, 0, 50, 7},
        {"the multiplier scales the rate", 10, 2.5f, 0, 0, 50, 25},
        {"2 per metre at 5 m/s for 1 s", 0, 1, 2, 5, 50, 10},
        {"time and distance add up", 10, 1, 1, 5, 50, 15},
        {"standing still emits nothing over distance", 0, 1, 3, 0, 50, 0},
        {"capped by maxParticles", 1000, 1, 0, 0, 50, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        ParticleSystem* ps = System();
        ps->rateOverTime = c.rate;
        ps->rateOverTimeMultiplier = c.multiplier;
        ps->rateOverDistance = c.perUnit;
        ps->maxParticles = 100;
        Transform& t = ps->transform();
        for (int f = 0; f < c.frames; ++f) {
            // The object moves before the frame runs, so that frame sees the new distance. At 5
            // m/s it is 0.1 m a frame and 5 m after 50 frames, which at 2 per metre makes 10
            // particles.
            t.SetPosition(t.position() + Vector3(c.speed * kDt, 0, 0));
            Step();
        }
        EXPECT_EQ(ps->particleCount(), c.expected);
    }
}

TEST_F(ParticleSystemTest, EmitAndBursts) {
    ParticleSystem* ps = System();
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop();
    ps->Emit(3);  // works on a stopped system too
    EXPECT_EQ(ps->particleCount(), 8);
    ps->maxParticles = 10;
    // Asks for 100 with 8 alive and room for 10: two are added and the rest are dropped.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 10);

    // A burst of 4 at 0.1 s, three times 0.2 s apart, in a looping cycle of 1 s.
    ParticleSystem* b = System("Burst");
    // The fields are time, count, cycles and interval, so the burst fires at 0.1, 0.3 and 0.5 s of
    // each 1 s cycle.
    b->bursts.push_back({0.1f, 4, 3, 0.2f});
    b->duration = 1;
    const struct {
        int frames, expected;
    } checkpoints[] = {{4, 0}, {2, 4}, {10, 8}, {10, 12}, {24, 12}, {6, 16}};
    for (const auto& cp : checkpoints) {
        Step(cp.frames);
        EXPECT_EQ(b->particleCount(), cp.expected) << "at " << b->time() << " s";
    }
}

TEST_F(ParticleSystemTest, StopLetsTheLivingFinishAndPlayRestarts) {
    ParticleSystem* parent = System("Parent");
    ParticleSystem* child = System("Child");
    // The parent link is what lets Stop on the parent reach the child, as checked below.
    child->transform().SetParent(&parent->transform());
    for (ParticleSystem* ps : {parent, child}) {
        ps->rateOverTime = 50;
        ps->startLifetime = 0.5f;
    }
    Step(50);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_EQ(parent->particleCount(), 25);  // lives 0.5 s at 50 per second
    parent->Stop();                           // with its children
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_FALSE(parent->isStopped());  // the living still live
    Step(10);
    EXPECT_GT(parent->particleCount(), 0);
    EXPECT_LT(parent->particleCount(), 25);
    // Together with the 10 frames before, 0.6 s have passed since Stop. That is longer than the
    // 0.5 s life, so even the particle born last is gone and the state changes to stopped.
    Step(20);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_TRUE(parent->isStopped());

    parent->Play(false);  // without its children
    Step(10);
    EXPECT_TRUE(parent->isPlaying());
    // One particle per frame for 10 frames. None has reached 0.5 s yet, so births alone set the
    // count.
    EXPECT_EQ(parent->particleCount(), 10);
    EXPECT_EQ(child->particleCount(), 0);

    parent->Pause();
    const int before = parent->particleCount();
    // A full second is twice the particles' life. If their age went on during the pause, the count
    // would have changed by now.
    Step(50);
    EXPECT_TRUE(parent->isPaused());
    EXPECT_EQ(parent->particleCount(), before);  // frozen: nobody dies, nobody is born
    parent->Play();
    // Clear takes the particles away at once, without a frame in between.
    parent->Clear();
    EXPECT_EQ(parent->particleCount(), 0);
    parent->Stop(true, true);
    EXPECT_TRUE(parent->isStopped());
}

TEST_F(ParticleSystemTest, WithoutLoopingItEndsAfterItsDuration) {
    ParticleSystem* ps = System();
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20;
    ps->startLifetime = 0.2f;
    // 25 frames are exactly the duration of 0.5 s, so emission has ended while particles younger
    // than 0.2 s remain. The 15 frames that follow last 0.3 s and outlive them.
    Step(25);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its last particles still live
    Step(15);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, EmissionSwitchAndLateRateChanges) {
    ParticleSystem* ps = System();
    ps->rateOverTime = 10;
    ps->enableEmission = false;
    Step(50);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    ps->enableEmission = true;
    ps->rateOverTime = 20;  // a rate set while playing takes effect at once
    Step(50);
    // Exactly 20 also shows that the silent second left no debt. Had the earlier rate of 10 been
    // saved up while emission was off, there would be 30.
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, RateZeroOrNoRoomEmitsNothingAndHoldsNoMemory) {
    struct Case {
        const char* what;
        float rate;
        int maxParticles;
        int emit;
    };
    const Case cases[] = {
        {"rate 0", 0, 1000, 0},
        {"maxParticles 0 at a high rate", 5000, 0, 0},
        {"maxParticles 0 with Emit", 0, 0, 100},
        {"negative maxParticles", 100, -5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Wall("Floor", Vector3(0, -1, 0), Vector3(10, 1, 10));
        ParticleSystem* ps = System();
        ps->collision.enabled = true;
        ps->rateOverTime = c.rate;
        ps->maxParticles = c.maxParticles;
        // Cases without room also get a burst of 50, so rate, burst and Emit can all ask for
        // particles in vain. The rate 0 case has room for 1000 and therefore needs a burst of 0 to
        // stay empty.
        ps->bursts.push_back({0.0f, c.maxParticles > 0 ? 0 : 50, 1, 0.1f});
        ps->Emit(c.emit);
        Step(200);
        EXPECT_EQ(ps->particleCount(), 0);
        // Capacity, unlike the count, would reveal storage set aside for particles that were then
        // refused.
        EXPECT_EQ(ps->particleCapacity(), 0u);
        EXPECT_TRUE(ps->isPlaying());
        ps->maxParticles = 10;  // room again: it works as before
        ps->rateOverTime = 50;
        Step(50);
        // The rate offers 50 in this second and the new limit admits 10, which proves that the
        // refusals before did not leave the system stuck.
        EXPECT_EQ(ps->particleCount(), 10);
    }
}

TEST_F(ParticleSystemTest, GravityMovesParticlesAsTheStepsSay) {
    // Each step adds g dt to the velocity, then moves by the velocity times dt.
    struct Case {
        // Shown by SCOPED_TRACE when a check fails, since the cases share the same lines.
        const char* what;
        float gravityModifier;
        ParticleSimulationSpace space;
        bool turned;  // the object lies on its side (forward is world up)
    };
    const Case cases[] = {
        {"no gravity", 0, ParticleSimulationSpace::World, false},
        {"full gravity, world space", 1, ParticleSimulationSpace::World, false},
        {"half gravity, local space", 0.5f, ParticleSimulationSpace::Local, false},
        {"turned object, local space: gravity still pulls down", 1, ParticleSimulationSpace::Local, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        ParticleSystem* ps = System("Jet", Vector3(1, 2, 3));
        if (c.turned) ps->transform().SetRotation(Quaternion::Euler(-90, 0, 0));
        ps->shape.type = ParticleShapeType::Point;
        ps->startSpeed = 4;
        ps->gravityModifier = c.gravityModifier;
        ps->simulationSpace = c.space;
        // Emitted before the first frame, so the particle takes part in all n steps and the sum
        // below holds exactly.
        ps->Emit(1);
        const int n = 30;
        Step(n);
        std::vector<Particle> out;
        ASSERT_EQ(ps->GetParticles(out), 1);
        const Vector3 start(1, 2, 3);
        const Vector3 v0 = ps->transform().forward() * 4.0f;
        const Vector3 g = Physics::gravity * c.gravityModifier;
        // Step k moves by g dt times k dt, and 1 + 2 + ... + n is n(n + 1) / 2. For n = 30 that
        // gives 0.0004 * 465 = 0.186 times g, where the smooth formula t * t / 2 gives 0.18. A
        // change to the order of velocity and position updates would show up here.
        const Vector3 expected = start + v0 * (n * kDt) + g * (kDt * kDt * n * (n + 1) / 2.0f);
        Vector3 world = out[0].position;
        // In local space GetParticles reports positions relative to the object, so they go through
        // its transform before the comparison with a world position.
        if (c.space == ParticleSimulationSpace::Local) world = ps->transform().TransformPoint(world);
        EXPECT_NEAR(world.x, expected.x, 1e-3f);
        EXPECT_NEAR(world.y, expected.y, 1e-3f);
        EXPECT_NEAR(world.z, expected.z, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWorldOnesStay) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        Engine::Reset();
        ParticleSystem* ps = System();
        ps->simulationSpace = space;
        ps->shape.type = ParticleShapeType::Point;
        ps->Emit(1);
        // Moved after the emission: the particle was born at the origin, and only its simulation
        // space decides whether it comes along.
        ps->transform().SetPosition(Vector3(10, 0, 0));
        Step();
        std::vector<Particle> out;
        ps->GetParticles(out);
        const Vector3 world =
            space == ParticleSimulationSpace::Local ? ps->transform().TransformPoint(out[0].position) : out[0].position;
        EXPECT_FLOAT_EQ(world.x, space == ParticleSimulationSpace::Local ? 10.0f : 0.0f);
    }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimNewParticles) {
    struct Case {
        ParticleShapeType type;
        const char* what;
    };
    for (const Case& c : {Case{ParticleShapeType::Cone, "cone"}, Case{ParticleShapeType::Box, "box"},
                          Case{ParticleShapeType::Sphere, "sphere"}}) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        ParticleSystem* ps = System();
        ps->simulationSpace = ParticleSimulationSpace::World;
        // The fields are type, angle in degrees, radius and box size. One set of values serves all
        // three shapes, each of which uses the ones that apply to it.
        ps->shape = {c.type, 30.0f, 2.0f, Vector3(2, 4, 6)};
        ps->startSpeed = 1;
        ps->Emit(500);
        std::vector<Particle> out;
        // Read without a step after Emit, so positions are still the points of birth.
        ps->GetParticles(out);
        const float cos30 = std::cos(30.0f * Mathf::Deg2Rad);
        for (const Particle& p : out) {
            const Vector3 dir = p.velocity.normalized();
            switch (c.type) {
                case ParticleShapeType::Cone:
                    // Cone particles start on a flat disc of radius 2 at z 0 and leave within 30
                    // degrees of forward. The z part of a unit direction is the cosine of its
                    // angle to forward, so it must be at least cos 30, about 0.866.
                    ASSERT_NEAR(p.position.z, 0.0f, 1e-5f);
                    ASSERT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-4f);
                    ASSERT_GE(dir.z, cos30 - 1e-4f);
                    break;
                case ParticleShapeType::Box:
                    // The limits are half of the box size 2, 4, 6, because the box is centred on
                    // the object.
                    ASSERT_LE(std::abs(p.position.x), 1.0f);
                    ASSERT_LE(std::abs(p.position.y), 2.0f);
                    ASSERT_LE(std::abs(p.position.z), 3.0f);
                    ASSERT_FLOAT_EQ(dir.z, 1.0f);
                    break;
                default:
                    ASSERT_LE(p.position.magnitude(), 2.0f + 1e-4f);
                    // A dot product of 1 between two unit vectors means the same direction:
                    // particles leave the sphere straight outwards from its centre.
                    ASSERT_NEAR(Vector3::Dot(dir, p.position.normalized()), 1.0f, 1e-4f);
            }
        }
    }
}

TEST_F(ParticleSystemTest, StartValuesComeFromRangesAndMultipliers) {
    ParticleSystem* ps = System();
    ps->startSize = ParticleRange(1, 2);
    ps->startSizeMultiplier = 3;
    ps->startLifetime = ParticleRange(4, 4);
    ps->startLifetimeMultiplier = 0.5f;
    ps->startColor = ParticleColorRange(Color::black, Color::white);
    ps->Emit(200);
    std::vector<Particle> out;
    ps->GetParticles(out);
    float smallest = 1e9f, largest = 0;
    for (const Particle& p : out) {
        smallest = std::min(smallest, p.size);
        largest = std::max(largest, p.size);
        EXPECT_FLOAT_EQ(p.startLifetime, 2.0f);
        // Black and white have equal channels, so red and green stay equal only if one random draw
        // blends the whole colour. A draw per channel would give tinted particles.
        EXPECT_FLOAT_EQ(p.color.r, p.color.g);
    }
    EXPECT_GE(smallest, 3.0f);
    EXPECT_LE(largest, 6.0f);
    // The sizes run from 1 * 3 to 2 * 3. With even spread, the chance that 200 particles all miss
    // the lowest tenth, 3 to 3.3, is 0.9 to the power 200, less than one in a billion.
    EXPECT_LT(smallest, 3.3f);  // the range is used, not one value
    EXPECT_GT(largest, 5.7f);

    // The same seed gives the same particles.
    ParticleSystem* a = System("A");
    ParticleSystem* b = System("B");
    for (ParticleSystem* s : {a, b}) {
        s->SetRandomSeed(42);
        s->startSize = ParticleRange(0, 10);
        s->Emit(20);
    }
    std::vector<Particle> pa, pb;
    a->GetParticles(pa);
    b->GetParticles(pb);
    // Compared exactly, not nearly: equal seeds must give the same draws in the same order.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pa[i].size, pb[i].size);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesScaledSystemsOnly) {
    ParticleSystem* scaled = System("Scaled");
    ParticleSystem* unscaled = System("Unscaled");
    unscaled->useUnscaledTime = true;
    for (ParticleSystem* ps : {scaled, unscaled}) ps->rateOverTime = 10;
    Time::timeScale = 0;
    Step(50);
    EXPECT_EQ(scaled->particleCount(), 0);
    // The frame length still reaches this system when the time scale is 0, so it emits its 10 in
    // one real second.
    EXPECT_EQ(unscaled->particleCount(), 10);
    Time::timeScale = 1;
    Engine::SetApplicationPaused(true);  // the game in the background: everything stands
    Step(50);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 10);
    Engine::SetApplicationPaused(false);
    Step(50);
    // The second spent in the background is not made up for: only these 50 frames count.
    EXPECT_EQ(scaled->particleCount(), 10);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
    ParticleSystem* ps = System();
    ps->rateOverTime = 10;
    Step(50);
    ps->sceneObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    Step(10);
    ps->sceneObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Step(50);
    // Exactly 10 again: neither the old particles nor the 10 inactive frames add to the count.
    EXPECT_EQ(ps->particleCount(), 10);
    ASSERT_NE(ps->renderer(), nullptr);  // added when it woke
}

TEST_F(ParticleSystemTest, CollisionsBounceLoseLifeAndReachTheObjectHitOncePerFrame) {
    SceneObject* wall = Wall("Wall", Vector3(0, 0, 5), Vector3(10, 10, 1));  // its face at z 4.5
    auto* counter = wall->AddComponent<HitCounter>();
    SceneObject* other = Wall("Other", Vector3(0, -5, 0), Vector3(1, 1, 1));  // never hit
    auto* otherCounter = other->AddComponent<HitCounter>();
    ParticleSystem* jet = System("Jet");
    jet->simulationSpace = ParticleSimulationSpace::World;
    jet->shape.type = ParticleShapeType::Point;
    jet->startSpeed = 10;
    jet->startLifetime = 10;
    jet->collision.enabled = true;
    jet->collision.bounce = 0.5f;
    jet->collision.lifetimeLoss = 0.25f;
    jet->Emit(3);
    // 10 m/s: the wall's face (4.5 m away) is met in the step that moves from 4.4 to 4.6 m.
    Step(22);
    // After 22 steps of 0.2 m the particles are at z 4.4, still short of the face. Step 23 would
    // take them to 4.6.
    EXPECT_TRUE(counter->from.empty());
    Step();
    ASSERT_EQ(counter->from.size(), 1u);  // three particles hit: one call this frame
    EXPECT_EQ(counter->from[0], "Jet");
    std::vector<ParticleCollisionEvent> events;
    ASSERT_EQ(jet->GetCollisionEvents(*wall, events), 3);
    EXPECT_EQ(jet->GetCollisionEvents(*other, events), 0);
    // Filled again because the query for the other object used the same vector.
    jet->GetCollisionEvents(*wall, events);
    for (const ParticleCollisionEvent& e : events) {
        EXPECT_NEAR(e.intersection.z, 4.5f, 1e-3f);
        EXPECT_NEAR(e.normal.z, -1.0f, 1e-4f);
        // The event keeps the speed of arrival, while the particle itself already carries the
        // bounced one.
        EXPECT_NEAR(e.velocity.z, 10.0f, 1e-4f);
        EXPECT_EQ(e.collider.get(), wall->GetComponent<Collider>());
    }
    std::vector<Particle> out;
    jet->GetParticles(out);
    for (const Particle& p : out) {
        EXPECT_NEAR(p.velocity.z, -5.0f, 1e-4f);  // bounced with half the speed
        // The loss is a share of the start lifetime: 0.25 * 10 = 2.5 s. With 23 frames of age that
        // leaves 10 - 0.46 - 2.5 = 7.04 s. A quarter of the life still left would cost only about
        // 2.4 s.
        EXPECT_NEAR(p.remainingLifetime, 10.0f - 23 * kDt - 2.5f, 1e-3f);
        EXPECT_LT(p.position.z, 4.5f);
    }
    Step(5);
    EXPECT_EQ(counter->from.size(), 1u);  // flying away: no more
    EXPECT_TRUE(otherCounter->from.empty());
    // The list holds the hits of the latest frame, not a history, so it is empty again once the
    // particles fly away.
    EXPECT_TRUE(jet->collisionEvents().empty());
}

TEST_F(ParticleSystemTest, CollisionsOnlyWithChosenLayersAndEachSystemReportsApart) {
    SceneObject* wall = Wall("Wall", Vector3(0, 0, 2), Vector3(10, 10, 1));
    wall->layer = 9;
    auto* counter = wall->AddComponent<HitCounter>();
    auto make = [](const char* name, int mask) {
        ParticleSystem* ps = System(name);
        ps->shape.type = ParticleShapeType::Point;
        ps->startSpeed = 10;
        ps->collision.enabled = true;
        ps->collision.collidesWith = mask;
        ps->collision.lifetimeLoss = 1;  // a hit ends it
        // Two new particles a frame keep the stream free of gaps, so once the first pair arrives
        // some hit the wall in every frame.
        ps->rateOverTime = 100;
        return ps;
    };
    // Every layer bit except 9, the wall's layer.
    make("Blind", ~(1 << 9));
    ParticleSystem* a = make("A", 1 << 9);
    ParticleSystem* b = make("B", Physics::AllLayers);
    Step(30);
    // From the first hit on, A and B each report once a frame; Blind never does.
    ASSERT_FALSE(counter->from.empty());
    // Indexed by frame number, so it needs one entry more than the current frame count.
    std::vector<int> perFrame(Time::frameCount + 1, 0);
    for (std::size_t i = 0; i < counter->from.size(); ++i) {
        EXPECT_NE(counter->from[i], "Blind");
        ++perFrame[counter->frames[i]];
    }
    for (int f = counter->frames.front(); f <= Time::frameCount; ++f) EXPECT_EQ(perFrame[f], 2) << "frame " << f;
    // Particles that hit died on the spot: none got through.
    for (ParticleSystem* ps : {a, b}) {
        std::vector<Particle> out;
        ps->GetParticles(out);
        for (const Particle& p : out) EXPECT_LT(p.position.z, 1.5f);
    }
}

TEST_F(ParticleSystemTest, AHandlerThatDestroysTheSystemOrTheTargetIsSafe) {
    class Destroyer : public Behaviour {
    public:
        void OnParticleCollision(SceneObject& other) override { SceneObject::DestroyImmediate(&other); }
    };
    SceneObject* wall = Wall("Wall", Vector3(0, 0, 1), Vector3(10, 10, 0.5f));
    // Must be added before the counter: the test expects this handler to run first and remove the
    // system before the counter would hear of it.
    wall->AddComponent<Destroyer>();
    wall->AddComponent<HitCounter>();
    ParticleSystem* ps = System("Jet");
    ps->shape.type = ParticleShapeType::Point;
    ps->startSpeed = 20;
    ps->collision.enabled = true;
    ps->Emit(10);
    // `ps` must not be touched once the handler has run. The Ref turns false when its target is
    // destroyed and can still be asked.
    Ref<ParticleSystem> ref(ps);
    // At 0.4 m a step the wall's face at z 0.75 is met in the second step, so the destruction
    // happens inside a frame, with more frames to follow.
    Step(10);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(wall->GetComponent<HitCounter>()->from.empty());  // the system was gone before it spoke
}

TEST_F(ParticleSystemTest, CamerasDrawLivingParticlesInTheirColourTimesTheMaterial) {
    SceneObject* view = SceneObject::Create("Camera");
    view->transform().SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(90, 0, 0));
    auto* cam = view->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black;
    cam->targetTexture = RenderTexture::Create(100, 100);
    // Switched off so that a picture is made only by the explicit Render call in `centre`.
    cam->SetEnabled(false);
    ParticleSystem* ps = System();
    ps->shape.type = ParticleShapeType::Point;
    ps->startSize = 2;
    ps->startColor = Color(1, 1, 0, 1);
    auto material = Material::Create("Unlit/Particle");
    material->SetColor(Color(1, 0, 0, 1));  // yellow times red: red
    auto white = Texture2D::Create(1, 1);  // a plain square
    white->SetPixel32(0, 0, Color32(255, 255, 255, 255));
    white->Apply();
    material->SetMainTexture(white);
    ps->renderer()->SetSharedMaterial(material);
    // Renders anew on each call and reads a pixel in the middle of the image. The camera looks
    // straight down at the origin, where the particle, 2 m wide and without speed, covers it.
    const auto centre = [&] {
        cam->Render();
        return cam->targetTexture->image().GetPixel(50, 50);
    };
    EXPECT_EQ(centre(), Color32(0, 0, 0, 255));  // nothing alive yet
    ps->Emit(1);
    EXPECT_EQ(centre(), Color32(255, 0, 0, 255));
    ps->renderer()->SetEnabled(false);
    EXPECT_EQ(centre(), Color32(0, 0, 0, 255));
    ps->renderer()->SetEnabled(true);
    ps->sceneObject().layer = 7;
    // All layers but 7. The renderer is enabled again by now, so only the mask can explain the
    // black pixel.
    cam->cullingMask = ~(1 << 7);
    EXPECT_EQ(centre(), Color32(0, 0, 0, 255));
}
