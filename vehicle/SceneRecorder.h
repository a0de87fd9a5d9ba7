#pragma once
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "vehicle/RecordSample.h"

class Transform;

// Records the world poses of a set of scene objects at every physics step, in memory, and puts
// them back where they were at any moment of the recording: Record starts, Stop ends, ShowTime
// scrubs (0 the start, 1 the end). The objects recorded are fixed when the recorder is first
// used; an object reached twice (listed twice, or below another listed one) is recorded once.
// ShowTime takes its timing from the recorder's own object, which must be among them.
class SceneRecorder : public Behaviour {
public:
    std::vector<Ref<Transform>> Objects;
    bool Recursive = true;  // also every descendant of each listed object

    float StartTime() const { return _startTime; }
    float EndTime() const { return _endTime; }
    bool recording() const { return _record; }

    // Empties the lists and starts recording; a non-zero offset (seconds) moves the start back
    // (negative) or on by that much, filling the lists with the pose of now.
    void Record(float offset = 0.0f);
    void Stop();
    // Puts every recorded object where it was at fraction time of the recording (clamped to
    // 0..1). Does nothing without samples or when the recorder's own object is not recorded.
    void ShowTime(float time);

    // The recorded objects with their samples, in recording order (built on first use).
    const std::vector<std::pair<Ref<Transform>, std::vector<RecordSample>>>& Samples();
    // The samples of one object; none when it is not recorded.
    const std::vector<RecordSample>* SamplesOf(const Transform& t);

    void FixedUpdate() override;

private:
    void Collect(Transform& t);
    void SampleAll(float timeShift);
    void Interpolate(std::size_t i1, std::size_t i2, float u);

    bool _record = false;
    bool _built = false;
    float _startTime = 0.0f, _endTime = 0.0f;
    std::vector<std::pair<Ref<Transform>, std::vector<RecordSample>>> _samples;
};
