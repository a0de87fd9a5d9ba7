/*
 * Runs one busy scene twice and demands results equal to the last bit. Run resets the engine, adds
 * cars, crates, balls and a walking character in a fixed order, then folds their poses and finally
 * the contact journal into one hash. Inputs come from step counts and fixed time, so a mismatch
 * points at the simulation or its reset.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "PhysicsTestSupport.h"
#include "platform/physics/CharacterController.h"

namespace {
// Weaves along the road: inputs are a function of the step number only.
class WeavingDriver : public WheelVehicle {
public:
    float phase = 0;
    int step = 0;
    void FixedUpdate() override {
        ++step;
        const float t = static_cast<float>(step) * 0.02f;
        steer = std::sin(t * 0.7f + phase);
        // Of each 450 steps, 300 to 449 are driven with the brake on and no throttle. The
        // handbrake has its own cycle: steps 381 to 399 of each 400.
        throttle = (step / 150) % 3 == 2 ? 0.0f : 0.8f;
        brake = (step / 150) % 3 == 2 ? 0.6f : 0.0f;
        handbrake = (step % 400) > 380 ? 1.0f : 0.0f;
        // Called last so that the base class runs with this step's inputs, not the previous ones.
        WheelVehicle::FixedUpdate();
    }
};

class Stroller : public Behaviour {
public:
    void FixedUpdate() override {
        // The heading circles with fixed time, so two runs agree only if that clock starts from
        // the same value after a reset.
        const float t = Time::fixedTime;
        GetComponent<CharacterController>()->SimpleMove(Vector3(std::cos(t), 0, std::sin(t)) * 1.5f);
    }
};

struct Hasher {
    std::uint64_t value = 1469598103934665603ull;
    void Add(float f) {
        std::uint32_t bits;
        // Takes the raw bits, so there is no tolerance: even 0.0 and -0.0 hash differently. Bytes
        // go in lowest first; 1.0f, 0x3F800000, enters as 00, 00, 80, 3F.
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            value ^= (bits >> (8 * i)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Quaternion& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
};
}  // namespace

class DeterminismTest : public PhysicsTest {
protected:
    // Builds the scene, runs it for 3,600 physics steps and hashes every pose after each one.
    std::uint64_t Run(float& travelled) {
        SetUp();
        MeshRoad("Road", 600, 12);
        std::vector<SceneObject*> moving;
        for (int i = 0; i < 3; ++i) {
            auto* car = Car<WeavingDriver>("Car" + std::to_string(i), Vector3(6.0f * i - 6, 0.2f, 0));
            car->phase = static_cast<float>(i);
            moving.push_back(&car->sceneObject());
        }
        for (int i = 0; i < 6; ++i) {
            // Centres 1.01 apart leave unit crates a gap of 0.01, so they start clear of each
            // other.
            SceneObject* crate = Box("Crate" + std::to_string(i), Vector3(0, 0.5f + 1.01f * i, 30), Vector3::one);
            Body(crate, 50);
            moving.push_back(crate);
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject* ball = SceneObject::Create("Ball" + std::to_string(i));
            ball->transform().SetPosition(Vector3(-3.0f + 2.0f * i, 6, 24));
            ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
            Body(ball, 20)->SetVelocity(Vector3(0.3f * i, 0, 6));
            moving.push_back(ball);
        }
        Trigger("Zone", Vector3(0, 1, 40), Vector3(20, 2, 4))->AddComponent<ContactJournal>();
        SceneObject* person = SceneObject::Create("Person");
        person->transform().SetPosition(Vector3(10, 0.1f, 10));
        person->AddComponent<CharacterController>();
        person->AddComponent<Stroller>();
        moving.push_back(person);

        Hasher hash;
        travelled = 0;
        for (int step = 0; step < 3600; ++step) {
            const Vector3 before = moving.front()->transform().position();
            Step();
            // Sums the first car's path step by step, so weaving counts in full.
            travelled += Vector3::Distance(before, moving.front()->transform().position());
            for (SceneObject* o : moving) {
                hash.Add(o->transform().position());
                hash.Add(o->transform().rotation());
            }
        }
        // Makes the text and order of contact events part of the result too.
        for (const std::string& line : TakeJournal())
            for (char c : line) hash.Add(static_cast<float>(c));
        return hash.value;
    }
};

TEST_F(DeterminismTest, TheSameRunTwiceGivesTheSamePosesBitForBit) {
    float first = 0, second = 0;
    const std::uint64_t a = Run(first);
    const std::uint64_t b = Run(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first, second);
    // Cars that never moved would also give equal hashes; this rules that out.
    EXPECT_GT(first, 200.0f);  // the cars really drove
}
