/*
 * Builds clips from curves and events, samples them at a time and converts them to and from JSON.
 * Curves are kept as transform tracks, one per path, or as float curves, which belong to the empty
 * path. Successful edits end in CountCurves, which lays out the hint slots that the sampling
 * methods index. FromJson goes through the same editing methods, so loaded clips follow the same
 * rules as clips built in code.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/json/JsonDict.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"

namespace {
// Also the layout of a track's hint slots: 0 to 2 position, 3 to 6 rotation, 7 to 9 scale.
// SampleTrack and CountCurves both depend on it.
constexpr int kCurvesPerTrack = 10;  // position xyz, rotation xyzw, scale xyz

struct Property {
    int group = -1;  // 0 position, 1 rotation, 2 scale, -1 a float curve
    int axis = 0;
};

// Splits a property name into group and axis. "localRotation.w" gives group 1, axis 3;
// "localPosition.w" has a known prefix but no such axis and sets bad. A name with none of the
// prefixes is no error: it comes back as group -1, a float curve.
Property ParseProperty(std::string_view property, bool& bad) {
    bad = false;
    static const std::pair<std::string_view, int> groups[] = {
        {"localPosition.", 0}, {"localRotation.", 1}, {"localScale.", 2}};
    for (auto [prefix, group] : groups) {
        if (!property.starts_with(prefix)) continue;
        const std::string_view axis = property.substr(prefix.size());
        const std::string_view letters = group == 1 ? "xyzw" : "xyz";
        const auto at = axis.size() == 1 ? letters.find(axis[0]) : std::string_view::npos;
        if (at == std::string_view::npos) {
            bad = true;
            return {};
        }
        return {group, static_cast<int>(at)};
    }
    return {};
}

// Indexed by Property's axis and group numbers, so both arrays must keep the order ParseProperty
// uses, or ToJson would write names that read back as other curves.
const char* kAxisNames[] = {"x", "y", "z", "w"};
const char* kGroupNames[] = {"localPosition.", "localRotation.", "localScale."};
}  // namespace

// These names are the JSON spelling, so changing one makes existing clip data with the old name
// fail to load.
const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Once:
            return "once";
        case WrapMode::Loop:
            return "loop";
        case WrapMode::PingPong:
            return "pingPong";
        case WrapMode::ClampForever:
            return "clamp";
    }
    return "once";
}

// Compares against WrapModeName, so writing and reading share one spelling. The match is
// case-sensitive, and out keeps its value when nothing matches.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    for (WrapMode m : {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong, WrapMode::ClampForever})
        if (text == WrapModeName(m)) {
            out = m;
            return true;
        }
    return false;
}

// Finds the path's track or appends an empty one. The reference holds only until another track is
// added, as the vector may then move its elements.
TransformTrack& AnimationClip::TrackFor(std::string_view path) {
    for (auto& t : _tracks)
        if (t.path == path) return t;
    _tracks.push_back(TransformTrack{std::string(path), {}, {}, {}});
    return _tracks.back();
}

// Sets or replaces one curve. A bad axis, or a float curve with a non-empty path, returns false
// and leaves the clip unchanged.
bool AnimationClip::SetCurve(std::string_view path, std::string_view property, AnimationCurve curve) {
    bool bad = false;
    const Property p = ParseProperty(property, bad);
    if (bad) return false;
    if (p.group < 0) {
        if (!path.empty()) return false;
        auto it = std::find_if(_floats.begin(), _floats.end(), [&](const FloatTrack& f) { return f.name == property; });
        if (it != _floats.end())
            it->curve = std::move(curve);
        else
            _floats.push_back(FloatTrack{std::string(property), std::move(curve)});
    } else {
        TransformTrack& track = TrackFor(path);
        AnimationCurve* group = p.group == 0 ? track.position : p.group == 1 ? track.rotation : track.scale;
        // ParseProperty has already limited the axis to the group's size, 0 to 3 for rotation and
        // 0 to 2 for the others, so the index stays inside the array.
        group[p.axis] = std::move(curve);
    }
    CountCurves();
    return true;
}

// Replaces all four rotation curves of the track, smoothing each component on its own.
void AnimationClip::SetRotationCurves(std::string_view path, const std::vector<std::pair<float, Quaternion>>& keys) {
    std::vector<std::pair<float, float>> c[4];
    Quaternion last = Quaternion::identity;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Quaternion q = keys[i].second;
        // q and -q are the same rotation, but separate component curves would swing through zero
        // between them. After (0, 0, 0, 1), a key (0, 0, 0, -1) has dot product -1 and is negated,
        // so w stays at 1. The comparison uses the previous key as already flipped, which carries
        // the choice along the whole list.
        if (i > 0 && Quaternion::Dot(q, last) < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
        last = q;
        for (int a = 0; a < 4; ++a) c[a].emplace_back(keys[i].first, q[a]);
    }
    TransformTrack& track = TrackFor(path);
    for (int a = 0; a < 4; ++a) track.rotation[a] = AnimationCurve::Smooth(c[a]);
    CountCurves();
}

// Replaces the three position curves only; rotation and scale curves already on the track stay.
void AnimationClip::SetPositionCurves(std::string_view path, const std::vector<std::pair<float, Vector3>>& keys) {
    std::vector<std::pair<float, float>> c[3];
    for (const auto& [t, p] : keys)
        for (int a = 0; a < 3; ++a) c[a].emplace_back(t, p[a]);
    TransformTrack& track = TrackFor(path);
    for (int a = 0; a < 3; ++a) track.position[a] = AnimationCurve::Smooth(c[a]);
    CountCurves();
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e{time, std::move(functionName)};
    // upper_bound places a new event after those with the same time, so the list stays sorted and
    // events at equal times keep the order in which they were added.
    auto at = std::upper_bound(_events.begin(), _events.end(), time,
                               [](float t, const AnimationEvent& other) { return t < other.time; });
    _events.insert(at, std::move(e));
    CountCurves();
}

// Rebuilds the hint layout and the fitted length from scratch. Two tracks and one float curve give
// bases 0, 10 and 20 and a count of 21. It must run after every change to tracks, curves or
// events, because sampling with old bases would use the wrong hint slots.
void AnimationClip::CountCurves() {
    _hintBase.clear();
    int n = 0;
    for (std::size_t i = 0; i < _tracks.size(); ++i, n += kCurvesPerTrack) _hintBase.push_back(n);
    for (std::size_t i = 0; i < _floats.size(); ++i, ++n) _hintBase.push_back(n);
    _curveCount = n;
    // The fitted length is the latest curve end or event time, and never below 0: curves ending at
    // 1.5 with an event at 2 give 2.
    float end = 0.0f;
    auto fit = [&](const AnimationCurve& c) { end = std::max(end, c.endTime()); };
    for (const auto& t : _tracks) {
        for (const auto& c : t.position) fit(c);
        for (const auto& c : t.rotation) fit(c);
        for (const auto& c : t.scale) fit(c);
    }
    for (const auto& f : _floats) fit(f.curve);
    for (const auto& e : _events) end = std::max(end, e.time);
    _fittedLength = end;
}

const TransformTrack* AnimationClip::rootTrack() const {
    for (const auto& t : _tracks)
        if (t.path.empty()) return &t;
    return nullptr;
}

// Scale curves on the root do not count as motion.
bool AnimationClip::hasRootMotion() const {
    const TransformTrack* root = rootTrack();
    return root && (root->HasPosition() || root->HasRotation());
}

// Maps a time of any size or sign into the clip. With length 2, Loop turns 5 into 1 and -0.5 into
// 1.5, PingPong turns 3 into 1, and Once turns 2.5 into 0. At exactly 2, Loop gives 0 while the
// other modes give 2.
float AnimationClip::WrapTime(float time) const {
    const float len = length();
    // Without this, fmod by a zero length would give NaN.
    if (len <= 0) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Loop: {
            const float r = std::fmod(time, len);
            return r < 0 ? r + len : r;
        }
        case WrapMode::PingPong: {
            float r = std::fmod(time, 2 * len);
            // fmod keeps the sign of the time, so negative results are moved up one full
            // there-and-back period before folding.
            if (r < 0) r += 2 * len;
            return r <= len ? r : 2 * len - r;
        }
        case WrapMode::ClampForever:
            return std::clamp(time, 0.0f, len);
        case WrapMode::Once:
            return time > len || time < 0 ? 0.0f : time;
    }
    return 0.0f;
}

// The three references are both input and output: a channel without curves keeps the caller's
// value. Hints, when given, must hold curveCount entries; a null pointer samples with a fresh
// local set. The index is not checked.
void AnimationClip::SampleTrack(std::size_t index, float t, Vector3& position, Quaternion& rotation, Vector3& scale,
                                int* hints) const {
    const TransformTrack& track = _tracks[index];
    int scratch[kCurvesPerTrack] = {};
    int* h = hints ? hints + _hintBase[index] : scratch;
    for (int a = 0; a < 3; ++a)
        if (!track.position[a].empty()) position[a] = track.position[a].Evaluate(t, h[a]);
    if (track.HasRotation()) {
        Quaternion q(track.rotation[0].Evaluate(t, h[3]), track.rotation[1].Evaluate(t, h[4]),
                     track.rotation[2].Evaluate(t, h[5]), track.rotation[3].Evaluate(t, h[6]));
        // Components interpolated separately do not keep unit length, so the result is scaled
        // back: (0.5, 0, 0, 0.5) has squared length 0.5 and becomes about (0.707, 0, 0, 0.707). A
        // nearly zero result has no usable direction, and the caller's rotation stays.
        const float n2 = Quaternion::Dot(q, q);
        if (n2 > 1e-12f) {
            const float inv = 1.0f / std::sqrt(n2);
            rotation = Quaternion(q.x * inv, q.y * inv, q.z * inv, q.w * inv);
        }
    }
    for (int a = 0; a < 3; ++a)
        if (!track.scale[a].empty()) scale[a] = track.scale[a].Evaluate(t, h[7 + a]);
}

float AnimationClip::SampleFloat(std::size_t index, float t, int* hints) const {
    int scratch = 0;
    // Float curves take one slot each after all the tracks, hence the offset by the track count.
    int* h = hints ? hints + _hintBase[_tracks.size() + index] : &scratch;
    return _floats[index].curve.Evaluate(t, *h);
}

// ---------------------------------------------------------------------------------------------
// JSON

namespace {
// Writes the four-number form, so the tangents survive reading back instead of being smoothed
// anew.
JsonList KeysToJson(const AnimationCurve& curve) {
    JsonList keys;
    for (const Keyframe& k : curve.keys()) keys.Add(JsonList{k.time, k.value, k.inTangent, k.outTangent});
    return keys;
}

// Fills out only on success; on failure it sets error and returns false through the comma
// expressions. Keys have two or four numbers, and the size of the first key decides whether the
// curve is smoothed or takes its tangents from the data.
bool KeysFromJson(const JsonValue& value, AnimationCurve& out, std::string& error) {
    auto list = value.GetList();
    if (!list || list->empty()) return error = "no keys", false;
    std::vector<Keyframe> keys;
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto key = (*list)[i].GetList();
        if (!key || (key->size() != 2 && key->size() != 4))
            return error = "a key is not [time, value(, in, out)]", false;
        float f[4] = {};
        for (std::size_t j = 0; j < key->size(); ++j) {
            auto v = (*key)[j].GetFloat();
            if (!v || !std::isfinite(*v)) return error = "a key holds something that is not a number", false;
            f[j] = *v;
        }
        keys.push_back(Keyframe{f[0], f[1], f[2], f[3]});
    }
    // Times must rise strictly, so two keys at the same time are refused too. The message names
    // the later key of the pair, counted from 0.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time))
            return error = "key times out of order at key " + std::to_string(i), false;
    // Two-number keys get smooth tangents.
    if ((*list)[0].AsList().size() == 2) {
        std::vector<std::pair<float, float>> points;
        for (const auto& k : keys) points.emplace_back(k.time, k.value);
        out = AnimationCurve::Smooth(points);
    } else {
        out = AnimationCurve(std::move(keys));
    }
    return true;
}
}  // namespace

// Writes the form FromJson reads, with the length stated outright so that it need not be worked
// out from the curves again.
JsonDict AnimationClip::ToJson() const {
    JsonDict json;
    json.Set("name", name);
    json.Set("length", length());
    json.Set("wrapMode", WrapModeName(wrapMode));
    JsonList curves;
    for (const auto& track : _tracks) {
        const AnimationCurve* groups[3] = {track.position, track.rotation, track.scale};
        for (int g = 0; g < 3; ++g)
            for (int a = 0; a < (g == 1 ? 4 : 3); ++a) {
                // Channels without keys are left out, since KeysFromJson refuses an empty key
                // list.
                if (groups[g][a].empty()) continue;
                curves.Add(JsonDict{{"path", track.path},
                                    {"property", std::string(kGroupNames[g]) + kAxisNames[a]},
                                    {"keys", KeysToJson(groups[g][a])}});
            }
    }
    for (const auto& f : _floats)
        curves.Add(JsonDict{{"path", std::string()}, {"property", f.name}, {"keys", KeysToJson(f.curve)}});
    json.Set("curves", curves);
    JsonList events;
    for (const auto& e : _events) events.Add(JsonDict{{"time", e.time}, {"function", e.functionName}});
    json.Set("events", events);
    return json;
}

// Stops at the first problem, returning null with the reason in error. Only the name is required;
// wrap mode, curves, length and events may be absent.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const JsonDict& json, std::string& error) {
    auto clip = std::make_shared<AnimationClip>();
    const JsonValue* nameValue = json.Find("name");
    if (!nameValue || !nameValue->GetString() || nameValue->AsString().empty()) return error = "no name", nullptr;
    clip->name = nameValue->AsString();
    // The name is read first so that the later messages can say which clip failed.
    const std::string where = "clip '" + clip->name + "': ";
    if (const JsonValue* wrap = json.Find("wrapMode")) {
        if (!wrap->GetString() || !ParseWrapMode(wrap->AsString(), clip->wrapMode))
            return error = where + "unknown wrap mode", nullptr;
    }
    if (const JsonValue* curves = json.Find("curves")) {
        auto list = curves->GetList();
        if (!list) return error = where + "curves is not a list", nullptr;
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto c = (*list)[i].GetDict();
            const JsonValue* pathValue = c ? c->Find("path") : nullptr;
            const JsonValue* propertyValue = c ? c->Find("property") : nullptr;
            const std::string* path = pathValue ? pathValue->GetString() : nullptr;
            const std::string* property = propertyValue ? propertyValue->GetString() : nullptr;
            if (!path || !property)
                return error = where + "curve " + std::to_string(i) + " needs a path and a property", nullptr;
            const std::string label = where + "curve '" + *path + ":" + *property + "': ";
            AnimationCurve curve;
            std::string why;
            if (!KeysFromJson(c->Get("keys"), curve, why)) return error = label + why, nullptr;
            // SetCurve also refuses a float curve with a non-empty path, so that case gets this
            // message as well. A repeated path and property replaces the earlier curve.
            if (!clip->SetCurve(*path, *property, std::move(curve))) return error = label + "unknown property", nullptr;
        }
    }
    if (const JsonValue* length = json.Find("length")) {
        auto l = length->GetFloat();
        if (!l || !std::isfinite(*l)) return error = where + "length is not a number", nullptr;
        if (*l < 0) return error = where + "negative length", nullptr;
        clip->SetLength(*l);
    }
    if (const JsonValue* events = json.Find("events")) {
        auto list = events->GetList();
        if (!list) return error = where + "events is not a list", nullptr;
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto e = (*list)[i].GetDict();
            auto time = e ? e->Get("time").GetFloat() : std::nullopt;
            const JsonValue* functionValue = e ? e->Find("function") : nullptr;
            const std::string* function = functionValue ? functionValue->GetString() : nullptr;
            if (!time || !std::isfinite(*time) || !function || function->empty())
                return error = where + "event " + std::to_string(i) + " needs a time and a function", nullptr;
            // AddEvent sorts as it inserts, so the events may be listed in any order.
            clip->AddEvent(*time, *function);
        }
    }
    // Runs after curves, length and events are all in, because each of them can affect the length.
    // Events exactly at 0 or at the length are accepted.
    for (const auto& e : clip->events())
        if (e.time < 0 || e.time > clip->length())
            return error = where + "event '" + e.functionName + "' lies outside the clip", nullptr;
    return clip;
}
