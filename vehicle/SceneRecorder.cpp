/*
 * Records poses of the listed transforms and plays them back by a position from 0 to 1. Record
 * empties the lists, seeds them and enables the component; FixedUpdate then appends a pose per
 * live object until Stop, which dates the end. ShowTime picks two neighbouring samples from the
 * list of its own object and applies the same indices to the other lists, so these have to stay in
 * step, which SampleAll ensures by filling them together.
 */
#include "vehicle/SceneRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"

namespace {
// The first sample is dated one physics step of 0.02 s back, as the recording's start.
constexpr float kLead = 0.02f;
}  // namespace

const std::vector<std::pair<Ref<Transform>, std::vector<RecordSample>>>& SceneRecorder::Samples() {
    if (!_built) {
        // Objects are gathered once; while this flag is set, later changes to Objects or the
        // hierarchy are not picked up.
        _built = true;
        for (const Ref<Transform>& t : Objects)
            if (Transform* tr = t.get()) Collect(*tr);
    }
    return _samples;
}

const std::vector<RecordSample>* SceneRecorder::SamplesOf(const Transform& t) {
    for (const auto& [ref, list] : Samples())
        if (ref.get() == &t) return &list;
    return nullptr;
}

void SceneRecorder::Collect(Transform& t) {
    // An object listed twice, or both listed and reached as a child, gets one entry and so one
    // sample per step.
    const bool known = std::any_of(_samples.begin(), _samples.end(), [&](const auto& e) { return e.first.get() == &t; });
    if (!known) _samples.emplace_back(Ref<Transform>(&t), std::vector<RecordSample>());
    if (Recursive)
        for (Transform* child : t.children()) Collect(*child);
}

void SceneRecorder::SampleAll(float timeShift) {
    for (auto& [ref, list] : _samples)
        if (Transform* t = ref.get()) list.emplace_back(t->position(), t->rotation(), Time::time - timeShift);
}

void SceneRecorder::Record(float offset) {
    _record = true;
    _startTime = Time::time - kLead + offset;
    Samples();
    for (auto& entry : _samples) entry.second.clear();
    if (offset != 0.0f) {
        SampleAll(offset + kLead);
        const float step = std::max(1e-4f, Time::fixedDeltaTime);
        // An offset of 1 s with a 0.02 s step makes n = 50: the pose just sampled and 49 copies of
        // it fill the lead-in.
        const auto n = static_cast<std::size_t>(std::max(0, Mathf::RoundToInt(std::abs(offset) / step)));
        for (auto& entry : _samples) {
            auto& list = entry.second;
            if (list.empty()) continue;
            const RecordSample first = list.front();
            while (list.size() < n) list.push_back(first);
        }
    }
    SampleAll(kLead);
    SetEnabled(true);
}

void SceneRecorder::Stop() {
    _record = false;
    _endTime = Time::time;
    SetEnabled(false);
}

void SceneRecorder::FixedUpdate() {
    if (_record) SampleAll(0.0f);
}

void SceneRecorder::ShowTime(float time) {
    const std::vector<RecordSample>* own = SamplesOf(transform());
    if (!own) {
        if (!_samples.empty()) Log::Warning("SceneRecorder: its own object is not recorded; nothing to show");
        return;
    }
    const std::size_t c = own->size();
    if (c == 0) return;
    // NaN would pass through clamp and has no defined integer conversion below, so it becomes 0.
    time = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
    // With 100 samples, 0.5 gives 50 - 1 = 49 and the pair 49 and 50; 0 gives -1, clamped to 0; 1
    // gives 99 for both.
    const auto cut = static_cast<long long>(std::floor(static_cast<double>(c) * time)) - 1;
    const std::size_t i1 = static_cast<std::size_t>(std::clamp<long long>(cut, 0, static_cast<long long>(c) - 1));
    const std::size_t i2 = i1 + 1 < c ? i1 + 1 : i1;
    const RecordSample &a = (*own)[i1], &b = (*own)[i2];
    float u = 0.0f;
    // Equal times, as between lead-in copies, keep u at 0 and avoid a division by zero.
    if (b.time - a.time > 0.0f) u = (_startTime + (_endTime - _startTime) * time - a.time) / (b.time - a.time);
    Interpolate(i1, i2, u);
}

void SceneRecorder::Interpolate(std::size_t i1, std::size_t i2, float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    for (auto& [ref, list] : _samples) {
        Transform* t = ref.get();
        if (!t || i2 >= list.size()) continue;  // gone, or stopped being sampled when it went
        t->SetPositionAndRotation(Vector3::Lerp(list[i1].pos, list[i2].pos, u),
                                  Quaternion::Slerp(list[i1].rot, list[i2].rot, u));
    }
}
