#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class JsonDict;

// What a clip does past its ends. Once: plays to the end and then rests at the start;
// Loop: starts over; PingPong: runs back and forth; ClampForever: holds the last frame.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

// A named call at a time of a clip: the animated object's components get
// OnAnimationEvent(functionName) when playback passes it.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// The curves of one transform below the animated object (path "" is the object itself, whose
// position and rotation curves are the clip's root motion under an animator). Components
// without a curve keep the transform's rest value.
struct TransformTrack {
    std::string path;
    // Curves for x, y, z (and w for the rotation); an empty curve leaves that component alone.
    AnimationCurve position[3];
    AnimationCurve rotation[4];
    AnimationCurve scale[3];
    bool HasPosition() const { return !position[0].empty() || !position[1].empty() || !position[2].empty(); }
    bool HasRotation() const { return !rotation[0].empty(); }
    bool HasScale() const { return !scale[0].empty() || !scale[1].empty() || !scale[2].empty(); }
};

// A float curve by name (an animator float parameter of that name follows it).
struct FloatTrack {
    std::string name;
    AnimationCurve curve;
};

// Key-framed animation: transform tracks for named paths below the animated object, named
// float curves and events, with a length and a wrap mode.
class AnimationClip : public Object {
public:
    std::string name;
    WrapMode wrapMode = WrapMode::Once;

    // Without a set length the clip lasts until its last key or event.
    float length() const { return _length >= 0 ? _length : _fittedLength; }
    void SetLength(float seconds) { _length = seconds; }
    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Sets one curve: property is localPosition.x/y/z, localRotation.x/y/z/w or
    // localScale.x/y/z on `path`, or any other name for a float curve (path ""). Returns false
    // for a rotation component of another letter or a float curve on a path.
    bool SetCurve(std::string_view path, std::string_view property, AnimationCurve curve);
    // Rotation curves from sampled rotations (kept on one hemisphere so they interpolate
    // the short way).
    void SetRotationCurves(std::string_view path, const std::vector<std::pair<float, Quaternion>>& keys);
    void SetPositionCurves(std::string_view path, const std::vector<std::pair<float, Vector3>>& keys);
    void AddEvent(float time, std::string functionName);

    const std::vector<TransformTrack>& tracks() const { return _tracks; }
    const std::vector<FloatTrack>& floatTracks() const { return _floats; }
    const std::vector<AnimationEvent>& events() const { return _events; }  // by time
    const TransformTrack* rootTrack() const;
    // Root position or rotation curves (root motion under an animator).
    bool hasRootMotion() const;
    int curveCount() const { return _curveCount; }

    // Clip time (0..length) for a playback time, by the wrap mode.
    float WrapTime(float time) const;

    // The local pose of a track at clip time t; components without curves keep what is in
    // the arguments. `hints` holds one search hint per curve of the clip (curveCount()), or
    // none.
    void SampleTrack(std::size_t track, float t, Vector3& position, Quaternion& rotation, Vector3& scale,
                     int* hints = nullptr) const;
    float SampleFloat(std::size_t track, float t, int* hints = nullptr) const;

    // Reads a clip from its JSON form; none, with `error` set, on bad input (keys out of
    // order, a negative length, an unknown wrap mode or property, an event outside the clip).
    static std::shared_ptr<AnimationClip> FromJson(const JsonDict& json, std::string& error);
    JsonDict ToJson() const;

private:
    TransformTrack& TrackFor(std::string_view path);
    void CountCurves();

    float _length = -1.0f;
    float _fittedLength = 0.0f;  // the last key or event
    std::vector<TransformTrack> _tracks;
    std::vector<FloatTrack> _floats;
    std::vector<AnimationEvent> _events;
    std::vector<int> _hintBase;  // first hint slot of each transform track, then each float track
    int _curveCount = 0;
};

const char* WrapModeName(WrapMode mode);
bool ParseWrapMode(std::string_view text, WrapMode& out);
