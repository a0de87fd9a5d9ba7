// One frame of animation for a crowd: 200 characters of 20 bones, each an Animator playing a
// looping walk on every bone (rotation curves, the hips' position too) followed by the skin
// matrices of its SkinnedMeshRenderer. Beside it, the reference: a plain loop that samples
// the same curves into the same matrices (local pose, parent product, bind pose) with no
// controller, no scene objects and no transforms. Run with --benchmark_repetitions=10
// --benchmark_min_time=0.5 for the median and the worst run ("max").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {
constexpr int kCharacters = 200;
constexpr int kBones = 20;
constexpr float kDt = 1.0f / 60.0f;

double Max(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// A small skeleton: a spine of five from the hips, two arms of four off the top, two legs of
// three off the hips, and one tail bone for twenty.
struct BoneSpec {
    const char* name;
    int parent;
    Vector3 offset;
};
const BoneSpec kSkeleton[kBones] = {
    {"Hips", -1, {0, 1, 0}},
    {"Spine", 0, {0, 0.1f, 0}},
    {"Chest", 1, {0, 0.2f, 0}},
    {"UpperChest", 2, {0, 0.15f, 0}},
    {"Neck", 3, {0, 0.15f, 0}},
    {"Head", 4, {0, 0.1f, 0}},
    {"LShoulder", 3, {-0.1f, 0.1f, 0}},
    {"LArm", 6, {-0.1f, 0, 0}},
    {"LForeArm", 7, {0, -0.28f, 0}},
    {"LHand", 8, {0, -0.25f, 0}},
    {"RShoulder", 3, {0.1f, 0.1f, 0}},
    {"RArm", 10, {0.1f, 0, 0}},
    {"RForeArm", 11, {0, -0.28f, 0}},
    {"RHand", 12, {0, -0.25f, 0}},
    {"LUpLeg", 0, {-0.1f, -0.05f, 0}},
    {"LLeg", 14, {0, -0.45f, 0}},
    {"LFoot", 15, {0, -0.43f, 0}},
    {"RUpLeg", 0, {0.1f, -0.05f, 0}},
    {"RLeg", 17, {0, -0.45f, 0}},
    {"RFoot", 18, {0, -0.43f, 0}},
};

std::string PathOf(int bone) {
    std::string path = kSkeleton[bone].name;
    for (int p = kSkeleton[bone].parent; p >= 0; p = kSkeleton[p].parent)
        path = std::string(kSkeleton[p].name) + "/" + path;
    return path;
}

std::shared_ptr<AnimationClip> WalkClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Walk";
    clip->wrapMode = WrapMode::Loop;
    for (int b = 0; b < kBones; ++b) {
        std::vector<std::pair<float, Quaternion>> keys;
        for (int k = 0; k <= 8; ++k) {
            const float t = k / 8.0f;
            const float swing = 20.0f * std::sin(2 * Mathf::PI * t + b);
            keys.emplace_back(t, Quaternion::Euler(swing, 0.3f * swing, 0));
        }
        clip->SetRotationCurves(PathOf(b), keys);
    }
    std::vector<std::pair<float, Vector3>> hips;
    for (int k = 0; k <= 8; ++k)
        hips.emplace_back(k / 8.0f, Vector3(0, 1 + 0.02f * std::cos(4 * Mathf::PI * k / 8.0f), 0));
    clip->SetPositionCurves("Hips", hips);
    return clip;
}

struct Crowd {
    AnimationLibrary library;
    std::vector<Animator*> animators;
    std::vector<SkinnedMeshRenderer*> renderers;
    std::shared_ptr<AnimationClip> clip;
    std::vector<Matrix4x4> bindposes;

    Crowd() {
        clip = WalkClip();
        library.AddClip(clip);
        library.AddControllerJson(R"({"name": "Crowd", "layers": [{"states": [{"name": "Walk", "clip": "Walk"}]}]})",
                                  "bench");
        auto controller = library.Controller("Crowd");
        // Bind poses: the inverse of each bone's rest matrix in the character's space.
        std::vector<Matrix4x4> rest(kBones);
        for (int b = 0; b < kBones; ++b) {
            const Matrix4x4 local = Matrix4x4::Translate(kSkeleton[b].offset);
            rest[b] = kSkeleton[b].parent < 0 ? local : rest[kSkeleton[b].parent] * local;
            bindposes.push_back(rest[b].inverse());
        }
        auto mesh = Mesh::Create();
        mesh->SetVertices(std::vector<Vector3>(kBones, Vector3::zero));
        std::vector<BoneWeight> weights(kBones);
        for (int b = 0; b < kBones; ++b) weights[b].boneIndex[0] = b, weights[b].weight[0] = 1;
        mesh->SetBoneWeights(weights);
        mesh->SetBindposes(bindposes);
        for (int c = 0; c < kCharacters; ++c) {
            SceneObject* root = SceneObject::Create("Character");
            root->transform().SetPosition({static_cast<float>(c % 20), 0, static_cast<float>(c / 20)});
            std::vector<Transform*> bones;
            for (int b = 0; b < kBones; ++b) {
                Transform* parent = kSkeleton[b].parent < 0 ? &root->transform() : bones[kSkeleton[b].parent];
                SceneObject* bone = SceneObject::Create(kSkeleton[b].name, parent);
                bone->transform().SetLocalPosition(kSkeleton[b].offset);
                bones.push_back(&bone->transform());
            }
            auto* r = root->AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = mesh;
            r->SetBones(bones);
            renderers.push_back(r);
            auto* a = root->AddComponent<Animator>();
            a->SetController(controller);
            a->Play("Walk", 0, c / static_cast<float>(kCharacters));  // out of step
            animators.push_back(a);
        }
    }
};

void AnimatorCrowd(benchmark::State& state) {
    Engine::Reset();
    {
        Crowd crowd;
        for (auto _ : state) {
            for (int c = 0; c < kCharacters; ++c) {
                crowd.animators[c]->Evaluate(kDt);
                benchmark::DoNotOptimize(crowd.renderers[c]->UpdateSkinMatrices().data());
            }
        }
        state.SetItemsProcessed(state.iterations() * kCharacters * kBones);
    }
    Engine::Reset();
}

// The same curves into the same matrices, by hand.
void PlainSampling(benchmark::State& state) {
    Engine::Reset();
    {
        Crowd crowd;
        const AnimationClip& clip = *crowd.clip;
        // Track of each bone (the clip made them in bone order; the hips' position joins its track).
        std::vector<int> trackOf(kBones);
        for (int b = 0; b < kBones; ++b)
            for (std::size_t t = 0; t < clip.tracks().size(); ++t)
                if (clip.tracks()[t].path == PathOf(b)) trackOf[b] = static_cast<int>(t);
        std::vector<float> times(kCharacters);
        for (int c = 0; c < kCharacters; ++c) times[c] = c / static_cast<float>(kCharacters);
        std::vector<int> hints(static_cast<std::size_t>(kCharacters) * clip.curveCount());
        std::vector<Matrix4x4> world(kBones), skin(static_cast<std::size_t>(kCharacters) * kBones);
        for (auto _ : state) {
            for (int c = 0; c < kCharacters; ++c) {
                times[c] += kDt;
                const float t = clip.WrapTime(times[c]);
                int* h = hints.data() + static_cast<std::size_t>(c) * clip.curveCount();
                const Matrix4x4 rootMatrix = crowd.animators[c]->transform().localToWorldMatrix();
                for (int b = 0; b < kBones; ++b) {
                    Vector3 p = kSkeleton[b].offset, s = Vector3::one;
                    Quaternion q = Quaternion::identity;
                    clip.SampleTrack(static_cast<std::size_t>(trackOf[b]), t, p, q, s, h);
                    const Matrix4x4 local = Matrix4x4::TRS(p, q, s);
                    const int parent = kSkeleton[b].parent;
                    world[b] = (parent < 0 ? rootMatrix : world[parent]) * local;
                    skin[static_cast<std::size_t>(c) * kBones + b] = world[b] * crowd.bindposes[b];
                }
            }
            benchmark::DoNotOptimize(skin.data());
        }
        state.SetItemsProcessed(state.iterations() * kCharacters * kBones);
    }
    Engine::Reset();
}
}  // namespace

BENCHMARK(AnimatorCrowd)->ComputeStatistics("max", Max)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainSampling)->ComputeStatistics("max", Max)->Unit(benchmark::kMicrosecond);
