/*
 * Plays named clips by turning each step of time into a sampled pose written straight to
 * transforms. Play and PlayBackwards go through Start, which picks the clip and shows its first
 * pose; Step then moves the time on, and Seek jumps to a time. These paths meet in Apply, which
 * binds tracks to transforms when needed and samples them. Step runs handlers last, because they
 * may change or destroy the player.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace {
// Allocated once and not freed, so a player destroyed during program exit can still take itself
// off the list.
std::vector<Animation*>& Registry() {
    static auto* players = new std::vector<Animation*>();
    return *players;
}
}  // namespace

Animation::Animation() {
    Registry().push_back(this);
    AnimationSystem::EnsureRegistered();
}

Animation::~Animation() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// The live list, not a copy: creating or destroying a player while a caller walks it invalidates
// that caller's iterators.
const std::vector<Animation*>& Animation::All() { return Registry(); }

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
    if (!clip) return;
    if (name.empty()) name = clip->name;
    // A known name keeps its entry and gets the new clip; clearing bound makes the next Apply look
    // up the new clip's tracks.
    if (Entry* e = Find(name)) {
        e->clip = std::move(clip);
        e->bound = false;
        return;
    }
    _clips.push_back(Entry{name, std::move(clip), {}, false});
    if (_current.empty()) _current = name;
}

// The result points into _clips, so it holds only until AddClip appends another entry.
Animation::Entry* Animation::Find(std::string_view name) {
    if (name.empty()) name = _current;
    for (Entry& e : _clips)
        if (e.name == name) return &e;
    return nullptr;
}

const Animation::Entry* Animation::Find(std::string_view name) const {
    return const_cast<Animation*>(this)->Find(name);
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->clip : nullptr;
}

float Animation::length(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->clip->length() : 0.0f;
}

// Keeps one entry per track in track order, since Apply uses the same index for bones and
// SampleTrack. Paths are looked up only here, so a transform put under a path later is not picked
// up until the clip is replaced.
void Animation::Bind(Entry& e) {
    e.bones.clear();
    for (const TransformTrack& track : e.clip->tracks())
        e.bones.emplace_back(track.path.empty() ? &transform() : transform().Find(track.path));
    e.bound = true;
}

void Animation::Apply(Entry& e, float time) {
    if (!e.bound) Bind(e);
    const AnimationClip& clip = *e.clip;
    _hints.resize(static_cast<std::size_t>(clip.curveCount()));
    for (std::size_t i = 0; i < e.bones.size(); ++i) {
        Transform* t = e.bones[i].get();
        if (!t) continue;
        // SampleTrack leaves channels without curves alone, so starting from the current pose lets
        // a position-only clip keep the object's rotation and scale.
        Vector3 p = t->localPosition(), s = t->localScale();
        Quaternion q = t->localRotation();
        clip.SampleTrack(i, time, p, q, s, _hints.data());
        t->SetLocalPosition(p);
        t->SetLocalRotation(q);
        t->SetLocalScale(s);
    }
}

// An unknown name returns before any state changes, so a playback already running goes on.
bool Animation::Start(std::string_view name, int direction) {
    Entry* e = Find(name);
    if (!e) {
        AnimationSystem::WarnOnce("clip/" + sceneObject().name + "/" + std::string(name),
                                  "Animation on '" + sceneObject().name + "': no clip '" + std::string(name) + "'");
        return false;
    }
    _current = e->name;
    _direction = direction;
    _time = direction > 0 ? 0.0f : e->clip->length();
    _playing = true;
    _fresh = true;
    Apply(*e, _time);
    return true;
}

bool Animation::Play(std::string_view name) { return Start(name, 1); }
bool Animation::PlayBackwards(std::string_view name) { return Start(name, -1); }
void Animation::Stop() { _playing = false; }

void Animation::Seek(float seconds) {
    Entry* e = Find({});
    if (!e) return;
    _time = std::clamp(seconds, 0.0f, e->clip->length());
    // Marks the next Step as the first from this time for ForEachEvent; a stopped player stays
    // stopped.
    _fresh = true;
    Apply(*e, _time);
}

void Animation::SeekFraction(float fraction) { Seek(std::clamp(fraction, 0.0f, 1.0f) * length()); }

void Animation::Step(float deltaTime) {
    if (!_playing) return;
    Entry* e = Find({});
    if (!e) {
        _playing = false;
        return;
    }
    std::shared_ptr<AnimationClip> clip = e->clip;  // an event may replace it
    const float len = clip->length();
    const float from = _time;
    float to = from + deltaTime * speed * static_cast<float>(_direction);
    bool finished = false;
    if (!clip->isLooping()) {
        // The sign of direction times speed picks the end to test. With length 2, a step from 1.9
        // to 2.1 stops at 2 and finishes; at speed 0 neither test passes.
        if (to >= len && _direction * speed > 0) to = len, finished = true;
        if (to <= 0 && _direction * speed < 0) to = 0, finished = true;
    }
    // Names are only collected here and sent once time and pose are stored, so a handler that
    // calls Play or Seek is not overwritten by this step.
    std::vector<std::string> events;
    clip_playback::ForEachEvent(*clip, clip->isLooping() ? clip->wrapMode : WrapMode::ClampForever, from, to, _fresh,
                                [&](const AnimationEvent& ev, float) { events.push_back(ev.functionName); });
    _fresh = false;
    _time = clip->isLooping() ? clip->WrapTime(to) : to;
    Apply(*e, clip->isLooping() ? _time : std::clamp(to, 0.0f, len));
    // Cleared before the handlers run, so a Play called from an event or onFinished stays in
    // force.
    if (finished) _playing = false;
    Ref<Animation> self(this);
    for (const std::string& name : events) {
        if (!self) return;
        AnimationSystem::SendEvent(sceneObject(), this, name, clip->name);
    }
    if (finished && self && onFinished) onFinished(clip->name);
}
