/*
 * Turns a parsed JSON description into an animation controller whose name references have been
 * checked. FromJson reads the parameters first, then each layer with its states before its
 * transitions, because transitions refer to states by position in the layer. Parameter names used
 * by blends, speeds and conditions are kept as text until Resolve, the last step, replaces them
 * with positions in the parameter list and checks their types. The first problem stops the work:
 * its text goes into the caller's error string and the result is null, or false from Resolve.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/json/JsonDict.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"

int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// A layer out of range gives -1 just like an unknown name, so the result alone does not tell the
// two apart.
int AnimatorController::FindState(int layer, std::string_view n) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

// The indices written here are positions in parameters, so they hold only while that list keeps
// its order. On failure the states and conditions handled before the bad one keep their new
// indices.
bool AnimatorController::Resolve(std::string& error) {
    using Type = AnimatorControllerParameterType;
    // Float and Int are interchangeable for comparisons. The index test comes first because -1
    // must not reach the list.
    auto number = [&](int index) {
        return index >= 0 && (parameters[index].type == Type::Float || parameters[index].type == Type::Int);
    };
    for (auto& layer : layers) {
        for (auto& state : layer.states) {
            if (state.IsBlend()) {
                state.blendParameterIndex = FindParameter(state.blendParameter);
                // The comma expression stores the message and then returns false; the same form is
                // used for the errors below.
                if (state.blendParameterIndex < 0 || parameters[state.blendParameterIndex].type != Type::Float)
                    return error = "state '" + state.name + "' blends by '" + state.blendParameter +
                                   "', not a float parameter",
                           false;
                // Children end up in ascending threshold order whatever the order in the JSON: 1,
                // 0, 0.5 becomes 0, 0.5, 1. The sort is stable, so children with equal thresholds
                // stay in the order they were listed.
                std::stable_sort(state.children.begin(), state.children.end(),
                                 [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
            }
            // An empty name means the state has no speed parameter, and its index is left alone.
            if (!state.speedParameter.empty()) {
                state.speedParameterIndex = FindParameter(state.speedParameter);
                if (state.speedParameterIndex < 0 || parameters[state.speedParameterIndex].type != Type::Float)
                    return error = "state '" + state.name + "' takes its speed from '" + state.speedParameter +
                                   "', not a float parameter",
                           false;
            }
        }
        for (auto& transition : layer.transitions)
            for (auto& c : transition.conditions) {
                c.parameterIndex = FindParameter(c.parameter);
                const std::string where = "transition '" + transition.name + "': ";
                if (c.parameterIndex < 0) return error = where + "unknown parameter '" + c.parameter + "'", false;
                const Type type = parameters[c.parameterIndex].type;
                // If and IfNot test a bool or a trigger; the other four modes compare numbers. So
                // "greater" on a bool parameter is refused, while "equals" is accepted on a float
                // as well as an int.
                const bool ok = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot
                                    ? type == Type::Bool || type == Type::Trigger
                                    : number(c.parameterIndex);
                if (!ok) return error = where + "parameter '" + c.parameter + "' cannot be tested that way", false;
            }
    }
    return true;
}

namespace {
// The match is exact and case-sensitive, so "Float" is refused. On failure out keeps its value.
bool ReadParameterType(std::string_view text, AnimatorControllerParameterType& out) {
    using Type = AnimatorControllerParameterType;
    static const std::pair<std::string_view, Type> names[] = {
        {"float", Type::Float}, {"int", Type::Int}, {"bool", Type::Bool}, {"trigger", Type::Trigger}};
    for (auto [n, t] : names)
        if (text == n) return out = t, true;
    return false;
}

bool ReadConditionMode(std::string_view text, AnimatorConditionMode& out) {
    using Mode = AnimatorConditionMode;
    static const std::pair<std::string_view, Mode> names[] = {{"if", Mode::If},           {"ifNot", Mode::IfNot},
                                                              {"greater", Mode::Greater}, {"less", Mode::Less},
                                                              {"equals", Mode::Equals},   {"notEqual", Mode::NotEqual}};
    for (auto [n, m] : names)
        if (text == n) return out = m, true;
    return false;
}

// A number that must be finite when present.
bool ReadFloat(const JsonDict& d, std::string_view key, float& out) {
    const JsonValue* v = d.Find(key);
    // An absent key counts as success and leaves out untouched, so the field's initial value
    // serves as the default.
    if (!v) return true;
    auto f = v->GetFloat();
    if (!f || !std::isfinite(*f)) return false;
    out = *f;
    return true;
}

// Null stands for an absent key; callers either reject it or fall back to a default.
const std::string* Text(const JsonDict& d, std::string_view key) {
    const JsonValue* v = d.Find(key);
    return v ? v->GetString() : nullptr;
}

// An absent key is an empty list, not an error. ok is only ever cleared, never set, so one flag
// can serve several calls. On a bad item the dictionaries before it are still returned: an object
// followed by 5 gives one entry and ok false. Callers therefore loop first and test ok afterwards,
// and an error inside an earlier entry is reported first.
std::vector<JsonDict> Dicts(const JsonDict& d, std::string_view key, bool& ok) {
    std::vector<JsonDict> out;
    const JsonValue* v = d.Find(key);
    if (!v) return out;
    auto list = v->GetList();
    if (!list) return ok = false, out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        auto item = (*list)[i].GetDict();
        if (!item) return ok = false, out;
        out.push_back(*item);
    }
    return out;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const JsonDict& json, const ClipLookup& clips,
                                                                 std::string& error) {
    auto controller = std::make_shared<AnimatorController>();
    const std::string* name = Text(json, "name");
    if (!name || name->empty()) return error = "no name", nullptr;
    controller->name = *name;
    bool ok = true;
    for (const JsonDict& p : Dicts(json, "parameters", ok)) {
        AnimatorControllerParameter param;
        const std::string* pname = Text(p, "name");
        const std::string* ptype = Text(p, "type");
        if (!pname || pname->empty() || !ptype || !ReadParameterType(*ptype, param.type))
            return error = "a parameter needs a name and a type (float, int, bool, trigger)", nullptr;
        param.name = *pname;
        // Lookup returns the first match, so a second parameter of the same name could never be
        // reached.
        if (controller->FindParameter(param.name) >= 0) return error = "parameter '" + param.name + "' twice", nullptr;
        if (const JsonValue* d = p.Find("default")) {
            if (d->IsBool())
                param.defaultBool = d->AsBool();
            else if (d->IsNumber())
                param.defaultFloat = d->AsFloat(), param.defaultInt = d->AsInt();
            else
                return error = "parameter '" + param.name + "': bad default", nullptr;
        }
        controller->parameters.push_back(std::move(param));
    }
    if (!ok) return error = "parameters is not a list of objects", nullptr;

    // Fails alike for an absent name, an empty lookup and a name the lookup does not know, so a
    // state cannot be built without its clip.
    auto clip = [&](const std::string* clipName, std::shared_ptr<AnimationClip>& out) {
        if (!clipName) return false;
        out = clips ? clips(*clipName) : nullptr;
        return out != nullptr;
    };
    for (const JsonDict& l : Dicts(json, "layers", ok)) {
        AnimatorControllerLayer layer;
        const std::string* lname = Text(l, "name");
        // An unnamed layer is numbered by the layers already read: the first in the file becomes
        // "Layer 0", one that follows two others "Layer 2".
        layer.name = lname ? *lname : "Layer " + std::to_string(controller->layers.size());
        const std::string where = "layer '" + layer.name + "': ";
        if (!ReadFloat(l, "weight", layer.defaultWeight)) return error = where + "bad weight", nullptr;
        if (const JsonValue* ik = l.Find("ikPass")) layer.ikPass = ik->AsBool();
        for (const JsonDict& s : Dicts(l, "states", ok)) {
            AnimatorState state;
            const std::string* sname = Text(s, "name");
            if (!sname || sname->empty()) return error = where + "a state without a name", nullptr;
            state.name = *sname;
            const std::string swhere = where + "state '" + state.name + "': ";
            // Names need to be unique only within their layer, since transitions and the default
            // state look them up there.
            if (std::any_of(layer.states.begin(), layer.states.end(),
                            [&](const AnimatorState& o) { return o.name == state.name; }))
                return error = swhere + "defined twice", nullptr;
            // When "blend" is present the state's own "clip" key is not read.
            if (const JsonValue* b = s.Find("blend")) {
                auto blend = b->GetDict();
                const std::string* param = blend ? Text(*blend, "parameter") : nullptr;
                if (!param) return error = swhere + "a blend needs a parameter", nullptr;
                state.blendParameter = *param;
                for (const JsonDict& c : Dicts(*blend, "children", ok)) {
                    BlendChild child;
                    if (!clip(Text(c, "clip"), child.clip))
                        return error = swhere + "unknown clip in the blend", nullptr;
                    if (!ReadFloat(c, "threshold", child.threshold)) return error = swhere + "bad threshold", nullptr;
                    state.children.push_back(std::move(child));
                }
                if (state.children.empty()) return error = swhere + "a blend without clips", nullptr;
                // The first child as listed decides, because sorting by threshold happens later in
                // Resolve. A "loop" key on the state overrides this.
                state.loop = state.children[0].clip->isLooping();
            } else {
                if (!clip(Text(s, "clip"), state.clip)) {
                    const std::string* c = Text(s, "clip");
                    return error = swhere + "unknown clip '" + (c ? *c : std::string()) + "'", nullptr;
                }
                state.loop = state.clip->isLooping();
            }
            if (!ReadFloat(s, "speed", state.speed)) return error = swhere + "bad speed", nullptr;
            if (const std::string* sp = Text(s, "speedParameter")) state.speedParameter = *sp;
            if (const JsonValue* loop = s.Find("loop")) state.loop = loop->AsBool();
            layer.states.push_back(std::move(state));
        }
        if (!ok) return error = where + "states is not a list of objects", nullptr;
        if (layer.states.empty()) return error = where + "no states", nullptr;
        // Not found is -2 here because -1 as a transition's source means any state. It searches
        // the finished state list, so a transition may name states in whatever order they were
        // written.
        auto stateIndex = [&](const std::string* n) {
            if (!n) return -2;
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == *n) return static_cast<int>(i);
            return -2;
        };
        if (const std::string* d = Text(l, "defaultState")) {
            layer.defaultState = stateIndex(d);
            if (layer.defaultState < 0) return error = where + "unknown default state '" + *d + "'", nullptr;
        }
        for (const JsonDict& t : Dicts(l, "transitions", ok)) {
            AnimatorStateTransition transition;
            if (const std::string* tn = Text(t, "name")) transition.name = *tn;
            const std::string* from = Text(t, "from");
            const std::string* to = Text(t, "to");
            const std::string twhere = where + "transition '" + transition.name + "': ";
            // The word "any" is tested before the names, so a state called "any" cannot be picked
            // as a source, though it can be a destination. An absent "from" gives -2 and is
            // refused below.
            transition.source = from && *from == "any" ? -1 : stateIndex(from);
            transition.destination = stateIndex(to);
            if (transition.source == -2) return error = twhere + "unknown state '" + (from ? *from : "") + "'", nullptr;
            if (transition.destination < 0) return error = twhere + "unknown state '" + (to ? *to : "") + "'", nullptr;
            // The key's presence is what counts: an exit time of 0 still sets the flag, while
            // leaving the key out does not.
            transition.hasExitTime = t.Has("exitTime");
            if (!ReadFloat(t, "exitTime", transition.exitTime) || transition.exitTime < 0)
                return error = twhere + "bad exit time", nullptr;
            // Zero is accepted; only negative or non-finite durations are refused. The offset
            // below may be negative.
            if (!ReadFloat(t, "duration", transition.duration) || transition.duration < 0)
                return error = twhere + "bad duration", nullptr;
            if (!ReadFloat(t, "offset", transition.offset)) return error = twhere + "bad offset", nullptr;
            for (const JsonDict& c : Dicts(t, "conditions", ok)) {
                AnimatorCondition condition;
                const std::string* param = Text(c, "parameter");
                const std::string* mode = Text(c, "mode");
                if (!param || !mode || !ReadConditionMode(*mode, condition.mode))
                    return error = twhere + "a condition needs a parameter and a mode", nullptr;
                // Only the name is stored; whether the parameter exists and suits the mode is
                // checked in Resolve.
                condition.parameter = *param;
                if (!ReadFloat(c, "threshold", condition.threshold)) return error = twhere + "bad threshold", nullptr;
                transition.conditions.push_back(std::move(condition));
            }
            layer.transitions.push_back(std::move(transition));
        }
        if (!ok) return error = where + "transitions is not a list of objects", nullptr;
        controller->layers.push_back(std::move(layer));
    }
    if (!ok) return error = "layers is not a list of objects", nullptr;
    if (controller->layers.empty()) return error = "no layers", nullptr;
    std::string why;
    // Runs last because it needs the full parameter list and every layer in place. A controller
    // that is returned thus has at least one layer, at least one state in each, and valid
    // parameter indices wherever a parameter is named.
    if (!controller->Resolve(why)) return error = why, nullptr;
    return controller;
}
