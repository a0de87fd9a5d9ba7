/*
 * Plays a controller's layered state machines on one object and produces a pose, root movement and
 * events. Evaluate first steps every layer, which moves times and starts or ends transitions, then
 * samples them into one slot per animated transform. It writes the slots out, applies root motion,
 * runs the goal callbacks and sends the collected events last. Slots, parameters and motion sums
 * are shared by all layers, so layers are handled in ascending order, each blending over those
 * below. Bind must come before sampling, because it records the rest pose and the clip lookups.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipPlayback.h"
#include "platform/anim/TwoBoneReach.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"

using ParamType = AnimatorControllerParameterType;

// Playback of one state. Time counts in state lengths: 2.25 on a looping state is a quarter into
// the third pass. Because it is not wrapped, prevTime to time covers the whole step, including any
// loop ends it crosses, which events and root motion need.
struct Animator::Motion {
    int state = -1;
    float time = 0.0f;        // normalised, unwrapped
    float prevTime = 0.0f;    // before the last step
    float frameStart = 0.0f;  // fraction of the frame at which its last step began
    bool fresh = true;        // the next step counts events at its starting point
    bool hold = false;        // the next evaluation shows `time` without advancing
    bool stepped = false;     // the last step moved the time
    std::vector<int> hints;   // curve search hints of the state's clips, one run per clip
};

// During a transition `current` fades out and `next` fades in. When it ends the two are swapped,
// so `next` holds the old state until Evaluate clears it.
struct Animator::Layer {
    float weight = 1.0f;
    Motion current, next;
    bool inTransition = false;
    bool leaving = false;  // `next` holds the state just left, for this evaluation's events
    int transition = -1;   // index in the layer's transitions; -1 for a cross-fade by code
    float elapsed = 0.0f, duration = 0.0f;
};

// One transform moved by clips, with the pose it had at Bind. The pose being built carries over
// from layer to layer; the sums and weights belong to one layer and are zeroed once folded in.
struct Animator::Slot {
    Ref<Transform> transform;
    Vector3 restPosition, restScale;
    Quaternion restRotation;
    unsigned char channels = 0;  // 1 position, 2 rotation, 4 scale: animated by some clip
    // The pose being built, and the current layer's sums.
    Vector3 position, scale;
    Quaternion rotation;
    Vector3 sumPosition, sumScale;
    // Plain floats, as a weighted sum of quaternions is no unit quaternion until it is normalised.
    float sumRotation[4] = {};
    float weightPosition = 0, weightRotation = 0, weightScale = 0;
};

// Lookups resolved once per clip, so sampling needs no names. slotOfTrack and paramOfFloat run
// parallel to the clip's tracks() and floatTracks().
struct Animator::ClipBinding {
    const AnimationClip* clip = nullptr;
    std::vector<int> slotOfTrack;   // -1: not found, or the root
    std::vector<int> paramOfFloat;  // float parameter that a float curve drives, or -1
    int rootTrack = -1;
};

// An event found while sampling, held back until the pose is written. `order` is its place in the
// collection and breaks ties in `at`.
struct Animator::PendingEvent {
    float at = 0.0f;  // fraction of the frame
    int order = 0;
    std::string function;
    std::string clip;
};

namespace {
// Not deleted, so an animator destroyed at program exit can still take itself off the list.
std::vector<Animator*>& Registry() {
    static auto* animators = new std::vector<Animator*>();
    return *animators;
}
void WarnOnce(const std::string& key, const std::string& line) { AnimationSystem::WarnOnce(key, line); }

// Playback wrap of a state's clip: looping states loop (or ping-pong), others hold the ends.
WrapMode StateWrap(const AnimatorState& s, const AnimationClip& c) {
    if (!s.loop) return WrapMode::ClampForever;
    return c.wrapMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
}

// Turns normalised time into seconds within the clip. For a 2 second clip, 1.25 gives 2 when held,
// 0.5 when looping and 1.5 in ping-pong, which repeats every 4 seconds.
float ClipTime(const AnimatorState& s, const AnimationClip& c, float normalized) {
    const float len = c.length();
    if (len <= 0) return 0.0f;
    const WrapMode w = StateWrap(s, c);
    if (w == WrapMode::ClampForever) return std::clamp(normalized, 0.0f, 1.0f) * len;
    const float t = normalized * len;
    if (w == WrapMode::Loop) {
        // fmod keeps the sign of its first argument, so backward playback needs a length added:
        // -0.5 in a 2 second clip becomes 1.5.
        const float r = std::fmod(t, len);
        return r < 0 ? r + len : r;
    }
    float r = std::fmod(t, 2 * len);
    if (r < 0) r += 2 * len;
    return r <= len ? r : 2 * len - r;
}

// Weights of a blend's children for a parameter value (two neighbours, clamped at the ends).
void BlendWeights(const AnimatorState& s, float value, float* out) {
    // Needs at least one child and thresholds in rising order. The weights sum to 1: thresholds 0,
    // 2, 6 with value 3 give 0, 0.75, 0.25.
    const auto& c = s.children;
    const std::size_t n = c.size();
    for (std::size_t i = 0; i < n; ++i) out[i] = 0.0f;
    if (n == 1 || value <= c[0].threshold) {
        out[0] = 1.0f;
        return;
    }
    if (value >= c[n - 1].threshold) {
        out[n - 1] = 1.0f;
        return;
    }
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (value <= c[i + 1].threshold) {
            const float span = c[i + 1].threshold - c[i].threshold;
            const float t = span > 0 ? (value - c[i].threshold) / span : 1.0f;
            out[i] = 1.0f - t;
            out[i + 1] = t;
            return;
        }
}

constexpr std::size_t kMaxBlend = 16;

// Searches depth first, so a child's whole subtree comes before its next sibling, and the first
// match in that order wins. The root itself is not tested.
Transform* FindBone(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->name() == name) return child;
        if (Transform* t = FindBone(*child, name)) return t;
    }
    return nullptr;
}
}  // namespace

Animator::Animator() {
    _index = Registry().size();
    Registry().push_back(this);
    AnimationSystem::EnsureRegistered();
}

Animator::~Animator() {
    auto& r = Registry();
    // remove keeps the order of the others, and with it the order in which they are evaluated.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Animator*>& Animator::All() { return Registry(); }

// Resets all that depends on the controller: parameters return to their defaults and each layer
// restarts in its default state. Binding waits for the next Evaluate. With null there are no
// layers and Evaluate does nothing.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _bound = false;
    _layers.clear();
    _floats.clear();
    _ints.clear();
    _bools.clear();
    _dampVelocity.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters) {
        // Each parameter gets an entry in all four arrays whatever its type, so the controller's
        // parameter index fits every one of them. Triggers live in _bools and start unset.
        _floats.push_back(p.defaultFloat);
        _ints.push_back(p.defaultInt);
        _bools.push_back(p.type == ParamType::Bool ? p.defaultBool : false);
        _dampVelocity.push_back(0.0f);
    }
    _layers.resize(_controller->layers.size());
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        // The base layer has full weight whatever its default says; SetLayerWeight leaves it alone
        // too.
        _layers[i].weight = i == 0 ? 1.0f : _controller->layers[i].defaultWeight;
        StartState(static_cast<int>(i), _layers[i].current, _controller->layers[i].defaultState, 0.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters

int Animator::ParameterIndex(std::string_view name, ParamType type) const {
    // Gives -1 for an unknown name or a wrong type, which makes setters do nothing and getters
    // return zero or false. Asking for a Bool also accepts a Trigger, but not the other way round.
    const int i = _controller ? _controller->FindParameter(name) : -1;
    const bool ok = i >= 0 && (_controller->parameters[i].type == type ||
                               (type == ParamType::Bool && _controller->parameters[i].type == ParamType::Trigger));
    if (!ok) {
        const std::string who = IsAlive() ? sceneObject().name : std::string("?");
        WarnOnce("param/" + who + "/" + std::string(name),
                 "Animator on '" + who + "': no parameter '" + std::string(name) + "' of that kind");
        return -1;
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = ParameterIndex(name, ParamType::Float); i >= 0) _floats[i] = value;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const int i = ParameterIndex(name, ParamType::Float);
    if (i < 0) return;
    // Without damping the value is set at once, even over zero time. With damping, a call over no
    // time changes nothing.
    if (dampTime <= 0 || deltaTime <= 0) {
        if (dampTime <= 0) _floats[i] = value;
        return;
    }
    // The velocity is kept per parameter between calls, so repeated calls ease towards the target
    // instead of restarting each time.
    _floats[i] = Mathf::SmoothDamp(_floats[i], value, _dampVelocity[i], dampTime, Mathf::Infinity, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, ParamType::Float);
    return i >= 0 ? _floats[i] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = ParameterIndex(name, ParamType::Bool); i >= 0) _bools[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, ParamType::Bool);
    return i >= 0 && _bools[i];
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = ParameterIndex(name, ParamType::Int); i >= 0) _ints[i] = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, ParamType::Int);
    return i >= 0 ? _ints[i] : 0;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition that tests it is taken or ResetTrigger is called.
    if (int i = ParameterIndex(name, ParamType::Trigger); i >= 0) _bools[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = ParameterIndex(name, ParamType::Trigger); i >= 0) _bools[i] = 0;
}

// All conditions must hold; an empty list holds. Triggers are read but not cleared here, so one is
// not used up when another condition or the exit time still blocks the transition.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int i = c.parameterIndex;
        const ParamType type = _controller->parameters[i].type;
        const float value = type == ParamType::Float ? _floats[i] : static_cast<float>(_ints[i]);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!_bools[i]) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (_bools[i]) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(value > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(value < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (value != c.threshold) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (value == c.threshold) return false;
                break;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Layers and states

int Animator::layerCount() const { return static_cast<int>(_layers.size()); }

std::string_view Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return _controller->layers[layer].name;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? _layers[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer > 0 && layer < layerCount()) _layers[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    return _controller && _controller->FindState(layer, stateName) >= 0;
}

namespace {
// Visits clips in child order, and a clip used by two children twice. StartState sizes the hints
// by this walk and SampleLayer steps through them in the same order, so the two must agree.
template <class F>
void ForEachClip(const AnimatorState& s, F&& f) {
    if (s.IsBlend())
        for (const BlendChild& c : s.children) f(*c.clip);
    else if (s.clip)
        f(*s.clip);
}
}  // namespace

void Animator::StartState(int layerIndex, Motion& m, int state, float normalizedTime) {
    m.state = state;
    // Equal times mean nothing has been played yet: no events or root motion arise until a step
    // moves them apart.
    m.time = m.prevTime = normalizedTime;
    m.fresh = true;
    m.stepped = false;
    m.hold = false;
    m.frameStart = 0.0f;
    std::size_t hints = 0;
    if (state >= 0)
        ForEachClip(_controller->layers[layerIndex].states[state],
                    [&](const AnimationClip& c) { hints += static_cast<std::size_t>(c.curveCount()); });
    // Hints lie clip after clip: children with 10 and 7 curves need 17, the second run starting at
    // 10. Old values are dropped, as they belong to other curves.
    m.hints.assign(hints, 0);
}

// A negative speed or parameter plays the state backwards.
float Animator::StateRate(const AnimatorState& s) const {
    float rate = s.speed;
    if (s.speedParameterIndex >= 0) rate *= _floats[s.speedParameterIndex];
    return rate;
}

// For a blend this is the weighted mean: 1 second at 0.75 and 2 seconds at 0.25 make 1.25. The
// children share one normalised time, so their cycles stay in step while the blend parameter
// changes.
float Animator::StateLength(const AnimatorState& s) const {
    if (!s.IsBlend()) return s.clip ? s.clip->length() : 0.0f;
    float w[kMaxBlend];
    BlendWeights(s, _floats[s.blendParameterIndex], w);
    float len = 0.0f;
    for (std::size_t i = 0; i < s.children.size() && i < kMaxBlend; ++i) len += w[i] * s.children[i].clip->length();
    return len;
}

namespace {
// A negative layer means the first one that has the state; a given layer counts only if it has it.
int ResolveLayer(const AnimatorController& c, int layer, std::string_view state) {
    if (layer >= 0) return c.FindState(layer, state) >= 0 ? layer : -1;
    for (std::size_t i = 0; i < c.layers.size(); ++i)
        if (c.FindState(static_cast<int>(i), state) >= 0) return static_cast<int>(i);
    return -1;
}
}  // namespace

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int l = _controller ? ResolveLayer(*_controller, layer, stateName) : -1;
    if (l < 0) {
        const std::string who = IsAlive() ? sceneObject().name : std::string("?");
        WarnOnce("state/" + who + "/" + std::string(stateName),
                 "Animator on '" + who + "': no state '" + std::string(stateName) + "'");
        return;
    }
    Layer& L = _layers[l];
    const int state = _controller->FindState(l, stateName);
    float t = normalizedTime;
    // A time below -1e29 means none was asked for: the current state keeps its place and another
    // one starts at 0.
    if (t < -1e29f) t = L.current.state == state ? L.current.time : 0.0f;
    // Drops a running transition outright, along with the state it was entering.
    L.inTransition = false;
    L.next.state = -1;
    StartState(l, L.current, state, t);
    // The next evaluation shows exactly the requested time instead of one already moved by the
    // frame. It fires no events, and `fresh` survives it, so an event at the starting point comes
    // with the first real step.
    L.current.hold = true;
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedTime) {
    const int l = _controller ? ResolveLayer(*_controller, layer, stateName) : -1;
    float seconds = normalizedDuration;
    if (l >= 0 && _layers[l].current.state >= 0)
        seconds *= StateLength(_controller->layers[l].states[_layers[l].current.state]);
    CrossFadeInFixedTime(stateName, seconds, l < 0 ? layer : l, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float normalizedTime) {
    const int l = _controller ? ResolveLayer(*_controller, layer, stateName) : -1;
    if (l < 0) {
        Play(stateName, layer, normalizedTime);  // logs the unknown state
        return;
    }
    const int state = _controller->FindState(l, stateName);
    StartTransition(l, state, seconds, normalizedTime < -1e29f ? 0.0f : normalizedTime, -1);
}

void Animator::StartTransition(int layerIndex, int state, float seconds, float normalizedTime, int transition) {
    Layer& L = _layers[layerIndex];
    // A layer can blend just two states, so one is dropped, depending on how far the fade has
    // come. At 0.3 of 0.4 seconds the entered state is kept and fades out next; at 0.1 the old
    // state stays and the entered one is overwritten below.
    if (L.inTransition) {
        // A new transition replaces the running one; the state being entered becomes the
        // one that is left.
        if (L.elapsed >= L.duration * 0.5f) std::swap(L.current, L.next);
    }
    StartState(layerIndex, L.next, state, normalizedTime);
    L.inTransition = true;
    L.transition = transition;
    L.elapsed = 0.0f;
    L.duration = std::max(0.0f, seconds);
}

// Length and speed follow the present parameter values, and the time is unwrapped, so its whole
// part counts finished loops. A motion without a state gives the default info.
AnimatorStateInfo Animator::StateInfo(int layer, const Motion& m) const {
    AnimatorStateInfo info;
    if (m.state < 0) return info;
    const AnimatorState& s = _controller->layers[layer].states[m.state];
    info.name = s.name;
    info.normalizedTime = m.time;
    info.length = StateLength(s);
    info.speed = StateRate(s);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return StateInfo(layer, _layers[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    return StateInfo(layer, _layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && _layers[layer].inTransition;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer)) return info;
    const Layer& L = _layers[layer];
    if (L.transition >= 0) info.name = _controller->layers[layer].transitions[L.transition].name;
    info.duration = L.duration;
    info.normalizedTime = L.duration > 0 ? std::min(1.0f, L.elapsed / L.duration) : 1.0f;
    return info;
}

// Asks every state of the controller, not just the ones playing.
bool Animator::hasRootMotion() const {
    if (!_controller) return false;
    for (const auto& layer : _controller->layers)
        for (const auto& s : layer.states) {
            bool any = false;
            ForEachClip(s, [&](const AnimationClip& c) { any = any || c.hasRootMotion(); });
            if (any) return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Goals

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    _goals[static_cast<int>(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    _goals[static_cast<int>(goal)].rotation = rotation;
}
// Weights count when set inside OnAnimatorIK: GoalPass zeroes them before its callbacks. Goal
// positions and rotations are kept from frame to frame.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    _goals[static_cast<int>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    _goals[static_cast<int>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].positionWeight; }
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const { return _goals[static_cast<int>(goal)].rotationWeight; }

// ---------------------------------------------------------------------------------------------
// Binding

void Animator::Rebind() {
    // The rest pose is taken anew from the transforms as they stand, so calling this in
    // mid-animation makes the current pose the rest pose.
    _bound = false;
    Bind();
}

// Resolves track paths, parameter names and bones once. Transforms added or renamed later are not
// picked up until the next Bind.
void Animator::Bind() {
    _bound = true;
    _slots.clear();
    _bindings.clear();
    _renderers.clear();
    if (!_controller) return;
    Transform& root = transform();
    // One slot per transform, however many clips move it, so all of them blend in one place and
    // the rest pose is recorded once.
    auto slotOf = [&](Transform* t) {
        for (std::size_t i = 0; i < _slots.size(); ++i)
            if (_slots[i].transform.get() == t) return static_cast<int>(i);
        Slot s;
        s.transform = t;
        s.restPosition = t->localPosition();
        s.restRotation = t->localRotation();
        s.restScale = t->localScale();
        _slots.push_back(s);
        return static_cast<int>(_slots.size() - 1);
    };
    for (const auto& layer : _controller->layers)
        for (const auto& state : layer.states)
            ForEachClip(state, [&](const AnimationClip& clip) {
                // States may share a clip; it is bound once and matched by address. The return
                // leaves just this callback and the walk goes on.
                if (std::any_of(_bindings.begin(), _bindings.end(),
                                [&](const ClipBinding& b) { return b.clip == &clip; }))
                    return;
                ClipBinding b;
                b.clip = &clip;
                for (std::size_t i = 0; i < clip.tracks().size(); ++i) {
                    const TransformTrack& track = clip.tracks()[i];
                    int slot = -1;
                    if (track.path.empty()) {
                        // The animated object gets no slot, so its curves are not written as a
                        // local pose; they act through root motion.
                        b.rootTrack = static_cast<int>(i);
                    } else if (Transform* t = root.Find(track.path)) {
                        slot = slotOf(t);
                        // The union over all clips: position in one and rotation in another make 1
                        // | 2 = 3. Evaluate writes just these channels, which leaves the rest to
                        // other code.
                        _slots[slot].channels |=
                            (track.HasPosition() ? 1 : 0) | (track.HasRotation() ? 2 : 0) | (track.HasScale() ? 4 : 0);
                    } else {
                        Log::Debug("Animator on '" + sceneObject().name + "': clip '" + clip.name + "' animates '" +
                                   track.path + "', which is not there");
                    }
                    // Pushed for missing transforms and the root as well, so that index i keeps
                    // matching track i.
                    b.slotOfTrack.push_back(slot);
                }
                for (const FloatTrack& f : clip.floatTracks()) {
                    const int p = _controller->FindParameter(f.name);
                    // A float curve without a Float parameter of its name is ignored.
                    b.paramOfFloat.push_back(p >= 0 && _controller->parameters[p].type == ParamType::Float ? p : -1);
                }
                _bindings.push_back(std::move(b));
            });
    for (Renderer* r : sceneObject().GetComponentsInChildren<Renderer>(true)) _renderers.emplace_back(r);
    const std::string* hands[2] = {&leftHandBone, &rightHandBone};
    for (int g = 0; g < 2; ++g) {
        // An arm is the hand, its parent and its grandparent, stored all together or not at all.
        // The forearm may not be the animated object itself, since the upper arm would then lie
        // outside it.
        Transform* hand = hands[g]->empty() ? nullptr : FindBone(root, *hands[g]);
        Transform* fore = hand ? hand->parent() : nullptr;
        Transform* upper = fore && fore != &root ? fore->parent() : nullptr;
        _arms[g][0] = upper;
        _arms[g][1] = upper ? fore : nullptr;
        _arms[g][2] = upper ? hand : nullptr;
    }
}

const Animator::ClipBinding& Animator::BindingOf(const AnimationClip& clip) {
    for (const ClipBinding& b : _bindings)
        if (b.clip == &clip) return b;
    // An unknown clip gets an empty binding; AccumulateClip recognises it by its null clip and
    // does nothing.
    static const ClipBinding none;
    return none;
}

// With no renderers this is false, so under CullCompletely such an object stays culled.
bool Animator::IsSeen() {
    for (const Ref<Renderer>& r : _renderers)
        if (Renderer* renderer = r.get(); renderer && renderer->isVisible()) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

namespace {
// Where an exit time is passed in a step of normalised time from `from` to `to`: on a looping
// state below 1, at each loop; otherwise once the time has reached it.
bool ExitPassed(bool loop, float exitTime, float from, float to, bool fresh, float& at) {
    // A step that runs backwards passes no exit time.
    if (to < from) return false;
    if (loop && exitTime < 1.0f) {
        // Finds the first pass at or after `from`: exit time 0.75 with a step from 1.6 to 1.8
        // starts at 0.75 and moves on to 1.75. A pass exactly at `from` counts just for a fresh
        // motion, since otherwise the step before already covered it.
        float candidate = std::floor(from - exitTime) + exitTime;
        while (candidate < from || (!fresh && candidate == from)) candidate += 1.0f;
        if (candidate > to) return false;
        at = candidate;
        return true;
    }
    // Here the exit time stays passed, so a transition whose conditions come true later is taken
    // at once. The looping case above has to wait for the next pass.
    if (from >= exitTime) {
        at = from;
        return true;
    }
    if (to >= exitTime) {
        at = exitTime;
        return true;
    }
    return false;
}
}  // namespace

// Moves a motion by dt seconds, scaled to state lengths: 0.1 seconds at speed 2 in a 4 second
// state adds 0.05. A state without length keeps its time.
void Animator::AdvanceMotion(int layerIndex, Motion& m, float dt, float frameStart, float) {
    m.prevTime = m.time;
    m.frameStart = frameStart;
    // prevTime already equals time, so the held evaluation covers no stretch.
    if (m.hold) {
        m.hold = false;
        m.stepped = false;
        return;
    }
    const AnimatorState& s = _controller->layers[layerIndex].states[m.state];
    const float len = StateLength(s);
    const float rate = StateRate(s);
    m.time += len > 0 ? dt * rate / len : 0.0f;
    m.stepped = true;
}

// After the swap `next` is the state just left. It no longer weighs on the pose, but `leaving` has
// SampleLayer visit it once more for the events of its last step.
void Animator::FinishTransition(Layer& L) {
    std::swap(L.current, L.next);
    L.inTransition = false;
    L.leaving = true;
}

// Takes at most one transition per evaluation. The list is tried in order and the first match
// wins; while a transition runs, no other is tested.
void Animator::StepLayer(int layerIndex, float dt) {
    Layer& L = _layers[layerIndex];
    const AnimatorControllerLayer& layer = _controller->layers[layerIndex];
    if (L.current.state < 0) return;
    if (!L.inTransition) {
        const AnimatorState& cur = layer.states[L.current.state];
        const float len = StateLength(cur);
        const float from = L.current.time;
        // Where AdvanceMotion will take the time. It is needed beforehand, because exit times are
        // tested against the step before it is made.
        const float to = L.current.hold || len <= 0 ? from : from + dt * StateRate(cur) / len;
        for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
            const AnimatorStateTransition& t = layer.transitions[i];
            // Source -1 means from any state, but not back into the current one. A transition that
            // names the current state as its source may re-enter it.
            if (t.source != L.current.state && !(t.source == -1 && t.destination != L.current.state)) continue;
            if (!ConditionsHold(t)) continue;
            float at = from;
            if (t.hasExitTime && !ExitPassed(cur.loop, t.exitTime, from, to, L.current.fresh, at)) continue;
            // Triggers are used up here, once the transition is certain. Layers step in ascending
            // order, so one taken by a lower layer is already gone for those above.
            for (const AnimatorCondition& c : t.conditions)
                if (_controller->parameters[c.parameterIndex].type == ParamType::Trigger) _bools[c.parameterIndex] = 0;
            // The part of the frame before the transition begins. A step from 0.7 to 0.9 with an
            // exit at 0.8 gives 0.5, so the new state plays half of dt. Without an exit time it is
            // 0 and the new state gets the whole frame.
            const float before = to > from ? std::clamp((at - from) / (to - from), 0.0f, 1.0f) : 0.0f;
            AdvanceMotion(layerIndex, L.current, dt, 0.0f, 1.0f);
            StartTransition(layerIndex, t.destination, t.duration, t.offset, static_cast<int>(i));
            const float rest = dt * (1.0f - before);
            // Passing `before` as the frame start places the new state's events in the later part
            // of the frame, behind those the old state passed earlier.
            AdvanceMotion(layerIndex, L.next, rest, before, 1.0f - before);
            L.elapsed = rest;
            // A transition of zero duration ends here, within the evaluation that began it.
            if (L.elapsed >= L.duration) FinishTransition(L);
            return;
        }
        AdvanceMotion(layerIndex, L.current, dt, 0.0f, 1.0f);
        return;
    }
    AdvanceMotion(layerIndex, L.current, dt, 0.0f, 1.0f);
    AdvanceMotion(layerIndex, L.next, dt, 0.0f, 1.0f);
    L.elapsed += dt;
    if (L.elapsed >= L.duration) FinishTransition(L);
}

// Adds one clip at a weight: its pose to the slots, its float curves to the parameters and, on the
// base layer, its movement to the motion sums. At weight 0, as for a state just left, it adds
// nothing.
void Animator::AccumulateClip(const AnimationClip& clip, Motion& m, int* hints, float clipTime, float weight,
                              bool rootMotion) {
    const ClipBinding& b = BindingOf(clip);
    if (!b.clip) return;
    const auto& tracks = clip.tracks();
    if (_direct && weight > 0) {
        for (std::size_t i = 0; i < tracks.size(); ++i)
            if (const int slot = b.slotOfTrack[i]; slot >= 0) {
                Slot& S = _slots[slot];
                // SampleLayer has put the rest pose in the slot, so components without curves keep
                // it.
                clip.SampleTrack(i, clipTime, S.position, S.rotation, S.scale, hints);
            }
        for (std::size_t i = 0; i < clip.floatTracks().size(); ++i)
            if (const int p = b.paramOfFloat[i]; p >= 0) _floats[p] = clip.SampleFloat(i, clipTime, hints);
    } else if (weight > 0) {
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const int slot = b.slotOfTrack[i];
            if (slot < 0) continue;
            Slot& S = _slots[slot];
            // Sampling starts from the rest values, so a track with just an x curve contributes
            // rest y and z.
            Vector3 p = S.restPosition, sc = S.restScale;
            Quaternion q = S.restRotation;
            clip.SampleTrack(i, clipTime, p, q, sc, hints);
            const TransformTrack& track = tracks[i];
            if (track.HasPosition()) {
                S.sumPosition = S.sumPosition + p * weight;
                S.weightPosition += weight;
            }
            if (track.HasRotation()) {
                // q and -q are the same rotation but would cancel in a sum. Flipping each towards
                // the rest rotation keeps them on one side.
                const float sign = Quaternion::Dot(q, S.restRotation) < 0 ? -weight : weight;
                S.sumRotation[0] += q.x * sign;
                S.sumRotation[1] += q.y * sign;
                S.sumRotation[2] += q.z * sign;
                S.sumRotation[3] += q.w * sign;
                S.weightRotation += weight;
            }
            if (track.HasScale()) {
                S.sumScale = S.sumScale + sc * weight;
                S.weightScale += weight;
            }
        }
        // Float curves are not blended: a clip with at least half the weight sets the parameter.
        // At an even split both write and the later one stays.
        if (weight >= 0.5f)
            for (std::size_t i = 0; i < clip.floatTracks().size(); ++i)
                if (const int p = b.paramOfFloat[i]; p >= 0) _floats[p] = clip.SampleFloat(i, clipTime, hints);
    }
    if (!rootMotion || b.rootTrack < 0 || !m.stepped || weight <= 0) return;
    const AnimatorState& s = *_stateOfMotion;
    const float len = clip.length();
    Vector3 delta = Vector3::zero;
    Quaternion turn = Quaternion::identity;
    const auto root = static_cast<std::size_t>(b.rootTrack);
    // The movement is gathered stretch by stretch, each measured from its own start pose.
    // Stretches that move x from 1.9 to 2.0 and from 0 to 0.1 add up to 0.2, so the jump back to
    // the start does not count as movement.
    clip_playback::ForEachStretch(len, StateWrap(s, clip), m.prevTime * len, m.time * len,
                                  [&](float ca, float cb, float, float) {
                                      Vector3 pa = Vector3::zero, pb = Vector3::zero, sc = Vector3::one;
                                      Quaternion ra = Quaternion::identity, rb = Quaternion::identity;
                                      clip.SampleTrack(root, ca, pa, ra, sc);
                                      clip.SampleTrack(root, cb, pb, rb, sc);
                                      const Quaternion inv = Quaternion::Inverse(ra);
                                      // inv expresses the movement relative to the stretch's
                                      // starting rotation, and `turn` carries it into the frame of
                                      // the whole step. `turn` must be updated afterwards, as it
                                      // stands for the turning before this stretch.
                                      delta = delta + turn * (inv * (pb - pa));
                                      turn = (turn * (inv * rb)).normalized();
                                  });
    _motionPosition = _motionPosition + delta * weight;
    const float sign = Quaternion::Dot(turn, Quaternion::identity) < 0 ? -weight : weight;
    _motionTurn[0] += turn.x * sign;
    _motionTurn[1] += turn.y * sign;
    _motionTurn[2] += turn.z * sign;
    _motionTurn[3] += turn.w * sign;
    _motionWeight += weight;
}

// Collects the events passed in this step. Weight plays no part beyond the caller skipping blend
// children at 0, so a fading or just finished state still sends its own.
void Animator::CollectEvents(const AnimatorState& s, const AnimationClip& clip, const Motion& m) {
    if (!m.stepped || clip.events().empty()) return;
    const float len = clip.length();
    const float a = m.prevTime * len, b = m.time * len;
    clip_playback::ForEachEvent(clip, StateWrap(s, clip), a, b, m.fresh, [&](const AnimationEvent& e, float play) {
        const float u = b != a ? (play - a) / (b - a) : 0.0f;
        PendingEvent pending;
        // Places the event within the frame: a motion that began at 0.5 and meets the event
        // halfway through its step gives 0.75. This makes events of different states and layers
        // comparable in FireEvents.
        pending.at = m.frameStart + u * (1.0f - m.frameStart);
        pending.order = static_cast<int>(_events.size());
        pending.function = e.functionName;
        pending.clip = clip.name;
        _events.push_back(std::move(pending));
    });
}

void Animator::SampleLayer(int layerIndex) {
    Layer& L = _layers[layerIndex];
    const AnimatorControllerLayer& layer = _controller->layers[layerIndex];
    // 0.1 seconds into a 0.4 second transition gives 0.25, so the old state weighs 0.75. Zero
    // duration counts as complete.
    const float blend = !L.inTransition ? 0.0f : L.duration > 0 ? std::clamp(L.elapsed / L.duration, 0.0f, 1.0f) : 1.0f;
    Motion* motions[2] = {&L.current, L.inTransition || L.leaving ? &L.next : nullptr};
    const float weights[2] = {1.0f - blend, L.inTransition ? blend : 0.0f};
    const bool rootMotion = layerIndex == 0;
    // One clip at full weight on the only layer: its samples are the pose, no blending.
    _direct = layerCount() == 1 && !L.inTransition && L.current.state >= 0 && !layer.states[L.current.state].IsBlend();
    // Slots still hold the last evaluation's pose, and direct sampling leaves components without
    // curves untouched.
    if (_direct)
        for (Slot& S : _slots) {
            S.position = S.restPosition;
            S.rotation = S.restRotation;
            S.scale = S.restScale;
        }
    for (int k = 0; k < 2; ++k) {
        Motion* m = motions[k];
        if (!m || m->state < 0) continue;
        const AnimatorState& s = layer.states[m->state];
        // AccumulateClip reads this for the wrap mode of root motion.
        _stateOfMotion = &s;
        int* hints = m->hints.data();
        if (s.IsBlend()) {
            float bw[kMaxBlend];
            BlendWeights(s, _floats[s.blendParameterIndex], bw);
            for (std::size_t i = 0; i < s.children.size() && i < kMaxBlend; ++i) {
                const AnimationClip& clip = *s.children[i].clip;
                if (bw[i] > 0) {
                    AccumulateClip(clip, *m, hints, ClipTime(s, clip, m->time), weights[k] * bw[i], rootMotion);
                    CollectEvents(s, clip, *m);
                }
                // Advanced for skipped children too, so each clip keeps its own run of hints.
                hints += clip.curveCount();
            }
        } else if (s.clip) {
            AccumulateClip(*s.clip, *m, hints, ClipTime(s, *s.clip, m->time), weights[k], rootMotion);
            CollectEvents(s, *s.clip, *m);
        }
        // A held motion has not stepped and stays fresh.
        if (m->stepped) m->fresh = false;
    }
    if (_direct) return;
    // Fold this layer's sums into the pose: the base layer over the rest pose, the others
    // over the layers below by their weight.
    const float layerWeight = layerIndex == 0 ? 1.0f : L.weight;
    for (Slot& S : _slots) {
        // The base layer rewrites every slot, so nothing of the last pose lingers. Upper layers
        // touch just the channels they animate.
        if (S.weightPosition > 0 || layerIndex == 0) {
            Vector3 v = S.weightPosition > 0 ? S.sumPosition * (1.0f / S.weightPosition) : S.restPosition;
            // When a fading state lacks this channel the weights fall short of 1 and the rest pose
            // fills the gap: 4 at weight 0.75 over a rest of 0 gives 3.
            if (layerIndex == 0 && S.weightPosition < 1) v = S.sumPosition + S.restPosition * (1.0f - S.weightPosition);
            // An upper layer's mean pulls by both weights: layer weight 0.5 and channel weight 0.5
            // move the pose a quarter of the way.
            S.position =
                layerIndex == 0 ? v : Vector3::Lerp(S.position, v, layerWeight * std::min(1.0f, S.weightPosition));
        }
        if (S.weightRotation > 0 || layerIndex == 0) {
            float* r = S.sumRotation;
            if (layerIndex == 0 && S.weightRotation < 1) {
                const float rest = 1.0f - S.weightRotation;
                r[0] += S.restRotation.x * rest;
                r[1] += S.restRotation.y * rest;
                r[2] += S.restRotation.z * rest;
                r[3] += S.restRotation.w * rest;
            }
            const Quaternion q = Quaternion(r[0], r[1], r[2], r[3]).normalized();
            S.rotation =
                layerIndex == 0 ? q : Quaternion::Slerp(S.rotation, q, layerWeight * std::min(1.0f, S.weightRotation));
        }
        if (S.weightScale > 0 || layerIndex == 0) {
            Vector3 v = S.weightScale > 0 ? S.sumScale * (1.0f / S.weightScale) : S.restScale;
            if (layerIndex == 0 && S.weightScale < 1) v = S.sumScale + S.restScale * (1.0f - S.weightScale);
            S.scale = layerIndex == 0 ? v : Vector3::Lerp(S.scale, v, layerWeight * std::min(1.0f, S.weightScale));
        }
        // Cleared for the next layer, which sums into the same slots.
        S.sumPosition = S.sumScale = Vector3::zero;
        S.sumRotation[0] = S.sumRotation[1] = S.sumRotation[2] = S.sumRotation[3] = 0.0f;
        S.weightPosition = S.weightRotation = S.weightScale = 0.0f;
    }
}

void Animator::ApplyRootMotion() {
    Transform& t = transform();
    Quaternion turn = Quaternion::identity;
    if (_motionWeight > 0) {
        // Missing weight counts as no turning. The identity is (0, 0, 0, 1), so only w grows.
        const float rest = std::max(0.0f, 1.0f - _motionWeight);
        turn = Quaternion(_motionTurn[0], _motionTurn[1], _motionTurn[2], _motionTurn[3] + rest).normalized();
    }
    const Quaternion rotation = t.rotation();
    // The movement was summed in the object's own frame; its rotation before the turn brings it
    // into world space.
    _deltaPosition = rotation * _motionPosition;
    _deltaRotation = turn;
    _rootPosition = t.position() + _deltaPosition;
    _rootRotation = (rotation * turn).normalized();
    bool handed = false;
    // Components that take OnAnimatorMove replace the automatic movement: once one is called, the
    // transform is not moved here. Refs are used because a callback may destroy the next
    // component.
    std::vector<Ref<Component>> takers;
    for (const auto& c : sceneObject().components())
        if (c->TakesAnimatorMove()) takers.emplace_back(c.get());
    for (const Ref<Component>& ref : takers) {
        Component* c = ref.get();
        if (!c) continue;
        handed = true;
        AnimationSystem::Call(c, "OnAnimatorMove", [c] { c->OnAnimatorMove(); });
    }
    if (!handed && applyRootMotion && _motionWeight > 0 && IsAlive()) {
        t.SetPosition(_rootPosition);
        t.SetRotation(_rootRotation);
    }
}

void Animator::GoalPass() {
    bool any = false;
    for (const auto& layer : _controller->layers) any = any || layer.ikPass;
    if (!any) return;
    // Zeroed each time, so a goal that no callback sets this frame lets its arm go back to the
    // animation.
    for (Goal& g : _goals) g.positionWeight = g.rotationWeight = 0.0f;
    std::vector<Ref<Component>> takers;
    for (const auto& c : sceneObject().components())
        if (c->TakesAnimatorIK()) takers.emplace_back(c.get());
    for (std::size_t l = 0; l < _controller->layers.size(); ++l) {
        if (!_controller->layers[l].ikPass) continue;
        for (const Ref<Component>& ref : takers)
            if (Component* c = ref.get())
                AnimationSystem::Call(c, "OnAnimatorIK", [c, l] { c->OnAnimatorIK(static_cast<int>(l)); });
    }
    // Solved once after the callbacks of all layers, so where several set the same goal the last
    // one counts.
    for (int g = 0; g < 2; ++g) SolveArm(g);
}

void Animator::SolveArm(int goal) {
    const Goal& g = _goals[goal];
    if (g.positionWeight <= 0 && g.rotationWeight <= 0) return;
    Transform* upper = _arms[goal][0].get();
    Transform* fore = _arms[goal][1].get();
    Transform* hand = _arms[goal][2].get();
    if (!upper || !fore || !hand) return;
    if (g.positionWeight > 0) {
        // Starts from where the animation put the hand, so weight 0.5 reaches halfway from there
        // to the goal.
        const Vector3 target = Vector3::Lerp(hand->position(), g.position, g.positionWeight);
        TwoBoneReach(*upper, *fore, *hand, target);
    }
    // Comes after the reach, so it works on the rotation the hand has once the arm is in place.
    if (g.rotationWeight > 0) hand->SetRotation(Quaternion::Slerp(hand->rotation(), g.rotation, g.rotationWeight));
}

void Animator::FireEvents() {
    if (_events.empty()) return;
    // Events arrive layer by layer; sorting puts them in the order they fall within the frame.
    std::stable_sort(_events.begin(), _events.end(), [](const PendingEvent& a, const PendingEvent& b) {
        return a.at < b.at || (a.at == b.at && a.order < b.order);
    });
    // Moved to a local, since a handler may evaluate this animator again and change _events. The
    // clear leaves the moved-from vector in a known state.
    auto events = std::move(_events);
    _events.clear();
    // A handler may destroy this animator. The loop then stops and the remaining events are
    // dropped.
    Ref<Animator> self(this);
    for (const PendingEvent& e : events) {
        if (!self) return;
        AnimationSystem::SendEvent(sceneObject(), this, e.function, e.clip);
    }
}

void Animator::Evaluate(float deltaTime) {
    if (!_controller || _layers.empty()) return;
    if (!_bound) Bind();
    // Reset before the culling test, so a culled animator reports no movement.
    _deltaPosition = Vector3::zero;
    _deltaRotation = Quaternion::identity;
    // Culling stops everything: times stand still, no transition is taken and no event is sent.
    if (cullingMode == AnimatorCullingMode::CullCompletely && !IsSeen()) {
        _culled = true;
        return;
    }
    _culled = false;
    const float dt = deltaTime * speed;
    _motionPosition = Vector3::zero;
    _motionTurn[0] = _motionTurn[1] = _motionTurn[2] = _motionTurn[3] = 0.0f;
    _motionWeight = 0.0f;
    _events.clear();
    // All layers step before any is sampled. Sampling may write float parameters from curves, so
    // those values affect transitions from the next evaluation on.
    for (int l = 0; l < layerCount(); ++l) StepLayer(l, dt);
    for (int l = 0; l < layerCount(); ++l) SampleLayer(l);
    for (const Slot& S : _slots) {
        Transform* t = S.transform.get();
        // The transform may have been destroyed since Bind.
        if (!t) continue;
        if (S.channels & 1) t->SetLocalPosition(S.position);
        if (S.channels & 2) t->SetLocalRotation(S.rotation);
        if (S.channels & 4) t->SetLocalScale(S.scale);
    }
    for (Layer& L : _layers)
        if (L.leaving) {
            L.leaving = false;
            L.next.state = -1;
        }
    ApplyRootMotion();
    // A move callback may have destroyed this animator, and the steps below need its object.
    if (!IsAlive()) return;
    GoalPass();
    FireEvents();
}
