/*
 * Turns a controller's JSON into an AnimatorController whose references are plain indices.
 * LoadAnimatorController runs the readers in a fixed order, parameters, then states, then
 * transitions, because a transition's names are looked up among the states and parameters already
 * stored. The helpers raise AnimDataError with the place of the problem, and the loader turns that
 * into its error text, so a half-read controller is dropped rather than returned. At run time an
 * Animator uses the indices directly and calls the two Find methods for names given by game code.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimData.h"
#include "engine/anim/AnimationClip.h"

namespace eng {

namespace {
// The name transitions use for "from any state"; no state may take it.
constexpr const char* kAnyStateName = "AnyState";
}  // namespace

// Defined here, not in the header, because destroying ownClips needs the full AnimationClip type,
// which the header only declares.
AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

// A linear search that returns the first match. ReadStates also calls it while the list grows, to
// catch duplicates.
int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

namespace {
using namespace anim_detail;

// The position at which a parameter is stored is its identity from here on: conditions hold that
// index, and an Animator lays out its values in the same order.
void ReadParameters(const Json& data, AnimatorController& c) {
    if (!data.contains("parameters")) return;
    const Json& params = data["parameters"];
    ExpectObject(params, "parameters");
    for (auto& [name, value] : params.items()) {
        std::string at = Key("parameters", name);
        if (!value.is_boolean())
            Fail(at, "expected true or false (the default of a boolean parameter)");
        c.parameters.push_back({name, value.get<bool>()});
    }
}

void ReadStates(const Json& data, AnimatorController& c, AssetStore& assets) {
    if (!data.contains("states")) Fail("", "missing \"states\"");
    const Json& states = data["states"];
    if (!states.is_array() || states.empty()) Fail("states", "expected a list of states");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = Index("states", i);
        const Json& s = states[i];
        ExpectObject(s, at);
        OnlyKeys(s, {"name", "clip", "speed"}, at);
        AnimatorState state;
        if (!s.contains("name")) Fail(at, "missing \"name\"");
        state.name = String(s["name"], Key(at, "name"));
        if (state.name.empty()) Fail(Key(at, "name"), "empty state name");
        if (state.name == kAnyStateName)
            Fail(Key(at, "name"), std::string("\"") + kAnyStateName + "\" is reserved");
        // Checked before the push below, so only earlier states are compared and a state never
        // clashes with itself.
        if (c.FindState(state.name) >= 0)
            Fail(Key(at, "name"), "a second state named \"" + state.name + "\"");
        // From here on messages also carry the state's name, as in states[0] "idle".
        at += " \"" + state.name + "\"";
        if (s.contains("speed")) {
            state.speed = Number(s["speed"], Key(at, "speed"));
            if (state.speed < 0) Fail(Key(at, "speed"), "must be 0 or more");
        }
        if (!s.contains("clip")) Fail(at, "missing \"clip\"");
        const Json& clip = s["clip"];
        std::string clipAt = Key(at, "clip");
        if (clip.is_object()) {
            // The clip sits behind a unique_ptr, so the raw pointer taken next stays valid when
            // ownClips grows, and for as long as the controller lives.
            c.ownClips.push_back(ReadClip(clip, c.name + ", state " + state.name, clipAt, assets));
            state.clip = c.ownClips.back().get();
        } else {
            std::string path = String(clip, clipAt);
            std::string error;
            state.clip = assets.Load<AnimationClip>(path, error);
            if (!state.clip) Fail(clipAt, error);
        }
        c.states.push_back(std::move(state));
    }
    // Without this key defaultState stays 0, the first state, which exists because an empty list
    // was refused above.
    if (data.contains("defaultState")) {
        std::string name = String(data["defaultState"], "defaultState");
        c.defaultState = c.FindState(name);
        if (c.defaultState < 0) Fail("defaultState", "no state named \"" + name + "\"");
    }
}

int StateNamed(const Json& v, const AnimatorController& c, const std::string& at) {
    std::string name = String(v, at);
    int state = c.FindState(name);
    if (state < 0) Fail(at, "no state named \"" + name + "\"");
    return state;
}

void ReadTransitions(const Json& data, AnimatorController& c) {
    if (!data.contains("transitions")) return;
    const Json& list = data["transitions"];
    if (!list.is_array()) Fail("transitions", "expected a list of transitions");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = Index("transitions", i);
        const Json& t = list[i];
        ExpectObject(t, at);
        OnlyKeys(t, {"from", "to", "when", "exitTime", "canTransitionToSelf"}, at);
        AnimatorTransition tr;
        if (!t.contains("from")) Fail(at, "missing \"from\" (a state or \"AnyState\")");
        if (!t.contains("to")) Fail(at, "missing \"to\"");
        // The type is tested before get, so a "from" that is not a string goes on to StateNamed
        // and is reported there with its place.
        if (t["from"].is_string() && t["from"].get<std::string>() == kAnyStateName)
            tr.from = AnimatorTransition::kAnyState;
        else
            tr.from = StateNamed(t["from"], c, Key(at, "from"));
        tr.to = StateNamed(t["to"], c, Key(at, "to"));
        if (t.contains("when")) {
            const Json& when = t["when"];
            ExpectObject(when, Key(at, "when"));
            for (auto& [param, value] : when.items()) {
                std::string condAt = Key(Key(at, "when"), param);
                int index = c.FindParameter(param);
                if (index < 0) Fail(condAt, "no parameter named \"" + param + "\"");
                tr.conditions.push_back({index, Boolean(value, condAt)});
            }
        }
        // An exitTime of 0 still counts as one: with no conditions, such a transition is open on
        // the first try in its state.
        if (t.contains("exitTime")) {
            tr.hasExitTime = true;
            tr.exitTime = Number(t["exitTime"], Key(at, "exitTime"));
            if (tr.exitTime < 0) Fail(Key(at, "exitTime"), "must be 0 or more");
        }
        if (t.contains("canTransitionToSelf")) {
            // Animator::TakeTransition reads this flag only for transitions from any state. One
            // whose "from" and "to" name the same state restarts it without the flag.
            if (tr.from != AnimatorTransition::kAnyState)
                Fail(Key(at, "canTransitionToSelf"), "only for transitions from AnyState");
            tr.canTransitionToSelf =
                Boolean(t["canTransitionToSelf"], Key(at, "canTransitionToSelf"));
        }
        // With neither, nothing would hold the transition back and it would be taken on every try
        // that reached it.
        if (tr.conditions.empty() && !tr.hasExitTime)
            Fail(at, "needs conditions (\"when\") or an \"exitTime\"");
        c.transitions.push_back(std::move(tr));
    }
}
}  // namespace

// Two nested handlers keep the path in the message once: errors from ReadJsonFile pass through as
// they are, while those from checking the content get the path put in front. The name is set
// before ReadStates runs, since clips written inside the file build their own names from it.
std::unique_ptr<AnimatorController> LoadAnimatorController(AssetStore& assets,
                                                           const std::string& path,
                                                           std::string& error) {
    try {
        Json data = ReadJsonFile(assets, path);
        try {
            auto c = std::make_unique<AnimatorController>();
            c->name = path;
            ExpectObject(data, "");
            OnlyKeys(data, {"parameters", "defaultState", "states", "transitions"}, "");
            ReadParameters(data, *c);
            ReadStates(data, *c, assets);
            ReadTransitions(data, *c);
            return c;
        } catch (const AnimDataError& e) {
            error = path + ": " + e.what();
        }
    } catch (const AnimDataError& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace eng
