#pragma once
// An animation state machine: named boolean parameters, states that each play a clip, and
// transitions between states (or from any state) taken when all their conditions hold and,
// if they have one, once the state has played up to their exit time. A JSON asset under
// assets/anim/ (format in docs/animation.md); an Animator runs one per object.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/AssetStore.h"

namespace eng {

class AnimationClip;

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr;  ///< never null
    float speed = 1;                      ///< multiplies the clip's time, 0 or more
};

struct AnimatorCondition {
    int parameter = 0;  ///< index into the controller's parameters
    bool value = true;  ///< the value the parameter must have
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  ///< a state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  ///< all must hold
    bool hasExitTime = false;
    /// Normalised time of the state (1 = one pass of its clip) from which the transition may
    /// be taken.
    float exitTime = 0;
    /// Only for transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    /// Where it came from ("anim/heroes/red.json"), for messages.
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    /// In the file's order, which is their priority: transitions from any state are tried
    /// first, then those of the current state.
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
    /// Clips written inside the controller's file.
    std::vector<std::unique_ptr<AnimationClip>> ownClips;

    AnimatorController();
    ~AnimatorController();

    /// -1 when absent.
    int FindState(std::string_view state) const;
    int FindParameter(std::string_view parameter) const;
};

template <>
struct IsAsset<AnimatorController> : std::true_type {};

/// The asset loader: reads and checks a controller file and loads the clips it names.
/// nullptr with error naming the file and the problem ("anim/x.json: transitions[1].to: ...").
std::unique_ptr<AnimatorController> LoadAnimatorController(AssetStore& assets,
                                                           const std::string& path,
                                                           std::string& error);

}  // namespace eng
